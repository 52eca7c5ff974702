// A person's edits in the real program under a virtual X display with a
// window manager, driven by the keys and the mouse from outside: a whole
// score, and a measure chosen with the measure tool, copied into another
// open score through the system's clipboard, the title's mark of unsaved
// changes, saving, undo; and after a run that was killed, the backup it left
// is offered when its file is opened again.
#include "program_fixture.h"

#include "model/midi_file.h"
#include "model/element_types.h"
#include "platform/byte_io.h"

#include <chrono>
#include <limits>

namespace {

using xvfbtest::ProgramUnderXvfb;

// The notes of the file that start before `before`; -1 for a file that does not read.
int notesIn(const std::filesystem::path& file, int before = std::numeric_limits<int>::max())
{
    CMIDIfile score;
    platform::FileSource source(file);
    if (score.Read(source) != CMIDIfile::ReadOk)
        return -1;
    int notes = 0;
    for (int part = 0; part < score.GetPartCount(); ++part)
        for (const auto& e : score.parts[static_cast<std::size_t>(part)]->GetElements())
            notes += e->type == tn_type::Note && e->time < before ? 1 : 0;
    return notes;
}

// Two copies of the fixture score in the home folder: the first opened by
// the program, the second handed to it by a second start.
struct TwoScores : ProgramUnderXvfb {
    std::filesystem::path first;
    std::filesystem::path second;

    void SetUp() override
    {
        ProgramUnderXvfb::SetUp();
        first = home.path() / "first.tnc";
        second = home.path() / "second.tnc";
        std::filesystem::copy_file(testdata::projectTestData() / "two_hands.tnc", first);
        std::filesystem::copy_file(testdata::projectTestData() / "two_hands.tnc", second);
    }

    // The program's window once it shows the first score, focused; empty when it never did.
    QString startWithFirst(QProcess& program)
    {
        startProgram(program, {QString::fromStdString(first.string())});
        const QString window = waitForWindow(QStringLiteral("^first.tnc - Tirvonote"), program);
        if (window.isEmpty())
            return window;
        QThread::msleep(1000);
        focus(window);
        return window;
    }

    // Whether the running program opened the second score in its window.
    bool handOverSecond(const QProcess& program)
    {
        QProcess handOver;
        startProgram(handOver, {QString::fromStdString(second.string())});
        return handOver.waitForFinished(60000)
            && !waitForWindow(QStringLiteral("^second.tnc - Tirvonote"), program).isEmpty();
    }
};

TEST_F(TwoScores, CopiesOneScoreIntoAnotherMarksTheTitleSavesAndUndoes)
{
    const int original = notesIn(second);
    ASSERT_GT(original, 0);

    QProcess program;
    const QString window = startWithFirst(program);
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    keys(QStringLiteral("ctrl+a"));
    keys(QStringLiteral("ctrl+c"));

    // The second file goes to the running program, which opens it in its window.
    ASSERT_TRUE(handOverSecond(program));
    focus(window);
    keys(QStringLiteral("ctrl+v"));
    EXPECT_FALSE(waitForWindow(QStringLiteral("^second.tnc\\* - Tirvonote"), program).isEmpty())
        << "the title marks the unsaved paste";
    grabScreen("program_pasted_between_scores");
    keys(QStringLiteral("ctrl+s"));
    EXPECT_FALSE(waitForWindow(QStringLiteral("^second.tnc - Tirvonote"), program).isEmpty())
        << "saving takes the mark away";
    EXPECT_EQ(notesIn(second), 2 * original) << "the first score's notes were pasted";

    keys(QStringLiteral("ctrl+z"));
    EXPECT_FALSE(waitForWindow(QStringLiteral("^second.tnc\\* - Tirvonote"), program).isEmpty());
    keys(QStringLiteral("ctrl+s"));
    EXPECT_EQ(notesIn(second), original) << "undo took the paste back";
    grabScreen("program_paste_undone");

    // The run ends as a crash would end it: nothing is closed or cleaned up.
    program.kill();
    program.waitForFinished(10000);

    // What it would have left: a backup newer than its file.
    const std::filesystem::path backup = home.path() / "~first.tnc";
    std::filesystem::copy_file(first, backup);
    std::filesystem::last_write_time(backup, std::filesystem::last_write_time(first) + std::chrono::seconds(10));
    QProcess again;
    startProgram(again, {QString::fromStdString(first.string())});
    QThread::msleep(500);
    // The question comes while the file opens, before its window has its name.
    QThread::msleep(8000);
    const QImage question = grabScreen("program_backup_offered");
    ASSERT_FALSE(question.isNull());
    keys(QStringLiteral("Return"));
    EXPECT_FALSE(waitForWindow(QStringLiteral("^~first.tnc - Tirvonote"), again).isEmpty())
        << "Yes opens the backup";
    grabScreen("program_backup_opened");
    again.kill();
    again.waitForFinished(10000);
}

TEST_F(TwoScores, CopiesAMeasureOfOneScoreIntoAnotherAndUndoes)
{
    const int original = notesIn(second);
    const int firstMeasure = notesIn(first, 4 * 480);
    ASSERT_GT(firstMeasure, 0);

    QProcess program;
    const QString window = startWithFirst(program);
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    // The measure tool of the tool bar, then a drag down the first measure
    // (points of the window's contents on this screen).
    click(window, QPoint(15, 126));
    dragTo(window, QPoint(116, 180), QPoint(236, 500));
    button("mouseup");
    grabScreen("program_measure_chosen");
    keys(QStringLiteral("ctrl+c"));

    ASSERT_TRUE(handOverSecond(program));
    focus(window);
    keys(QStringLiteral("ctrl+v"));
    EXPECT_FALSE(waitForWindow(QStringLiteral("^second.tnc\\* - Tirvonote"), program).isEmpty());
    grabScreen("program_measure_pasted");
    keys(QStringLiteral("ctrl+s"));
    EXPECT_FALSE(waitForWindow(QStringLiteral("^second.tnc - Tirvonote"), program).isEmpty());
    EXPECT_EQ(notesIn(second), original + firstMeasure) << "the measure's notes were pasted";

    keys(QStringLiteral("ctrl+z"));
    keys(QStringLiteral("ctrl+s"));
    EXPECT_EQ(notesIn(second), original) << "undo took the paste back";
    grabScreen("program_measure_paste_undone");

    keys(QStringLiteral("alt+f"));
    keys(QStringLiteral("x"));
    ASSERT_TRUE(program.waitForFinished(60000)) << "File > Exit ends the program";
    xvfbtest::expectCleanRun(program);
}

} // namespace
