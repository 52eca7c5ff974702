// The measure-line handler over a real layout: time ranges dragged down the
// score, the measure menu's commands and the measure items of the palette,
// each written into part 0 as one undo step.
#include "selection_fixture.h"

#include "interaction/popup_menu.h"
#include "interaction/tick_handler.h"
#include "model/element_views.h"
#include "platform/app_commands.h"
#include "platform/input_keys.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::meter;
using build_test::note;
namespace in = platform::input;

// The opening meter is four quarters to a measure, so `kBar` is 4 * 480 = 1920 ticks; the literal
// ticks in the expected lines below, such as 7680 for `4 * kBar`, rest on this.
constexpr int kQuarter = 480;

// Puts a measure-line handler into the fixture's selection and drives it with mouse events and
// commands. The tests then read the result back from the document as a selection, as lines of text
// or as bytes.
class TickHandler : public SelectionFixture {
protected:
    // Call this first in each test, because `tick` is null until it has run. The meter is added
    // before the score is opened, so the layout already has its 4/4 measures when the handler is
    // installed.
    void OpenTick(int measures = 10)
    {
        Add(0, meter(0, 4, 2));
        Open(measures * kBar);
        // The service hands out a function, and a command that moves the measure numbering runs
        // it. The two counters keep the steps apart: fetching the function raises `watches`,
        // running it raises `renumbers`.
        auto handler = std::make_unique<CTirvonSelectTick>(STickServices {[this]() -> std::function<bool()> {
            ++watches;
            return [this] {
                ++renumbers;
                return false;
            };
        }});
        // The raw pointer is taken before the move, since `handler` is null afterwards.
        tick = handler.get();
        selection->InstallHandler(tn_handler::Tick, std::move(handler));
        selection->SetActiveHandler(tn_handler::Tick);
    }

    // The middle of the measure holding `time`, at the time's height.
    SPagePoint At(int time)
    {
        // The extra unit in the height puts the point just past the line of the time rather than
        // exactly on it. The x lies midway between the measure's edges, so it falls inside
        // whatever the measure's width.
        const CVisMeasure& m = Measures().GetMeasure(Measures().TickToMeasureIndex(time, false));
        return {(m.measureRect.left + m.measureRect.right) / 2, m.TickToY(time) + 1};
    }

    // Plays a whole gesture: hover, press, move with the button held, release. Equal times give a
    // plain click. `flags` carries modifier keys through all four events, while the left button is
    // left out of the hover and the release.
    void DragRange(int from, int to, unsigned flags = 0)
    {
        selection->OnMouseMove(flags, At(from));
        selection->OnLButtonDown(in::MouseLeft | flags, At(from));
        selection->OnMouseMove(in::MouseLeft | flags, At(to));
        selection->OnLButtonUp(flags, At(to));
    }

    std::pair<int, int> Range()
    {
        int start = 0;
        int end = 0;
        // An EXPECT is used because an ASSERT cannot return from a function that has a value. With
        // another kind of selection the test fails here but still goes on with the numbers it got.
        EXPECT_EQ(doc->GetSelection(&start, &end), tn_select::Range);
        return {start, end};
    }

    // "type@time" of part 0's elements with their data words and text.
    std::vector<std::string> Global()
    {
        std::vector<std::string> lines;
        for (const auto& e : Part(0).GetElements()) {
            std::string line = std::to_string(e->type) + "@" + std::to_string(e->time);
            for (int i = 0; i < e->ndata; ++i)
                line += " " + std::to_string(e->data[static_cast<std::size_t>(i)]);
            if (!e->text.empty())
                line += " '" + e->text + "'";
            if (!e->profile.empty())
                line += " " + e->profile;
            lines.push_back(line);
        }
        return lines;
    }

    // The whole score as it would be written, so comparing two results also shows changes outside
    // part 0 that `Global` would not list.
    std::vector<std::uint8_t> Bytes() { return doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument); }

    // Not owned: the selection holds the handler, and this pointer reaches `runUpdate` and
    // `DropItem` directly.
    CTirvonSelectTick* tick = nullptr;
    int watches = 0;
    int renumbers = 0;
};

TEST_F(TickHandler, ADragDownTheScoreSelectsATimeRangeInEitherDirection)
{
    OpenTick();
    DragRange(kQuarter, 3 * kQuarter);
    EXPECT_EQ(Range(), std::make_pair(kQuarter, 3 * kQuarter));
    // Pressed at 2880 and released at 960, yet the range reads 960 to 2880.
    DragRange(6 * kQuarter, 2 * kQuarter);
    EXPECT_EQ(Range(), std::make_pair(2 * kQuarter, 6 * kQuarter)) << "a drag upwards orders its ends";
    EXPECT_TRUE(doc->GetUndoText().empty()) << "selecting is no edit";

    // A press outside every measure begins no range; its release keeps the selection.
    selection->OnMouseMove(0, {-5000, -5000});
    selection->OnLButtonDown(in::MouseLeft, {-5000, -5000});
    selection->OnMouseMove(in::MouseLeft, At(kBar));
    selection->OnLButtonUp(0, At(kBar));
    EXPECT_EQ(Range(), std::make_pair(2 * kQuarter, 6 * kQuarter));

    // Press and release at the same time clear the range that was still standing from the drag
    // above.
    DragRange(kBar, kBar);
    EXPECT_EQ(doc->GetSelection(), tn_select::None) << "a click selects no range";
}

TEST_F(TickHandler, ShiftExtendsTheRangeUpwardsOrDownwards)
{
    OpenTick();
    // The range starts as 3840 to 7680. The shift-click at 1920 lies before it and moves the
    // start; the one at 9600 lies after it and moves the end, so the opposite end stays put each
    // time.
    doc->SelectRange(2 * kBar, 4 * kBar, false);
    DragRange(kBar, kBar, in::MouseShift);
    EXPECT_EQ(Range(), std::make_pair(kBar, 4 * kBar)) << "above the start: the start moves";
    DragRange(5 * kBar, 5 * kBar, in::MouseShift);
    EXPECT_EQ(Range(), std::make_pair(kBar, 5 * kBar)) << "below it: the end moves";
}

TEST_F(TickHandler, TheStatusTextAndTrackerFollowTheCursorAndTheRange)
{
    OpenTick();
    selection->OnMouseMove(0, At(kBar + kQuarter));
    EXPECT_EQ(host.status, Measures().FormatPosition(kBar + kQuarter));
    const CVisMeasure& second = Measures().GetMeasure(1);
    const std::int32_t y = second.TickToY(kBar + kQuarter);
    // While hovering, the tracker is a line without height, running from the bar line to the
    // measure's right edge at the cursor's time. During the drag its top stays at the pressed time
    // and its bottom follows the mouse. The outer parentheses keep the commas in the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(selection->GetTrackerRect(), (SPageRect{second.barLeftX, y, second.measureRect.right, y}));
    selection->OnLButtonDown(in::MouseLeft, At(kBar + kQuarter));
    selection->OnMouseMove(in::MouseLeft, At(kBar + 3 * kQuarter));
    EXPECT_EQ(host.status, "Selecting " + Measures().FormatPosition(kBar + kQuarter) + " to "
            + Measures().FormatPosition(kBar + 3 * kQuarter));
    EXPECT_EQ(selection->GetTrackerRect(), (SPageRect{second.barLeftX, y, second.measureRect.right,
                                                second.TickToY(kBar + 3 * kQuarter)}));
    selection->OnLButtonUp(0, At(kBar + 3 * kQuarter));
}

// One menu command and its effect. `written` is matched as a part of a line, so a row may leave
// out what the document is free to change; `renumbers` tells whether the numbering function must
// run once or not at all.
struct MenuRow {
    const char* name;
    int command;
    std::string written; // what the command adds to part 0 at tick 960, within a line
    bool renumbers;
};

class MeasureCommands : public TickHandler, public ::testing::WithParamInterface<MenuRow> {
};

TEST_P(MeasureCommands, WriteTheirElementAtTheCursorAsOneUndoStep)
{
    OpenTick();
    // Both snapshots are taken before the command: the bytes to check undo against, the lines to
    // find what was added.
    const std::vector<std::uint8_t> before = Bytes();
    const std::vector<std::string> global = Global();
    selection->OnMouseMove(0, At(2 * kQuarter));
    // The command carries no position of its own and writes at `cursorTick`, so the mouse move
    // must have set 960 before the rest means anything.
    ASSERT_EQ(selection->cursorTick, 2 * kQuarter);
    platform::CommandUpdate update(GetParam().command);
    ASSERT_TRUE(tick->runUpdate(update));
    EXPECT_TRUE(update.enabled());
    ASSERT_TRUE(selection->OnCmdMsg(GetParam().command));
    // The document turns repeat marks into their symbols, so the lines that
    // came are searched for what was written.
    std::vector<std::string> added;
    // A line counts as added when no equal line stood there before. A second copy of an existing
    // element would therefore not show up here.
    for (const std::string& line : Global())
        if (std::find(global.begin(), global.end(), line) == global.end())
            added.push_back(line);
    EXPECT_TRUE(std::any_of(added.begin(), added.end(),
        [](const std::string& line) { return line.find(GetParam().written) != std::string::npos; }))
        << ::testing::PrintToString(added);
    EXPECT_GT(host.layouts, 0) << "laid out again";
    EXPECT_EQ(renumbers, GetParam().renumbers ? 1 : 0);
    const std::vector<std::uint8_t> after = Bytes();
    // A single Undo must take back the element together with whatever the document derived from
    // it, down to the same bytes; Redo must bring both back.
    doc->Undo();
    EXPECT_EQ(Bytes(), before);
    doc->Redo();
    EXPECT_EQ(Bytes(), after);
}

// Meter data is the numerator and the power of two of the denominator: 12/8 is "12 3", since 2^3 =
// 8. Tempo data is microseconds per quarter in three bytes, high byte first: 15 * 65536 + 66 * 256
// + 64 = 1000000, which is 60 quarters a minute. The repeat and ending rows begin at "@" and leave
// the type open, because the document changes it.
INSTANTIATE_TEST_SUITE_P(Menu, MeasureCommands,
    ::testing::Values(MenuRow {"Size5", cmd::MeasureSize5mm, "4100@960 500 -1 -1", true},
        MenuRow {"Size12", cmd::MeasureSize12mm, "4100@960 1250 -1 -1", true},
        MenuRow {"Meter34", cmd::MeasureMeter34, "88@960 3 2", false},
        MenuRow {"Meter128", cmd::MeasureMeter128, "88@960 12 3", false},
        MenuRow {"NoMeasures", cmd::MeasureNoMeasures, "88@960 2 2 0 0 0 'r '", false},
        MenuRow {"Tempo60", cmd::MeasureTempo60, "81@960 15 66 64", false},
        MenuRow {"BarEnd", cmd::MeasureBarEnd, "4106@960 1", true},
        MenuRow {"PageEnd", cmd::MeasurePageEnd, "4106@960 2", true},
        MenuRow {"StartRepeat", cmd::MeasureStartRepeat, "@960 3 'repeat-start'", false},
        MenuRow {"EndRepeat", cmd::MeasureEndRepeat, "@960 3 'repeat' MARKER", false},
        MenuRow {"Marker", cmd::MeasureMarker, "6@960 'marker'", false},
        MenuRow {"FirstEnding", cmd::MeasureFirstEnding, "@960 3 'repeat-1'", false},
        MenuRow {"SecondEnding", cmd::MeasureSecondEnding, "@960 3 'repeat-2'", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TickHandler, InARangeTheSettingBeforeItResumesAtItsEnd)
{
    OpenTick();
    doc->SelectRange(4 * kBar, 8 * kBar, false);
    // The cursor stands inside the range, at 9600, but the meter is written at the range's start,
    // 7680. The 4/4 that held before it is written again at 15360, so the music after the range
    // keeps its meter.
    selection->OnMouseMove(0, At(5 * kBar));
    ASSERT_TRUE(selection->OnCmdMsg(cmd::MeasureMeter34));
    EXPECT_EQ(Global(), (std::vector<std::string>{"88@0 4 2 24 8", "88@7680 3 2", "88@15360 4 2 24 8"}));

    // A setting that already stands at the range's end is kept.
    doc->Undo();
    // This adds the 6/8 straight to the part, past the document's editing, so the document has to
    // be told of the change before the next command. With a meter already at 15360, the 4/4 is not
    // written there.
    Add(0, meter(8 * kBar, 6, 3));
    doc->NoteStructureChange();
    ASSERT_TRUE(selection->OnCmdMsg(cmd::MeasureMeter34));
    EXPECT_EQ(Global(), (std::vector<std::string>{"88@0 4 2 24 8", "88@7680 3 2", "88@15360 6 3 24 8"}));
}

TEST_F(TickHandler, ATemplatesSettingInForceResumesAfterTheRangeToo)
{
    OpenTick();
    // The meter is the part's single element here, so index 0 is certain to be it. Level 1 marks
    // it as coming from a template.
    Part(0).GetAt(0)->level = 1;
    doc->SelectRange(4 * kBar, 8 * kBar, false);
    selection->OnMouseMove(0, At(5 * kBar));
    ASSERT_TRUE(selection->OnCmdMsg(cmd::MeasureTempo80));
    ASSERT_TRUE(selection->OnCmdMsg(cmd::MeasureMeter68));
    std::vector<std::string> global = Global();
    // The lines sort as text, not by time, which is why "88@15360" stands before "88@7680" in the
    // expected list.
    std::sort(global.begin(), global.end());
    EXPECT_EQ(global, (std::vector<std::string>{"81@7680 11 113 176", "88@0 4 2 24 8", "88@15360 4 2 24 8",
                          "88@7680 6 3"}))
        << "no tempo stood before the range, so none resumes";
    // The last element is the 4/4 resumed at 15360. It must not inherit level 1 from the element
    // it was copied from.
    EXPECT_EQ(Part(0).GetAt(Part(0).GetSize() - 1)->level, 0) << "the resumed copy is the document's own";
}

TEST_F(TickHandler, ASettingReplacesTheOneAtItsTickAndTheSameOneTwiceIsNoStep)
{
    OpenTick();
    // Tick 0 already holds the opening 4/4, so the command has to replace it instead of adding a
    // second meter beside it.
    selection->OnMouseMove(0, At(0));
    ASSERT_TRUE(selection->OnCmdMsg(cmd::MeasureMeter68));
    EXPECT_EQ(Global(), (std::vector<std::string>{"88@0 6 3"}));
    const std::vector<std::uint8_t> written = Bytes();
    ASSERT_TRUE(selection->OnCmdMsg(cmd::MeasureMeter68));
    EXPECT_EQ(Bytes(), written);
    // Had the repeated command made a step of its own, this Undo would take back that one and
    // leave the 6/8 standing.
    doc->Undo();
    EXPECT_EQ(Global(), (std::vector<std::string>{"88@0 4 2 24 8"})) << "one undo step back to the start";
}

TEST_F(TickHandler, WithoutATickTheCommandsAreDisabledAndDoNothing)
{
    OpenTick();
    selection->OnMouseMove(0, {-5000, -5000});
    ASSERT_EQ(selection->cursorTick, -1);
    platform::CommandUpdate update(cmd::MeasureTempo120);
    // The handler still answers for the command, returning true, but leaves it disabled. Sending
    // it anyway, or dropping an item outside the measures, must change nothing and leave no undo
    // step.
    ASSERT_TRUE(tick->runUpdate(update));
    EXPECT_FALSE(update.enabled());
    const std::vector<std::uint8_t> before = Bytes();
    selection->OnCmdMsg(cmd::MeasureTempo120);
    tick->DropItem(0, {-5000, -5000}, tn_type::Marker, "segno");
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(doc->GetUndoText().empty());
}

// One palette item as it is dropped. Unlike the menu rows, `written` holds complete lines, and an
// empty list means the drop must do nothing.
struct DropRow {
    const char* name;
    int type;
    const char* code;
    std::vector<std::string> written;
    bool renumbers;
};

class MeasureDrops : public TickHandler, public ::testing::WithParamInterface<DropRow> {
};

TEST_P(MeasureDrops, WriteThePaletteItemAtTheCursor)
{
    OpenTick();
    const std::vector<std::string> global = Global();
    selection->OnMouseMove(0, At(kBar));
    tick->DropItem(0, At(kBar), GetParam().type, GetParam().code);
    // Comparing the old lines plus the new ones with the complete result also catches an element
    // that was lost or added by mistake. Sorting both sides leaves the insertion place open.
    std::vector<std::string> expected = global;
    expected.insert(expected.end(), GetParam().written.begin(), GetParam().written.end());
    std::vector<std::string> now = Global();
    std::sort(expected.begin(), expected.end());
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, expected);
    EXPECT_EQ(renumbers, GetParam().renumbers ? 1 : 0);
    if (!GetParam().written.empty())
        EXPECT_EQ(doc->GetUndoText().rfind("Insert", 0), 0u) << doc->GetUndoText();
    else
        EXPECT_TRUE(doc->GetUndoText().empty());
}

// The code's first character picks the side of a symbol: "L" or "R" gives one element, "*" a pair
// with "-l" and "-r" added to the name, and no such prefix the same symbol on both sides. Text
// splits at the dot into profile and text, but ".rit" has nothing before the dot and stays whole.
// The break's code becomes its data word.
INSTANTIATE_TEST_SUITE_P(Palette, MeasureDrops,
    ::testing::Values(
        DropRow {"Fermata", tn_type::Symbol, "*fermato",
            {"4242@1920 'fermato-l' MEASLEFT", "4242@1920 'fermato-r' MEASRIGHT"}, false},
        DropRow {"LeftOnly", tn_type::Symbol, "Lcoda", {"4242@1920 'coda' MEASLEFT"}, false},
        DropRow {"RightOnly", tn_type::Symbol, "Rcoda", {"4242@1920 'coda' MEASRIGHT"}, false},
        DropRow {"BothSides", tn_type::Symbol, "segno", {"4242@1920 'segno' MEASLEFT", "4242@1920 'segno' MEASRIGHT"},
            false},
        DropRow {"ProfiledText", tn_type::Text, "TEMPO.Allegro", {"1@1920 'Allegro' TEMPO"}, false},
        DropRow {"PlainText", tn_type::Text, ".rit", {"1@1920 '.rit'"}, false},
        DropRow {"Marker", tn_type::Marker, "fine", {"6@1920 'fine'"}, false},
        DropRow {"Break", tn_type::MeasureBreak, "2", {"4106@1920 2"}, true},
        DropRow {"OtherType", tn_type::Note, "n3", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TickHandler, TheMeasureMenuOffersTheSettingsTheirDialogsAndTheEditCommands)
{
    OpenTick();
    selection->OnMouseMove(0, At(kBar));
    selection->OnRButtonDown(0, At(kBar));
    // An ASSERT, because `front` on an empty list below would be undefined.
    ASSERT_EQ(host.menus.size(), 1u);
    SPopupMenu& menu = host.menus.front();
    for (const int command : {cmd::MeasureSize5mm, cmd::MeasureSize15mm, cmd::MeasureSizeDialog, cmd::MeasureMeter44,
             cmd::MeasureNoMeasures, cmd::MeasureMeterDialog, cmd::MeasureTempo160, cmd::MeasureTempoDialog,
             cmd::MeasureBarEnd, cmd::MeasureSecondEnding, cmd::AddTempoSign, cmd::EditCut, cmd::MeasureInsert,
             cmd::GotoMeasure, cmd::Zoom400, cmd::PlayViaMidi})
        EXPECT_NE(menu.FindItem(command), nullptr) << command;
    ASSERT_NE(menu.FindItem(cmd::MoveToPart), nullptr) << "Move to part stays a plain item";
    EXPECT_EQ(menu.entries.front().kind, SPopupMenu::Kind::Popup);
    EXPECT_EQ(menu.entries.front().text, "&Size");
}

} // namespace
} // namespace interaction_test
