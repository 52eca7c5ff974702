// The area-selection and measure-line handlers on the real score view,
// driven by synthetic Qt events at points computed from the layout: a rubber
// band, a time stretch cancelled with Esc and then committed, a time range,
// and every command of the measure menu chosen from the real menu; then
// undo back to the file's bytes and redo to the edited ones.
#include "area_tick_fixture.h"

#include "interaction/area_handler.h"
#include "interaction/measure_menu_string_ids.h"
#include "interaction/tick_handler.h"
#include "model/element_views.h"
#include "platform/app_commands.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Each test calls open() first: SetUp starts no application, and quarter stays 0 until the score
// is loaded, while the expected ticks and durations are multiples of it. After that, a test turns
// layout positions into viewport points, sends mouse and key events there, and reads the result
// back through selectedNotes(), notes() or bytes(). Part 1 holds the notes the tests work on; part
// 0 receives the menu's elements.
struct AreaTickScenario : viewtest::AreaTickFixture {
    int quarter = 0;

    void SetUp() override
    {
        AreaTickFixture::SetUp();
        // Set before open() hands the settings to the application. The last test needs a history
        // that holds more than 20 steps back to the loaded file.
        settings.setInt("Settings", "UndoLevels", 0);
    }

    void open()
    {
        startWithMenus();
        frame().SendCommand(cmd::Zoom200);
        quarter = doc().GetScore().division;
        ASSERT_EQ(view().Selection().GetActiveSlot(), tn_handler::Area);
    }

    // The ticks of part 1's selected notes.
    std::set<int> selectedNotes()
    {
        // A set of start times, so two selected notes that start together count once, and the
        // order in the part does not matter.
        std::set<int> ticks;
        const CMIDItrack& part = *doc().GetPart(1);
        for (int i = 0; i < part.GetSize(); ++i)
            if (part.GetAt(i)->type == tn_type::Note && doc().IsSelected(1, i))
                ticks.insert(part.GetAt(i)->time);
        return ticks;
    }

    // Part 1's notes as "time+duration".
    std::vector<std::string> notes()
    {
        std::vector<std::string> list;
        for (const auto& e : doc().GetPart(1)->GetElements())
            if (e->type == tn_type::Note)
                list.push_back(std::to_string(e->time) + "+" + std::to_string(e->duration));
        return list;
    }

    // The count is capped at the list's length, because resize would otherwise pad the list with
    // empty strings.
    std::vector<std::string> firstNotes(std::size_t count)
    {
        std::vector<std::string> list = notes();
        list.resize(std::min(count, list.size()));
        return list;
    }

    // The point a drag from `from` (a note at `tick`) reaches to move it to `target`.
    QPoint stretchTarget(int tick, int target)
    {
        // Time runs down the page, so only y changes: the head's centre moves by the distance
        // between the two ticks' lines. Call it before the drag begins, since head() throws once
        // no note starts at `tick`, which is the case while the preview shows E5 at its new time.
        const SPagePoint c = CentreOf(head(1, tick).rect);
        return device(c.x, c.y + tickY(target) - tickY(tick));
    }

    // The cast is to a reference, so a handler of another type in the slot throws std::bad_cast
    // here instead of giving a null pointer.
    CTirvonSelectArea& area()
    {
        return dynamic_cast<CTirvonSelectArea&>(view().Selection().GetHandler(tn_handler::Area));
    }
};

TEST_F(AreaTickScenario, ARubberBandSelectsExactlyTheNotesInsideIt)
{
    open();
    const SPageRect d5 = head(1, quarter).rect;
    const SPageRect e5 = head(1, 2 * quarter).rect;
    // Pitch runs across the page, so either note may lie further left; min and max make the band
    // cover both. The margins put the press clear of the heads, yet must not reach the notes
    // before and after, which the exact set expected below would reveal.
    const QPoint from = device(std::min(d5.left, e5.left) - 150, d5.top - 60);
    const QPoint to = device(std::max(d5.right, e5.right) + 150, e5.bottom + 60);
    QTest::mousePress(port(), Qt::LeftButton, {}, from);
    ASSERT_TRUE(area().IsBanding()) << "the press lies on empty space";
    QTest::mouseMove(port(), (from + to) / 2);
    QTest::mouseMove(port(), to);
    // Grabbed before the release, while the band is still being drawn.
    const QImage shot = shelltest::saveShot(window(), "area_rubber_band");
    EXPECT_GT(shelltest::distinctColours(shot), 2);
    QTest::mouseRelease(port(), Qt::LeftButton, {}, to);
    EXPECT_EQ(selectedNotes(), (std::set<int>{quarter, 2 * quarter}));
    EXPECT_TRUE(doc().GetUndoText().empty()) << "selecting is no edit";
}

TEST_F(AreaTickScenario, AStretchByARatioIsPreviewedCancelledByEscAndCommittedAsOneStep)
{
    open();
    const std::vector<std::uint8_t> original = bytes();
    const std::vector<std::string> before = notes();
    // C5 at 0 and E5 at two quarters selected, D5 between them.
    QTest::mouseClick(port(), Qt::LeftButton, {}, headPoint(1, 0));
    // Ctrl adds E5 to the selection and keeps C5, which gives the stretch its fixed start and its
    // dragged end.
    QTest::mouseClick(port(), Qt::LeftButton, Qt::ControlModifier, headPoint(1, 2 * quarter));
    ASSERT_EQ(selectedNotes(), (std::set<int>{0, 2 * quarter}));

    // E5 dragged from two quarters to two and a half: everything between
    // stretches by 5/4, E5 keeps its end.
    const QPoint press = headPoint(1, 2 * quarter);
    const QPoint target = stretchTarget(2 * quarter, 5 * quarter / 2);
    QTest::mousePress(port(), Qt::LeftButton, {}, press);
    QTest::mouseMove(port(), press + QPoint(0, 4));
    QTest::mouseMove(port(), target);
    ASSERT_TRUE(area().IsStretching());
    EXPECT_EQ(area().GetNewStart(), 5 * quarter / 2);
    // With 480 ticks to a quarter, the span 0 to 960 becomes 0 to 1200. C5 is 0+600, D5 600+600,
    // and E5 starts at 1200 but still ends at 1440, so it shrinks to 240. The fourth note,
    // 1440+480, lies outside the span and must not move.
    const std::vector<std::string> stretched {"0+" + std::to_string(5 * quarter / 4),
        std::to_string(5 * quarter / 4) + "+" + std::to_string(5 * quarter / 4),
        std::to_string(5 * quarter / 2) + "+" + std::to_string(quarter / 2),
        std::to_string(3 * quarter) + "+" + std::to_string(quarter)};
    EXPECT_EQ(firstNotes(4), stretched) << "the preview";
    const QImage shot = shelltest::saveShot(window(), "area_stretch_preview");
    EXPECT_GT(shelltest::distinctColours(shot), 2);
    // The preview has already changed the notes that notes() reads from the document, but it must
    // not count as an edit before the release.
    EXPECT_FALSE(doc().IsModified());

    QTest::keyClick(&window(), Qt::Key_Escape);
    EXPECT_FALSE(area().IsPreviewShown());
    EXPECT_EQ(notes(), before) << "Esc put the passage back";
    // The bytes cover the whole score, where notes() sees only the times and durations of part 1.
    EXPECT_EQ(bytes(), original);
    // The button is still down after Esc, so the gesture has to be ended before the next click.
    QTest::mouseRelease(port(), Qt::LeftButton, {}, target);
    EXPECT_EQ(bytes(), original) << "the release after Esc commits nothing";
    EXPECT_TRUE(doc().GetUndoText().empty());

    // The same stretch again, released this time.
    QTest::mouseClick(port(), Qt::LeftButton, {}, headPoint(1, 0));
    QTest::mouseClick(port(), Qt::LeftButton, Qt::ControlModifier, headPoint(1, 2 * quarter));
    // The old press and target points still fit, because Esc restored the score they were computed
    // from.
    QTest::mousePress(port(), Qt::LeftButton, {}, press);
    QTest::mouseMove(port(), press + QPoint(0, 4));
    QTest::mouseMove(port(), target);
    QTest::mouseRelease(port(), Qt::LeftButton, {}, target);
    EXPECT_EQ(firstNotes(4), stretched);
    const std::vector<std::uint8_t> edited = bytes();
    // undoAll runs until no undo text is left, so 1 also shows that the preview's mouse moves left
    // no steps of their own.
    EXPECT_EQ(undoAll(cmd::EditUndo), 1) << "one undo step";
    EXPECT_EQ(bytes(), original);
    EXPECT_EQ(undoAll(cmd::EditRedo), 1);
    EXPECT_EQ(bytes(), edited);
}

TEST_F(AreaTickScenario, ATimeRangeAndEveryMeasureMenuCommandWriteIntoTheGlobalPart)
{
    open();
    const std::vector<std::uint8_t> original = bytes();
    const int bar = 4 * quarter;
    ASSERT_TRUE(frame().SendCommand(cmd::ToolSelectTicks));
    ASSERT_EQ(view().Selection().GetActiveSlot(), tn_handler::Tick);

    // The second measure dragged over, then 3/4 from the menu.
    QTest::mousePress(port(), Qt::LeftButton, {}, tickPoint(bar));
    QTest::mouseMove(port(), tickPoint(bar + quarter));
    QTest::mouseMove(port(), tickPoint(2 * bar));
    QTest::mouseRelease(port(), Qt::LeftButton, {}, tickPoint(2 * bar));
    int start = 0;
    int end = 0;
    // tickPoint lies five page units below a tick's line, yet the range must come out at exactly
    // the two bar lines.
    ASSERT_EQ(doc().GetSelection(&start, &end), tn_select::Range);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(bar, 2 * bar));

    // Replaces the menu hook with one that picks a single item by its resource string, converted
    // from code page 1252 to match Qt's text. The id is captured by value because the hook runs
    // after this call has returned.
    const auto choose = [this](int text) {
        onMenu = [text](QMenu& menu) {
            return findAction(menu, QString::fromStdString(platform::cp1252ToUtf8(platform::loadString(text))));
        };
    };
    // The hook stands in for running the menu, so it has to pop up the menu and the submenu itself
    // before they can be grabbed.
    onMenu = [this](QMenu& menu) -> QAction* {
        menu.popup(QPoint(40, 40));
        QApplication::processEvents();
        shelltest::saveShot(menu, "measure_menu");
        QAction* meters = findAction(menu, QStringLiteral("3/4"));
        for (QAction* action : menu.actions())
            if (action->menu() != nullptr && action->menu()->actions().contains(meters)) {
                action->menu()->popup(QPoint(260, 80));
                QApplication::processEvents();
                shelltest::saveShot(*action->menu(), "measure_menu_time_signature");
                action->menu()->hide();
            }
        menu.hide();
        return meters;
    };
    // The click falls a quarter inside the range, but the meter is expected at the range's start,
    // not at the clicked tick.
    QTest::mouseClick(port(), Qt::RightButton, {}, tickPoint(bar + quarter));
    EXPECT_EQ(menusShown, (std::vector<std::string>{"handlerMenu"}));
    const auto globalAt = [this](std::uint16_t type, int tick) -> const CMIDIevent* {
        for (const auto& e : doc().GetPart(0)->GetElements())
            if (e->type == type && e->time == tick && e->level == 0)
                return e.get();
        return nullptr;
    };
    ASSERT_NE(globalAt(tn_type::TimeSig, bar), nullptr);
    EXPECT_EQ(AsTimeSig(*globalAt(tn_type::TimeSig, bar)).Numerator(), 3);
    ASSERT_NE(globalAt(tn_type::TimeSig, 2 * bar), nullptr) << "4/4 resumes after the range";
    EXPECT_EQ(AsTimeSig(*globalAt(tn_type::TimeSig, 2 * bar)).Numerator(), 4);

    // A click clears the range; then every command of the menu at a tick of
    // its own in the last measure.
    QTest::mouseClick(port(), Qt::LeftButton, {}, tickPoint(bar));
    // With the range still set, the commands below could act on it instead of on the clicked tick.
    ASSERT_EQ(doc().GetSelection(), tn_select::None);
    struct Row {
        int text;
        std::uint16_t type;
    };
    // Each command with the element type it must leave in part 0. Keep the 15 mm row last among
    // the sizes: the check after the loop expects its 1500.
    const Row rows[] = {{str::MenuSize5mm, tn_type::MeasureSetup}, {str::MenuSize6mm, tn_type::MeasureSetup},
        {str::MenuSize7mm, tn_type::MeasureSetup}, {str::MenuSize8mm, tn_type::MeasureSetup},
        {str::MenuSize9mm, tn_type::MeasureSetup}, {str::MenuSize10mm, tn_type::MeasureSetup},
        {str::MenuSize12mm, tn_type::MeasureSetup}, {str::MenuSize15mm, tn_type::MeasureSetup},
        {str::MenuMeter44, tn_type::TimeSig}, {str::MenuMeter34, tn_type::TimeSig},
        {str::MenuMeter68, tn_type::TimeSig},
        {str::MenuMeter128, tn_type::TimeSig}, {str::MenuNoMeasures, tn_type::TimeSig},
        {str::MenuTempo60, tn_type::Tempo}, {str::MenuTempo80, tn_type::Tempo}, {str::MenuTempo100, tn_type::Tempo},
        {str::MenuTempo120, tn_type::Tempo}, {str::MenuTempo140, tn_type::Tempo}, {str::MenuTempo160, tn_type::Tempo},
        {str::MenuMarker, tn_type::Marker}};
    const int last = 2 * bar;
    for (const Row& row : rows) {
        // The rows share this one tick, so a later size replaces an earlier one.
        const int tick = last + quarter;
        choose(row.text);
        const std::size_t shown = menusShown.size();
        // The point is computed anew for each row, since a new measure size or meter can move the
        // tick on the page.
        QTest::mouseClick(port(), Qt::RightButton, {}, tickPoint(tick));
        ASSERT_EQ(menusShown.size(), shown + 1) << row.text;
        EXPECT_NE(globalAt(row.type, tick), nullptr) << platform::loadString(row.text);
    }
    EXPECT_EQ(AsMeasureSetup(*globalAt(tn_type::MeasureSetup, last + quarter)).Size(), 1500)
        << "the last size replaced the others";
    // The repeat marks, each at a beat of its own (the document draws them as symbols).
    const int repeats[] = {str::MenuStartRepeat, str::MenuEndRepeat, str::MenuFirstEnding, str::MenuSecondEnding};
    for (const int text : repeats) {
        // Taken afresh for each mark, because the four go to the same beat and each must change
        // the score again.
        const std::vector<std::uint8_t> beforeMark = bytes();
        choose(text);
        QTest::mouseClick(port(), Qt::RightButton, {}, tickPoint(last + 2 * quarter));
        EXPECT_NE(bytes(), beforeMark) << platform::loadString(text);
    }

    // The breaks last: a page break sends the rest of the score to the next page.
    for (const int text : {str::MenuBarEnd, str::MenuPageEnd}) {
        choose(text);
        QTest::mouseClick(port(), Qt::RightButton, {}, tickPoint(last + 3 * quarter));
    }
    ASSERT_NE(globalAt(tn_type::MeasureBreak, last + 3 * quarter), nullptr);
    // Both breaks were put at this tick, the page break second, and its kind is the one that must
    // remain.
    EXPECT_EQ(AsMeasureBreak(*globalAt(tn_type::MeasureBreak, last + 3 * quarter)).Kind(), 2);

    const std::vector<std::uint8_t> edited = bytes();
    // One meter, 20 rows, four repeat marks and two breaks make 27 commands; the test asks only
    // for more than 20 steps, and the byte comparison proves that undo went all the way back.
    EXPECT_GT(undoAll(cmd::EditUndo), 20);
    EXPECT_EQ(bytes(), original) << "undo back to the file";
    undoAll(cmd::EditRedo);
    EXPECT_EQ(bytes(), edited) << "redo to the edited score";
}

} // namespace
