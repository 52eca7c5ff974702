// A MIDI stream: buffers of timed events played on one output, handed back
// to their owner through a notice once played, so that the owner can refill
// them and queue them again.
//
// Threads: the owner calls the stream from its own thread; the runner plays
// the events on another. The stream's state is guarded by one lock, and
// notices run with no lock held.
#pragma once

#include "platform/midi/device_lease.h"
#include "platform/midi/midi_error.h"
#include "platform/midi/midi_output.h"
#include "platform/midi/runner.h"
#include "platform/midi/stream_event.h"

#include <cstdint>
#include <memory>

namespace platform::midi {

class Stream;

namespace detail {
class StreamState;
}

// Receives a stream's notices. A notice comes on the thread that caused it:
// streamOpened while the stream is opened, bufferDone on the runner's thread
// as buffers are played out or on the thread calling stop or reset, and
// streamClosed on the thread calling close. The notices of one stream never
// run at the same time on two threads; a handler may call the stream (queue
// a buffer, stop, close) and receives the notices that causes nested in its
// own. stop, reset and close first wait for a notice under way on another
// thread to return, so their caller must hold nothing that notice waits for.
// The client must outlive the stream.
class StreamClient {
public:
    virtual ~StreamClient() = default;
    virtual void streamOpened(Stream& stream);
    // The stream has played `buffer`, or returns it unplayed on stop or
    // reset: the client owns it again.
    virtual void bufferDone(Stream& stream, StreamBuffer&& buffer) = 0;
    virtual void streamClosed(Stream& stream);
};

class Stream {
public:
    // Opens a stream playing on `output`, driven by `runner`. The stream is
    // stopped, at tick 0 with kDefaultTicksPerQuarter and kDefaultTempo;
    // streamOpened has been sent when this returns. `lease` is released when
    // the stream closes. `output` must not be null.
    static std::unique_ptr<Stream> open(Runner& runner, std::unique_ptr<MidiOutput> output,
        StreamClient& client, DeviceLease lease = {});

    // Destroying an open stream silences its notes and closes it without
    // notices (the buffers still queued go with it). Waits until a notice
    // under way on another thread has returned.
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Every operation but isOpen returns InvalidHandle once closed.
    bool isOpen() const;

    // Time division in ticks per quarter note, 1..kMaxTicksPerQuarter
    // (InvalidParam otherwise). Only while stopped (StillPlaying otherwise).
    MidiError setTicksPerQuarter(std::uint32_t ticksPerQuarter);

    // Queues a buffer after those already queued. `buffer` is moved from
    // only when the result is None. A buffer queued while stopped or paused
    // waits for restart.
    MidiError queue(StreamBuffer&& buffer);

    // Starts playing (at tick 0 after a stop) or resumes after a pause.
    MidiError restart();

    // Freezes the position and silences the notes this stream started;
    // restart goes on from there, every later event shifted by the pause.
    MidiError pause();

    // Synchronous stop: silences the notes this stream started (note-offs for
    // those sounding, nothing else), returns every queued buffer through
    // bufferDone before it returns, and goes back to tick 0, ready to play
    // again at once. A stop with nothing queued or sounding sends nothing.
    MidiError stop();

    // As stop, and silences every note on every channel of the output.
    MidiError reset();

    // Ticks played since the stream last started from a stop, integrated over
    // the tempo events played; frozen while paused, 0 while stopped.
    MidiError position(std::uint64_t& ticks) const;

    // Closes the stream: StillPlaying (and nothing else) while buffers are
    // queued. Silences the notes it started, releases the device and sends
    // streamClosed. May be called from inside a notice.
    MidiError close();

private:
    explicit Stream(std::shared_ptr<detail::StreamState> state);
    std::shared_ptr<detail::StreamState> state_;
};

} // namespace platform::midi
