/*
 * Tests the version check from its text helpers up to whole requests. LoopbackServer runs in the
 * same thread as the check, so both move on only while the event loop runs, which waitFor and
 * qWait see to. For a full run, check() writes the service address into the settings, starts a
 * VersionCheck, waits for its finished handler and returns the boxes that ScriptedPrompts
 * recorded, in the order they were shown. A server without a reply serves the time-out, cancel and
 * shutdown tests.
 */
#include "shell/version_check.h"

#include "gui_test_support.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "shell/services_string_ids.h"

#include <QHostAddress>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::PromptIcon;
using platform::PromptMessage;
using shell::VersionAnswer;

const std::string& english(int id)
{
    return platform::loadString(static_cast<unsigned>(id));
}

TEST(VersionText, BlanksSlashesAndColonsBecomeHyphensInLowerCase)
{
    EXPECT_EQ(shell::prepareVersionText("2.1 RC:3"), "2.1-rc-3");
    EXPECT_EQ(shell::prepareVersionText("v2.0.24"), "v2.0.24");
    EXPECT_EQ(shell::prepareVersionText("V2/Beta 1"), "v2-beta-1");
}

TEST(VersionText, TheLocaleIsTheLanguageSettingElseTheInterfaceLanguage)
{
    platform::MemorySettings settings;
    EXPECT_EQ(shell::versionCheckLocaleId(settings, "NLD"), 1043);
    // The setting holds the locale as decimal text and wins over "NLD", which gave 1043 above.
    settings.setString("Settings", "Language", "2057");
    EXPECT_EQ(shell::versionCheckLocaleId(settings, "NLD"), 2057);
}

TEST(VersionText, TheAddressIsTheServicePathAndQueryOnTheSetting)
{
    EXPECT_EQ(shell::versionCheckUrl("http://versions.example/", "2.1 RC:3", 1043),
        "http://versions.example/version-check/?method=1&version=2.1-rc-3&lcid=1043&beta=");
    // "&" and "=" are escaped, so a version text cannot add keys to the query. No address gives an
    // empty result and not a bare path.
    EXPECT_EQ(shell::versionCheckUrl("http://h", "v2&x=1", 1033),
        "http://h/version-check/?method=1&version=v2%26x%3D1&lcid=1033&beta=");
    EXPECT_EQ(shell::versionCheckUrl("", "v2.0.24", 1033), "");
}

// The name becomes part of the test's name, so it must be unique and without blanks or hyphens. A
// null expected value differs from an empty list.
struct AnswerCase {
    const char* name;
    std::string answer;
    std::optional<VersionAnswer> expected; // null: not the service's form
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(VersionAnswers, AreReadAsKeyValueLines)
{
    EXPECT_EQ(shell::parseVersionAnswer(GetParam().answer), GetParam().expected);
}

// The answer counts as a whole: one line that is not key=value, or an empty first line, turns down
// the lines beside it too. The lone meta tag has an equals sign but fails on the characters of its
// key. The NUL case gives its length, 11, since building a string from the bare literal would stop
// at the NUL and the parser would never see C=3.
INSTANTIATE_TEST_SUITE_P(Cases, VersionAnswers,
    ::testing::Values(AnswerCase{"OneLine", "UPDATE_TEXT=Version 3 is out", {{{"UPDATE_TEXT", "Version 3 is out"}}}},
        AnswerCase{"RunsOfLineEndsAreOneSeparator", "A=1\r\n\r\nB=2\n\rC=3\r\n", {{{"A", "1"}, {"B", "2"}, {"C", "3"}}}},
        AnswerCase{"LaterValueWins", "A=1\nA=2", {{{"A", "2"}}}},
        AnswerCase{"KeysAreCaseSensitive", "a=1\nA=2", {{{"a", "1"}, {"A", "2"}}}},
        AnswerCase{"ValueMayHoldEquals", "K=v=w", {{{"K", "v=w"}}}},
        AnswerCase{"LineWithoutKeyIsNotTheForm", "=x\nK=v", std::nullopt},
        AnswerCase{"LineWithoutEqualsIsNotTheForm", "K=v\nno equals", std::nullopt},
        AnswerCase{"HtmlPageIsNotTheForm", "<html>\n<meta charset=\"utf-8\">\n<body>UPDATE_TEXT=x</body>", std::nullopt},
        AnswerCase{"KeyOfOtherCharactersIsNotTheForm", "<meta charset=\"utf-8\">", std::nullopt},
        AnswerCase{"LeadingLineEndIsNotTheForm", "\nUPDATE_TEXT=Version 3", std::nullopt},
        AnswerCase{"OnlyLineEndsIsNotTheForm", "\r\n\r\n", std::nullopt},
        AnswerCase{"ANulByteEndsTheText", std::string("A=1\nB=2\0C=3", 11), {{{"A", "1"}, {"B", "2"}}}},
        AnswerCase{"EmptyValue", "A=", {{{"A", ""}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionAnswer, TextsAreShownWithoutControlCharacters)
{
    // The two UTF-8 bytes C3 A9 come out as the single byte E9. Bell, escape and tab are dropped,
    // while the printable rest of the escape sequence, "[31m", and the markup stay as plain text.
    EXPECT_EQ(shell::displayableAnswerText("caf\xC3\xA9\x07 <b>new</b>\x1B[31m\t!"), "caf\xE9 <b>new</b>[31m!");
    // Bytes that are not UTF-8 are taken as Windows-1252.
    EXPECT_EQ(shell::displayableAnswerText("caf\xE9\x7F"), "caf\xE9");
}

// A web server on 127.0.0.1 that answers every request with `reply` (or never,
// when there is none) and keeps the last request it got.
class LoopbackServer {
public:
    explicit LoopbackServer(std::optional<std::string> reply) : reply_(std::move(reply))
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
        // Without a port number, listen takes a free one from the system, so url() has to ask for
        // it and tests running side by side do not collide.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
    const std::string& request() const { return request_; }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request may arrive in pieces, so it is collected until the blank line that
                // ends its headers; a GET has no body to wait for. The text is not cleared, so a
                // test that reads it uses a server for one request.
                request_ += socket->readAll().toStdString();
                if (reply_ && request_.find("\r\n\r\n") != std::string::npos) {
                    socket->write(reply_->data(), static_cast<qint64>(reply_->size()));
                    socket->disconnectFromHost();
                }
            });
        }
    }

    QTcpServer server_;
    std::optional<std::string> reply_;
    std::string request_;
};

std::string okReply(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

class VersionCheckAgainstServer : public ::testing::Test {
protected:
    // Runs one check against `server` and returns what it showed.
    std::vector<PromptMessage> check(const std::string& url,
        std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        settings_.setString("Settings", shell::kVersionServiceKey, url);
        // Dutch in the setting against "ENU" for the interface, so the lcid=1043 in a request
        // shows which one was used.
        settings_.setString("Settings", "Language", "1043");
        shell::VersionCheck versionCheck(settings_, prompts_, "v2.0.24", "ENU", timeout);
        bool finished = false;
        // Set before start, so that a check that ends at once, such as one with no address, is not
        // missed.
        versionCheck.setFinishedHandler([&finished] { finished = true; });
        versionCheck.start(nullptr);
        EXPECT_TRUE(shelltest::waitFor([&finished] { return finished; }));
        EXPECT_FALSE(versionCheck.running());
        // Holds the boxes of earlier runs too, so a test that checks twice empties prompts_ in
        // between.
        return prompts_.messages();
    }

    platform::MemorySettings settings_;
    platform::ScriptedPrompts prompts_;
};

TEST_F(VersionCheckAgainstServer, SendsTheVersionLocaleAndUserAgent)
{
    LoopbackServer server(okReply("UPDATE_TEXT=Version 2.1 is available\r\n"));
    check(server.url());
    EXPECT_TRUE(server.request().starts_with(
        "GET /version-check/?method=1&version=v2.0.24&lcid=1043&beta= HTTP/1.1\r\n"))
        << server.request();
    EXPECT_NE(server.request().find("\r\nUser-Agent: Tirvonote/v2.0.24\r\n"), std::string::npos) << server.request();
}

struct ServerCase {
    const char* name;
    std::optional<std::string> reply;
    std::vector<PromptMessage> shown;
};

void PrintTo(const ServerCase& c, std::ostream* os)
{
    *os << c.name;
}

PromptMessage box(std::string text, PromptIcon icon)
{
    return {std::move(text), icon, platform::PromptButtons::Ok, std::nullopt};
}

PromptMessage plain(int id)
{
    return box(english(id), PromptIcon::None);
}

PromptMessage unreadable()
{
    return box(english(str::VersionAnswerUnreadable), PromptIcon::Warning);
}

// WithParamInterface and not TestWithParam, because the fixture already derives from Test and a
// second such base would clash.
class ServerAnswers : public VersionCheckAgainstServer, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(ServerAnswers, ShowWhatTheServiceSaid)
{
    LoopbackServer server(GetParam().reply);
    EXPECT_EQ(check(server.url()), GetParam().shown);
}

const std::string kNewer = "UPDATE_TEXT=Version 2.1 is available";
const std::string kUrgent = "UPDATE_TEXTURGENT=Please update: saving loses data";

// The order of the boxes is fixed by the check and not by the answer: in UrgentThenNewer the
// urgent line comes second but is shown first. An urgent text does not count as a newer version,
// so UrgentOnly is followed by the no-update box. An empty body is reported as an unreachable
// service, not as an unreadable answer.
INSTANTIATE_TEST_SUITE_P(Cases, ServerAnswers,
    ::testing::Values(
        ServerCase{"Newer", okReply(kNewer + "\n"), {box("Version 2.1 is available", PromptIcon::Information)}},
        ServerCase{"Same", okReply("STATUS=current\n"), {plain(str::NoUpdateAvailable)}},
        ServerCase{"UrgentOnly", okReply(kUrgent), {box("Please update: saving loses data", PromptIcon::Warning),
            plain(str::NoUpdateAvailable)}},
        ServerCase{"UrgentThenNewer", okReply(kNewer + "\r\n" + kUrgent + "\r\n"),
            {box("Please update: saving loses data", PromptIcon::Warning),
                box("Version 2.1 is available", PromptIcon::Information)}},
        ServerCase{"Garbage", okReply(std::string("\x89PNG\x01\x02=\xFF\xFE junk\x1B\n\n=UPDATE_TEXT\x00x", 28)),
            {unreadable()}},
        ServerCase{"HtmlPage", okReply("<!DOCTYPE html>\n<html><body>It works!</body></html>\n"), {unreadable()}},
        ServerCase{"StartsWithABlankLine", okReply("\r\n" + kNewer), {unreadable()}},
        ServerCase{"MarkupAndControlsInTheText", okReply("UPDATE_TEXT=<b>v3</b>\x07\x1B[2J ready"),
            {box("<b>v3</b>[2J ready", PromptIcon::Information)}},
        ServerCase{"EmptyAnswer", okReply(""), {plain(str::VersionServiceUnreachable)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VersionCheckAgainstServer, ReadsOnlyTheFirst1024BytesOfTheAnswer)
{
    LoopbackServer server(okReply("UPDATE_TEXT=" + std::string(5000, 'x')));
    const auto shown = check(server.url());
    ASSERT_EQ(shown.size(), 1u);
    // The limit covers the key as well: "UPDATE_TEXT=" takes 12 bytes, which leaves 1012 of the
    // 5000.
    EXPECT_EQ(shown[0].text, std::string(1024 - 12, 'x'));
}

TEST_F(VersionCheckAgainstServer, AnErrorStatusIsReportedThenTheServiceIsUnreachable)
{
    LoopbackServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const auto shown = check(server.url());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].icon, PromptIcon::Warning);
    // Only the start is compared, as the rest carries the error's own text.
    EXPECT_TRUE(shown[0].text.starts_with("The version service could not be reached: ")) << shown[0].text;
    EXPECT_EQ(shown[1], plain(str::VersionServiceUnreachable));
}

TEST_F(VersionCheckAgainstServer, NoAnswerWithinTheTimeOut)
{
    LoopbackServer silent(std::nullopt);
    // The box gives this limit in seconds: 300 ms is shown as 0.3.
    const auto shown = check(silent.url(), std::chrono::milliseconds(300));
    EXPECT_EQ(shown, (std::vector<PromptMessage>{
        box("The version service could not be reached: it gave no answer within 0.3 seconds", PromptIcon::Warning),
        plain(str::VersionServiceUnreachable)}));
}

TEST_F(VersionCheckAgainstServer, WithoutAServiceAddressOneBoxSaysHowToSetIt)
{
    // "///" is nothing but slashes and counts as no address, like the empty text.
    for (const std::string address : {"", "///"}) {
        prompts_ = {};
        const auto shown = check(address);
        ASSERT_EQ(shown.size(), 1u) << "address \"" << address << "\"";
        EXPECT_EQ(shown[0], box(english(str::VersionServiceNotSet), PromptIcon::Information));
        EXPECT_NE(shown[0].text.find("VersionServiceUrl="), std::string::npos) << shown[0].text;
        EXPECT_NE(shown[0].text.find("[Settings]"), std::string::npos) << shown[0].text;
    }
    prompts_ = {};
    // Only web addresses are asked.
    const auto shown = check("file:///etc/passwd");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], plain(str::VersionServiceUnreachable));
}

TEST_F(VersionCheckAgainstServer, CancelInTheProgressWindowShowsNothing)
{
    LoopbackServer silent(std::nullopt);
    settings_.setString("Settings", shell::kVersionServiceKey, silent.url());
    shell::VersionCheck versionCheck(settings_, prompts_, "v2.0.24", "ENU");
    bool finished = false;
    versionCheck.setFinishedHandler([&finished] { finished = true; });
    versionCheck.start(nullptr);
    ASSERT_TRUE(versionCheck.running());
    QProgressDialog* progress = versionCheck.progressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->labelText(), "Checking for a new version...");
    // Waits until the request has reached the server, so Cancel interrupts a request in progress
    // and not one still being set up.
    ASSERT_TRUE(shelltest::waitFor([&silent] { return !silent.request().empty(); }));
    auto* cancelButton = progress->findChild<QPushButton*>();
    ASSERT_NE(cancelButton, nullptr);
    QTest::mouseClick(cancelButton, Qt::LeftButton);
    EXPECT_TRUE(shelltest::waitFor([&finished] { return finished; }));
    EXPECT_FALSE(versionCheck.running());
    EXPECT_TRUE(prompts_.messages().empty());
    EXPECT_EQ(versionCheck.progressWindow(), nullptr);
}

TEST_F(VersionCheckAgainstServer, ClosingTheProgramDuringACheckEndsItQuietly)
{
    LoopbackServer silent(std::nullopt);
    settings_.setString("Settings", shell::kVersionServiceKey, silent.url());
    {
        // The inner block destroys the check while its request is still open; silent is declared
        // outside it and outlasts the check.
        shell::VersionCheck versionCheck(settings_, prompts_, "v2.0.24", "ENU");
        versionCheck.start(nullptr);
        ASSERT_TRUE(shelltest::waitFor([&silent] { return !silent.request().empty(); }));
    }
    // Runs the event loop a little longer, so that a late reply or error signal would have the
    // chance to show a box.
    QTest::qWait(50);
    EXPECT_TRUE(prompts_.messages().empty());
}

} // namespace
