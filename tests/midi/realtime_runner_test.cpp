#include "stream_fixture.h"

#include "platform/midi/realtime_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace midi_test {
namespace {

// Smoke test of the real thread: a few events over some tens of
// milliseconds all go out, in order, and the stream closes itself.
TEST(RealTimeRunner, PlaysAShortStreamToTheEnd)
{
    RealTimeRunner runner;
    auto recording = std::make_shared<Recording>(runner);
    std::promise<void> closed;

    class Client : public StreamClient {
    public:
        explicit Client(std::promise<void>& closed) : closed_(closed) {}
        void bufferDone(Stream& stream, StreamBuffer&&) override { EXPECT_EQ(stream.close(), MidiError::None); }
        void streamClosed(Stream&) override { closed_.set_value(); }

    private:
        std::promise<void>& closed_;
    } client(closed);

    auto stream = Stream::open(runner, std::make_unique<RecordingOutput>(recording), client);
    ASSERT_EQ(stream->setTicksPerQuarter(480), MidiError::None);
    ASSERT_EQ(stream->queue(bufferOf({noteOn(0, 60), noteOn(48, 62), noteOn(48, 64), noteOff(48, 60),
                  noteOff(0, 62), noteOff(0, 64)})),
        MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);

    ASSERT_EQ(closed.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto played = recording->messages();
    std::vector<ShortMessage> messages;
    for (const RecordedMessage& m : played)
        messages.push_back(m.message);
    EXPECT_EQ(messages, (std::vector<ShortMessage>{{0x90, 60, 100}, {0x90, 62, 100}, {0x90, 64, 100},
                            {0x80, 60, 0}, {0x80, 62, 0}, {0x80, 64, 0}}));
    EXPECT_FALSE(stream->isOpen());
}

// A close from the caller's thread while the runner's thread closes the
// stream inside its own notice: the stream closes once and tells the client
// once; the late close finds it closed.
TEST(RealTimeRunner, ACloseRacingTheCallbacksOwnCloseClosesOnce)
{
    RealTimeRunner runner;
    auto recording = std::make_shared<Recording>(runner);
    std::promise<void> inNotice;
    std::atomic<int> closedCount{0};

    class Client : public StreamClient {
    public:
        Client(std::promise<void>& inNotice, std::atomic<int>& closed) : inNotice_(inNotice), closed_(closed) {}
        void bufferDone(Stream& stream, StreamBuffer&&) override
        {
            inNotice_.set_value();
            // Gives the caller's close time to start waiting for this notice.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(stream.close(), MidiError::None);
        }
        void streamClosed(Stream&) override { ++closed_; }

    private:
        std::promise<void>& inNotice_;
        std::atomic<int>& closed_;
    } client(inNotice, closedCount);

    auto stream = Stream::open(runner, std::make_unique<RecordingOutput>(recording), client);
    ASSERT_EQ(stream->queue(bufferOf({noteOn(0, 60)})), MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);
    ASSERT_EQ(inNotice.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

    EXPECT_EQ(stream->close(), MidiError::InvalidHandle);
    EXPECT_EQ(closedCount.load(), 1);
    EXPECT_FALSE(stream->isOpen());
}

} // namespace
} // namespace midi_test
