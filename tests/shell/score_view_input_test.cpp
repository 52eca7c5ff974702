// The score view's input, driven by synthetic Qt events on the real view
// offscreen: the order in which a press is offered round, the margin drags
// as undo steps, the hover tip after its delay on the manual clock, the
// tracker overlay, the keys the view keeps, and the presses that end without
// their release.
#include "model/element_types.h"
#include "model/profile.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "shell/sym_bar.h"
#include "platform/app_commands.h"
#include "score_view_fixture.h"

#include <QFocusEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

using shell::CTirvonView;
namespace margin = shell::margin;

// Sends synthetic mouse, key and focus events to a score view and reads the effect from the
// handler log, the document, the undo text, the prompts or the scroll bars. A test begins with
// start(), then picks a tool or puts logging handlers into the selection's slots, and turns page
// points into viewport pixels with device(). Such pixels hold only for the present zoom and scroll
// position, so both are settled first. The logging handlers write into the shared log by
// reference, so it is cleared between phases, and TearDown drops the application while the log
// still exists.
struct ScoreViewInput : viewtest::ViewFixture {
    std::vector<std::string> log;

    // A logging handler in the slot, made active.
    void useLoggingHandler(int slot)
    {
        // The selection takes ownership of the handler. The slot, not the handler's class, decides
        // how the view treats a press: a logging handler in the System slot still leaves the
        // margins to the view.
        view().Selection().InstallHandler(slot, std::make_unique<viewtest::LoggingHandler>(log));
        view().Selection().SetActiveHandler(slot);
    }

    // The middle of the current page's left margin line, in viewport pixels.
    QPoint leftMarginPoint()
    {
        // Half way down the line the point is far from the top and bottom margins, so only the
        // left one can be hit. It is worked out anew at each call because the margin may have
        // moved.
        const SPageRect music = view().GetMusicRect(window().GetCurrentPage());
        return device(music.left, (music.top + music.bottom) / 2);
    }
};

TEST_F(ScoreViewInput, APressGoesToTheEditorTheMarginOrTheSelectionInThatOrder)
{
    start();
    // An open in-place editor: the press only ends it.
    useLoggingHandler(tn_handler::Area);
    // The block lives on the stack and belongs to no part, so the edit has to end before this test
    // returns.
    CMIDIevent block(tn_type::RichText);
    window().BeginRichEdit(block, QRect(20, 20, 200, 60));
    ASSERT_NE(window().GetRichEditedElement(), nullptr);
    // The click lies clear of the editor, which spans x 20 to 219 and y 20 to 79. It sends a press
    // and a release, so the empty log below shows that both were kept from the handler.
    QTest::mouseClick(port(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(window().GetRichEditedElement(), nullptr);
    EXPECT_TRUE(log.empty()) << "the handler saw nothing of the press that ended the edit";

    // The next press reaches the active handler, with its release.
    QTest::mouseClick(port(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));

    // On a margin line the area handler still gets the press: margins are
    // the staff header handler's.
    log.clear();
    QTest::mouseClick(port(), Qt::LeftButton, {}, leftMarginPoint());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));

    // With the staff header handler the margin takes the press.
    useLoggingHandler(tn_handler::System);
    // The log still holds the "down" and "up" of the click before.
    log.clear();
    // Press and release are sent apart here, so that the drag kind can be read while the button is
    // down.
    QTest::mousePress(port(), Qt::LeftButton, {}, leftMarginPoint());
    EXPECT_EQ(view().GetMarginDragKind(), margin::Left);
    EXPECT_TRUE(log.empty());
    QTest::mouseRelease(port(), Qt::LeftButton, {}, leftMarginPoint());
    EXPECT_EQ(view().GetMarginDragKind(), margin::None);
    EXPECT_TRUE(log.empty()) << "the release ends the margin drag, not a handler's press";
    EXPECT_TRUE(prompts.messages().empty()) << "a drag that moved nothing asks nothing";
}

TEST_F(ScoreViewInput, AVoiceConnectionLineTakesThePressEscapeDeleteAndItsMenu)
{
    // Set before start(), so that the setting is in place when the application and its view are
    // created.
    settings.setInt("Settings", "VoiceConnections", 1);
    start();
    // Two voices of part 1, two notes each, in a measure of their own after the fixture's.
    const int bar = 4 * doc().GetScore().division;
    const int quarter = doc().GetScore().division;
    // Voice 1 rises from 60 to 67 while voice 2 falls from 64 to 62, so the voices change places
    // between the two beats. The notes start at bar index 3: with a division of 480 that is tick
    // 5760, and the second pair is at 6240.
    for (const auto& [time, key, voice] : {std::tuple{3 * bar, 60, 1}, std::tuple{3 * bar + quarter, 67, 1},
             std::tuple{3 * bar, 64, 2}, std::tuple{3 * bar + quarter, 62, 2}}) {
        auto note = testdata::element(tn_type::Note, time, {key, 80, 0, 0, voice});
        note->duration = quarter;
        doc().GetPart(1)->Add(AddMode::Insert, std::move(note));
    }
    // The notes went straight into the part, past any command, so the document is told of the
    // change and the view laid out again before its draw objects are searched.
    doc().NoteStructureChange();
    view().LayOutAgain();
    frame().SendCommand(cmd::Zoom200);
    useLoggingHandler(tn_handler::Area);
    CTirvonCoreView& core = window().Core();
    const CTirvonDrawObject* link = nullptr;
    for (const CTirvonDrawObject* object : core.GetDrawObjects())
        if (object->IsKind(tn_kind::VoiceLink) && object->page == 0 && link == nullptr)
            link = object;
    ASSERT_NE(link, nullptr);
    // The part and index are copied because they name the note in the document. The draw object
    // belongs to the layout, which the edits below can rebuild.
    const int part = link->part;
    const int index = link->index;
    const SPagePoint middle = CentreOf(link->rect);
    // device() counts from the viewport's corner, so adding the scroll position gives the place in
    // the whole picture; taking off 300 each way then brings the line to about pixel (300, 300).
    // From scroll (0, 0), a line at (900, 1200) asks for scroll (600, 900).
    window().ScrollToPosition(device(middle.x, middle.y) - QPoint(300, 300) + window().GetScrollPosition());
    // Asked again after scrolling, since the line's pixel has changed and the scroll range may
    // have stopped the move short.
    const QPoint on = device(middle.x, middle.y);

    // A plain press selects the line and goes no further; Esc clears it again.
    QTest::mouseClick(port(), Qt::LeftButton, {}, on);
    EXPECT_NE(core.GetSelectedVoiceConnection(), nullptr);
    EXPECT_TRUE(log.empty()) << "neither the press nor its release reached the handler";
    shelltest::saveShot(window(), "score_view_voice_connection");
    // Keys go to the view window, whereas mouse events go to its viewport.
    QTest::keyClick(&window(), Qt::Key_Escape);
    EXPECT_EQ(core.GetSelectedVoiceConnection(), nullptr);

    // Selected again, the Delete key hides the line as one step.
    const auto hidden = [&] {
        // Hiding is recorded as an attribute of the note the line was drawn for, not by removing
        // anything. The note is looked up at each call, so no pointer is kept across an edit or
        // its undo.
        const CMIDIevent* note = doc().GetEvent(part, index);
        return note != nullptr && note->attributes.count("voice.connection.hidden") == 1;
    };
    QTest::mouseClick(port(), Qt::LeftButton, {}, on);
    QTest::keyClick(&window(), Qt::Key_Delete);
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(frame().SendCommand(cmd::EditUndo));
    EXPECT_FALSE(hidden());

    // The right button shows the line's menu; its Delete hides the line as one step.
    chooseFirstMenuItem = true;
    // The fixture's menu runner notes the menu's name and returns its first action at once, so
    // this relies on Delete being the first item.
    QTest::mouseClick(port(), Qt::RightButton, {}, on);
    EXPECT_EQ(menusShown, (std::vector<std::string>{"voiceConnectionMenu"}));
    EXPECT_TRUE(hidden());
    EXPECT_EQ(doc().GetUndoText(), "Delete selection");
}

TEST_F(ScoreViewInput, AnArmedPaletteItemTakesThePressUntilTheRightButtonDisarmsIt)
{
    start();
    // This host offers no score view, so the palette gets none from it; the frame it is attached
    // to below is what links it to the view.
    struct Host final : shell::PaletteHost {
        std::optional<shell::ActiveScoreView> activeScoreView() override { return std::nullopt; }
    } host;
    auto* palette = new shell::CSymBar(settings, host, frame().PaletteDock());
    frame().AttachPalette(palette);
    palette->SetPersistentMode(true);
    // Making an entry of the first group current is what arms the palette, as the next check
    // confirms. Persistent mode is set beforehand so that the drop does not use the item up.
    palette->Tree().setCurrentItem(palette->Tree().topLevelItem(0)->child(0));
    ASSERT_TRUE(palette->IsArmed());
    // Slots from 1 up all log, so the drop is seen whichever of them the item is meant for, not
    // just when it goes to the active one.
    for (int slot = 1; slot < tn_handler::Count; ++slot)
        view().Selection().InstallHandler(slot, std::make_unique<viewtest::LoggingHandler>(log));
    view().Selection().SetActiveHandler(tn_handler::Area);

    QTest::mouseClick(port(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(log, (std::vector<std::string>{"drop"})) << "the item went in, the press went no further";
    EXPECT_TRUE(palette->IsArmed()) << "a persistent item stays armed";

    log.clear();
    QTest::mouseClick(port(), Qt::RightButton, {}, QPoint(400, 300));
    EXPECT_FALSE(palette->IsArmed());
    // The log is not cleared after the right click, so the exact list below also shows that this
    // click dropped nothing.
    QTest::mouseClick(port(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ScoreViewInput, ALyricMarkerTakesThePressAndItsDragMovesTheLineAsOneStep)
{
    start();
    // A lyric profile of part 0 and a line of lyrics over the first two measures.
    auto profile = testdata::element(tn_type::Profile, 0, {}, "LYRIC");
    profile->pos[0].Set(CObjPos::KindSystem, 0, 1, 300, 0, false);
    // The profile's data is filled in while the test still holds the event; moving it into part 0
    // leaves the local pointer empty.
    CED_Profile* style = GetProfileData(*profile);
    style->flags = CED_Profile::AspectPosition;
    style->description = "EN=LYRIC line";
    doc().GetPart(0)->Add(AddMode::Insert, std::move(profile));
    const int quarter = doc().GetScore().division;
    // Eight quarters, at 0 to 7 times the division, fill two measures of 4/4.
    for (int i = 0; i < 8; ++i)
        doc().GetPart(1)->Add(AddMode::Insert, testdata::element(tn_type::Lyric, i * quarter, {}, "la"));
    // The profile and lyrics were added directly, so part 0 is scanned again and the change
    // announced before the new layout, from which the marker and the lyric positions are read.
    doc().RescanGlobalPart();
    doc().NoteStructureChange();
    view().LayOutAgain();
    frame().SendCommand(cmd::Zoom100);
    useLoggingHandler(tn_handler::System);
    const std::vector<SLyricProfileMarker> markers = window().Core().GetLyricProfileMarkers(0);
    ASSERT_EQ(markers.size(), 1U);
    const SPageRect& r = markers[0].rect;
    const QPoint on = device((r.left + r.right) / 2, (r.top + r.bottom) / 2);

    std::string tip;
    // The tip text is asked for directly, so no timer has to run.
    EXPECT_TRUE(view().GetToolTipText(on, tip));
    EXPECT_EQ(tip, "Drag to move lyrics");

    // Left edges in page units, in the order of the draw objects. Two calls can be compared entry
    // by entry as long as the number of lyrics stays the same.
    const auto lyricLefts = [&] {
        std::vector<std::int32_t> lefts;
        for (const CTirvonDrawObject* object : window().Core().GetDrawObjects())
            if (object->IsKind(tn_type::Lyric))
                lefts.push_back(object->rect.left);
        return lefts;
    };
    const std::vector<std::int32_t> before = lyricLefts();
    ASSERT_FALSE(before.empty());
    QTest::mousePress(port(), Qt::LeftButton, {}, on);
    QTest::mouseMove(port(), on + QPoint(30, 0));
    QTest::mouseRelease(port(), Qt::LeftButton, {}, on + QPoint(30, 0));
    EXPECT_TRUE(log.empty()) << "the marker took the press and its release";
    const std::vector<std::int32_t> after = lyricLefts();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_GT(after.front(), before.front()) << "the line moved to the right";
    EXPECT_TRUE(frame().SendCommand(cmd::EditUndo));
    EXPECT_EQ(lyricLefts(), before) << "one undo puts the whole line back";
}

// The hit zone is measured in viewport pixels, so the rows step outward from each line in pixels
// rather than page units.
TEST_F(ScoreViewInput, MarginsAreHitWithinFivePixelsAndOnlyByTheStaffHeaderHandler)
{
    start();
    frame().SendCommand(cmd::ToolSelectSystem);
    const SPageRect music = view().GetMusicRect(0);
    // Each point sits at the middle of its edge, away from the corners where two margins meet.
    const QPoint left = device(music.left, (music.top + music.bottom) / 2);
    const QPoint top = device((music.left + music.right) / 2, music.top);
    const QPoint right = device(music.right, (music.top + music.bottom) / 2);
    const QPoint bottom = device((music.left + music.right) / 2, music.bottom);
    struct Row {
        const char* name;
        QPoint point;
        int kind;
    };
    // Five pixels out still hits and six misses, which pins the limit exactly. The inside point is
    // the centre of the music area, far from all four lines.
    for (const Row& row : {Row{"left edge", left, margin::Left}, Row{"5 px outside", left - QPoint(5, 0), margin::Left},
             Row{"6 px outside", left - QPoint(6, 0), margin::None}, Row{"right", right, margin::Right},
             Row{"top", top, margin::Top}, Row{"bottom", bottom + QPoint(0, 4), margin::Bottom},
             Row{"inside", (left + right) / 2, margin::None}}) {
        EXPECT_EQ(view().HitPageMargin(row.point), row.kind) << row.name;
    }
    frame().SendCommand(cmd::ToolSelectObject);
    EXPECT_EQ(view().HitPageMargin(left), margin::None) << "another handler hits no margin";
}

TEST_F(ScoreViewInput, AMarginDragIsOneUndoStepAndYesGivesEveryPageTheMargins)
{
    start();
    frame().SendCommand(cmd::ToolSelectSystem);
    const SPageMargins before = doc().GetPageRect(0);
    // Kept to show after the undo that the drag left no further step on top of the earlier ones.
    const std::string undoBefore = doc().GetUndoText();
    // Kept as a pixel: the undo puts the margin back under it, so the second drag can start from
    // the same point.
    const QPoint from = [&] {
        const SPageRect music = view().GetMusicRect(0);
        return device(music.left, (music.top + music.bottom) / 2);
    }();
    // The answer is queued before the drag because the question is asked, and answered, before
    // mouseRelease returns.
    prompts.script({platform::PromptAnswer::No});
    QTest::mousePress(port(), Qt::LeftButton, {}, from);
    // Two moves make up the drag, so a view that stored a step for each move would fail the single
    // undo below.
    QTest::mouseMove(port(), from + QPoint(20, 0));
    QTest::mouseMove(port(), from + QPoint(40, 0));
    QTest::mouseRelease(port(), Qt::LeftButton, {}, from + QPoint(40, 0));
    const SPageMargins after = doc().GetPageRect(0);
    // Both ends are converted to page units and then subtracted, so the expected shift follows the
    // view's own rounding. If the pixels map to 2000 and 3000, the left margin must grow by 1000.
    const std::int32_t moved = window().DeviceToPage(from + QPoint(40, 0)).x - window().DeviceToPage(from).x;
    EXPECT_EQ(after.left, before.left + moved);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(doc().GetUndoText(), "Pagenumbering and margins");
    ASSERT_EQ(prompts.messages().size(), 1U);
    EXPECT_EQ(prompts.messages()[0].text, "Apply these margins to all pages?");
    EXPECT_EQ(prompts.messages()[0].buttons, platform::PromptButtons::YesNo);
    EXPECT_EQ(prompts.messages()[0].effectiveDefault(), platform::PromptAnswer::No);

    // The whole drag is one step: one undo gives the margins back.
    EXPECT_TRUE(frame().SendCommand(cmd::EditUndo));
    EXPECT_EQ(doc().GetPageRect(0), before);
    EXPECT_EQ(doc().GetUndoText(), undoBefore);

    // Dragged far past the right: the music area keeps 10 mm; Yes makes the
    // margins the default of every page in the same step.
    prompts.script({platform::PromptAnswer::Yes});
    QTest::mousePress(port(), Qt::LeftButton, {}, from);
    QTest::mouseMove(port(), from + QPoint(3000, 0));
    QTest::mouseRelease(port(), Qt::LeftButton, {}, from + QPoint(3000, 0));
    const SPageMargins squeezed = doc().GetPageRect(0);
    // Page units are hundredths of a millimetre, so 1000 is the 10 mm minimum. On a page 21000
    // wide with a right margin of 1500, the left margin stops at 18500 however far the pointer
    // goes.
    EXPECT_EQ(window().GetPageWidth() - squeezed.left - squeezed.right, 1000);
    EXPECT_EQ(doc().GetPageRect(5), squeezed) << "a later page takes the new default";
    EXPECT_TRUE(frame().SendCommand(cmd::EditUndo));
    EXPECT_EQ(doc().GetPageRect(0), before);
    // The page's own margins and the default for the others come back with the same single undo.
    EXPECT_EQ(doc().GetPageRect(5), before);
}

TEST_F(ScoreViewInput, TheMarginTipShowsHalfASecondAfterThePointerStopsThereAndAHeldButtonHidesIt)
{
    start();
    frame().SendCommand(cmd::ToolSelectSystem);
    const SPageRect music = view().GetMusicRect(0);
    // 6000 units, or 60 mm, below the top keeps the point away from the top margin line.
    const QPoint onMargin = device(music.left, music.top + 6000);
    ASSERT_TRUE(port()->rect().contains(onMargin + QPoint(60, 60))) << "the tip shows in the picture";
    // Forty pixels is well beyond the five at which a margin is hit.
    QTest::mouseMove(port(), onMargin + QPoint(40, 0));
    EXPECT_FALSE(timers().isRunning(shell::kTooltipTimerId)) << "no tip inside the music";
    QTest::mouseMove(port(), onMargin);
    EXPECT_EQ(port()->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_TRUE(timers().isRunning(shell::kTooltipTimerId));
    // Stops one millisecond short of the delay, so that the tip is still due.
    timers().advance(shell::kTooltipMilliseconds - 1);
    EXPECT_FALSE(view().IsTipShown());
    // Moving on over the same tip keeps it where it was scheduled.
    QTest::mouseMove(port(), onMargin + QPoint(0, 3));
    // This last millisecond completes the delay counted from the first move onto the margin. Had
    // the 3 pixel move restarted the timer, the tip would not be up yet.
    timers().advance(1);
    ASSERT_TRUE(view().IsTipShown());
    ASSERT_NE(view().TipWindow(), nullptr);
    EXPECT_EQ(view().TipWindow()->text(), "drag for page margin");
    // The place is 16 pixels right of and 20 below the pointer where the tip was scheduled; the
    // later 3 pixel move does not shift it.
    EXPECT_EQ(view().TipWindow()->pos(), port()->mapToGlobal(onMargin + QPoint(16, 20)));
    EXPECT_FALSE(timers().isRunning(shell::kTooltipTimerId)) << "the delay fires once";
    // The tip is a window of its own: the picture puts it over the view where it stands.
    QImage shot = window().grab().toImage();
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&shot);
        painter.drawPixmap(window().mapFromGlobal(view().TipWindow()->pos()), view().TipWindow()->grab());
    }
    shot.save(QString::fromStdString(shelltest::shotPath("score_view_margin_tip").string()));

    QTest::mouseMove(port(), onMargin + QPoint(40, 0));
    EXPECT_FALSE(view().IsTipShown()) << "a move off the tip hides it";
    QTest::mouseMove(port(), onMargin);
    timers().advance(shell::kTooltipMilliseconds);
    ASSERT_TRUE(view().IsTipShown());
    // Called straight on the view with the left button flag, because a real press on the margin
    // would start a margin drag instead.
    view().OnMouseMove(platform::input::MouseLeft, onMargin + QPoint(40, 0));
    EXPECT_FALSE(view().IsTipShown()) << "a move with the left button held hides the tip";
}

TEST_F(ScoreViewInput, TheTrackerFrameIsDrawnOverThePageAndGoesWithTheNextPage)
{
    start();
    frame().SendCommand(cmd::Zoom100);
    const SPageRect music = view().GetMusicRect(0);
    const SPageRect tracked{music.left + 1000, music.top + 1000, music.left + 5000, music.top + 3000};
    view().Selection().SetTrackerRect(tracked);
    const QImage shot = shelltest::saveShot(window(), "score_view_tracker");
    // The tracked area is given in page units; its corners are turned into pixels at the same zoom
    // and scroll position as the picture.
    const QRect frameRect(device(tracked.left, tracked.top), device(tracked.right, tracked.bottom));
    // The selection's halftone frame along the top edge, the page white inside it.
    const auto halftone = [](QRgb pixel) { return std::abs(qGray(pixel) - 128) < 24; };
    int grey = 0;
    // Rounding can put the line a pixel off, so four rows around the top edge are counted and the
    // best one kept. Four pixels at each end are left out to stay clear of the corners.
    for (int y = frameRect.top() - 1; y <= frameRect.top() + 2; ++y) {
        int row = 0;
        for (int x = frameRect.left() + 4; x < frameRect.right() - 4; ++x)
            row += halftone(shot.pixel(x, y)) ? 1 : 0;
        grey = std::max(grey, row);
    }
    // For a frame 200 pixels wide, 191 pixels are looked at and more than 172 of them must be
    // grey, so a dotted line would fail.
    EXPECT_GT(grey, (frameRect.width() - 8) * 9 / 10) << "a solid halftone band";
    const QPoint inside(frameRect.center().x() + frameRect.width() / 4, frameRect.top() + 6);
    EXPECT_FALSE(halftone(shot.pixel(inside)));
    // The score is made long enough to have a second page to turn to.
    lengthen(200);
    ASSERT_TRUE(frame().SendCommand(cmd::NextPage));
    EXPECT_EQ(view().Selection().GetTrackerRect(), SPageRect{}) << "turning the page clears the tracker";
}

// Each row loses the press in another way and must leave one "cancel" in the log and no button
// held.
TEST_F(ScoreViewInput, APressThatLosesTheFocusOrTheWindowIsCancelled)
{
    start();
    frame().show();
    // The frame is made the active window explicitly, so that the deactivation row has an
    // activation to take away.
    QApplication::setActiveWindow(&frame());
    useLoggingHandler(tn_handler::Area);
    QWidget other;
    struct Row {
        const char* name;
        std::function<void()> lose;
    };
    const Row rows[] = {
        {"focus out", [&] {
             // sendEvent delivers at once, so the cancel is already in the log when lose()
             // returns.
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(&window(), &out);
         }},
        {"deactivation", [&] {
             other.show();
             QApplication::setActiveWindow(&other);
         }},
        {"grab lost", [&] {
             // The lost grab is reported to the viewport, which received the press, while the
             // focus event above goes to the window around it.
             QEvent ungrab(QEvent::UngrabMouse);
             QApplication::sendEvent(port(), &ungrab);
         }},
    };
    for (const Row& row : rows) {
        log.clear();
        QTest::mousePress(port(), Qt::LeftButton, {}, QPoint(300, 300));
        ASSERT_TRUE(view().Selection().IsButtonHeld()) << row.name;
        row.lose();
        EXPECT_EQ(log, (std::vector<std::string>{"down", "cancel"})) << row.name;
        EXPECT_FALSE(view().Selection().IsButtonHeld()) << row.name;
        // The late release leaves the button up for the next row, and the frame is then made
        // active again because the deactivation row hands activation to the other window.
        QTest::mouseRelease(port(), Qt::LeftButton, {}, QPoint(300, 300));
        QApplication::setActiveWindow(&frame());
    }
}

TEST_F(ScoreViewInput, ArrowKeysScrollByLinesPagesOrToTheEdges)
{
    start();
    // At this zoom the page is larger than the viewport both ways; the two checks below make sure
    // that a page step fits into the range.
    frame().SendCommand(cmd::Zoom400);
    QScrollBar& across = *window().horizontalScrollBar();
    QScrollBar& down = *window().verticalScrollBar();
    ASSERT_GT(down.maximum(), down.pageStep());
    ASSERT_GT(across.maximum(), across.pageStep());
    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<QPoint()> expected; // horizontal, vertical
    };
    // The rows build on each other, each starting where the last one ended. With a line of 20 and
    // a page of 600, Down gives 20 and Shift+Down then 620. Ctrl+Up returns to the top before the
    // sideways rows begin, so their vertical part stays 0.
    const Row rows[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, [&] { return QPoint(0, down.singleStep()); }},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, [&] { return QPoint(0, down.singleStep() + down.pageStep()); }},
        {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, [&] { return QPoint(0, down.maximum()); }},
        {"Up", Qt::Key_Up, Qt::NoModifier, [&] { return QPoint(0, down.maximum() - down.singleStep()); }},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, [&] { return QPoint(0, 0); }},
        {"Right", Qt::Key_Right, Qt::NoModifier, [&] { return QPoint(across.singleStep(), 0); }},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, [&] { return QPoint(across.maximum(), 0); }},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier,
            [&] { return QPoint(across.maximum() - across.pageStep(), 0); }},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, [&] { return QPoint(0, 0); }},
    };
    for (const Row& row : rows) {
        QTest::keyClick(&window(), row.key, row.modifiers);
        EXPECT_EQ(window().GetScrollPosition(), row.expected()) << row.name;
    }
}

TEST_F(ScoreViewInput, CtrlDigitsSetTheGridAndCheckOnlyItsButton)
{
    start();
    struct Row {
        Qt::Key key;
        int grid;
        int command;
    };
    // The grid is four times the digit, so Ctrl+2 gives 8 and Ctrl+0 gives 0. No row repeats the
    // grid of the one before, so a key that did nothing would be noticed.
    for (const Row& row : {Row{Qt::Key_2, 8, cmd::GridHalfBeat}, Row{Qt::Key_0, 0, cmd::GridFirst},
             Row{Qt::Key_8, 32, cmd::GridEighthBeat}, Row{Qt::Key_4, 16, cmd::GridQuarterBeat},
             Row{Qt::Key_1, 4, cmd::GridBeat}}) {
        QTest::keyClick(&window(), row.key, Qt::ControlModifier);
        EXPECT_EQ(view().Selection().snapGrid, row.grid);
        // Relies on the grid commands having consecutive numbers from GridFirst to GridEighthBeat;
        // exactly the one just chosen may be checked.
        for (int id = cmd::GridFirst; id <= cmd::GridEighthBeat; ++id)
            EXPECT_EQ(frame().Router().update(id).checked(), id == row.command) << "after Ctrl+" << row.grid;
    }
    // The last key left the grid at 4, so 16 can only come from this command, sent without a key.
    EXPECT_TRUE(frame().SendCommand(cmd::GridQuarterBeat));
    EXPECT_EQ(view().Selection().snapGrid, 16);
}

} // namespace
