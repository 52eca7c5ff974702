// The real program under a virtual X display: started with a score on its
// command line, grabbed from the screen, and ended through File > Exit with
// no error or leak reported by the sanitizers.
#include "program_fixture.h"

namespace {

using xvfbtest::ProgramUnderXvfb;
using xvfbtest::runTool;

TEST_F(ProgramUnderXvfb, OpensTheScoreFromTheCommandLineAndQuitsThroughFileExit)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TN_PROGRAM_FILE), {QString::fromStdString(shelltest::fixtureScore().string())});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The document window's name is in the main window's title once the score is open.
    QString window;
    QElapsedTimer clock;
    clock.start();
    while (window.isEmpty() && clock.elapsed() < 60000 && program.state() == QProcess::Running) {
        QThread::msleep(300);
        window = windowOf(QStringLiteral("two_hands.musicxml - Tirvonote"));
    }
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    QThread::msleep(1500);
    const QImage screen = grabScreen("program_under_xvfb");
    ASSERT_FALSE(screen.isNull());
    EXPECT_GT(shelltest::distinctColours(screen), 20) << "the window shows its bars and the score";

    runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, environment);
    keys(QStringLiteral("alt+f"));
    keys(QStringLiteral("x"));
    ASSERT_TRUE(program.waitForFinished(60000)) << "File > Exit ends the program";
    xvfbtest::expectCleanRun(program);
}

} // namespace
