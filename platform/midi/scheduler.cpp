/*
 * Plays queued buffers of delta-timed events on one output. The driver calls play until it returns
 * nothing, then sleeps until nextDeadline; both work from origin_ plus the stream time held by
 * clock_, so resuming after a pause only has to move origin_. Messages pass through apply, which
 * records started notes in sounding_ so that pause and stop can end them.
 */
#include "platform/midi/scheduler.h"

#include <utility>

namespace platform::midi {

Scheduler::Scheduler(MidiOutput& output)
    : output_(output)
{
}

void Scheduler::setTicksPerQuarter(std::uint32_t ticksPerQuarter)
{
    if (state_ == State::Stopped)
        clock_.setTicksPerQuarter(ticksPerQuarter);
}

void Scheduler::queue(StreamBuffer&& buffer)
{
    queue_.push_back(std::move(buffer));
}

void Scheduler::run(std::int64_t now)
{
    // Stream time is now - origin_. With origin_ 1000, a pause at 5000 and a resume at 8000 move
    // origin_ to 4000, so stream time stays 4000 across the pause.
    if (state_ == State::Stopped)
        origin_ = now;
    else if (state_ == State::Paused)
        origin_ += now - pausedAt_;
    state_ = State::Running;
}

void Scheduler::pause(std::int64_t now)
{
    if (state_ != State::Running)
        return;
    pausedAt_ = now;
    state_ = State::Paused;
    silenceSoundingNotes();
}

std::vector<StreamBuffer> Scheduler::stop()
{
    silenceSoundingNotes();
    state_ = State::Stopped;
    clock_.reset();
    nextEvent_ = 0;
    return std::exchange(queue_, {});
}

std::optional<StreamBuffer> Scheduler::play(std::int64_t now)
{
    if (state_ != State::Running)
        return std::nullopt;
    while (!queue_.empty()) {
        StreamBuffer& buffer = queue_.front();
        // Checked before an event is read, so an empty buffer is handed back at once and the index
        // stays in range.
        if (nextEvent_ == buffer.size()) {
            StreamBuffer done = std::move(buffer);
            queue_.erase(queue_.begin());
            nextEvent_ = 0;
            return done;
        }
        const StreamEvent& event = buffer[nextEvent_];
        if (origin_ + clock_.microsecondsAfter(event.deltaTicks) > now)
            return std::nullopt;
        // The clock reaches the event before apply runs, so a tempo change affects the ticks after
        // it, not its own delta.
        clock_.advance(event.deltaTicks);
        apply(event);
        ++nextEvent_;
    }
    return std::nullopt;
}

std::optional<std::int64_t> Scheduler::nextDeadline() const
{
    if (state_ != State::Running || queue_.empty())
        return std::nullopt;
    const StreamBuffer& buffer = queue_.front();
    if (nextEvent_ == buffer.size())
        return origin_ + clock_.microseconds();
    return origin_ + clock_.microsecondsAfter(buffer[nextEvent_].deltaTicks);
}

std::uint64_t Scheduler::positionTicks(std::int64_t now) const
{
    switch (state_) {
    case State::Stopped: return 0;
    case State::Paused: return clock_.ticksAt(pausedAt_ - origin_);
    case State::Running: return clock_.ticksAt(now - origin_);
    }
    return 0;
}

void Scheduler::apply(const StreamEvent& event)
{
    if (event.kind == StreamEvent::Kind::Tempo) {
        clock_.setTempo(event.tempo);
        return;
    }
    const auto message = safeMessage(event.message);
    if (!message)
        return;
    // The checked message has channel 0..15 and data1 0..127, which keeps noteIndex within the
    // 2048 bits of sounding_.
    output_.send(*message);
    const std::size_t note = noteIndex(messageChannel(*message), message->data1);
    if (startsNote(*message))
        sounding_.set(note);
    else if (endsNote(*message))
        sounding_.reset(note);
}

// A note started twice holds one bit and gets one note-off here. Clearing the bits makes a stop
// after a pause send nothing more.
void Scheduler::silenceSoundingNotes()
{
    for (int channel = 0; channel < 16; ++channel) {
        for (int key = 0; key < 128; ++key) {
            if (sounding_.test(noteIndex(channel, key)))
                output_.send({kNoteOff | channel, key, 0});
        }
    }
    sounding_.reset();
}

} // namespace platform::midi
