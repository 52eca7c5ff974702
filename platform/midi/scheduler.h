// The timing core of a stream, with no threads and no locks of its own: it is
// told the time and sends every event due by then. The stream wraps it in a
// lock and a runner drives it (a real-time thread, or a virtual clock in
// tests).
//
// Times are microseconds on the runner's clock. Stream time (what the ticks
// are converted to) starts at 0 when the stream first runs after a stop and
// does not advance while paused, so a pause shifts every later event by the
// time paused.
#pragma once

#include "platform/midi/midi_output.h"
#include "platform/midi/stream_event.h"
#include "platform/midi/tick_clock.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::midi {

class Scheduler {
public:
    enum class State { Stopped, Running, Paused };

    // `output` receives the messages and must outlive the scheduler.
    explicit Scheduler(MidiOutput& output);

    State state() const { return state_; }

    // Sets the time division; only while stopped (the clock restarts at 0).
    void setTicksPerQuarter(std::uint32_t ticksPerQuarter);
    std::uint32_t ticksPerQuarter() const { return clock_.ticksPerQuarter(); }

    // Appends a buffer to the queue; it plays after those queued before it.
    void queue(StreamBuffer&& buffer);
    bool hasQueuedBuffers() const { return !queue_.empty(); }

    // Stopped: stream time 0 is `now`. Paused: resumes, shifting what is
    // still to come by the time paused. Running: nothing.
    void run(std::int64_t now);

    // Running: freezes stream time and silences the notes this stream started
    // (their note-offs still go out at their own ticks later). Otherwise nothing.
    void pause(std::int64_t now);

    // Back to stopped at tick 0 (the tempo stays): silences the notes this
    // stream started and returns every queued buffer, in queue order.
    std::vector<StreamBuffer> stop();

    // Sends, in order, every event due at `now`, and returns the first buffer
    // that has been played out (call again until there is none: the buffer's
    // owner may queue more before the next call).
    std::optional<StreamBuffer> play(std::int64_t now);

    // When the next queued event is due, in runner microseconds; nothing when
    // not running or when nothing is queued. A played-out buffer is due at once.
    std::optional<std::int64_t> nextDeadline() const;

    // Ticks played since stream time 0, integrated over the tempo changes
    // played; frozen while paused; 0 while stopped.
    std::uint64_t positionTicks(std::int64_t now) const;

private:
    void apply(const StreamEvent& event);
    void silenceSoundingNotes();
    static std::size_t noteIndex(int channel, int key) { return static_cast<std::size_t>(channel * 128 + key); }

    MidiOutput& output_;
    TickClock clock_;
    std::vector<StreamBuffer> queue_; // a handful of buffers at most; the front one plays
    std::size_t nextEvent_ = 0;       // index of the next event in queue_.front()
    State state_ = State::Stopped;
    std::int64_t origin_ = 0;         // runner time of stream time 0, moved on by pauses
    std::int64_t pausedAt_ = 0;       // runner time the pause began
    std::bitset<16 * 128> sounding_;  // notes started by this stream and not yet ended
};

} // namespace platform::midi
