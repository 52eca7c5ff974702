// A person's edits in the real program under a virtual X display with a
// window manager, driven by the keys from outside: a whole score copied into
// another open score through the system's clipboard, the title's mark of
// unsaved changes, saving, undo; and after a run that was killed, the backup
// it left is offered when its file is opened again.
#include "program_fixture.h"

#include "model/midi_file.h"
#include "model/element_types.h"
#include "platform/byte_io.h"

#include <chrono>

namespace {

using xvfbtest::ProgramUnderXvfb;

int notesIn(const std::filesystem::path& file)
{
    CMIDIfile score;
    platform::FileSource source(file);
    if (score.Read(source) != CMIDIfile::ReadOk)
        return -1;
    int notes = 0;
    for (int part = 0; part < score.GetPartCount(); ++part)
        for (const auto& e : score.parts[static_cast<std::size_t>(part)]->GetElements())
            notes += e->type == tn_type::Note ? 1 : 0;
    return notes;
}

TEST_F(ProgramUnderXvfb, CopiesOneScoreIntoAnotherMarksTheTitleSavesAndUndoes)
{
    const std::filesystem::path first = home.path() / "first.tnc";
    const std::filesystem::path second = home.path() / "second.tnc";
    std::filesystem::copy_file(testdata::projectTestData() / "two_hands.tnc", first);
    std::filesystem::copy_file(testdata::projectTestData() / "two_hands.tnc", second);
    const int original = notesIn(second);
    ASSERT_GT(original, 0);

    QProcess program;
    startProgram(program, {QString::fromStdString(first.string())});
    const QString window = waitForWindow(QStringLiteral("^first.tnc - Tirvonote"), program);
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    QThread::msleep(1000);
    focus(window);
    keys(QStringLiteral("ctrl+a"));
    keys(QStringLiteral("ctrl+c"));

    // The second file goes to the running program, which opens it in its window.
    QProcess handOver;
    startProgram(handOver, {QString::fromStdString(second.string())});
    ASSERT_TRUE(handOver.waitForFinished(60000));
    ASSERT_FALSE(waitForWindow(QStringLiteral("^second.tnc - Tirvonote"), program).isEmpty());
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

} // namespace
