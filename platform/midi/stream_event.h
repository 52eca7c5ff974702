// What a stream plays: events with delta times in ticks, gathered in buffers
// of a fixed capacity that the stream hands back once it has played them.
#pragma once

#include "platform/midi/short_message.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::midi {

// Tempos are 24-bit microseconds per quarter note; 0 would stop time, so
// tempos are clamped into this range.
constexpr std::uint32_t kMinTempo = 1;
constexpr std::uint32_t kMaxTempo = 0xFFFFFF;
constexpr std::uint32_t kDefaultTempo = 500000; // 120 quarter notes a minute

struct StreamEvent {
    enum class Kind : std::uint8_t { Message, Tempo };

    // Ticks after the previous event of the stream. Deltas run on across
    // buffers: the first event of a buffer counts from the last event of the
    // buffer played before it.
    std::uint32_t deltaTicks = 0;
    Kind kind = Kind::Message;
    ShortMessage message;                    // Kind::Message
    std::uint32_t tempo = kDefaultTempo;     // Kind::Tempo: microseconds per quarter note

    static StreamEvent shortMessage(std::uint32_t deltaTicks, ShortMessage message);
    // The tempo is clamped into kMinTempo..kMaxTempo.
    static StreamEvent tempoChange(std::uint32_t deltaTicks, std::uint32_t microsecondsPerQuarter);
};

// A buffer of events. Its storage is allocated once, at construction; it never
// grows, so refilling it allocates nothing. It moves between its owner and the
// stream and is never copied; a moved-from buffer has capacity 0.
class StreamBuffer {
public:
    explicit StreamBuffer(std::size_t capacity);
    StreamBuffer(StreamBuffer&& other) noexcept;
    StreamBuffer& operator=(StreamBuffer&& other) noexcept;
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;
    ~StreamBuffer() = default;

    std::size_t capacity() const { return capacity_; }
    std::size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }
    bool full() const { return events_.size() == capacity_; }

    // Appends an event; false (and nothing added) when the buffer is full.
    bool push(const StreamEvent& event);
    void clear() { events_.clear(); }

    std::span<const StreamEvent> events() const { return events_; }
    const StreamEvent& operator[](std::size_t index) const { return events_[index]; }

private:
    std::vector<StreamEvent> events_;
    std::size_t capacity_;
};

} // namespace platform::midi
