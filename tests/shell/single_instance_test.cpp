// The hand-over of a start to the running instance: the request lines, the
// per-user socket, two real processes, requests queued before the window,
// and what the running instance opens.
#include "shell/main_frame.h"
#include "shell/single_instance.h"
#include "shell_fixture.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using shell::SInstanceRequest;

// A request is one line: "show", or "open", a tab and an absolute path, ended by a newline. The
// decoder gives no value for anything else, so a caller can tell a refused line from a valid
// request without a file.
TEST(InstanceRequests, EncodeAndDecodeOnlyWhatASenderWrites)
{
    EXPECT_EQ(shell::EncodeInstanceRequest({}), "show\n");
    EXPECT_EQ(shell::EncodeInstanceRequest({"/home/u/a b.tnc"}), "open\t/home/u/a b.tnc\n");
    EXPECT_EQ(shell::DecodeInstanceRequest("open\t/home/u/a b.tnc\n"), SInstanceRequest{"/home/u/a b.tnc"});
    EXPECT_EQ(shell::DecodeInstanceRequest("show\n"), SInstanceRequest{});
    // Each entry breaks one rule: a relative path, no path, a space in place of the tab, no
    // closing newline, an unknown word, nothing at all, a newline inside the name, a NUL inside
    // the name. The last needs its length of 19 spelled out, since a string built from the bare
    // literal would stop at the NUL and be refused for its missing newline instead.
    const std::string refused[] = {"open\trelative.tnc\n", "open\t\n", "open /x.tnc\n", "show", "print\t/x.tnc\n", "",
        "open\t/tmp/a\nb.tnc\n", std::string("open\t/tmp/a.tnc\0.x\n", 19)};
    for (const std::string& bad : refused)
        EXPECT_FALSE(shell::DecodeInstanceRequest(bad).has_value()) << '"' << bad << '"';
}

TEST(InstanceSocket, LivesInTheUsersPrivateRuntimeFolderElseNamesTheUser)
{
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(saved, nullptr) << "the test main makes a private one";
    // Copied at once, because setenv may invalidate the storage that getenv points into; the copy
    // also restores the variable below.
    const std::string runtime = saved;
    EXPECT_EQ(shell::InstanceSocketPath("{x}"), std::filesystem::path(runtime) / "tirvonote-{x}");

    testdata::TempFolder open;
    chmod(open.path().c_str(), 0755); // readable by others: not private
    setenv("XDG_RUNTIME_DIR", open.path().c_str(), 1);
    const std::filesystem::path fallback = shell::InstanceSocketPath("{x}");
    // Restored before the checks, so that a failing one can't leave later tests with the open
    // folder.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Outside a private folder the user id keeps names apart: user 1000 gets "tirvonote-{x}-1000".
    EXPECT_EQ(fallback.filename(), "tirvonote-{x}-" + std::to_string(getuid()));
    EXPECT_NE(fallback.parent_path(), open.path());
}

struct InstanceServerTest : ::testing::Test {
    void SetUp() override
    {
        shelltest::qtApp();
        socket = std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / ("tirvonote-test-" + std::to_string(++count));
    }
    std::filesystem::path socket;
    // Static because GoogleTest builds a new fixture object for each test; the running number
    // gives every test a socket path of its own, starting at tirvonote-test-1.
    static inline int count = 0;
};

TEST_F(InstanceServerTest, ASecondStartOfTheProgramHandsItsFileToTheFirstAndEnds)
{
    shell::CInstanceServer server;
    // The default path, not the fixture's: the second process gets no socket argument and has to
    // find this server by itself through the inherited environment.
    ASSERT_TRUE(server.Listen(shell::InstanceSocketPath()));
    std::vector<SInstanceRequest> received;
    server.SetHandler([&](const SInstanceRequest& r) { received.push_back(r); });

    for (const QStringList& arguments : {QStringList{QStringLiteral("two_hands.musicxml")}, QStringList{}}) {
        QProcess second;
        second.setWorkingDirectory(QString::fromStdString(shelltest::fixtureScore().parent_path().string()));
        second.start(QStringLiteral(TN_PROGRAM_FILE), arguments);
        ASSERT_TRUE(second.waitForStarted(10000));
        QElapsedTimer clock;
        clock.start();
        // The server runs in this process, so its events have to be handled while the second start
        // waits for an answer. Short turns of 20 ms serve both sides, and 30 seconds bound the
        // wait.
        while (second.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            second.waitForFinished(20);
        }
        ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second start ends by itself";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    }
    QApplication::processEvents();
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[0].file, shell::CanonicalPath(shelltest::fixtureScore())) << "made absolute by the sender";
    EXPECT_TRUE(received[1].file.empty()) << "a start without a file only brings the first to the front";
}

TEST_F(InstanceServerTest, RequestsBeforeTheHandlerAreQueuedNotLost)
{
    shell::CInstanceServer server;
    ASSERT_TRUE(server.Listen(socket));
    shell::CInstanceServer rival;
    EXPECT_FALSE(rival.Listen(socket)) << "a live instance keeps its socket";

    // The sender blocks while the server answers: it runs on a thread of its own.
    std::atomic<bool> handed{false};
    std::thread sender([&] { handed = shell::HandOverToRunningInstance({"/tmp/queued.tnc"}, socket, 5000); });
    QElapsedTimer clock;
    clock.start();
    while (server.PendingRequests() == 0 && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Joined before `handed` is read and before the locals that the thread captured by reference
    // go away.
    sender.join();
    EXPECT_TRUE(handed);
    ASSERT_EQ(server.PendingRequests(), 1U);
    std::vector<SInstanceRequest> received;
    // No events are processed between this call and the checks, so setting the handler must itself
    // deliver what was queued.
    server.SetHandler([&](const SInstanceRequest& r) { received.push_back(r); });
    EXPECT_EQ(received, (std::vector<SInstanceRequest>{{"/tmp/queued.tnc"}}));
    EXPECT_EQ(server.PendingRequests(), 0U);
}

struct ConnectionRow {
    const char* name;
    std::vector<std::string> writes; // each sent once the answers to the one before have come
    std::string answers;
    std::vector<SInstanceRequest> delivered;
};

// An empty request under `delivered` stands for a "show" line. A bad line is answered but not
// delivered, and a good line ahead of it in the same write still counts.
const ConnectionRow kConnectionRows[] = {
    {"NulInTheName", {std::string("open\t/tmp/a.tnc\0.x\n", 19)}, "bad\n", {}},
    {"TwoRequestsInOneWrite", {"open\t/tmp/a.tnc\nshow\n"}, "ok\nok\n", {{"/tmp/a.tnc"}, {}}},
    {"SecondRequestAfterTheFirstAnswer", {"open\t/tmp/a.tnc\n", "open\t/tmp/b.tnc\n"}, "ok\nok\n",
        {{"/tmp/a.tnc"}, {"/tmp/b.tnc"}}},
    {"GoodThenBad", {"open\t/tmp/a.tnc\nopen\trelative.tnc\n"}, "ok\nbad\n", {{"/tmp/a.tnc"}}},
};

class InstanceConnection : public InstanceServerTest, public ::testing::WithParamInterface<ConnectionRow> {};

TEST_P(InstanceConnection, AnswersEveryLineAndDeliversEveryGoodOne)
{
    shell::CInstanceServer server;
    ASSERT_TRUE(server.Listen(socket));
    std::vector<SInstanceRequest> received;
    server.SetHandler([&](const SInstanceRequest& r) { received.push_back(r); });
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(socket.string()));
    ASSERT_TRUE(client.waitForConnected(2000));
    std::string answers;
    for (const std::string& write : GetParam().writes) {
        // The size is passed along so that a NUL inside the request is sent too.
        client.write(write.data(), static_cast<qint64>(write.size()));
        client.flush();
        const auto lines = static_cast<std::size_t>(std::count(write.begin(), write.end(), '\n'));
        // One answer line is due for each newline sent. With two writes of one line each, the loop
        // waits for 1 answer, then for 2 in total.
        const std::size_t wanted = static_cast<std::size_t>(std::count(answers.begin(), answers.end(), '\n')) + lines;
        QElapsedTimer clock;
        clock.start();
        // Counts finished lines because a read may bring only part of an answer. After 5 seconds
        // the loop gives up and the comparison below reports what is missing.
        while (static_cast<std::size_t>(std::count(answers.begin(), answers.end(), '\n')) < wanted
            && clock.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            answers += client.readAll().toStdString();
        }
    }
    EXPECT_EQ(answers, GetParam().answers);
    EXPECT_EQ(received, GetParam().delivered);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, InstanceConnection, ::testing::ValuesIn(kConnectionRows),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstanceServerTest, NobodyListeningMeansNoHandOver)
{
    // The fixture's path is fresh and no server listens on it, so the call has to report failure,
    // which tells a start that no other instance took its request.
    EXPECT_FALSE(shell::HandOverToRunningInstance({}, socket, 500));
}

struct RunningInstanceTest : shelltest::AppFixture {};

TEST_F(RunningInstanceTest, OpensOnlyRegularFilesAndActivatesOneAlreadyOpen)
{
    start();
    // A folder and a missing path each give null and one message, and neither leaves a document
    // behind.
    EXPECT_EQ(app->OpenDocumentFile(folder.path()), nullptr);
    EXPECT_EQ(app->OpenDocumentFile(folder.path() / "missing.tnc"), nullptr);
    ASSERT_EQ(prompts.messages().size(), 2U);
    EXPECT_NE(prompts.messages()[0].text.find("is not a file that can be opened"), std::string::npos);
    EXPECT_TRUE(app->Documents().Documents().empty());
    ASSERT_NE(app->OpenDocumentFile(shelltest::fixtureScore()), nullptr);
    // Opening the same file again still returns non-null, but the count stays at 1: the document
    // already open is used instead of a second copy.
    ASSERT_NE(app->OpenDocumentFile(shelltest::fixtureScore()), nullptr);
    EXPECT_EQ(app->Documents().Documents().size(), 1U);
}

} // namespace
