// Timers by id on the event loop.
#include "platform/timers.h"
#include "shell_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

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
        timers.setTimer(2, 30, [&] { ++later; });
    }
    runEventsFor(60);
    EXPECT_EQ(later, 0);
}

} // namespace
