// The public MusicXML test suite: every file imports without a fault, and a
// few files give the notes they hold.
#include "import_fixture.h"
#include "model/element_views.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

namespace fs = std::filesystem;
using mxtest::Describe;

// Keeps the score and the prompts together with the result, because the tests read both after the
// import has returned.
struct SuiteImport {
    int result = -1;
    CMIDIfile score;
    platform::ScriptedPrompts prompts;
};

std::unique_ptr<SuiteImport> ImportSuiteFile(const std::string& name)
{
    auto imported = std::make_unique<SuiteImport>();
    imported->result = ImportMusicXml(imported->score, *testdata::musicXmlSuite() / name, imported->prompts);
    return imported;
}

class MusicXmlSuite : public testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp keeps the test body from running, so the bodies and ImportSuiteFile
        // dereference the suite folder without asking again.
        if (!testdata::musicXmlSuite())
            GTEST_SKIP() << "the public MusicXML suite is not available";
    }
};

TEST_F(MusicXmlSuite, EveryFileImports)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(*testdata::musicXmlSuite()))
        files.push_back(entry.path());
    // A directory iterator gives its entries in no set order; sorting makes failures come in the
    // same order on every run.
    std::sort(files.begin(), files.end());
    // An empty folder would otherwise pass, since the loop would check nothing.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto imported = ImportSuiteFile(file.filename().string());
        // This one is not well-formed XML (an end tag is missing).
        if (file.filename() == "32ad-Notations5.musicxml") {
            EXPECT_EQ(imported->result, -1);
            // An assertion rather than an expectation, as messages()[0] is read next. It ends the
            // whole test, so the files after this one are not tried.
            ASSERT_EQ(imported->prompts.messages().size(), 1u);
            // rfind with start 0 can match only at the beginning, so this is a prefix test; the
            // rest of the message is left open.
            EXPECT_EQ(imported->prompts.messages()[0].text.rfind("Failed reading file: ", 0), 0u);
            continue;
        }
        EXPECT_EQ(imported->result, 0);
        EXPECT_TRUE(imported->prompts.messages().empty())
            << (imported->prompts.messages().empty() ? "" : imported->prompts.messages()[0].text);
        if (imported->result == 0) {
            EXPECT_GE(imported->score.GetPartCount(), 1);
            // 480 and 960 pass, while 500 would leave 20.
            EXPECT_EQ(imported->score.division % 480, 0);
        }
    }
}

TEST_F(MusicXmlSuite, PitchesFromTheLowestToTheHighest)
{
    const auto imported = ImportSuiteFile("01a-Pitches-Pitches.xml");
    ASSERT_EQ(imported->result, 0);
    const auto notes = mxtest::NotesOf(imported->score, 1);
    ASSERT_EQ(notes.size(), 110u);
    EXPECT_EQ(AsNote(*notes.front()).Key(), 43); // G in octave 2
    // The result holds iterators into a vector of pointers, which is why the notes are reached
    // with two dereferences.
    const auto [lowest, highest] = std::minmax_element(notes.begin(), notes.end(),
        [](const CMIDIevent* a, const CMIDIevent* b) { return AsNote(*a).Key() < AsNote(*b).Key(); });
    // One semitone below the first note's 43, so the lowest note comes later in the sequence.
    EXPECT_EQ(AsNote(**lowest).Key(), 42);
    EXPECT_EQ(AsNote(**highest).Key(), 97);
    // Each note has to start exactly where the one before it ends, which rules out gaps, overlaps
    // and notes out of order.
    for (std::size_t i = 1; i < notes.size(); ++i)
        EXPECT_EQ(notes[i]->time, notes[i - 1]->time + notes[i - 1]->duration) << i;
}

TEST_F(MusicXmlSuite, TwoTiedWholeNotesBecomeOne)
{
    const auto imported = ImportSuiteFile("33b-Spanners-Tie.xml");
    ASSERT_EQ(imported->result, 0);
    // At 480 ticks to the quarter, two whole notes last 2 * 4 * 480 = 3840. A single entry of that
    // length shows that the tie was merged.
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), "0+3840:65/v1");
}

TEST_F(MusicXmlSuite, AChordStartsTogether)
{
    const auto imported = ImportSuiteFile("21a-Chord-Basic.xml");
    ASSERT_EQ(imported->result, 0);
    const auto notes = mxtest::NotesOf(imported->score, 1);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->time, notes[1]->time);
    // The sum, 134, accepts the two notes in either order.
    EXPECT_EQ(AsNote(*notes[0]).Key() + AsNote(*notes[1]).Key(), 65 + 69);
    EXPECT_EQ(notes[0]->duration, 480); // 960 divisions per quarter
    EXPECT_EQ(notes[1]->duration, 480);
}

TEST_F(MusicXmlSuite, APianoStaffGivesTwoParts)
{
    const auto imported = ImportSuiteFile("43a-PianoStaff.xml");
    ASSERT_EQ(imported->result, 0);
    // The count includes parts[0], which holds the template element checked below; the two staffs
    // are parts 1 and 2.
    ASSERT_EQ(imported->score.GetPartCount(), 3);
    EXPECT_EQ(mxtest::NotesOf(imported->score, 1).size(), 1u);
    EXPECT_EQ(mxtest::NotesOf(imported->score, 2).size(), 1u);
    // Treble and bass staff of one part: the piano layout.
    const auto templates = mxtest::ElementsOfType(*imported->score.parts[0], tn_type::Template);
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0]->text, "OR4BAR");
}

TEST_F(MusicXmlSuite, ACompressedFileImportsLikeItsScore)
{
    const auto imported = ImportSuiteFile("90a-Compressed-MusicXML.mxl");
    ASSERT_EQ(imported->result, 0);
    // Asks only that notes came out of the compressed file, not which ones.
    EXPECT_FALSE(mxtest::NotesOf(imported->score, 1).empty());
}

} // namespace
