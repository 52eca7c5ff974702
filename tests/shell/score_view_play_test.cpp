// The score view with the player: the player commands' checks on the
// recording output of the virtual clock, the one-measure steps, the play
// cursor moving through the measures and turning the page, the backup
// suspended while playing and held back while a button is down, and a
// window that closes stopping only its own document's music.
#include "platform/app_commands.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "score_view_fixture.h"

#include <gtest/gtest.h>

namespace {

using State = CMidiRecorder::State;

// Two clocks are moved by hand here: the runner carries the player's time and the timers carry the
// view's tick. Nothing happens between steps, so each test decides how much music passes before
// the view looks at the player again. The view shows a new position only after a tick.
struct ScoreViewPlay : viewtest::ViewFixture {
    // The view's 16 ms tick: the cursor and the backup follow the player.
    void tick() { timers().advance(shell::kPlayCursorMilliseconds); }
    // The runner goes first so that the tick finds the player at its new position. There is one
    // tick however long the interval, so after 3,000,000 microseconds the view jumps straight to
    // the final position instead of stepping through those between.
    void playFor(std::int64_t microseconds)
    {
        runner->advanceBy(microseconds);
        tick();
    }
    // The layout pointer is only needed to make the call and is dropped; the closing test calls
    // GetPosition itself because it checks that pointer.
    int position()
    {
        const playback::PositionText* layout = nullptr;
        return player().GetPosition(layout);
    }
    // The source is set before the position, since the position is a tick in that source's score.
    // The parameter hides the member function tick(), so no timer moves here.
    void moveTo(int tick)
    {
        player().SetSource(&doc().GetScore(), &view().Positions());
        player().SetPosition(tick);
    }
    // Measures count from 0, so 1 asks for the second measure. The index is passed on unchecked;
    // callers assert the measure count or page first where it matters.
    int measureStart(int measure) { return ScoreLayoutOf(doc()).GetMeasures().GetMeasure(measure).startTick; }
    int noteOns() const
    {
        int count = 0;
        // Masking with 0xF0 drops the channel, so 0x93 counts as a note-on just like 0x90. A
        // note-on with velocity 0 means note-off in MIDI: 0x93 with data2 64 adds 1, with data2 0
        // it adds nothing.
        for (const auto& m : recording->messages())
            count += !m.reset && (m.message.status & 0xF0) == 0x90 && m.message.data2 > 0 ? 1 : 0;
        return count;
    }
};

TEST_F(ScoreViewPlay, PlayPauseAndStopDriveThePlayerAndCheckTheirButtons)
{
    start();
    // Asks the router afresh on every call, so each check sees the state after the latest command.
    const auto checked = [&](int id) { return frame().Router().update(id).checked(); };
    EXPECT_TRUE(frame().SendCommand(cmd::PlayPlay));
    EXPECT_EQ(player().GetState(), State::Playing);
    EXPECT_TRUE(checked(cmd::PlayPlay));
    EXPECT_FALSE(checked(cmd::PlayPause));
    EXPECT_FALSE(checked(cmd::PlayStop));
    playFor(1'000'000);
    const int heard = noteOns();
    EXPECT_GT(heard, 0) << "the first second sounds on the recording output";
    for (const auto& m : recording->messages())
        EXPECT_LE(m.microseconds, 1'000'000);

    EXPECT_TRUE(frame().SendCommand(cmd::PlayPause));
    EXPECT_EQ(player().GetState(), State::Paused);
    EXPECT_TRUE(checked(cmd::PlayPlay));
    EXPECT_TRUE(checked(cmd::PlayPause));
    // Read before the clock moves again, so the comparison below covers a full second of paused
    // time.
    const int pausedAt = position();
    playFor(1'000'000);
    EXPECT_EQ(position(), pausedAt) << "the music waits while paused";

    EXPECT_TRUE(frame().SendCommand(cmd::PlayStop));
    EXPECT_EQ(player().GetState(), State::Idle);
    EXPECT_FALSE(checked(cmd::PlayPlay));
    EXPECT_FALSE(checked(cmd::PlayPause));
    EXPECT_TRUE(frame().Router().update(cmd::PlayStop).enabled()) << "Stop stays enabled while idle";
    EXPECT_FALSE(checked(cmd::PlayStop));
    // Counted after the stop command, so the comparison covers only what sounds in the two seconds
    // that follow.
    const int afterStop = noteOns();
    playFor(2'000'000);
    EXPECT_EQ(noteOns(), afterStop) << "silence after the stop";
    EXPECT_FALSE(frame().Router().update(cmd::PlayRecord).enabled());
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ScoreViewPlay, OneMeasureOnOrBackStopsThePlayerAndMovesItsStart)
{
    start();
    // The rows rely on exactly three measures: index 2 must exist, and it must be the last one for
    // the forward step that goes nowhere.
    ASSERT_EQ(ScoreLayoutOf(doc()).GetMeasures().GetMeasureCount(), 3);
    const int second = measureStart(1);
    const int third = measureStart(2);
    struct Row {
        const char* name;
        int from;
        int command;
        int expected;
    };
    // Back goes to the start of the current measure, or to the previous one when already exactly
    // on a start: third + 10 gives third, but third gives second. At tick 0 it stays at 0, and
    // forward in the last measure leaves the position at third + 10.
    for (const Row& row : {Row{"back from the third's start", third, cmd::PlayMeasureBack, second},
             Row{"back from inside the third", third + 10, cmd::PlayMeasureBack, third},
             Row{"back at the start", 0, cmd::PlayMeasureBack, 0},
             Row{"on from inside the first", 10, cmd::PlayMeasureForward, second},
             Row{"on in the last", third + 10, cmd::PlayMeasureForward, third + 10}}) {
        // Each row sets its own start, so no row depends on where the one before ended.
        moveTo(row.from);
        frame().SendCommand(cmd::PlayPlay);
        ASSERT_EQ(player().GetState(), State::Playing) << row.name;
        EXPECT_TRUE(frame().SendCommand(row.command)) << row.name;
        EXPECT_EQ(player().GetState(), State::Idle) << row.name;
        EXPECT_EQ(position(), row.expected) << row.name;
    }
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ScoreViewPlay, PlayViaMidiStartsAtTheSelectedRangeOrElseAtTheCursor)
{
    start();
    const int second = measureStart(1);
    doc().SelectRange(second, measureStart(2), false);
    EXPECT_TRUE(frame().SendCommand(cmd::PlayViaMidi));
    EXPECT_EQ(player().GetState(), State::Playing);
    EXPECT_EQ(position(), second);
    frame().SendCommand(cmd::PlayStop);

    // With the range still selected, playback would start there again and the cursor tick would
    // not be tested.
    doc().ClearSelection();
    view().Selection().cursorTick = 240;
    EXPECT_TRUE(frame().SendCommand(cmd::PlayViaMidi));
    // The clock has not moved since the command, so the position is still the exact starting tick.
    EXPECT_EQ(position(), 240);
    frame().SendCommand(cmd::PlayStop);
}

TEST_F(ScoreViewPlay, ThePlayCursorFollowsTheMusicThroughTheMeasuresAndTurnsThePage)
{
    start();
    lengthen(200);
    frame().SendCommand(cmd::Zoom100);
    const CVisMeasCreator& measures = ScoreLayoutOf(doc()).GetMeasures();
    // Pages count from 0, so a last page above 0 means there is a second page to turn to.
    ASSERT_GT(measures.GetLastPage(), 0);
    EXPECT_EQ(view().GetPlayCursorPage(), -1) << "nothing plays";

    frame().SendCommand(cmd::PlayPlay);
    // No music time passes before this tick, so the band must lie on the opening measure.
    tick();
    EXPECT_EQ(view().GetPlayCursorPage(), 0);
    const SPageRect first = view().GetPlayCursorRect();
    EXPECT_EQ(first.bottom - first.top, 30) << "a band 0.3 mm high";
    const CVisMeasure& opening = measures.GetMeasure(0);
    EXPECT_EQ(first.left, opening.measureRect.left);
    EXPECT_EQ(first.right, opening.measureRect.right);

    playFor(3'000'000);
    const SPageRect later = view().GetPlayCursorRect();
    EXPECT_NE(later, first) << "the band moved on with the music";
    const QImage shot = shelltest::saveShot(window(), "score_view_play_cursor");
    const QPoint mid = device((later.left + later.right) / 2, (later.top + later.bottom) / 2);
    // Rounding to device pixels can shift so thin a band by a pixel, so the rows above and below
    // the middle are accepted too. The colour itself must match exactly.
    bool drawn = false;
    for (int dy = -1; dy <= 1; ++dy)
        drawn = drawn || QColor(shot.pixel(mid + QPoint(0, dy))) == QColor(30, 115, 220);
    EXPECT_TRUE(drawn) << "the band is drawn";

    // Played from a measure of the second page, the view turns to it.
    const int onSecond = measures.FirstMeasureOnPage(1);
    // A negative index must not reach GetMeasure below.
    ASSERT_GE(onSecond, 0);
    frame().SendCommand(cmd::PlayStop);
    tick();
    EXPECT_EQ(view().GetPlayCursorPage(), -1) << "the cursor goes within 16 ms of the stop";
    moveTo(measures.GetMeasure(onSecond).startTick);
    frame().SendCommand(cmd::PlayPlay);
    playFor(500'000);
    EXPECT_EQ(view().GetPlayCursorPage(), 1);
    EXPECT_EQ(window().GetCurrentPage(), 1);
    EXPECT_EQ(window().GetScrollPosition(), QPoint(0, 0));
    shelltest::saveShot(frame(), "score_view_play_cursor_page2");
    EXPECT_TRUE(prompts.messages().empty()) << "the cursor never shows a message";
}

TEST_F(ScoreViewPlay, TheBackupTimerRestsWhilePlayingAndWaitsForAHeldButton)
{
    start();
    EXPECT_TRUE(timers().isRunning(shell::kBackupTimerId));
    EXPECT_EQ(timers().periodOf(shell::kBackupTimerId), shell::kBackupMilliseconds);
    frame().SendCommand(cmd::PlayPlay);
    // Checked without a tick, so the suspension has to come from the command itself; the restart
    // below is checked after one.
    EXPECT_FALSE(timers().isRunning(shell::kBackupTimerId)) << "the play command rechecks at once";
    EXPECT_TRUE(view().IsBackupSuspended());
    frame().SendCommand(cmd::PlayStop);
    tick();
    EXPECT_TRUE(timers().isRunning(shell::kBackupTimerId));
    EXPECT_EQ(timers().periodOf(shell::kBackupTimerId), shell::kBackupMilliseconds);

    // A change waiting for its backup; the button is held through three minutes.
    doc().NoteStructureChange();
    doc().SetModifiedFlag(true);
    const std::filesystem::path backup = doc().GetAutosavePath();
    // An empty path never exists, so without this the check for no backup would pass for nothing.
    ASSERT_FALSE(backup.empty());
    QTest::mousePress(port(), Qt::LeftButton, {}, QPoint(300, 300));
    timers().advance(3 * 60'000);
    EXPECT_FALSE(std::filesystem::exists(backup)) << "no backup in the middle of a press";
    QTest::mouseRelease(port(), Qt::LeftButton, {}, QPoint(300, 300));
    timers().advance(60'000);
    EXPECT_TRUE(std::filesystem::exists(backup));
}

TEST_F(ScoreViewPlay, ClosingAWindowStopsTheMusicOnlyWhenItPlaysThatWindowsDocument)
{
    start({shelltest::fixtureScore(), testdata::projectTestData() / "two_hands.tnc"});
    // Guards the indexing of entries 0 and 1 below.
    ASSERT_EQ(frame().MdiArea().subWindowList().size(), 2);
    auto* playing = dynamic_cast<shell::CChildFrame*>(frame().MdiArea().subWindowList()[0]);
    auto* other = dynamic_cast<shell::CChildFrame*>(frame().MdiArea().subWindowList()[1]);
    // Commands go to the active window, so activation decides which document plays and, later,
    // which one closes.
    frame().MdiArea().setActiveSubWindow(playing);
    frame().SendCommand(cmd::PlayPlay);
    ASSERT_EQ(player().GetState(), State::Playing);

    // The other window's cursor stays empty and its page stays put.
    auto& otherView = dynamic_cast<shell::CTirvonView&>(*other->View());
    // The timers are taken from the other view, so that it is this view that gets the chance to
    // show a cursor.
    dynamic_cast<platform::ManualTimers&>(otherView.Timers()).advance(shell::kPlayCursorMilliseconds);
    EXPECT_EQ(otherView.GetPlayCursorPage(), -1);

    frame().MdiArea().setActiveSubWindow(other);
    EXPECT_TRUE(frame().SendCommand(cmd::FileClose));
    // Lets work queued by the close run before the player is checked.
    QApplication::processEvents();
    EXPECT_EQ(player().GetState(), State::Playing) << "another document's music goes on";
    frame().MdiArea().setActiveSubWindow(playing);
    EXPECT_TRUE(frame().SendCommand(cmd::FileClose));
    QApplication::processEvents();
    EXPECT_EQ(player().GetState(), State::Idle);
    const playback::PositionText* layout = nullptr;
    player().GetPosition(layout);
    EXPECT_EQ(layout, nullptr) << "the player forgot the closed document";
}

} // namespace
