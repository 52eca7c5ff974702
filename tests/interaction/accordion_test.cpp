// Stradella basses and chords on an accordion staff: the root pitch of a
// column, the chord entry that turns a placeholder into a root with its
// companions, the release that leaves a placeholder or moves and lengthens a
// chord, and accordion rows dropped from the palette.
#include "note_keys_fixture.h"

#include "model/bilingual.h"
#include "platform/input_keys.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"

#include <gmock/gmock.h>

namespace interaction_test {
namespace {

using ::testing::ElementsAre;
using testdata::element;
namespace in = platform::input;

constexpr int kQuarter = 480;
constexpr int kAccordionStaff = 1;
// Stands in the fourth data word, where finished notes have their row plus 6, and is one more than
// the highest shape the chord cases expect.
constexpr int kPlaceholder = 13;

// The column is stored twice, as the key and as the sixth data word, because no pitch is known
// yet. With no "strad.root" attribute the note prints as, say, "66/13/66/-".
std::unique_ptr<CMIDIevent> placeholder(int tick, int column, int duration)
{
    auto e = element(tn_type::Note, tick, {column, 0, 0, kPlaceholder, 0, column});
    e->duration = duration;
    return e;
}

// A Stradella note as the chord entry writes it.
std::unique_ptr<CMIDIevent> stradella(int tick, int key, int row, int column, bool root, int duration)
{
    // Rows map to shapes by adding 6, so row 2 gives shape 8 and row 5 gives shape 11. The column
    // goes into the sixth data word, apart from the sounding key.
    auto e = element(tn_type::Note, tick, {key, 64, 0, row + 6, 0, column});
    e->attributes["strad.root"] = root ? "1" : "0";
    e->duration = duration;
    return e;
}

class Accordion : public NoteHandlerFixture {
protected:
    // A keyboard staff (band 0) and an accordion staff (band 1, low note 60)
    // with part 1 on the accordion staff.
    Accordion()
    {
        Add(0, element(tn_type::StaffSetup, 0, {}, "K,C3,B4,200,60:Acc,ACC,100,30"));
        Part(1).band = kAccordionStaff;
    }
    // Tests that need notes add them before this call, so the handler opens on the finished score.
    CTirvonSelectNote& OpenAccordion() { return OpenHandler(2 * kBar); }

    // The notes of part 1 as "key/shape/column/root".
    std::vector<std::string> Stradella()
    {
        // A C major chord on column 64 reads "48/9/64/1", "52/9/64/0", "55/9/64/0". The dash for a
        // missing attribute tells a placeholder from a companion, whose attribute is "0".
        std::vector<std::string> notes;
        for (const auto& e : Part(1).GetElements())
            if (e->type == tn_type::Note) {
                const auto root = e->attributes.find("strad.root");
                notes.push_back(std::to_string(AsNote(*e).Key()) + "/" + std::to_string(AsNote(*e).Shape()) + "/"
                    + std::to_string(AsNote(*e).AccordionKey()) + "/"
                    + (root == e->attributes.end() ? "-" : root->second));
            }
        return notes;
    }
    // at(0) throws when the part has no note, so a test that lost its note fails here and does not
    // go on with a bad pointer.
    const CMIDIevent* FirstNote() { return OfType(1, tn_type::Note).at(0); }
    // The placeholder at 0 on column 64 under the pointer, accordion mode on.
    void HotPlaceholder()
    {
        // The note is added before the handler opens and made hot after, since MakeHot works on
        // the open handler.
        Add(1, placeholder(0, 64, 0));
        OpenAccordion();
        MakeHot(FirstNote());
        handler->SetPressState(-1, -1, true);
    }
};

TEST(StradellaPitch, ColumnsLieAFifthApartAndRootsIn48To59)
{
    struct Case {
        int low;
        int column;
        int row;
        int pitch;
    };
    // The column four above the low note is C, 48. Each column to the right adds 7 semitones,
    // folded back into 48 to 59: column 45 gives 55, and column 43 gives 41 and so 53. Row 0
    // sounds a minor third higher and row 1 a major third: column 47 is A, 57, and 57 + 3 = 60
    // folds to 48. Six columns either way from C meet at 54.
    for (const Case c : {Case{40, 44, 2, 48}, Case{40, 45, 2, 55}, Case{40, 43, 2, 53}, Case{40, 44, 3, 48},
             Case{40, 47, 0, 48}, Case{40, 40, 1, 48}, Case{60, 64, 6, 48}, Case{60, 70, 2, 54},
             Case{60, 58, 2, 54}, Case{60, 75, 2, 53}}) {
        SCOPED_TRACE(std::to_string(c.low) + "/" + std::to_string(c.column) + "/" + std::to_string(c.row));
        EXPECT_EQ(StradellaRootPitch(c.low, c.column, c.row), c.pitch);
    }
}

TEST_F(Accordion, TheStaffsLowNoteGivesThePitchOfAColumn)
{
    OpenAccordion();
    // With the low note at 60, column 64 is the C column, so these match columns 44, 45 and 43
    // over a low note of 40.
    EXPECT_EQ(handler->StradellaPitch(1, 64, 2), 48);
    EXPECT_EQ(handler->StradellaPitch(1, 65, 2), 55);
    EXPECT_EQ(handler->StradellaPitch(1, 63, 2), 53);
}

// The code is the key pressed, startText is what the dialog must open with, and typed is the
// answer given to it. The notes are the expected result in the format of Stradella().
struct ChordCase {
    const char* name;
    int code;
    const char* startText;
    const char* typed;
    std::vector<std::string> notes;
};

class ChordEntry : public Accordion, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(ChordEntry, ATypedBassOrChordReplacesThePlaceholderWithItsCompanions)
{
    const ChordCase& c = GetParam();
    HotPlaceholder();
    chordAnswers = {std::string(c.typed)};
    EXPECT_TRUE(handler->OnKeyDown(c.code));
    EXPECT_THAT(chordDialogTexts, ElementsAre(c.startText));
    EXPECT_EQ(Stradella(), c.notes);
    for (const auto& e : Part(1).GetElements())
        if (e->type == tn_type::Note) {
            EXPECT_EQ(AsNote(*e).Velocity(), 64);
            // The column is the sixth data word, so a shorter note would lose it.
            EXPECT_GE(e->ndata, 6);
        }
    EXPECT_TRUE(prompts.messages().empty());
    ExpectUndoAndRedo();
}

// A plain letter opens the dialog with a slash for a bass, a shifted one without it for a chord.
// Companions are counted up from the root and are not folded: Eb7 has its root at 51 and adds 4, 7
// and 10, which gives 55, 58 and 61, although roots end at 59. The blanks around " Eb7 " are
// ignored.
INSTANTIATE_TEST_SUITE_P(Texts, ChordEntry,
    ::testing::Values(ChordCase{"BaseBassFromTheLetter", 'C', "/C", "/C", {"48/8/64/1"}},
        ChordCase{"DominantSeventhOnEFlat", 'E' | in::KeyShift, "E", " Eb7 ",
            {"51/11/61/1", "55/11/61/0", "58/11/61/0", "61/11/61/0"}},
        ChordCase{"MinorThirdBassFromLowerCase", in::vk::Slash, "/", "/g=", {"51/6/68/1"}},
        ChordCase{"MajorThirdBass", 'D', "/D", "d_", {"54/7/62/1"}},
        ChordCase{"MinorChord", 'A' | in::KeyShift, "A", "Am", {"57/10/67/1", "60/10/67/0", "64/10/67/0"}},
        ChordCase{"DiminishedOnFSharp", 'F' | in::KeyShift, "F", "F#dim",
            {"54/12/70/1", "57/12/70/0", "60/12/70/0", "63/12/70/0"}}),
    [](const ::testing::TestParamInfo<ChordCase>& info) { return info.param.name; });

TEST_F(Accordion, AnInvalidTextShowsTheHelpAndAsksAgainAndCancelRemovesThePlaceholder)
{
    HotPlaceholder();
    chordAnswers = {std::string("Cmaj"), std::string("Dbb"), std::nullopt};
    EXPECT_TRUE(handler->OnKeyDown('C' | in::KeyShift));
    // Each refused text is offered again for correction, so the second and third dialogs open with
    // the previous answer. Two refusals give two warnings; the cancel gives none.
    EXPECT_THAT(chordDialogTexts, ElementsAre("C", "Cmaj", "Dbb"));
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_THAT(prompts.messages()[0].text, ::testing::StartsWith("Write x or /X for basses"));
    EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Warning);
    EXPECT_TRUE(Stradella().empty()) << "cancelling removes the placeholder";
    // This placeholder was in the score before the entry began, so removing it is a change that
    // can be undone.
    ExpectUndoAndRedo();
}

TEST_F(Accordion, TheChordTextIsWrittenTooWhenTheSettingAsksForIt)
{
    writeChordText = true;
    HotPlaceholder();
    chordAnswers = {std::string("/g=")};
    handler->OnKeyDown(in::vk::Slash);
    const auto texts = OfType(1, tn_type::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The text is written in capitals though "/g=" was typed, and it stands at the tick of the
    // bass it names.
    EXPECT_EQ(texts[0]->text, "/G=");
    EXPECT_EQ(texts[0]->profile, "CHORD");
    EXPECT_EQ(texts[0]->time, 0);
}

// Three separate refusals: a letter that names no chord, a chord key with nothing under the
// pointer, and a chord key over a finished bass, whose shape is 8 and not 13.
TEST_F(Accordion, KeysThatAreNoChordKeysAndNotesThatAreNoPlaceholdersOpenNoDialog)
{
    Add(1, stradella(0, 48, 2, 64, true, kQuarter));
    OpenAccordion();
    handler->SetPressState(-1, -1, true);
    EXPECT_FALSE(handler->OnKeyDown('H'));
    EXPECT_FALSE(handler->OnKeyDown('C')) << "no placeholder under the pointer";
    MakeHot(FirstNote());
    EXPECT_FALSE(handler->OnKeyDown('C' | in::KeyShift));
    EXPECT_TRUE(chordDialogTexts.empty());
    EXPECT_EQ(Bytes(), original);
}

TEST_F(Accordion, APlaceholderOnAKeyboardStaffIsNoTargetForTheChordEntry)
{
    // Moves the part to the keyboard staff before the placeholder is added, so the staff is the
    // only thing that differs from the working cases.
    Part(1).band = 0;
    HotPlaceholder();
    EXPECT_FALSE(handler->EnterChord(0));
    EXPECT_TRUE(chordDialogTexts.empty());
}

TEST_F(Accordion, AReleaseOnEmptySpaceLeavesAPlaceholderThatTheChordEntryReplaces)
{
    OpenAccordion();
    handler->SetPressState(0, 64, true);
    // The press was at tick 0 and the release is at 960, so the new note lasts 960 ticks. The
    // chord that replaces the placeholder must take over that length.
    Cursor(1, 64, 2 * kQuarter, kAccordionStaff);
    chordAnswers = {std::string("C")};
    handler->AccordionRelease(0, {-1, -1});
    // No key began this entry, so the dialog opens empty.
    EXPECT_THAT(chordDialogTexts, ElementsAre(""));
    EXPECT_THAT(Stradella(), ElementsAre("48/9/64/1", "52/9/64/0", "55/9/64/0"));
    EXPECT_EQ(FirstNote()->duration, 2 * kQuarter);
    EXPECT_EQ(handler->GetSelection().GetHotObject(), nullptr) << "the pointer was not over the placeholder";
    // The release ends the drag by resetting its start, so a later release needs a new press
    // state.
    EXPECT_EQ(handler->dragStartTick, -1);
    ExpectUndoAndRedo();
}

TEST_F(Accordion, ACancelledEntryLeavesNoPlaceholderBehind)
{
    OpenAccordion();
    handler->SetPressState(0, 64, true);
    Cursor(1, 64, 0, kAccordionStaff);
    // No answer is queued, which counts as a cancel. The placeholder made by this release goes
    // again, and the score must match its original bytes.
    handler->AccordionRelease(0, {-1, -1});
    EXPECT_EQ(chordDialogTexts.size(), 1u);
    EXPECT_TRUE(Stradella().empty());
    EXPECT_EQ(Bytes(), original);
}

TEST_F(Accordion, CancellingRemovesThePlaceholderItMadeAndNoOther)
{
    // An earlier placeholder that is still waiting stands last in the part.
    Add(1, placeholder(3 * kQuarter, 66, kQuarter));
    OpenAccordion();
    handler->SetPressState(0, 64, true);
    Cursor(1, 64, 0, kAccordionStaff);
    handler->AccordionRelease(0, {-1, -1});
    // The new placeholder is at tick 0 and the older one at 1440. Removing the last note of the
    // part in place of the new one would leave column 64 here.
    EXPECT_THAT(Stradella(), ElementsAre("66/13/66/-"));
    EXPECT_EQ(Bytes(), original);
}

TEST_F(Accordion, AReleaseOnEmptySpaceWithoutACursorTickPlacesNothing)
{
    OpenAccordion();
    handler->SetPressState(0, 64, true);
    // A tick of -1 means the cursor has no position in time, so there is no place for a note and
    // the dialog must not open.
    Cursor(1, 64, -1, kAccordionStaff);
    handler->AccordionRelease(0, {-1, -1});
    EXPECT_TRUE(chordDialogTexts.empty());
    EXPECT_EQ(Bytes(), original);
}

TEST_F(Accordion, AReleaseOnAKeyboardStaffOrWithoutACursorPartPlacesNothing)
{
    const int keyboard = AddPart(0);
    OpenAccordion();
    handler->SetPressState(0, 60, true);
    Cursor(keyboard, 60, kQuarter, 0);
    handler->AccordionRelease(0, {-1, -1});
    // The press state is set again because the first release may have cleared it. This time the
    // staff is right and only the cursor's part is missing.
    handler->SetPressState(0, 64, true);
    Cursor(-1, 64, kQuarter, kAccordionStaff);
    handler->AccordionRelease(0, {-1, -1});
    EXPECT_TRUE(chordDialogTexts.empty());
    EXPECT_EQ(Bytes(), original);
}

TEST_F(Accordion, DraggingAChordSidewaysRewritesItsRootAndCompanions)
{
    Add(1, stradella(0, 48, 3, 64, true, kQuarter));
    Add(1, stradella(0, 52, 3, 64, false, kQuarter));
    Add(1, stradella(0, 55, 3, 64, false, kQuarter));
    Add(1, stradella(kQuarter, 50, 2, 66, true, kQuarter));
    OpenAccordion();
    MakeHot(FirstNote());
    handler->SetPressState(0, 64, true);
    Cursor(1, 65, 0, kAccordionStaff);
    handler->AccordionRelease(0, {-1, -1});
    // One column to the right raises the root a fifth, from 48 to 55, and the companions are
    // rebuilt 4 and 7 above it. The bass at the next quarter belongs to another chord and stays as
    // it was.
    EXPECT_THAT(Stradella(), ElementsAre("55/9/65/1", "59/9/65/0", "62/9/65/0", "50/8/66/1"));
    ExpectUndoAndRedo();
}

TEST_F(Accordion, DraggingAChordDownGivesTheRootAndItsCompanionsTheLength)
{
    Add(1, stradella(0, 51, 5, 61, true, kQuarter));
    for (const int key : {55, 58, 61})
        Add(1, stradella(0, key, 5, 61, false, kQuarter));
    OpenAccordion();
    MakeHot(FirstNote());
    handler->SetPressState(0, 61, true);
    // The column is unchanged and the tick is three quarters after the start, so only the length
    // changes: 480 becomes 1440. Just the root is hot, yet all four notes must follow it.
    Cursor(1, 61, 3 * kQuarter, kAccordionStaff);
    handler->AccordionRelease(0, {-1, -1});
    EXPECT_THAT(Notes(1), ElementsAre("51@0+1440", "55@0+1440", "58@0+1440", "61@0+1440"));
    ExpectUndoAndRedo();
}

TEST_F(Accordion, DraggingAPlaceholderDownLengthensIt)
{
    // A duration of -1 is a note whose end is not set yet. The release sets it to 480, and because
    // the placeholder already existed no dialog opens.
    Add(1, placeholder(0, 64, -1));
    OpenAccordion();
    MakeHot(FirstNote());
    handler->SetPressState(0, 64, true);
    Cursor(1, 64, kQuarter, kAccordionStaff);
    handler->AccordionRelease(0, {-1, -1});
    EXPECT_THAT(Notes(1), ElementsAre("64@0+480"));
    EXPECT_TRUE(chordDialogTexts.empty());
}

TEST_F(Accordion, AccordionRowsDropAsChordsOnAccordionStaffsAndSingleNotesElsewhere)
{
    const int keyboard = AddPart(0);
    OpenAccordion();
    Cursor(1, 64, kQuarter, kAccordionStaff);
    handler->DropStradellaRow(3, 1, 64);
    EXPECT_THAT(Stradella(), ElementsAre("48/9/64/1", "52/9/64/0", "55/9/64/0"));
    Cursor(keyboard, 62, kQuarter, 0);
    // Off the accordion staff the third argument is taken as the pitch itself, so 62 stays key 62.
    // The note keeps shape 9 for row 3 but has only four data words, since there is no column to
    // store.
    handler->DropStradellaRow(3, keyboard, 62);
    const auto single = OfType(keyboard, tn_type::Note);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(AsNote(*single[0]).Key(), 62);
    EXPECT_EQ(AsNote(*single[0]).Shape(), 9);
    EXPECT_EQ(single[0]->ndata, 4);
    EXPECT_EQ(single[0]->attributes.at("accordion.single"), "1");
    ExpectUndoAndRedo();
}

TEST_F(Accordion, OnlyTheAccordionStaffLimitsThePointerToItsWidth)
{
    OpenAccordion();
    const CLayoutGenerator& bands = Bands();
    const std::int32_t areaLeft = Measures().GetMeasure(0).measureRect.left;
    // Band edges are relative to the measure area, so its left side is added to get the positions
    // the handler compares.
    const std::int32_t left = bands.GetBandLeft(kAccordionStaff) + areaLeft;
    const std::int32_t right = bands.GetBandRight(kAccordionStaff) + areaLeft;
    // The band size can be negative, so its absolute value is used; otherwise the palette margin
    // could shrink the range.
    const std::int32_t widen = 4 * std::abs(bands.GetBandSize(kAccordionStaff));
    EXPECT_TRUE(handler->IsInStaffRange(left - 5000, 0, 0));
    EXPECT_TRUE(handler->IsInStaffRange(left + 1, 0, kAccordionStaff));
    // Both edges are exclusive: left is outside and left + 1 inside. On the keyboard staff even a
    // point 5000 to the left is accepted.
    EXPECT_FALSE(handler->IsInStaffRange(left, 0, kAccordionStaff));
    EXPECT_FALSE(handler->IsInStaffRange(right, 0, kAccordionStaff));
    EXPECT_FALSE(handler->IsInStaffRange(left + 1, -1, kAccordionStaff));
    EXPECT_FALSE(handler->IsInStaffRange(left + 1, 0, 2));
    // While a palette item hovers, the right edge moves out by the margin and stays exclusive, so
    // right + widen - 1 is the last position inside.
    selection->paletteHover = true;
    EXPECT_TRUE(handler->IsInStaffRange(right + widen - 1, 0, kAccordionStaff));
    EXPECT_FALSE(handler->IsInStaffRange(right + widen, 0, kAccordionStaff));
}

} // namespace
} // namespace interaction_test
