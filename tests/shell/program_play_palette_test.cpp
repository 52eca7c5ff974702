// The real program under a virtual X display with a window manager, driven
// by the keys and the mouse from outside: Play that fails is told and the
// next Play plays, on the keys the Play menu shows, and pauses; a Staccato
// dragged from the Symbols palette onto a note is inserted, a drag released
// outside the window or cancelled with Esc inserts nothing, and the mouse
// goes on working after each; Save As gives the window the new name.
#include "program_fixture.h"

#include "model/element_types.h"
#include "model/midi_file.h"
#include "platform/byte_io.h"

#include <set>

namespace {

using ProgramDriven = xvfbtest::ProgramUnderXvfb;
using xvfbtest::runTool;

// A score of 32 measures with a quarter note on every beat: a minute of
// music at the default tempo, so that it is still playing while it is watched.
void writeLongScore(const std::filesystem::path& file)
{
    CMIDIfile score;
    score.division = 480;
    CMIDItrack& global
        = testdata::addPart(score, testdata::elements(testdata::element(tn_type::Template, 0, {}, "default")),
            AddMode::Insert);
    std::vector<std::unique_ptr<CMIDIevent>> notes;
    for (int beat = 0; beat < 32 * 4; ++beat) {
        auto note = testdata::element(tn_type::Note, beat * score.division, {60 + beat % 12, 80});
        note->duration = score.division;
        notes.push_back(std::move(note));
    }
    testdata::addPart(score, std::move(notes), AddMode::Insert).end = 32 * 4 * score.division;
    global.end = 32 * 4 * score.division;
    const std::vector<std::uint8_t> bytes = score.WriteToBytes(CMIDIfile::WriteDocument);
    testdata::writeFile(file, std::string(bytes.begin(), bytes.end()));
}

TEST_F(ProgramDriven, AFailedPlayIsToldAndTheNextPlaysAndPausesOnTheKeysOfThePlayMenu)
{
    // The built-in synthesizer writes its sound into a file of the program's
    // folder; while a folder of that name is in the way its output fails,
    // as a sound server that is not running yet.
    testdata::writeFile(home.path() / "config" / "Tirvonote" / "Tirvonote.conf",
        "[MidiDevices]\nInput=none\nOutput=Built-in Synthesizer\nSynthDriver=file\n");
    const std::filesystem::path audio = home.path() / "audio";
    const std::filesystem::path sound = audio / "fluidsynth.wav";
    std::filesystem::create_directories(sound);
    const std::filesystem::path score = home.path() / "long.tnc";
    writeLongScore(score);

    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(audio.string()));
    startProgram(program, {QString::fromStdString(score.string())});
    const QString window = waitForWindow(QStringLiteral("^long.tnc - Tirvonote"), program, 60000);
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    QThread::msleep(1000);
    focus(window);

    keys(QStringLiteral("alt+p"));
    grabScreen("program_play_menu");
    keys(QStringLiteral("Escape"));

    keys(QStringLiteral("F7"));
    const QString failure = waitForWindow(QStringLiteral("^Tirvonote$"), program);
    ASSERT_FALSE(failure.isEmpty()) << "the failed play is told";
    QThread::msleep(1000);
    grabScreen("program_play_failed");
    keys(QStringLiteral("Return"));
    EXPECT_FALSE(changesWithinASecond(window)) << "nothing plays";

    // The output is there now: the next Play tries again and plays.
    std::filesystem::remove(sound);
    focus(window);
    keys(QStringLiteral("F7"));
    EXPECT_TRUE(waitForWindow(QStringLiteral("^Tirvonote$"), program, 2000).isEmpty()) << "no second failure";
    EXPECT_TRUE(changesWithinASecond(window)) << "F7 plays";
    grabScreen("program_playing");
    EXPECT_TRUE(std::filesystem::is_regular_file(sound));
    EXPECT_GT(std::filesystem::file_size(sound), 0u) << "the synthesizer sounded";

    keys(QStringLiteral("ctrl+F7"));
    EXPECT_FALSE(changesWithinASecond(window)) << "Ctrl+F7 pauses";
    grabScreen("program_paused");
    keys(QStringLiteral("F7"));
    EXPECT_TRUE(changesWithinASecond(window)) << "F7 plays on";

    keys(QStringLiteral("alt+p"));
    keys(QStringLiteral("s"));
    keys(QStringLiteral("alt+f"));
    keys(QStringLiteral("x"));
    ASSERT_TRUE(program.waitForFinished(60000)) << "File > Exit ends the program";
    xvfbtest::expectCleanRun(program);
}

// The staccato symbols of a saved score, by part and tick.
std::set<std::pair<int, int>> staccatosIn(const std::filesystem::path& file)
{
    CMIDIfile score;
    platform::FileSource source(file);
    std::set<std::pair<int, int>> found;
    if (score.Read(source) != CMIDIfile::ReadOk)
        return found;
    for (int part = 0; part < score.GetPartCount(); ++part)
        for (const auto& e : score.parts[static_cast<std::size_t>(part)]->GetElements())
            if (e->type == tn_type::Symbol && e->text == "staccato")
                found.emplace(part, e->time);
    return found;
}

TEST_F(ProgramDriven, APaletteDragInsertsItsSymbolOnANoteAndLeavesTheMouseFree)
{
    const std::filesystem::path score = home.path() / "two_hands.tnc";
    std::filesystem::copy_file(testdata::projectTestData() / "two_hands.tnc", score);
    QProcess program;
    startProgram(program, {QString::fromStdString(score.string())});
    const QString window = waitForWindow(QStringLiteral("^two_hands.tnc - Tirvonote"), program, 60000);
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    QThread::msleep(1000);
    focus(window);

    // Points of the window's contents on this screen: the palette's
    // Staccato, three notes of the first measure (the left hand's on the
    // first beat, the right hand's on the second and third), the Save button.
    const QPoint staccato(1062, 107);
    const QPoint notes[] = {{186, 168}, {255, 254}, {259, 339}};
    const QPoint saveButton(86, 34);
    const QString unsaved = QStringLiteral("^two_hands.tnc\\* - Tirvonote");
    const QString saved = QStringLiteral("^two_hands.tnc - Tirvonote");
    // A click on Save saves only where the mouse still works.
    const auto saveByMouse = [&] {
        click(window, saveButton);
        return !waitForWindow(saved, program, 10000).isEmpty();
    };

    dragTo(window, staccato, notes[0]);
    button("mouseup");
    EXPECT_FALSE(waitForWindow(unsaved, program, 10000).isEmpty()) << "the drop on a note inserts";
    grabScreen("program_palette_dropped");
    EXPECT_TRUE(saveByMouse());
    EXPECT_EQ(staccatosIn(score).size(), 1u);

    // Released outside the window: nothing is inserted, and the next drag works.
    dragTo(window, staccato, QPoint(-40, 400));
    button("mouseup");
    EXPECT_TRUE(waitForWindow(unsaved, program, 2000).isEmpty()) << "a drop outside inserts nothing";
    dragTo(window, staccato, notes[1]);
    button("mouseup");
    EXPECT_FALSE(waitForWindow(unsaved, program, 10000).isEmpty());
    EXPECT_TRUE(saveByMouse());

    // Cancelled with Esc on the way: released over a note, it inserts nothing.
    dragTo(window, staccato, notes[2]);
    keys(QStringLiteral("Escape"));
    button("mouseup");
    EXPECT_TRUE(waitForWindow(unsaved, program, 2000).isEmpty()) << "a cancelled drag inserts nothing";
    dragTo(window, staccato, notes[2]);
    button("mouseup");
    EXPECT_FALSE(waitForWindow(unsaved, program, 10000).isEmpty());
    EXPECT_TRUE(saveByMouse());
    grabScreen("program_palette_three_drops");
    // The left hand's first note, the right hand's notes of beats 2 and 3.
    const std::set<std::pair<int, int>> staccatos = staccatosIn(score);
    EXPECT_EQ(staccatos, (std::set<std::pair<int, int>>{{2, 0}, {1, 480}, {1, 2 * 480}}));

    // Save As names the window after the new file.
    const std::filesystem::path renamed = home.path() / "renamed.tnc";
    keys(QStringLiteral("alt+f"));
    keys(QStringLiteral("a"));
    QThread::msleep(1500);
    runTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QString::fromStdString(renamed.string())}, environment);
    keys(QStringLiteral("Return"));
    EXPECT_FALSE(waitForWindow(QStringLiteral("^renamed.tnc - Tirvonote"), program).isEmpty());
    grabScreen("program_saved_as");
    EXPECT_EQ(staccatosIn(renamed), staccatos);

    focus(window);
    keys(QStringLiteral("alt+f"));
    keys(QStringLiteral("x"));
    ASSERT_TRUE(program.waitForFinished(60000)) << "File > Exit ends the program";
    xvfbtest::expectCleanRun(program);
}

} // namespace
