/*
 * Checks the arithmetic that turns ticks into microseconds and back, with no stream or runner
 * involved. A clock gets its division, then tempo changes and deltas in playing order, and its
 * time is compared with exact integer results. The last suite checks the limits that a tempo event
 * puts on its value.
 */
#include "platform/midi/stream_event.h"
#include "platform/midi/tick_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::midi::StreamEvent;
using platform::midi::TickClock;

// Zero cannot stand for no change, since a row uses it as a real tempo. A negative value is free
// because tempos are unsigned 32-bit, and it is the reason why Step holds its tempo in 64 bits.
constexpr std::int64_t kSameTempo = -1;

// One step of a clock's walk: a tempo change at the current tick (or
// kSameTempo), then a delta.
struct Step {
    std::int64_t tempo;
    std::uint32_t delta;
};

struct TimeCase {
    const char* name;
    std::uint32_t ticksPerQuarter;
    std::vector<Step> steps;
    std::int64_t expectedMicroseconds;
};

class TickToTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TickToTime, GivesTheExactTimeRoundedOnce)
{
    TickClock clock;
    clock.setTicksPerQuarter(GetParam().ticksPerQuarter);
    for (const Step& step : GetParam().steps) {
        if (step.tempo != kSameTempo)
            clock.setTempo(static_cast<std::uint32_t>(step.tempo));
        // The forecast is taken before the clock moves, so both ways of computing the same moment
        // must agree at each step.
        const std::int64_t expectedNext = clock.microsecondsAfter(step.delta);
        clock.advance(step.delta);
        EXPECT_EQ(clock.microseconds(), expectedNext);
    }
    EXPECT_EQ(clock.microseconds(), GetParam().expectedMicroseconds);
}

// Rows without a tempo run at the clock's initial 500000 µs per quarter. The largest product is
// just under 2 to the power 56, so it fits a signed 64-bit integer but not 32 bits.
INSTANTIATE_TEST_SUITE_P(Cases, TickToTime,
    ::testing::Values(
        TimeCase{"QuarterAt120Bpm", 480, {{kSameTempo, 480}}, 500000},
        TimeCase{"TempoChangeAtTick480", 480, {{kSameTempo, 480}, {250000, 480}}, 750000},
        // 1/3 µs is carried over the tempo change: rounding at the change would give 333.
        TimeCase{"FractionSurvivesATempoChange", 3, {{1000, 1}, {1, 1}}, 334},
        TimeCase{"ZeroTempoIsClampedTo1", 480, {{0, 480}}, 1},
        TimeCase{"LargestDeltaAtSlowestTempo", 1, {{0xFFFFFF, 0xFFFFFFFF}},
            std::int64_t{0xFFFFFFFF} * 0xFFFFFF}),
    [](const auto& info) { return info.param.name; });

TEST(TickToTime, ManySmallDeltasDoNotDrift)
{
    constexpr std::int64_t kDivision = 3360;
    constexpr std::int64_t kTempo = 500000;
    TickClock clock;
    clock.setTicksPerQuarter(kDivision);
    for (std::int64_t tick = 1; tick <= 10000; ++tick) {
        clock.advance(1);
        // Adding half the divisor before the integer division rounds to the nearest microsecond;
        // the factor 2 avoids halving the division itself.
        const std::int64_t exactRounded = (2 * tick * kTempo + kDivision) / (2 * kDivision);
        ASSERT_EQ(clock.microseconds(), exactRounded) << "tick " << tick;
    }
    EXPECT_EQ(clock.microseconds(), 1488095); // 10000 x 148.8095... µs
}

TEST(TickToTime, PositionCountsWholeTicksAndNeverGoesBack)
{
    TickClock clock;
    clock.setTicksPerQuarter(480);
    EXPECT_EQ(clock.ticksAt(250000), 240u);
    clock.advance(480);
    clock.setTempo(250000);
    // 125000 µs after the tempo change is half of the new quarter, which adds 240 ticks.
    EXPECT_EQ(clock.ticksAt(500000 + 125000), 480u + 240u);
    // This moment lies before the last advance at 500000 µs, so the answer stays at the 480 ticks
    // already reached.
    EXPECT_EQ(clock.ticksAt(499000), 480u);
}

struct TempoCase {
    std::uint32_t given;
    std::uint32_t stored;
};

class TempoEvent : public ::testing::TestWithParam<TempoCase> {};

TEST_P(TempoEvent, IsClampedIntoTheTempoRange)
{
    EXPECT_EQ(StreamEvent::tempoChange(0, GetParam().given).tempo, GetParam().stored);
}

// The upper limit is the largest 24-bit number, as a MIDI tempo has three bytes. One more,
// 0x1000000, comes back as 0xFFFFFF.
INSTANTIATE_TEST_SUITE_P(Cases, TempoEvent,
    ::testing::Values(TempoCase{0, 1}, TempoCase{1, 1}, TempoCase{500000, 500000},
        TempoCase{0xFFFFFF, 0xFFFFFF}, TempoCase{0x1000000, 0xFFFFFF}, TempoCase{0xFFFFFFFF, 0xFFFFFF}));

} // namespace
