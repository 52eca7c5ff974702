/*
 * Builds the query address from the settings and the version text, fetches it in the background
 * and turns the outcome into message boxes. A check runs from start(), which opens the progress
 * window and creates the request, to finish(), which the request's callback calls to close the
 * window and choose what to show. Whether request_ is set is the only mark of a running check.
 * Texts from the string table are cp1252: prompts take them as they are, Qt's widgets need them
 * converted.
 */
#include "shell/version_check.h"

#include "platform/language.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "shell/services_string_ids.h"

#include <QProgressDialog>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

namespace shell {
namespace {

constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kLanguageKey = "Language";

const std::string& text(int id)
{
    return platform::loadString(static_cast<unsigned>(id));
}

QString uiText(int id)
{
    return QString::fromStdString(platform::cp1252ToUtf8(text(id)));
}

// A missing key gives an empty string, which showVersionAnswer() takes as nothing to show.
std::string valueOf(const VersionAnswer& answer, std::string_view key)
{
    const auto it = answer.find(key);
    return it == answer.end() ? std::string() : displayableAnswerText(it->second);
}

} // namespace

std::string prepareVersionText(std::string_view versionText)
{
    std::string prepared;
    prepared.reserve(versionText.size());
    // Only the bytes A to Z are lowered, by arithmetic, so the locale plays no part and multi-byte
    // UTF-8 characters pass unchanged.
    for (const char c : versionText) {
        if (c == '/' || c == ' ' || c == ':')
            prepared += '-';
        else if (c >= 'A' && c <= 'Z')
            prepared += static_cast<char>(c - 'A' + 'a');
        else
            prepared += c;
    }
    return prepared;
}

std::string versionCheckUrl(std::string_view serviceUrl, std::string_view versionText, int localeId)
{
    // An address made only of slashes ends up empty here and counts as not set.
    while (serviceUrl.ends_with('/'))
        serviceUrl.remove_suffix(1);
    if (serviceUrl.empty())
        return {};
    // Encoding keeps characters such as "+" or "&" from being read as part of the query: "2.1+b"
    // is sent as "2.1%2Bb".
    const QByteArray version =
        QUrl::toPercentEncoding(QString::fromUtf8(prepareVersionText(versionText).c_str()));
    return std::string(serviceUrl) + "/version-check/?method=1&version=" + version.toStdString()
        + "&lcid=" + std::to_string(localeId) + "&beta=";
}

void showVersionAnswer(const VersionAnswer& answer, platform::Prompts& prompts)
{
    const std::string urgent = valueOf(answer, kUrgentTextKey);
    // The urgent text does not replace the second box: an answer with only an urgent text shows
    // the warning and then "no update".
    if (!urgent.empty())
        prompts.show(urgent, platform::PromptIcon::Warning);
    const std::string update = valueOf(answer, kUpdateTextKey);
    if (!update.empty())
        prompts.show(update, platform::PromptIcon::Information);
    else
        prompts.showString(str::NoUpdateAvailable);
}

int versionCheckLocaleId(const platform::Settings& settings, std::string_view interfaceLanguage)
{
    // The setting holds a number as text, unlike interfaceLanguage, which is an abbreviation that
    // has to be looked up.
    const std::string language = settings.getString(kSettingsSection, kLanguageKey, "");
    if (!language.empty())
        return platform::atoiCompat(language);
    return platform::localeIdForAbbreviation(interfaceLanguage);
}

VersionCheck::VersionCheck(platform::Settings& settings, platform::Prompts& prompts, std::string versionText,
    std::string interfaceLanguage, std::chrono::milliseconds timeout)
    : settings_(settings), prompts_(prompts), versionText_(std::move(versionText)),
      interfaceLanguage_(std::move(interfaceLanguage)), timeout_(timeout)
{
}

VersionCheck::~VersionCheck()
{
    // Members are destroyed in reverse order, so without this reset progress_ and
    // finishedHandler_, which finish() uses, would go before the request whose callback leads
    // there.
    request_.reset();
    closeProgressWindow();
}

void VersionCheck::start(QWidget* parent)
{
    if (running())
        return;
    const std::string url = versionCheckUrl(settings_.getString(kSettingsSection, kVersionServiceKey, ""),
        versionText_, versionCheckLocaleId(settings_, interfaceLanguage_));
    if (url.empty()) {
        // Nothing was asked, so one box says why and how to set the address.
        prompts_.show(text(str::VersionServiceNotSet), platform::PromptIcon::Information);
        // The check ends inside start() here, so the handler runs before start() returns.
        if (finishedHandler_)
            finishedHandler_();
        return;
    }
    // Modeless, so that the program stays usable while the service answers.
    progress_ = new QProgressDialog(uiText(str::CheckingForNewVersion), uiText(str::CancelButton), 0, 0, parent);
    progress_->setWindowTitle(QStringLiteral("Tirvonote"));
    // The window deletes itself once closed; progress_ is a QPointer and then becomes null by
    // itself.
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    progress_->setWindowModality(Qt::NonModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    QObject::connect(progress_, &QProgressDialog::canceled, progress_, [this] { cancel(); });
    progress_->show();

    const std::string agent = "Tirvonote/" + prepareVersionText(versionText_);
    request_ = std::make_unique<platform::HttpGet>(
        platform::HttpGetRequest{url, agent, timeout_, kVersionAnswerCap},
        [this](platform::HttpGetResult result) { finish(std::move(result)); });
}

void VersionCheck::cancel()
{
    // request_ stays set, so running() remains true until finish() lets go of it.
    if (request_)
        request_->cancel();
}

// Moving request_ out makes running() false before a box appears or the handler is called, so the
// handler can start the next check.
void VersionCheck::finish(platform::HttpGetResult result)
{
    closeProgressWindow();
    // This runs inside the request's own hand-over, so the request object is
    // let go only once the event loop is back.
    std::shared_ptr<platform::HttpGet> finished(std::move(request_));
    QTimer::singleShot(0, [finished] {});
    if (result)
        showAnswerOrUnreachable(result.value());
    else if (result.error().kind != platform::HttpGetFailure::Cancelled)
        showFailure(result.error());
    // A cancelled check shows no box but still reports its end here.
    if (finishedHandler_)
        finishedHandler_();
}

void VersionCheck::showAnswerOrUnreachable(const std::string& body)
{
    // A reply without content is no transport error, yet the user gets the same message as for an
    // unreachable service.
    if (body.empty()) {
        prompts_.showString(str::VersionServiceUnreachable);
        return;
    }
    const std::optional<VersionAnswer> answer = parseVersionAnswer(body);
    if (answer)
        showVersionAnswer(*answer, prompts_);
    else
        prompts_.show(text(str::VersionAnswerUnreadable), platform::PromptIcon::Warning);
}

void VersionCheck::showFailure(const platform::HttpGetError& error)
{
    // The time-out is shown in seconds without trailing zeros: 15000 ms gives "15", 2500 ms gives
    // "2.5".
    const std::string reason = error.kind == platform::HttpGetFailure::TimedOut
        ? platform::formatMessage(text(str::VersionCheckTimedOut),
              {platform::cformat("%g", static_cast<double>(timeout_.count()) / 1000.0)})
        : platform::utf8ToCp1252(error.message);
    prompts_.show(platform::formatMessage(text(str::VersionCheckFailed), {reason}), platform::PromptIcon::Warning);
    prompts_.showString(str::VersionServiceUnreachable);
}

void VersionCheck::closeProgressWindow()
{
    if (progress_) {
        // Closing must not count as the user's cancel.
        QObject::disconnect(progress_, &QProgressDialog::canceled, nullptr, nullptr);
        progress_->close();
    }
    // Deletion on close may come later, so the pointer is cleared by hand and progressWindow()
    // gives null at once.
    progress_ = nullptr;
}

} // namespace shell
