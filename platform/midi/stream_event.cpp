/*
 * Builds the two kinds of event and implements the fixed-capacity buffer that carries them,
 * including the moves that pass its storage between owners.
 */
#include "platform/midi/stream_event.h"

#include <algorithm>
#include <utility>

namespace platform::midi {

StreamEvent StreamEvent::shortMessage(std::uint32_t deltaTicks, ShortMessage message)
{
    StreamEvent event;
    event.deltaTicks = deltaTicks;
    event.kind = Kind::Message;
    event.message = message;
    return event;
}

StreamEvent StreamEvent::tempoChange(std::uint32_t deltaTicks, std::uint32_t microsecondsPerQuarter)
{
    StreamEvent event;
    event.deltaTicks = deltaTicks;
    event.kind = Kind::Tempo;
    event.tempo = std::clamp(microsecondsPerQuarter, kMinTempo, kMaxTempo);
    return event;
}

StreamBuffer::StreamBuffer(std::size_t capacity)
    : capacity_(capacity)
{
    events_.reserve(capacity);
}

StreamBuffer::StreamBuffer(StreamBuffer&& other) noexcept
    : events_(std::move(other.events_))
    , capacity_(std::exchange(other.capacity_, 0))
{
    // Size 0 matches capacity 0, so a moved-from buffer counts as full and push refuses it.
    other.events_.clear();
}

StreamBuffer& StreamBuffer::operator=(StreamBuffer&& other) noexcept
{
    events_ = std::move(other.events_);
    capacity_ = std::exchange(other.capacity_, 0);
    // Vector move assignment leaves its source in an unspecified state, so it is emptied
    // explicitly.
    other.events_.clear();
    return *this;
}

bool StreamBuffer::push(const StreamEvent& event)
{
    // Stopping at capacity_ keeps push_back within the reserved storage.
    if (full())
        return false;
    events_.push_back(event);
    return true;
}

} // namespace platform::midi
