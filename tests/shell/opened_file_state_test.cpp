// Opening a file is no edit: whatever kind of file it was, and whatever its
// opening converted (repeat markers of earlier versions become the marker
// line and its signs), the fresh document has nothing to undo, is not
// modified, says so in the title, and its first backup writes nothing. An
// edit then marks the title, and Save As gives the window the new name.
#include "score_view_fixture.h"

#include "platform/app_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace {

using testdata::element;

// A score whose global part marks repeats the way earlier versions did:
// a repeat start, a repeat with its first and second ending, and a section.
void writeScoreWithRepeatMarkers(const std::filesystem::path& file, bool namesATemplate)
{
    CMIDIfile score;
    score.division = 480;
    const int measure = 4 * score.division;
    CMIDItrack& global = testdata::addPart(score,
        testdata::elements(element(tn_type::Marker, measure, {}, "repeat-start"),
            element(tn_type::Marker, 3 * measure, {}, "repeat-1"),
            element(tn_type::Marker, 4 * measure, {}, "repeat"),
            element(tn_type::Marker, 4 * measure, {}, "repeat-2"),
            element(tn_type::Marker, 5 * measure, {}, "section")),
        AddMode::Insert);
    if (namesATemplate)
        global.Add(AddMode::Insert, element(tn_type::Template, 0, {}, "default"));
    global.end = 6 * measure;
    auto note = element(tn_type::Note, 0, {60, 80});
    note->duration = measure;
    testdata::addPart(score, testdata::elements(std::move(note)), AddMode::Insert).end = 6 * measure;
    const std::vector<std::uint8_t> bytes = score.WriteToBytes(CMIDIfile::WriteDocument);
    testdata::writeFile(file, std::string(bytes.begin(), bytes.end()));
}

struct OpenedFile {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& folder)> make; // empty path: skip
    // The marker lines then in the global part: one a marker, and a bracket
    // for each ending and section.
    int markerLines;
};

void PrintTo(const OpenedFile& file, std::ostream* out)
{
    *out << file.name;
}

std::filesystem::path suiteFile(const char* name)
{
    const auto suite = testdata::musicXmlSuite();
    return suite ? *suite / name : std::filesystem::path();
}

// A copy in the test's folder, so that a backup would land there.
std::filesystem::path copied(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    std::filesystem::copy_file(file, folder / file.filename());
    return folder / file.filename();
}

int markerLinesIn(const CMIDItrack& global)
{
    int lines = 0;
    for (const auto& e : global.GetElements())
        lines += e->type == tn_type::Line && e->profile == "MARKER" && e->level == 0 ? 1 : 0;
    return lines;
}

class OpenedFileState : public viewtest::ViewFixture, public ::testing::WithParamInterface<OpenedFile> {};

TEST_P(OpenedFileState, HasNothingToUndoAndIsNotModified)
{
    const std::filesystem::path file = GetParam().make(folder.path());
    if (file.empty())
        GTEST_SKIP() << "the MusicXML suite is not in TN_SHARED_TESTDATA";
    start({file});
    EXPECT_EQ(markerLinesIn(*doc().GetPart(0)), GetParam().markerLines);

    EXPECT_EQ(doc().GetUndoText(), "");
    EXPECT_FALSE(doc().IsModified());
    EXPECT_FALSE(frame().Router().update(cmd::EditUndo).enabled());
    EXPECT_FALSE(frame().windowTitle().contains(QLatin1Char('*'))) << frame().windowTitle().toStdString();

    // The backup a minute later has nothing to keep.
    EXPECT_TRUE(doc().AutoSave(10 * 60 * 1000));
    EXPECT_TRUE(doc().GetHistory().GetSnapshots().empty());
    EXPECT_FALSE(std::filesystem::exists(doc().GetAutosavePath()));
}

const OpenedFile kOpenedFiles[] = {
    {"MusicXmlWithRepeatsAndEndings", [](const auto&) { return suiteFile("45b-RepeatWithAlternatives.xml"); }, 4},
    {"CompressedMusicXml", [](const auto&) { return suiteFile("90a-Compressed-MusicXML.mxl"); }, 0},
    {"MusicXmlOfTheProject", [](const auto&) { return shelltest::fixtureScore(); }, 0},
    {"Document", [](const auto& folder) { return copied(testdata::projectTestData() / "two_hands.tnc", folder); }, 0},
    {"DocumentWithRepeatMarkers",
        [](const std::filesystem::path& folder) {
            writeScoreWithRepeatMarkers(folder / "repeats.tnc", true);
            return folder / "repeats.tnc";
        },
        5 + 3},
    {"MidiFileWithRepeatMarkersAndNoTemplate",
        [](const std::filesystem::path& folder) {
            writeScoreWithRepeatMarkers(folder / "repeats.mid", false);
            return folder / "repeats.mid";
        },
        5 + 3},
};

INSTANTIATE_TEST_SUITE_P(Files, OpenedFileState, ::testing::ValuesIn(kOpenedFiles),
    [](const auto& info) { return std::string(info.param.name); });

// The document window's title and the main window's, which names the
// maximised document window again.
using Titles = std::pair<std::string, std::string>;

struct DocumentTitle : viewtest::ViewFixture {};

TEST_F(DocumentTitle, MarksAnEditAndTakesTheNameOfSaveAs)
{
    start({copied(testdata::projectTestData() / "two_hands.tnc", folder.path())});
    frame().show();
    const auto titles = [this] {
        return Titles(frame().ActiveChild()->windowTitle().toStdString(), frame().windowTitle().toStdString());
    };
    EXPECT_EQ(titles(), Titles("two_hands.tnc", "two_hands.tnc - Tirvonote - [two_hands.tnc]"));

    ASSERT_TRUE(frame().SendCommand(cmd::AddMeasure));
    ASSERT_TRUE(doc().IsModified());
    EXPECT_EQ(titles(), Titles("two_hands.tnc*", "two_hands.tnc* - Tirvonote - [two_hands.tnc*]"));

    savePath = folder.path() / "renamed.tnc";
    ASSERT_TRUE(frame().SendCommand(cmd::FileSaveAs));
    ASSERT_TRUE(std::filesystem::exists(*savePath));
    EXPECT_EQ(titles(), Titles("renamed.tnc", "renamed.tnc - Tirvonote - [renamed.tnc]"));

    // Undone, the document differs from the file again.
    ASSERT_TRUE(frame().SendCommand(cmd::EditUndo));
    EXPECT_EQ(titles(), Titles("renamed.tnc*", "renamed.tnc* - Tirvonote - [renamed.tnc*]"));
}

} // namespace
