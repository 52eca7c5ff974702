/*
 * Drives a stream through playing, pausing, stopping, resetting, closing and destruction, and
 * checks which messages reached the recording and which notices the client got. Nothing waits for
 * real time: a test queues buffers, restarts the stream and moves the runner's clock by hand, so
 * the expected times are exact microseconds. Where no tempo event has been played, the sums rest
 * on 500000 µs per quarter.
 */
#include "stream_fixture.h"

#include <gtest/gtest.h>

namespace midi_test {
namespace {

using Notice = RecordingClient::Notice;

TEST_F(StreamTest, PlaysEveryEventAtItsTickAcrossATempoChange)
{
    ASSERT_EQ(stream->setTicksPerQuarter(480), MidiError::None);
    // Tick 480 falls at 500000 µs under the initial tempo. The change made there halves the
    // quarter to 250000 µs, so the note 480 ticks later sounds at 750000. The note-off has delta 0
    // and shares the tick of the tempo change.
    ASSERT_EQ(stream->queue(bufferOf({noteOn(0, 60), StreamEvent::tempoChange(480, 250000), noteOff(0, 60),
                  noteOn(480, 62)})),
        MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);
    runner->advanceTo(2000000);

    EXPECT_EQ(messages(), (std::vector<RecordedMessage>{sent(0, {0x90, 60, 100}), sent(500000, {0x80, 60, 0}),
                              sent(750000, {0x90, 62, 100})}));
    ASSERT_EQ(client.count(Notice::Done), 1u);
    EXPECT_EQ(client.notices.back().microseconds, 750000); // handed back once played out
}

// The owner refills its one buffer inside every notice until the music is
// exhausted, then closes the stream from inside the last notice.
TEST_F(StreamTest, RefillsAndClosesFromInsideTheNoticeWithoutDrift)
{
    constexpr int kEvents = 10000;
    int written = 0;
    // Tops the buffer up with whatever is left of the events. Once all are written it leaves the
    // buffer empty, which the hook below takes as the end of the music.
    const auto fill = [&](StreamBuffer& buffer) {
        buffer.clear();
        while (!buffer.full() && written < kEvents) {
            // A delta of 1 puts event n on tick n across buffer borders. The remainder keeps the
            // third byte within the 0 to 127 of a MIDI data byte.
            buffer.push(StreamEvent::shortMessage(1, {0xB0, 1, written % 128}));
            ++written;
        }
    };
    // Runs inside bufferDone. Closing from here has to succeed, so the buffer being handed back
    // must no longer count as queued.
    client.onDone = [&](Stream& s, StreamBuffer&& buffer) {
        fill(buffer);
        if (!buffer.empty())
            EXPECT_EQ(s.queue(std::move(buffer)), MidiError::None);
        else
            EXPECT_EQ(s.close(), MidiError::None);
    };
    // One tick then lasts 148.8095... µs, which is no whole number, so rounding per event or per
    // buffer would add up to a visible drift.
    ASSERT_EQ(stream->setTicksPerQuarter(3360), MidiError::None);
    StreamBuffer buffer(10);
    fill(buffer);
    ASSERT_EQ(stream->queue(std::move(buffer)), MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);
    runner->advanceTo(3000000);

    const auto played = messages();
    ASSERT_EQ(played.size(), static_cast<std::size_t>(kEvents));
    for (std::int64_t tick = 1; tick <= kEvents; ++tick) {
        // Integer form of tick x 500000 / 3360 rounded to the nearest: tick 1 gives 1003360 /
        // 6720, which is 149.
        const std::int64_t exact = (2 * tick * 500000 + 3360) / (2 * 3360);
        ASSERT_EQ(played[static_cast<std::size_t>(tick - 1)].microseconds, exact) << "tick " << tick;
    }
    EXPECT_EQ(played.back().microseconds, 1488095);
    EXPECT_FALSE(stream->isOpen());
    EXPECT_EQ(client.count(Notice::Closed), 1u);
    EXPECT_EQ(client.notices.back().kind, Notice::Closed);
}

TEST_F(StreamTest, PauseShiftsEveryLaterEventAndFreezesThePosition)
{
    ASSERT_EQ(stream->setTicksPerQuarter(480), MidiError::None);
    ASSERT_EQ(stream->queue(bufferOf({noteOn(0, 60), noteOff(480, 60), noteOn(480, 64)})), MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);
    runner->advanceTo(250000);
    ASSERT_EQ(stream->pause(), MidiError::None);
    // 250000 µs is half a quarter, so 240 of its 480 ticks.
    EXPECT_EQ(position(), 240u);

    runner->advanceTo(1250000);
    EXPECT_EQ(position(), 240u);
    ASSERT_EQ(stream->restart(), MidiError::None);
    // Of these 1500000 µs the stream was paused for 1000000, which leaves 500000 µs of play, or
    // 480 ticks.
    runner->advanceTo(1500000);
    EXPECT_EQ(position(), 480u);
    runner->advanceTo(3000000);

    // The pause silences the sounding note at once; the rest come 1 s late.
    EXPECT_EQ(messages(), (std::vector<RecordedMessage>{sent(0, {0x90, 60, 100}), sent(250000, {0x80, 60, 0}),
                              sent(1500000, {0x80, 60, 0}), sent(2000000, {0x90, 64, 100})}));
}

struct PositionCase {
    const char* name;
    std::uint32_t ticksPerQuarter;
    std::uint32_t tempoChangeTick; // a tempo change to kNewTempo at this tick
    std::int64_t elapsed;          // microseconds since restart
    std::uint64_t ticks;
};

constexpr std::uint32_t kNewTempo = 1000000;
// Used as a delta, this puts the tempo change hours ahead at the divisions used here, so it stays
// queued and has no effect on the measured span.
constexpr std::uint32_t kNoChange = 0xFFFFFF;

class StreamPosition : public StreamTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(StreamPosition, IntegratesTicksOverTheTempoEventsPlayed)
{
    const PositionCase& c = GetParam();
    ASSERT_EQ(stream->setTicksPerQuarter(c.ticksPerQuarter), MidiError::None);
    // The note far behind the tempo change keeps the stream supplied with events for the whole
    // measured time.
    ASSERT_EQ(stream->queue(bufferOf({StreamEvent::tempoChange(c.tempoChangeTick, kNewTempo), noteOn(1000000, 60)})),
        MidiError::None);
    EXPECT_EQ(position(), 0u); // stopped
    // Starting at 100 µs instead of 0 shows that the position counts from the restart and not from
    // the clock's zero.
    runner->advanceTo(100);
    ASSERT_EQ(stream->restart(), MidiError::None);
    runner->advanceBy(c.elapsed);
    EXPECT_EQ(position(), c.ticks);
}

// In SlowerFromTick240 the first 240 ticks take 250000 µs; the other 250000 µs are a quarter of
// the new 1000000 µs beat, so they add 120. SlowerFromTheStart has the slow tempo throughout, and
// half a beat gives 240.
INSTANTIATE_TEST_SUITE_P(Cases, StreamPosition,
    ::testing::Values(PositionCase{"QuarterNoteAt120Bpm", 480, kNoChange, 250000, 240},
        PositionCase{"CoarseDivision", 96, kNoChange, 250000, 48},
        PositionCase{"SlowerFromTick240", 480, 240, 500000, 240 + 120},
        PositionCase{"SlowerFromTheStart", 480, 0, 500000, 240}),
    [](const auto& info) { return info.param.name; });

TEST_F(StreamTest, StopHandsTheBuffersBackAndEndsOnlyTheSoundingNotes)
{
    ASSERT_EQ(stream->setTicksPerQuarter(480), MidiError::None);
    // Key 200 lies beyond MIDI's 0 to 127, and no note-off is expected for it. Key 60 ends at tick
    // 240, and key 67 would start only at tick 1200.
    ASSERT_EQ(stream->queue(bufferOf({noteOn(0, 60), noteOn(0, 64, 9), noteOn(0, 200), noteOff(240, 60),
                  noteOn(960, 67)})),
        MidiError::None);
    ASSERT_EQ(stream->queue(bufferOf({noteOff(960, 64, 9)})), MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);
    // This is tick 384, where key 64 on channel 9 is the one note left to silence. The records are
    // cleared next, so what follows shows the effect of stop alone.
    runner->advanceTo(400000);
    recording->clear();
    client.notices.clear();

    ASSERT_EQ(stream->stop(), MidiError::None);
    // Both buffers are back, in order, before stop returned.
    ASSERT_EQ(client.notices.size(), 2u);
    EXPECT_EQ(client.notices[0].events, 5u);
    EXPECT_EQ(client.notices[1].events, 1u);
    EXPECT_EQ(messages(), (std::vector<RecordedMessage>{sent(400000, {0x89, 64, 0})}));
    EXPECT_EQ(position(), 0u);

    // Stopping a stopped stream succeeds, but gives no further notice and sends no further
    // message.
    ASSERT_EQ(stream->stop(), MidiError::None);
    EXPECT_EQ(client.notices.size(), 2u);
    EXPECT_EQ(messages().size(), 1u);

    // The next play works at once, from tick 0.
    ASSERT_EQ(stream->queue(std::move(client.returned[1])), MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);
    runner->advanceTo(2000000);
    // The reused buffer holds one note-off at delta 960. Two quarters of 500000 µs after the
    // restart at 400000 make 1400000.
    EXPECT_EQ(messages().back(), sent(400000 + 1000000, {0x89, 64, 0}));
}

TEST_F(StreamTest, ResetAlsoSilencesTheWholeOutput)
{
    ASSERT_EQ(stream->queue(bufferOf({noteOn(0, 60), noteOff(96, 60)})), MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);
    runner->advanceTo(1000);
    ASSERT_EQ(stream->reset(), MidiError::None);

    const auto played = messages();
    // The three are the note-on, the stream's own note-off for the sounding key, and then the
    // reset of the output, in that order.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[1], sent(1000, {0x80, 60, 0}));
    EXPECT_TRUE(played[2].reset);
    EXPECT_EQ(client.count(Notice::Done), 1u);
}

TEST_F(StreamTest, ClosesOnlyWithNothingQueuedAndOnlyOnce)
{
    StreamBuffer pending = bufferOf({noteOn(0, 60)});
    ASSERT_EQ(stream->queue(std::move(pending)), MidiError::None);
    // The stream was never restarted: a queued buffer is enough to make close refuse.
    EXPECT_EQ(stream->close(), MidiError::StillPlaying);
    EXPECT_TRUE(stream->isOpen());

    ASSERT_EQ(stream->stop(), MidiError::None);
    EXPECT_EQ(stream->close(), MidiError::None);
    EXPECT_EQ(stream->close(), MidiError::InvalidHandle);
    EXPECT_EQ(client.count(Notice::Closed), 1u);

    StreamBuffer late = bufferOf({noteOn(0, 62)});
    // std::move is only a cast, so a refused queue call can leave the buffer and its event with
    // the caller.
    EXPECT_EQ(stream->queue(std::move(late)), MidiError::InvalidHandle);
    EXPECT_EQ(late.size(), 1u); // still the caller's
    std::uint64_t ticks = 0;
    EXPECT_EQ(stream->position(ticks), MidiError::InvalidHandle);
    EXPECT_EQ(stream->restart(), MidiError::InvalidHandle);
    EXPECT_EQ(stream->stop(), MidiError::InvalidHandle);
}

TEST_F(StreamTest, SetsTheTimeDivisionOnlyWhileStoppedAndInRange)
{
    // The two refused values sit just outside the accepted range of 1 to 0x7FFF.
    EXPECT_EQ(stream->setTicksPerQuarter(0), MidiError::InvalidParam);
    EXPECT_EQ(stream->setTicksPerQuarter(0x8000), MidiError::InvalidParam);
    ASSERT_EQ(stream->restart(), MidiError::None);
    EXPECT_EQ(stream->setTicksPerQuarter(480), MidiError::StillPlaying);
    ASSERT_EQ(stream->pause(), MidiError::None);
    // A paused stream still counts as playing here; it takes a stop to make the division settable
    // again.
    EXPECT_EQ(stream->setTicksPerQuarter(480), MidiError::StillPlaying);
    ASSERT_EQ(stream->stop(), MidiError::None);
    EXPECT_EQ(stream->setTicksPerQuarter(0x7FFF), MidiError::None);
}

TEST_F(StreamTest, AnEmptyBufferComesBackAtOnceWhileRunning)
{
    ASSERT_EQ(stream->restart(), MidiError::None);
    runner->advanceTo(5000);
    // Room for four events but none inside, so there is nothing to wait for before the buffer is
    // handed back.
    ASSERT_EQ(stream->queue(StreamBuffer(4)), MidiError::None);
    // The clock does not move; the call lets the runner carry out work that is already due at
    // 5000.
    runner->advanceTo(5000);
    ASSERT_EQ(client.count(Notice::Done), 1u);
    EXPECT_EQ(client.notices.back().microseconds, 5000);
}

TEST_F(StreamTest, DestroyingAnOpenStreamSilencesItWithoutNotices)
{
    ASSERT_EQ(stream->queue(bufferOf({noteOn(0, 60), noteOn(1000, 62)})), MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);
    runner->advanceTo(10);
    client.notices.clear();
    // This resets the unique_ptr and so destroys the stream; it is not the stream's own reset,
    // which would also reset the output.
    stream.reset();
    // Running on for ten seconds would bring out work left behind by the destroyed stream, as a
    // message or as a notice.
    runner->advanceTo(10000000);

    EXPECT_EQ(messages(), (std::vector<RecordedMessage>{sent(0, {0x90, 60, 100}), sent(10, {0x80, 60, 0})}));
    EXPECT_TRUE(client.notices.empty());
}

} // namespace
} // namespace midi_test
