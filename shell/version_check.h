// The version check: on the user's request, asks the version service whether a
// newer version exists and shows the texts of its answer. The service's address
// is the setting "Settings"/"VersionServiceUrl" (empty by default: then the
// check says how to set it). The request runs in the
// background with a time-out; a small window shows that it runs and cancels it.
#pragma once

#include "platform/http_get.h"
#include "platform/service_lines.h"

#include <QPointer>
#include <QProgressDialog>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace platform {
class Prompts;
class Settings;
} // namespace platform

namespace shell {

using platform::VersionAnswer;
using platform::parseVersionAnswer;
using platform::displayableAnswerText;

inline constexpr std::string_view kVersionServiceKey = "VersionServiceUrl";
inline constexpr std::string_view kUrgentTextKey = "UPDATE_TEXTURGENT";
inline constexpr std::string_view kUpdateTextKey = "UPDATE_TEXT";
// Only this much of an answer is read.
inline constexpr std::size_t kVersionAnswerCap = 1024;

// The version text as it is sent: every "/", blank and ":" becomes "-", and
// ASCII letters become lower case ("2.1 RC:3" gives "2.1-rc-3").
std::string prepareVersionText(std::string_view versionText);

// The request's address: the service address without trailing "/" followed by
// "/version-check/?method=1&version=<prepared>&lcid=<localeId>&beta=", the
// version percent-encoded. Empty when the service address is empty.
std::string versionCheckUrl(std::string_view serviceUrl, std::string_view versionText, int localeId);

// Shows what the answer says: the urgent text as a warning, then the update
// text as information, or "No update is available" when there is none.
void showVersionAnswer(const VersionAnswer& answer, platform::Prompts& prompts);

// The locale id sent with the request: the "Settings"/"Language" value when
// set, else that of the run's interface language (1033 for "ENU").
int versionCheckLocaleId(const platform::Settings& settings, std::string_view interfaceLanguage);

// One check at a time, started by the command "Check for new version".
class VersionCheck {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};

    // `interfaceLanguage`: the run's language abbreviation ("NLD").
    VersionCheck(platform::Settings& settings, platform::Prompts& prompts, std::string versionText,
        std::string interfaceLanguage, std::chrono::milliseconds timeout = kDefaultTimeout);
    ~VersionCheck();
    VersionCheck(const VersionCheck&) = delete;
    VersionCheck& operator=(const VersionCheck&) = delete;

    // Starts a check unless one runs; its progress window belongs to `parent`.
    // The result is shown through the prompts when the answer has come.
    void start(QWidget* parent);
    // Ends a running check; nothing is shown.
    void cancel();
    bool running() const { return request_ != nullptr; }

    // The progress window of the running check, or null.
    QProgressDialog* progressWindow() const { return progress_; }

    // Called after each check has ended and shown its result (tests wait on it).
    void setFinishedHandler(std::function<void()> handler) { finishedHandler_ = std::move(handler); }

private:
    void finish(platform::HttpGetResult result);
    void showAnswerOrUnreachable(const std::string& body);
    void showFailure(const platform::HttpGetError& error);
    void closeProgressWindow();

    platform::Settings& settings_;
    platform::Prompts& prompts_;
    std::string versionText_;
    std::string interfaceLanguage_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<platform::HttpGet> request_;
    QPointer<QProgressDialog> progress_;
    std::function<void()> finishedHandler_;
};

} // namespace shell
