// The player's state machine and its stream.
#include "playback/midi_recorder.h"

#include "model/midi_file.h"
#include "platform/midi/tick_clock.h"
#include "playback/play_sequence.h"

#include <algorithm>
#include <limits>
#include <utility>

using platform::midi::MidiError;
using platform::midi::Stream;
using platform::midi::StreamBuffer;

// What the stream thread reads while it plays: the merged copy of the parts,
// and a refill it could not queue, reported once the stream is released.
struct CMidiRecorder::PlaySession {
    explicit PlaySession(playback::PlaySnapshot snapshot)
        : sequence(std::move(snapshot))
    {
    }

    playback::PlaySequence sequence;
    MidiError queueError = MidiError::None;
};

namespace {

int code(MidiError error)
{
    return static_cast<int>(error);
}

} // namespace

CMidiRecorder::CMidiRecorder(Services services)
    : services_(services)
{
}

CMidiRecorder::~CMidiRecorder()
{
    StopStream();
    if (plainOutput_ && auditionedNote_ >= 0)
        plainOutput_->send({platform::midi::kNoteOff | auditionedChannel_, auditionedNote_, 0});
    plainOutput_.reset();
}

int CMidiRecorder::Command(const CMIDIfile* source, const playback::PositionText* layout, PlayCommand command)
{
    switch (GetState()) {
    case State::PlainOutput:
        StopAudition();
        ClosePlainOutput();
        break;
    case State::Stopping:
    case State::Finished:
        // A stop not yet released: this command only completes it.
        StopStream();
        return 0;
    case State::Idle:
        ReleaseStream(); // a stream the music's end closed
        break;
    case State::Paused:
    case State::Playing:
        break;
    }
    switch (command) {
    case PlayCommand::Play:
        return Play(source, layout);
    case PlayCommand::Stop:
        return Stop();
    case PlayCommand::Pause:
        return PauseOrResume();
    case PlayCommand::Record:
        return FinishCommand(-1);
    case PlayCommand::AllNotesOff:
        return AllNotesOff();
    }
    return -1;
}

void CMidiRecorder::SetSource(const CMIDIfile* source, const playback::PositionText* layout)
{
    // Letting go of the score (or taking the first one) ends what plays.
    if (source == nullptr || source_ == nullptr)
        Command(source_, layout_, PlayCommand::Stop);
    source_ = source;
    layout_ = layout;
}

int CMidiRecorder::SetPosition(int tick)
{
    const State before = GetState();
    Command(source_, layout_, PlayCommand::Stop);
    baseTick_ = std::max(tick, 0);
    UpdatePositionDisplay();
    if (before == State::Paused || before == State::Playing)
        Command(source_, layout_, PlayCommand::Play);
    return baseTick_;
}

void CMidiRecorder::SetStartPosition(std::string text)
{
    startText_ = std::move(text);
    if (services_.host == nullptr)
        return;
    if (GetState() == State::Playing)
        services_.host->SendCommand(playback::kPauseCommandId);
    services_.host->SendCommand(playback::kPlayCommandId);
}

int CMidiRecorder::GetPosition(const playback::PositionText*& layout) const
{
    layout = layout_;
    const State state = GetState();
    if (state == State::Idle || state == State::PlainOutput)
        return baseTick_;
    std::uint64_t ticks = 0;
    if (!stream_ || stream_->position(ticks) != MidiError::None)
        return -1;
    const auto position = std::min<std::uint64_t>(std::uint64_t(baseTick_) + ticks, std::numeric_limits<std::int32_t>::max());
    return static_cast<int>(position);
}

void CMidiRecorder::UpdatePositionDisplay()
{
    if (services_.host == nullptr || source_ == nullptr || layout_ == nullptr)
        return;
    const playback::PositionText* layout = nullptr;
    const int position = GetPosition(layout);
    if (position < 0 || services_.host->PositionBoxHasFocus())
        return;
    services_.host->SetPositionText(layout_->FormatPosition(std::min(position, source_->GetLength())));
}

void CMidiRecorder::PositionTimerProc()
{
    if (GetState() == State::Playing) {
        UpdatePositionDisplay();
        return;
    }
    if (services_.host != nullptr)
        services_.host->StopPositionTimer();
    if (GetState() == State::Idle)
        ReleaseStream();
}

int CMidiRecorder::Play(const CMIDIfile* source, const playback::PositionText* layout)
{
    switch (GetState()) {
    case State::Idle:
        source_ = source;
        layout_ = layout;
        return PlayFromIdle();
    case State::Paused: {
        if (startText_.empty()) {
            const int result = ChangeState(State::Paused, State::Playing) ? code(stream_->restart()) : -1;
            return FinishCommand(result);
        }
        const int tick = layout_ != nullptr ? layout_->ParsePosition(startText_) : baseTick_;
        startText_.clear();
        Command(source_, layout_, PlayCommand::Stop);
        baseTick_ = std::max(tick, 0);
        UpdatePositionDisplay();
        Command(source_, layout_, PlayCommand::Play);
        return -1;
    }
    case State::Playing: {
        // Stops, keeping the start, so that the next play starts there again.
        const std::int32_t start = baseTick_;
        Command(source_, layout_, PlayCommand::Stop);
        baseTick_ = start;
        return -1;
    }
    default:
        return FinishCommand(-1);
    }
}

int CMidiRecorder::PlayFromIdle()
{
    if (!startText_.empty()) {
        if (layout_ != nullptr)
            baseTick_ = std::max(layout_->ParsePosition(startText_), 0);
        startText_.clear();
    }
    // A device that failed before is looked for again, so that one failure
    // does not silence every later play.
    if (!FindChosenOutput())
        return code(MidiError::NoDevice);
    if (source_ == nullptr)
        return FinishCommand(0); // nothing to play
    session_ = std::make_unique<PlaySession>(playback::TakeSnapshot(*source_));
    session_->sequence.PrepareTracks(baseTick_);
    return StartStream();
}

// Opens the stream, queues the first buffer and starts it.
int CMidiRecorder::StartStream()
{
    if (const MidiError error = services_.midi.openStream(outputId_, streamEvents_, stream_); error != MidiError::None)
        return StreamFailed(error, true, services_.midi.lastFailureDetail());
    const std::int32_t division = source_->division;
    if (division <= 0 || std::uint32_t(division) > platform::midi::kMaxTicksPerQuarter)
        return StreamFailed(MidiError::InvalidParam, false); // the score's fault: the device stays chosen
    if (const MidiError error = stream_->setTicksPerQuarter(std::uint32_t(division)); error != MidiError::None)
        return StreamFailed(error, true);
    if (playback::FillBuffer(session_->sequence, buffer_) != 0) {
        DropStream();
        return FinishCommand(0);
    }
    if (const MidiError error = stream_->queue(std::move(buffer_)); error != MidiError::None)
        return StreamFailed(error, true);
    // Playing before the stream runs: its first notice may come at once.
    state_.store(State::Playing);
    return FinishCommand(code(stream_->restart()));
}

int CMidiRecorder::StreamFailed(MidiError error, bool deviceLost, const std::string& detail)
{
    if (deviceLost)
        outputId_ = -1;
    ReportError(code(error), detail);
    DropStream();
    return code(error);
}

int CMidiRecorder::Stop()
{
    if (services_.host != nullptr)
        services_.host->StopPositionTimer();
    const int result = StopStream();
    baseTick_ = 0;
    return FinishCommand(result);
}

// Stops the stream, which hands its buffer back before it returns, and
// releases it; a stream that has ended on its own is only released. Returns
// the stop's result, or -1 when there was nothing to stop.
int CMidiRecorder::StopStream()
{
    if (!stream_)
        return -1;
    int result = -1;
    if (ChangeState(State::Playing, State::Stopping) || ChangeState(State::Paused, State::Stopping)
        || GetState() == State::Stopping)
        result = code(stream_->stop());
    ReleaseStream();
    return result;
}

int CMidiRecorder::PauseOrResume()
{
    int result = -1;
    if (ChangeState(State::Paused, State::Playing))
        result = code(stream_->restart());
    else if (ChangeState(State::Playing, State::Paused))
        result = code(stream_->pause());
    return FinishCommand(result);
}

int CMidiRecorder::AllNotesOff()
{
    playback::PlayerHost* host = services_.host;
    if (host != nullptr)
        host->BeginWaitCursor();
    Command(source_, layout_, PlayCommand::Stop);
    const bool opened = OpenMidiOut() == 0;
    const int result = opened ? code(plainOutput_->reset()) : 1;
    if (host != nullptr)
        host->EndWaitCursor();
    return opened ? FinishCommand(result) : result;
}

int CMidiRecorder::FinishCommand(int result)
{
    UpdatePositionDisplay();
    if (services_.host != nullptr)
        services_.host->StartPositionTimer();
    return result;
}

// Lets go of a stream that is not playing: closes it (unless its thread has
// closed it already), then drops it with the copy of the parts. A close
// error is reported and leaves everything as it is.
int CMidiRecorder::ReleaseStream()
{
    if (!stream_ || GetState() == State::Playing || GetState() == State::Paused)
        return 0;
    MidiError error = stream_->close();
    if (error == MidiError::InvalidHandle)
        error = MidiError::None; // closed at the music's end
    if (error != MidiError::None)
        return ReportError(code(error));
    const MidiError queueError = session_ ? session_->queueError : MidiError::None;
    DropStream();
    if (queueError != MidiError::None) {
        outputId_ = -1;
        ReportError(code(queueError));
    }
    return 0;
}

// Closes the stream without a report and forgets it; destroying it waits for
// a notice still running on the stream's thread.
void CMidiRecorder::DropStream()
{
    if (stream_)
        stream_->close();
    stream_.reset();
    session_.reset();
    state_.store(State::Idle);
}

bool CMidiRecorder::ChangeState(State from, State to)
{
    return state_.compare_exchange_strong(from, to);
}

void CMidiRecorder::OnBufferDone(Stream& stream, StreamBuffer&& buffer)
{
    buffer_ = std::move(buffer);
    if (GetState() == State::Stopping) {
        state_.store(State::Finished);
        return;
    }
    if (playback::FillBuffer(session_->sequence, buffer_) == 0) {
        const MidiError error = stream.queue(std::move(buffer_));
        if (error == MidiError::None)
            return;
        session_->queueError = error;
    }
    state_.store(State::Finished);
    stream.close();
}

void CMidiRecorder::StreamEvents::bufferDone(Stream& stream, StreamBuffer&& buffer)
{
    player_.OnBufferDone(stream, std::move(buffer));
}

void CMidiRecorder::StreamEvents::streamClosed(Stream&)
{
    player_.state_.store(State::Idle);
}
