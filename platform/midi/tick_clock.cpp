#include "platform/midi/tick_clock.h"

#include <algorithm>

namespace platform::midi {

namespace {

// a / b rounded to nearest (halves up) for a >= 0, b > 0.
std::int64_t roundedQuotient(std::int64_t a, std::int64_t b)
{
    return (a + b / 2) / b;
}

} // namespace

void TickClock::reset()
{
    tick_ = 0;
    wholeMicroseconds_ = 0;
    remainder_ = 0;
}

void TickClock::setTicksPerQuarter(std::uint32_t ticksPerQuarter)
{
    ticksPerQuarter_ = std::clamp<std::uint32_t>(ticksPerQuarter, 1, kMaxTicksPerQuarter);
    reset();
}

void TickClock::setTempo(std::uint32_t microsecondsPerQuarter)
{
    tempo_ = std::clamp(microsecondsPerQuarter, kMinTempo, kMaxTempo);
}

std::int64_t TickClock::microseconds() const
{
    return wholeMicroseconds_ + roundedQuotient(remainder_, ticksPerQuarter_);
}

// Deltas are at most 2^32 ticks and tempos below 2^24, so the product stays
// below 2^56 and the 64-bit arithmetic is exact.
std::int64_t TickClock::microsecondsAfter(std::uint32_t deltaTicks) const
{
    const std::int64_t scaled = remainder_ + std::int64_t{deltaTicks} * tempo_;
    return wholeMicroseconds_ + roundedQuotient(scaled, ticksPerQuarter_);
}

void TickClock::advance(std::uint32_t deltaTicks)
{
    const std::int64_t scaled = remainder_ + std::int64_t{deltaTicks} * tempo_;
    wholeMicroseconds_ += scaled / ticksPerQuarter_;
    remainder_ = scaled % ticksPerQuarter_;
    tick_ += deltaTicks;
}

std::uint64_t TickClock::ticksAt(std::int64_t microseconds) const
{
    const std::int64_t scaled = (microseconds - wholeMicroseconds_) * ticksPerQuarter_ - remainder_;
    if (scaled <= 0)
        return tick_;
    return tick_ + static_cast<std::uint64_t>(scaled / tempo_);
}

} // namespace platform::midi
