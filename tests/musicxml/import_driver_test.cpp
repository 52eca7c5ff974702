#include "musicxml/template_choice.h"

#include "import_fixture.h"
#include "model/element_views.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mxtest::Describe;
using mxtest::Measures;
using mxtest::Note;

std::string OnStaff(const std::string& step, int staff)
{
    return Note(step, 4, 1, "<staff>" + std::to_string(staff) + "</staff>");
}

std::string TextOf(const CMIDItrack& part, std::uint16_t type)
{
    const auto elements = mxtest::ElementsOfType(part, type);
    return elements.empty() ? "(none)" : elements.front()->text;
}

TEST(ImportDriver, OnePartPerStaffKeptTogetherInTheOrderTheStaffsAppear)
{
    const auto imported = mxtest::ImportText(mxtest::Score(
        {Measures({OnStaff("C", 1) + OnStaff("E", 3) + OnStaff("D", 2)}), Measures({Note("G", 4, 1)})}));
    ASSERT_EQ(imported->result, 0);
    const CMIDIfile& score = imported->score;
    ASSERT_EQ(score.GetPartCount(), 5);
    EXPECT_EQ(Describe(mxtest::NotesOf(score, 1)), "0+480:60");
    EXPECT_EQ(Describe(mxtest::NotesOf(score, 2)), "480+480:64");
    EXPECT_EQ(Describe(mxtest::NotesOf(score, 3)), "960+480:62");
    EXPECT_EQ(Describe(mxtest::NotesOf(score, 4)), "0+480:67");
    EXPECT_EQ(TextOf(*score.parts[1], tn_type::Name), "Part 1");
    EXPECT_EQ(TextOf(*score.parts[2], tn_type::Name), "(none)"); // a further staff has no name of its own
    EXPECT_EQ(TextOf(*score.parts[4], tn_type::Name), "Part 2");
    EXPECT_TRUE(imported->prompts.messages().empty());
}

TEST(ImportDriver, StaffNumbersBelowOneGoToTheFirstStaff)
{
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({OnStaff("C", 0) + OnStaff("D", -3)})}));
    ASSERT_EQ(imported->result, 0);
    EXPECT_EQ(imported->score.GetPartCount(), 2);
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), "0+480:60 480+480:62");
}

TEST(ImportDriver, ScorePartsWithoutIdArePassedOverAndPartsAreFoundByTheirId)
{
    const std::string xml = "<score-partwise><part-list>"
                            "<score-part><part-name>No id</part-name></score-part>"
                            "<score-part id=\"\"/>"
                            "<score-part id=\"B\"><part-name>Bass</part-name></score-part>"
                            "<score-part id=\"A\"><part-name>Alto</part-name></score-part></part-list>"
                            "<part id=\"A\"><measure>" + Note("A", 4, 1) + "</measure></part>"
                            "<part><measure>" + Note("C", 4, 1) + "</measure></part>"
                            "<part id=\"B\"><measure>" + Note("B", 2, 1) + "</measure></part>"
                            "<part id=\"A\"><measure>" + Note("G", 4, 1) + "</measure></part>"
                            "</score-partwise>";
    const auto imported = mxtest::ImportText(xml);
    ASSERT_EQ(imported->result, 0);
    ASSERT_EQ(imported->score.GetPartCount(), 3);
    EXPECT_EQ(TextOf(*imported->score.parts[1], tn_type::Name), "Bass");
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), "0+480:47");
    // Both "part" elements of id A, one after the other.
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 2)), "0+480:69 480+480:67");
}

struct ProgramCase {
    const char* name;
    const char* program;
    int expected; // -1: no program change
};

class ImportProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(ImportProgram, GivesTheZeroBasedMidiProgram)
{
    const std::string xml = std::string("<score-partwise><part-list><score-part id=\"P1\">"
                                        "<midi-instrument id=\"I1\"><midi-program>")
        + GetParam().program + "</midi-program></midi-instrument></score-part></part-list></score-partwise>";
    const auto imported = mxtest::ImportText(xml);
    ASSERT_EQ(imported->result, 0);
    const auto changes = mxtest::ElementsOfType(*imported->score.parts[1], tn_type::Program);
    if (GetParam().expected < 0) {
        EXPECT_TRUE(changes.empty());
        return;
    }
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(AsProgram(*changes[0]).Program(), GetParam().expected);
    EXPECT_EQ(changes[0]->ndata, 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, ImportProgram,
    testing::Values(ProgramCase{"First", "1", 0}, ProgramCase{"Last", "128", 127},
        ProgramCase{"Zero", "0", -1}, ProgramCase{"BeyondMidi", "129", -1}, ProgramCase{"Empty", "", -1}),
    [](const testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

TEST(ImportDriver, TitlesGoIntoPartZero)
{
    const std::string header = "<work><work-number>Op. 1</work-number><work-title>Caf\xC3\xA9</work-title></work>"
                               "<identification><creator type=\"lyricist\">Someone</creator>"
                               "<creator type=\"composer\">A. Composer</creator><rights>Free</rights>"
                               "</identification>";
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({Note("C", 4, 1)})}, header));
    ASSERT_EQ(imported->result, 0);
    const CMIDItrack& global = *imported->score.parts[0];
    EXPECT_EQ(TextOf(global, tn_type::Title), "Caf\xE9");
    EXPECT_EQ(TextOf(global, tn_type::SubTitle), "Op. 1");
    EXPECT_EQ(TextOf(global, tn_type::Copyright), "Free");
    EXPECT_EQ(TextOf(global, tn_type::Author), "A. Composer");
}

TEST(ImportDriver, AScoreWithoutWorkHasNoTitlesButATemplate)
{
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({Note("C", 4, 1)})}));
    ASSERT_EQ(imported->result, 0);
    const CMIDItrack& global = *imported->score.parts[0];
    EXPECT_EQ(TextOf(global, tn_type::Title), "(none)");
    EXPECT_EQ(TextOf(global, tn_type::SubTitle), "(none)");
    EXPECT_EQ(TextOf(global, tn_type::Template), "DEF");
    EXPECT_EQ(imported->score.division, 480);
}

TEST(ImportDriver, ADirectiveIsATempoTextAtTheStart)
{
    const auto imported = mxtest::ImportText(mxtest::Score(
        {Measures({Note("C", 4, 4), Note("C", 4, 4) + "<directive>Allegro</directive>"})}));
    ASSERT_EQ(imported->result, 0);
    const auto texts = mxtest::ElementsOfType(*imported->score.parts[1], tn_type::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->time, 0);
    EXPECT_EQ(texts[0]->text, "Allegro");
    EXPECT_EQ(texts[0]->profile, "TEMPO");
}

TEST(ImportDriver, EachStaffsVoicesAreNumberedFromOne)
{
    const auto imported = mxtest::ImportText(mxtest::Score({Measures({Note("C", 4, 1, "<voice>5</voice>")
        + Note("D", 4, 1, "<voice>6</voice>") + Note("E", 4, 1)
            + Note("F", 4, 1, "<voice>9</voice><staff>2</staff>")})}));
    ASSERT_EQ(imported->result, 0);
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 1)), "0+480:60/v1 480+480:62/v2 960+480:64");
    EXPECT_EQ(Describe(mxtest::NotesOf(imported->score, 2)), "1440+480:65/v1");
}

TEST(ImportDriver, GraceNotesLeftPendingAreNotImported)
{
    const auto imported = mxtest::ImportText(mxtest::Score(
        {Measures({Note("C", 4, 1) + "<note><grace/><pitch><step>D</step><octave>4</octave></pitch></note>"})}));
    ASSERT_EQ(imported->result, 0);
    EXPECT_EQ(mxtest::NotesOf(imported->score, 1).size(), 1u);
}

struct LayoutCase {
    const char* name;
    std::vector<std::vector<bool>> partsLeftHand; // per MusicXML part, per staff
    const char* layout;
    const char* templateName;
};

class TemplateChoice : public testing::TestWithParam<LayoutCase> {};

TEST_P(TemplateChoice, FollowsTheStaffLayout)
{
    SMusicXmlImport state;
    CMIDIfile score;
    score.parts.push_back(std::make_unique<CMIDItrack>());
    const auto& parts = GetParam().partsLeftHand;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t staff = 0; staff < parts[i].size(); ++staff) {
            score.parts.push_back(std::make_unique<CMIDItrack>());
            score.parts.back()->leftHand = parts[i][staff] ? 1 : 0;
            auto map = std::make_unique<SPartMap>();
            map->partIndex = static_cast<int>(i);
            map->staffIndex = static_cast<int>(staff);
            map->part = score.parts.back().get();
            state.partMaps.push_back(std::move(map));
        }
    }
    const std::string layout = StaffLayoutText(state, static_cast<int>(parts.size()));
    EXPECT_EQ(layout, GetParam().layout);
    EXPECT_EQ(ChooseTemplate(layout, score), GetParam().templateName);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TemplateChoice,
    testing::Values(LayoutCase{"Piano", {{false, true}}, "b", "OR4BAR"},
        LayoutCase{"MelodyAndPiano", {{false}, {false, true}}, "rb", "PISOLO"},
        LayoutCase{"TwoMelodiesAndPiano", {{false}, {false}, {false, true}}, "rrb", "PI2SOLO"},
        LayoutCase{"MelodyPianoBass", {{false}, {false, true}, {true}}, "rbl", "FOSOLO"},
        LayoutCase{"ThreeBassParts", {{true}, {true}, {true}}, "lll", "FO3BAR"},
        LayoutCase{"MelodyAndTwoBassParts", {{false}, {true}, {true}}, "rll", "FO3BAR"},
        LayoutCase{"PianoAndBass", {{true, false}, {true}}, "bl", "FO3BAR"},
        LayoutCase{"TwoBassParts", {{true}, {true}}, "ll", "OR4BAR"},
        LayoutCase{"FourMelodies", {{false}, {false}, {false}, {false}}, "rrrr", "DEF"},
        LayoutCase{"NoParts", {}, "", "DEF"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(TemplateChoice, WritesBandsAndHandsOnlyIntoPartInfoElementsThePartsHold)
{
    CMIDIfile score;
    for (int i = 0; i < 3; ++i)
        score.parts.push_back(std::make_unique<CMIDItrack>());
    auto info = std::make_unique<CMIDIevent>(tn_type::PartInfo);
    info->ndata = 5;
    AsPartInfo(*info).SetLeftHand(1);
    score.parts[2]->Add(AddMode::Insert, std::move(info));
    EXPECT_EQ(ChooseTemplate("ll", score), "OR4BAR");
    EXPECT_EQ(score.parts[1]->GetSize(), 0);
    const CMIDIevent& written = *score.parts[2]->GetAt(0);
    EXPECT_EQ(AsPartInfo(written).Band(), 1);
    EXPECT_EQ(AsPartInfo(written).LeftHand(), 1);
}

} // namespace
