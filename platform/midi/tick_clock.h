// Exact conversion from stream ticks to stream time.
//
// The clock stands at one tick (the last event played) whose time it keeps
// exactly, as whole microseconds plus a remainder in 1/ticksPerQuarter of a
// microsecond. Every step is computed from that exact point, so a tempo
// change rebases the conversion without losing the fraction and thousands of
// small deltas add up with no drift: every time it reports is the exact time
// rounded once, to the nearest microsecond.
#pragma once

#include "platform/midi/stream_event.h"

#include <cstdint>

namespace platform::midi {

constexpr std::uint32_t kDefaultTicksPerQuarter = 96;
constexpr std::uint32_t kMaxTicksPerQuarter = 0x7FFF;

class TickClock {
public:
    // Tick 0 at time 0, at kDefaultTicksPerQuarter and kDefaultTempo.
    TickClock() = default;

    // Back to tick 0 at time 0; division and tempo stay.
    void reset();

    // Sets the time division (1..kMaxTicksPerQuarter, clamped) and goes back
    // to tick 0, since a fraction kept in the old division has no exact
    // meaning in the new one.
    void setTicksPerQuarter(std::uint32_t ticksPerQuarter);
    std::uint32_t ticksPerQuarter() const { return ticksPerQuarter_; }

    // Tempo from the current tick on, in microseconds per quarter note,
    // clamped into kMinTempo..kMaxTempo.
    void setTempo(std::uint32_t microsecondsPerQuarter);
    std::uint32_t tempo() const { return tempo_; }

    // The current tick and its time in microseconds (rounded to nearest).
    std::uint64_t tick() const { return tick_; }
    std::int64_t microseconds() const;

    // Time in microseconds of the tick `deltaTicks` after the current one, at
    // the current tempo.
    std::int64_t microsecondsAfter(std::uint32_t deltaTicks) const;

    // Moves the current tick on by `deltaTicks`.
    void advance(std::uint32_t deltaTicks);

    // Whole ticks reached at `microseconds` of stream time, counting on from
    // the current tick at the current tempo; never less than the current tick.
    std::uint64_t ticksAt(std::int64_t microseconds) const;

private:
    std::uint64_t tick_ = 0;
    std::int64_t wholeMicroseconds_ = 0; // time of tick_, rounded down
    std::int64_t remainder_ = 0;         // and the rest, in 1/ticksPerQuarter_ of a microsecond
    std::uint32_t ticksPerQuarter_ = kDefaultTicksPerQuarter;
    std::uint32_t tempo_ = kDefaultTempo;
};

} // namespace platform::midi
