// A stream on a recording output, driven by a virtual clock.
#pragma once

#include "platform/midi/manual_runner.h"
#include "platform/midi/recording_output.h"
#include "platform/midi/stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace midi_test {

using namespace platform::midi;

// Every note-on has velocity 100, which is why expected messages end in 100. The channel is OR-ed
// into the low four bits of the status byte, so it must stay within 0 to 15.
inline StreamEvent noteOn(std::uint32_t delta, int key, int channel = 0)
{
    return StreamEvent::shortMessage(delta, {kNoteOn | channel, key, 100});
}

inline StreamEvent noteOff(std::uint32_t delta, int key, int channel = 0)
{
    // Channel 9 gives status 0x89, for example. The velocity is 0, as in the note-offs the tests
    // expect from the stream itself.
    return StreamEvent::shortMessage(delta, {kNoteOff | channel, key, 0});
}

inline StreamBuffer bufferOf(std::initializer_list<StreamEvent> events)
{
    // The capacity equals the number of events, so each push fits and the finished buffer is
    // exactly full.
    StreamBuffer buffer(events.size());
    for (const StreamEvent& event : events)
        buffer.push(event);
    return buffer;
}

inline RecordedMessage sent(std::int64_t microseconds, ShortMessage message)
{
    // The false marks an ordinary message, as opposed to a reset of the whole output.
    return {microseconds, false, message};
}

// Keeps the notices it receives; a test may hook the buffer notice.
class RecordingClient : public StreamClient {
public:
    struct Notice {
        enum Kind { Opened, Done, Closed } kind;
        std::int64_t microseconds;
        std::size_t events; // the returned buffer's size, for Done
    };

    explicit RecordingClient(const Clock& clock) : clock_(clock) {}

    void streamOpened(Stream&) override { notices.push_back({Notice::Opened, clock_.nowMicroseconds(), 0}); }
    void streamClosed(Stream&) override { notices.push_back({Notice::Closed, clock_.nowMicroseconds(), 0}); }
    void bufferDone(Stream& stream, StreamBuffer&& buffer) override
    {
        // The size is noted before the buffer is moved on, since a moved-from buffer need not keep
        // it.
        notices.push_back({Notice::Done, clock_.nowMicroseconds(), buffer.size()});
        // A hook takes the buffer over, so returned stays empty while one is set.
        if (onDone)
            onDone(stream, std::move(buffer));
        else
            returned.push_back(std::move(buffer));
    }

    std::size_t count(Notice::Kind kind) const
    {
        std::size_t n = 0;
        for (const Notice& notice : notices)
            n += notice.kind == kind ? 1 : 0;
        return n;
    }

    std::vector<Notice> notices;
    std::vector<StreamBuffer> returned;
    std::function<void(Stream&, StreamBuffer&&)> onDone;

private:
    // Held by reference, so the clock must outlive the client.
    const Clock& clock_;
};

class StreamTest : public ::testing::Test {
protected:
    std::vector<RecordedMessage> messages() const { return recording->messages(); }

    std::uint64_t position() const
    {
        std::uint64_t ticks = 0;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(stream->position(ticks), MidiError::None);
        return ticks;
    }

    // The order of these members matters. The recording and the client are built on the runner,
    // and the stream on all three; destruction runs backwards, so the stream goes first while
    // everything it uses still exists.
    std::shared_ptr<ManualRunner> runner = std::make_shared<ManualRunner>();
    std::shared_ptr<Recording> recording = std::make_shared<Recording>(*runner);
    RecordingClient client{*runner};
    std::unique_ptr<Stream> stream = Stream::open(*runner, std::make_unique<RecordingOutput>(recording), client);
};

} // namespace midi_test
