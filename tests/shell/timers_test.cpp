// Timers by id on the event loop, and on the manual clock of the tests.
#include "platform/timers.h"
#include "shell_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each pass handles pending events for about 5 ms at most, so the loop overruns its time by little
// unless a callback itself is slow.
void runEventsFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct TimersTest : ::testing::Test {
    void SetUp() override { shelltest::qtApp(); }
};

TEST_F(TimersTest, SettingAnIdAgainReplacesItsCallbackAndKillStopsIt)
{
    platform::TimerSet timers;
    int first = 0;
    int second = 0;
    timers.setTimer(7, 5, [&] { ++first; });
    // No events run between the two calls, so the first callback cannot have been called yet and
    // its count must stay at 0.
    timers.setTimer(7, 5, [&] { ++second; });
    runEventsFor(60);
    EXPECT_EQ(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_TRUE(timers.killTimer(7));
    EXPECT_FALSE(timers.killTimer(7));
    const int seen = second;
    runEventsFor(40);
    EXPECT_EQ(second, seen);
    EXPECT_THROW(timers.setTimer(1, -1, [] {}), std::invalid_argument);
}

TEST_F(TimersTest, ACallbackMayKillItsOwnTimerAndTimersEndWithTheirOwner)
{
    int once = 0;
    int later = 0;
    {
        platform::TimerSet timers;
        timers.setTimer(1, 1, [&] {
            ++once;
            timers.killTimer(1);
        });
        runEventsFor(40);
        EXPECT_EQ(once, 1);
        EXPECT_FALSE(timers.isRunning(1));
        // Due after 30 ms, but the set is destroyed at the closing brace before another event
        // runs. The 60 ms that follow would expose a late callback, and `later` lives outside the
        // block so that it can still be read.
        timers.setTimer(2, 30, [&] { ++later; });
    }
    runEventsFor(60);
    EXPECT_EQ(later, 0);
}

} // namespace

namespace {

TEST(ManualTimers, FireAtEachDueTimeInOrderAndOnlyWhenTheClockMoves)
{
    platform::ManualTimers timers;
    std::vector<std::string> fired;
    timers.setTimer(2, 30, [&] { fired.push_back("b@" + std::to_string(timers.tickCount())); });
    timers.setTimer(1, 20, [&] {
        fired.push_back("a@" + std::to_string(timers.tickCount()));
        if (timers.tickCount() >= 40)
            timers.killTimer(1);
    });
    EXPECT_TRUE(fired.empty());
    // Timer 1 is due at 20 and at 40, where it kills itself; timer 2 is due at 30 and then at 60,
    // one tick past the 59 reached here.
    timers.advance(59);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@20", "b@30", "a@40"}));
    EXPECT_FALSE(timers.isRunning(1)) << "a callback may kill its own timer";
    EXPECT_EQ(timers.periodOf(2), 30);
    EXPECT_EQ(timers.tickCount(), 59U);
    // Set again, a timer starts its period afresh from now.
    timers.setTimer(2, 30, [&] { fired.push_back("c@" + std::to_string(timers.tickCount())); });
    // Set at 59 with a period of 30, the timer is due at 89; its old schedule would have fired at
    // 60.
    timers.advance(30);
    EXPECT_EQ(fired.back(), "c@89");
    EXPECT_THROW(timers.setTimer(3, -1, [] {}), std::invalid_argument);
}

} // namespace
