/*
 * Checks how a CTirvonDoc keeps a selection and what its editing calls do with it. A selection is
 * in one mode at a time: none, all, whole parts, single elements or a time range. GetFirstSelected
 * and GetNextSelected walk it by part and element index, and the walk has to hold its place while
 * elements are deleted or inserted. Direct edits are made after BeginAction, whereas
 * ChangeSelectedNotes and TrimSelection are called without it and can be undone afterwards.
 * Expected elements are written as summaries: time, type, data, duration, level and a star if
 * selected.
 */
#include "doc_fixture.h"
#include "document/string_ids.h"
#include "model/element_views.h"

#include <functional>
#include <utility>

namespace {

using namespace doc_test;

using Position = std::pair<int, int>;
using Positions = std::vector<Position>;

// Its score is small enough to work out by hand: part 0 is the global part, and parts 1 and 2 have
// notes starting together at 0 and 960.
class Selection : public DocFixture {
protected:
    std::unique_ptr<CTirvonDoc> doc = makeDocument();

    // Part 0: tempo at 0 and 960. Part 1: notes at 0, 480, 960, 1440.
    // Part 2: notes at 0 and 960.
    void SetUp() override
    {
        addPart(doc->GetScore(),
            elements(element(tn_type::Tempo, 0, {7, 161, 32}), element(tn_type::Tempo, 960, {7, 161, 32})));
        addPart(doc->GetScore(),
            elements(note(0, 60, 480), note(480, 62, 480), note(960, 64, 480), note(1440, 65, 480)));
        addPart(doc->GetScore(), elements(note(0, 48, 960), note(960, 50, 960)));
        settle(*doc);
    }

    Positions walk()
    {
        Positions found;
        int p = -1;
        int i = -1;
        // The same two variables carry the walk's place from call to call, so they must not be
        // changed in between. The check inside makes sure that they name the element just
        // returned.
        for (CMIDIevent* e = doc->GetFirstSelected(p, i); e != nullptr; e = doc->GetNextSelected(p, i)) {
            EXPECT_EQ(e, doc->GetEvent(p, i));
            found.emplace_back(p, i);
        }
        return found;
    }
};

struct ModeCase {
    const char* name;
    std::function<void(CTirvonDoc&)> select;
    int mode;
    // Pairs of part and element index in walking order: by part, then by index.
    Positions walked;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SelectionModes : public Selection, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SelectionModes, WalkVisitsExactlyTheSelectedElements)
{
    GetParam().select(*doc);
    EXPECT_EQ(doc->GetSelection(), GetParam().mode);
    const Positions walked = walk();
    EXPECT_EQ(walked, GetParam().walked);
    // The walk and the membership test agree.
    for (int p = 0; p < doc->GetScore().GetPartCount(); ++p) {
        for (int i = 0; i < doc->GetPart(p)->GetSize(); ++i) {
            const bool inWalk = std::find(walked.begin(), walked.end(), Position{p, i}) != walked.end();
            EXPECT_EQ(doc->IsSelected(p, i), inWalk) << p << ":" << i;
        }
    }
}

// In Select, part -1 means everything and element -1 a whole part. A true third argument flips the
// state: in "Elements", 2:0 goes on and 1:1, selected earlier, goes off again. A true fourth
// argument adds, so parts 0 and 2 end up selected together. A range includes its start but not its
// end, and goes by where an element starts: 480 to 1441 takes in the note at 1440 but not the one
// from 0 to 960, though it is still sounding at 480.
INSTANTIATE_TEST_SUITE_P(Modes, SelectionModes,
    ::testing::Values(ModeCase{"None", [](CTirvonDoc& d) { d.ClearSelection(); }, tn_select::None, {}},
        ModeCase{"All", [](CTirvonDoc& d) { d.Select(-1, -1, false, false); }, tn_select::All,
            {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}}},
        ModeCase{"Parts",
            [](CTirvonDoc& d) {
                d.Select(0, -1, false, true);
                d.Select(2, -1, false, true);
            },
            tn_select::Parts, {{0, 0}, {0, 1}, {2, 0}, {2, 1}}},
        ModeCase{"Elements",
            [](CTirvonDoc& d) {
                d.Select(1, 1, false, true);
                d.Select(1, 3, false, true);
                d.Select(2, 0, true, false);
                d.Select(1, 1, true, false);
            },
            tn_select::Elements, {{1, 3}, {2, 0}}},
        ModeCase{"RangeLeavesTheGlobalStartOut", [](CTirvonDoc& d) { d.SelectRange(0, 960, false); },
            tn_select::Range, {{1, 0}, {1, 1}, {2, 0}}},
        ModeCase{"RangeInTheMiddle", [](CTirvonDoc& d) { d.SelectRange(480, 1441, false); }, tn_select::Range,
            {{0, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selection, WholePartsAndRangesAreAskedWithoutAnElement)
{
    // One selected element is enough for a question about its whole part to be answered with yes.
    doc->Select(1, 2, false, true);
    EXPECT_TRUE(doc->IsSelected(1, -1));
    EXPECT_FALSE(doc->IsSelected(2, -1));
    // With single elements selected, an index past the end is simply not selected. In a range the
    // same question throws, as with index 4 below, where part 1 ends at 3.
    EXPECT_FALSE(doc->IsSelected(1, 99));
    doc->SelectRange(0, 10, false);
    EXPECT_TRUE(doc->IsSelected(2, -1));
    EXPECT_THROW(doc->IsSelected(1, 4), platform::InvalidArgumentError);
    doc->Select(-1, -1, false, false);
    EXPECT_TRUE(doc->IsSelected(-1, -1));
}

TEST_F(Selection, ChangingTheModeClearsTheFlagsOfTheOldOne)
{
    doc->Select(1, -1, false, true);
    doc->Select(2, -1, false, true);
    // Selecting one element leaves the mode for whole parts, so the mark on part 1 must go. Part 2
    // is marked because it holds the selected note.
    doc->Select(2, 1, false, true);
    EXPECT_EQ(doc->GetSelection(), tn_select::Elements);
    EXPECT_EQ(doc->GetPart(1)->selected, 0);
    EXPECT_EQ(doc->GetPart(2)->selected, 1);
    EXPECT_EQ(summary(*doc->GetPart(2)), (std::vector<std::string>{"0 90 48,80 d960", "960 90 50,80 d960 *"}));

    // A flip back to whole parts starts from cleared flags, so part 1 goes on and nothing is left
    // of part 2.
    doc->Select(1, -1, true, false);
    EXPECT_EQ(doc->GetSelection(), tn_select::Parts);
    EXPECT_EQ(doc->GetPart(2)->selected, 0);
    EXPECT_EQ(doc->GetPart(1)->selected, 1);

    // Flags on parts and on elements both have to be gone; one left behind could reappear in a
    // later selection.
    doc->ClearSelection();
    for (const auto& part : doc->GetScore().parts) {
        EXPECT_EQ(part->selected, 0);
        for (const auto& e : part->GetElements())
            EXPECT_EQ(e->selected, 0);
    }
}

TEST_F(Selection, TogglingAllTwiceSelectsNothing)
{
    int start = 0;
    int end = 0;
    doc->Select(-1, -1, true, false);
    EXPECT_EQ(doc->GetSelection(&start, &end), tn_select::All);
    EXPECT_EQ(start, 0);
    // With everything selected, the bounds reported are those of the whole score.
    EXPECT_EQ(end, doc->GetScore().GetLength());
    doc->Select(-1, -1, true, false);
    EXPECT_EQ(doc->GetSelection(&start, &end), tn_select::None);
    // No range was set in this test, so there are no earlier bounds to report.
    EXPECT_EQ(end, 0);
}

struct RangeCase {
    const char* name;
    std::pair<int, int> first;
    std::pair<int, int> second;
    // Applies to the second call; the first one sets a fresh range.
    bool extend;
    int mode;
    std::pair<int, int> range;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SelectRange : public Selection, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SelectRange, SetsOrExtendsTheRange)
{
    const RangeCase& c = GetParam();
    doc->SelectRange(c.first.first, c.first.second, false);
    doc->SelectRange(c.second.first, c.second.second, c.extend);
    // Both start at 0, so bounds of 480 and 960 can only have come from the call.
    int start = 0;
    int end = 0;
    EXPECT_EQ(doc->GetSelection(&start, &end), c.mode);
    EXPECT_EQ(std::make_pair(start, end), c.range);
}

// Extending takes the earlier start and the later end, so 480 to 960 with 0 to 240 becomes 0 to
// 960, including the gap from 240 to 480. An empty range clears the selection, yet the bounds of
// the previous range are still reported.
INSTANTIATE_TEST_SUITE_P(Ranges, SelectRange,
    ::testing::Values(RangeCase{"ExtendEarlier", {480, 960}, {0, 240}, true, tn_select::Range, {0, 960}},
        RangeCase{"ExtendInside", {480, 960}, {600, 700}, true, tn_select::Range, {480, 960}},
        RangeCase{"ExtendLater", {480, 960}, {600, 1700}, true, tn_select::Range, {480, 1700}},
        RangeCase{"Replace", {480, 960}, {0, 240}, false, tn_select::Range, {0, 240}},
        RangeCase{"EmptyRangeSelectsNothing", {480, 960}, {240, 240}, false, tn_select::None, {480, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the walk while editing ------------------------------------------------

TEST_F(Selection, DeletingDuringTheWalkVisitsEverySelectedElement)
{
    for (int i = 0; i < 3; ++i)
        doc->Select(1, i, false, true);
    doc->BeginAction(str::DeleteSelectionStep);
    int p = 0;
    int i = 0;
    int visited = 0;
    for (CMIDIevent* e = doc->GetFirstSelected(p, i); e != nullptr; e = doc->GetNextSelected(p, i)) {
        ++visited;
        // Deleting 1:0 moves the note at 480 down to index 0. If the walk then went on at index 1,
        // it would skip that note and visit two instead of three.
        EXPECT_TRUE(doc->DeleteEvent(p, i));
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(summary(*doc->GetPart(1)), (std::vector<std::string>{"1440 90 65,80 d480"}));
}

TEST_F(Selection, InsertingBeforeTheWalkDoesNotReturnAnElementTwice)
{
    // The range also covers time 0, so the inserted lyrics count as selected themselves. They must
    // still not turn up in the walk, since they land behind its place.
    doc->SelectRange(0, 2000, false);
    doc->BeginAction(str::InsertStep);
    std::vector<std::string> visited;
    int p = 0;
    int i = 0;
    for (CMIDIevent* e = doc->GetFirstSelected(p, i); e != nullptr; e = doc->GetNextSelected(p, i)) {
        // Recorded before the insertion, which shifts the current note up by one index. Going on
        // from the old index would return that note again.
        visited.push_back(std::to_string(p) + " " + summary(*e));
        // A lyric at the start of the part sorts before the walk's place.
        if (p == 1 && e->type == tn_type::Note)
            doc->InsertEvent(1, element(tn_type::Lyric, 0, {}, "x"));
    }
    EXPECT_EQ(visited,
        (std::vector<std::string>{"0 960 51 7,161,32", "1 0 90 60,80 d480", "1 480 90 62,80 d480",
            "1 960 90 64,80 d480", "1 1440 90 65,80 d480", "2 0 90 48,80 d960", "2 960 90 50,80 d960"}));
    // The four notes and one lyric for each of them.
    EXPECT_EQ(doc->GetPart(1)->GetSize(), 8);
}

// --- deleting and changing the selection ------------------------------------

TEST_F(Selection, DeletingAllRemovesEveryPartButTheGlobalOne)
{
    doc->Select(-1, -1, false, false);
    doc->BeginAction(str::DeleteSelectionStep);
    doc->DeleteSelection();
    EXPECT_EQ(doc->GetScore().GetPartCount(), 1);
    // The global part also keeps its contents, both tempo elements.
    EXPECT_EQ(doc->GetPart(0)->GetSize(), 2);
    EXPECT_EQ(doc->GetSelection(), tn_select::None);
}

TEST_F(Selection, DeletingPartsNeverRemovesTheGlobalPart)
{
    // The global part is selected on purpose; of the two selected parts, just part 2 goes.
    doc->Select(0, -1, false, true);
    doc->Select(2, -1, false, true);
    doc->BeginAction(str::DeleteSelectionStep);
    doc->DeleteSelection();
    // Stops the test if the count is wrong, because part 1 is used next.
    ASSERT_EQ(doc->GetScore().GetPartCount(), 2);
    EXPECT_EQ(doc->GetPart(1)->GetSize(), 4);
}

TEST_F(Selection, DeletingElementsKeepsTemplateElements)
{
    // Level 1 makes it a template element. It is selected with the others, but survives the
    // deletion and stays selected.
    doc->GetPart(1)->GetAt(1)->level = 1;
    for (int i = 0; i < 4; ++i)
        doc->Select(1, i, false, true);
    doc->BeginAction(str::DeleteSelectionStep);
    doc->DeleteSelection();
    EXPECT_EQ(summary(*doc->GetPart(1)), (std::vector<std::string>{"480 90 62,80 d480 L1 *"}));
}

TEST_F(Selection, DeletingTheStartOfTheFirstMeasureLeavesALeadIn)
{
    doc->BeginAction(str::InsertStep);
    doc->InsertEvent(0, element(tn_type::TimeSig, 0, {4, 2}));
    // Sets where the first measure ends, for the layout the fixture provides.
    layout->firstMeasure = 1920;
    doc->SelectRange(0, 240, false);
    doc->BeginAction(str::DeleteSelectionStep);
    doc->DeleteSelection();
    // Deleting a range closes up the time: the tempo moves from 960 to 720. The elements at 0
    // stay, as a range from 0 leaves the global start out. The first measure is now 1920 - 240 =
    // 1680 long, and a repeated time signature there marks where full measures begin.
    EXPECT_EQ(summary(*doc->GetPart(0)),
        (std::vector<std::string>{"0 51 7,161,32", "0 58 4,2", "720 51 7,161,32", "1680 58 4,2"}));
    EXPECT_EQ(summary(*doc->GetPart(1))[0], "240 90 62,80 d480");
}

TEST_F(Selection, DeletingARangeAcrossTheFirstMeasureAddsNoTimeSignature)
{
    doc->BeginAction(str::InsertStep);
    doc->InsertEvent(0, element(tn_type::TimeSig, 0, {4, 2}));
    doc->SelectRange(240, 2000, false);
    doc->BeginAction(str::DeleteSelectionStep);
    doc->DeleteSelection();
    // The tempo at 960 falls in the range and goes. The signature at 0 lies before it and stays
    // the only one.
    EXPECT_EQ(summary(*doc->GetPart(0)), (std::vector<std::string>{"0 51 7,161,32", "0 58 4,2"}));
}

TEST_F(Selection, ChangingSelectedNotesReplacesThemInOneStepAndKeepsThemSelected)
{
    doc->Select(1, 1, false, true);
    doc->Select(2, 0, false, true);
    CMIDIevent model(tn_type::Note);
    // The mask below is 0x02, which takes over the velocity alone, so key 99 must not show up in
    // the results.
    AsNote(model).SetKey(99);
    AsNote(model).SetVelocity(30);
    doc->SetModifiedFlag(false);
    EXPECT_TRUE(doc->ChangeSelectedNotes(model, 0x02));
    EXPECT_EQ(doc->GetUndoText(), "Change  ");
    EXPECT_EQ(summary(*doc->GetPart(1))[1], "480 90 62,30 d480 *");
    EXPECT_EQ(summary(*doc->GetPart(2))[0], "0 90 48,30 d960 *");
    EXPECT_EQ(doc->CountSelectedNotes(), 2);

    doc->Undo();
    // Undo brings back the old velocity and leaves the note selected.
    EXPECT_EQ(summary(*doc->GetPart(1))[1], "480 90 62,80 d480 *");
    // An empty mask asks for no change, so the call reports false.
    EXPECT_FALSE(doc->ChangeSelectedNotes(model, 0));
}

TEST_F(Selection, ChangingShapeOrVoiceStoresEnoughDataWords)
{
    doc->Select(1, 0, false, true);
    CMIDIevent model(tn_type::Note);
    AsNote(model).SetVoice(2);
    model.attributes["alterated"] = "#";
    doc->ChangeSelectedNotes(model, 0x20 | 0x80);
    const CMIDIevent& changed = *doc->GetEvent(1, 0);
    // The notes start with two data words, key and velocity. The new voice and shape need more
    // room, so the changed note has five.
    EXPECT_EQ(changed.ndata, 5);
    EXPECT_EQ(changed.attributes.at("alterated"), "#");
    // Receives the first selected note, which is the changed one because the selection survives
    // the change.
    CMIDIevent* first = nullptr;
    EXPECT_EQ(doc->CountSelectedNotes(&first), 1);
    EXPECT_EQ(first, &changed);
}

TEST_F(Selection, NothingSelectedChangesNothing)
{
    CMIDIevent model(tn_type::Note);
    EXPECT_FALSE(doc->ChangeSelectedNotes(model, 0xFF));
    // Returning early also means that no empty step is left to undo.
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr);
    // Starts out non-null, so the null checked below must have been written by the call.
    CMIDIevent* first = &model;
    EXPECT_EQ(doc->CountSelectedNotes(&first), 0);
    EXPECT_EQ(first, nullptr);
}

struct TrimCase {
    const char* name;
    int flags;
    std::vector<int> durations; // of the notes at 0, 500 and 900 after trimming
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds its own score instead of using that of Selection, as it needs notes with gaps and
// overlaps.
class TrimSelection : public DocFixture, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimSelection, ClosesGapsRemovesOverlapsAndCutsTheLastNote)
{
    auto doc = makeDocument();
    addPart(doc->GetScore());
    // A gap of 20 after the first note, an overlap of 40 after the second,
    // and a last note ending 110 after a grid line.
    addPart(doc->GetScore(), elements(note(0, 60, 480), note(500, 62, 440), note(900, 64, 50)));
    settle(*doc);
    doc->Select(1, -1, false, true);
    doc->TrimSelection(120, GetParam().flags);
    std::vector<int> durations;
    for (const auto& e : doc->GetPart(1)->GetElements())
        durations.push_back(e->duration);
    EXPECT_EQ(durations, GetParam().durations);
    // Holds for flags 0 as well, where no duration changes.
    EXPECT_EQ(doc->GetUndoText(), "Trim selection");
    doc->Undo();
    EXPECT_EQ(doc->GetPart(1)->GetAt(2)->duration, 50);
}

// Closing the gap lengthens the first note to 500, and removing the overlap shortens the second to
// 900 - 500 = 400. The last note ends at 950, and the grid line before that is 7 * 120 = 840,
// earlier than its own start at 900. It therefore gets one grid step, 120, instead of a negative
// length. 0x19 is the three flags together.
INSTANTIATE_TEST_SUITE_P(Flags, TrimSelection,
    ::testing::Values(TrimCase{"Nothing", 0, {480, 440, 50}}, TrimCase{"CloseGaps", 0x08, {500, 440, 50}},
        TrimCase{"RemoveOverlaps", 0x10, {480, 400, 50}},
        TrimCase{"CutLastToTheGridButNotToNothing", 0x01, {480, 440, 120}},
        TrimCase{"Everything", 0x19, {500, 400, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
