// The MIDI player: plays a score on a MIDI output through a stream, reports
// where it is, pauses, resumes and stops; and sounds single notes through a
// plain output while the user edits. The stream and the plain output are
// never open at the same time.
//
// Threads: every operation runs on the user-interface thread. The stream's
// buffer notices run on the stream's runner thread; they read only the
// player's private copy of the parts (taken when playing starts from idle,
// released once the stream is closed and idle again) and the one stream
// buffer, which the user-interface thread touches only while the stream does
// not run. The state is the only value both threads write: one atomic
// 32-bit word. The user-interface thread changes it from playing or paused
// only by compare-and-exchange, so a change made by the stream thread (the
// music has ended) is never overwritten.
#pragma once

#include "platform/midi/midi_service.h"
#include "platform/midi/stream.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "playback/buffer_fill.h"
#include "playback/midi_dev_dialog.h"
#include "playback/player_host.h"
#include "playback/program_names.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CMIDIfile;

class CMidiRecorder {
public:
    // The player's state; the values are those the views and the recorder
    // bar compare with (3 and 4 are not used).
    enum class State : std::int32_t {
        Idle = 0,        // no stream and no plain output open
        Paused = 1,      // stream open, paused
        Playing = 2,     // stream open and running
        PlainOutput = 5, // the plain output is open for single messages
        Finished = 6,    // the stream has played its last buffer or returned it on a stop; release pending
        Stopping = 7,    // a stop was asked for and the buffer is not back yet
    };

    enum class PlayCommand : int { Play = 0, Stop = 1, Pause = 2, Record = 3, AllNotesOff = 4 };

    // The program's services; all must outlive the player.
    struct Services {
        platform::midi::MidiService& midi;
        platform::Settings& settings;
        platform::Prompts& prompts;
        MidiDevDialogRunner& deviceDialog;
        // Null for a player that only names programs and auditions notes
        // (a property page's own player): nothing shows its position.
        playback::PlayerHost* host = nullptr;
        // The interface language of the program names ("ENU", "NLD").
        std::string language = "ENU";
    };

    static constexpr const char* kSettingsSection = "MidiDevices";

    explicit CMidiRecorder(Services services);
    // Stops a running stream and closes an open plain output.
    virtual ~CMidiRecorder();
    CMidiRecorder(const CMidiRecorder&) = delete;
    CMidiRecorder& operator=(const CMidiRecorder&) = delete;

    // The state machine: play or resume, stop, pause or resume, record
    // (does nothing), all notes off. Returns 0 or a MidiError code for the
    // stream's results, -1 where nothing was done or the command only
    // stopped, 68 (NoDevice) for play without an output device, 1 when all
    // notes off cannot open the plain output.
    int Command(const CMIDIfile* source, const playback::PositionText* layout, PlayCommand command);

    // Records the score and layout the player reports positions for (either
    // may be null); a player without a source stops first. Play from idle
    // records the score and layout it is given in the same way.
    void SetSource(const CMIDIfile* source, const playback::PositionText* layout);

    // Moves the start to `tick` (negative counts as 0): stops, and plays
    // again from there when it was playing or paused. Returns the tick.
    int SetPosition(int tick);

    // A position text from the recorder bar, applied by the next play: asks
    // the main window to pause (when playing) and then to play.
    void SetStartPosition(std::string text);

    // The position in ticks: the start tick while idle or with the plain
    // output open, else the stream's position after the start; -1 when the
    // stream cannot report it. `layout` receives the layout of the source.
    int GetPosition(const playback::PositionText*& layout) const;

    State GetState() const { return state_.load(); }

    // Writes the position's bar-and-beat text into the recorder bar's
    // position box, except while that box has the keyboard focus; a
    // position beyond the score's end shows the end.
    void UpdatePositionDisplay();

    // The position timer's tick: refreshes the position while playing,
    // otherwise stops the timer (and lets go of a stream that has ended).
    void PositionTimerProc();

    // One message through the plain output, opened first when needed (which
    // stops a playback). A message that must not go out (a key, controller
    // or program outside 0..127, or no channel-message status) returns -1 and
    // touches nothing. A device error is reported, closes the plain output
    // and sets the output device id to -1. Returns 0 or -1.
    int SendShortMessage(int status, int data1, int data2);

    // Ends the auditioned note, if any. Returns 0 or -1.
    int StopAudition();

    // Shows str::DeviceError with the error's text, and with what the device
    // tried when `detail` says it (the synthesizer's audio outputs). -1, or 0
    // (nothing shown) for code 0.
    int ReportError(int code, const std::string& detail = {});

    // Devices and program names.
    // Reads "GM.txt" beside the program and the "MidiDevices" settings; when
    // a device was never chosen, offers the device dialog (unless
    // `askWhenUnset` is false); maps the names.
    void LoadDevices(bool askWhenUnset = true);
    // When a device was never chosen: the question whether to choose one now,
    // the device dialog on Yes. Start-up asks once its splash has gone.
    void AskForDevicesWhenUnset();
    // The device names to device indexes (exact names; -1 when none
    // matches); closes an open plain output, so that the next message
    // opens the device now chosen.
    void MapDeviceIds();
    // Runs the device dialog; OK stores its choice and maps it (0),
    // Cancel changes nothing (-1).
    int SetupDevices();

    int GetProgramCount() const { return playback::ProgramNames::kCount; }
    std::string GetProgramName(int program) const { return FormatProgramName(program, false); }
    std::string FormatProgramName(int program, bool withNumber) const;

    // Sounds `key` (0..127) on `channel` (0..15; negative: 0) with `program`
    // (0..127; negative: none) through the plain output, ending the note
    // auditioned before. 0, -1 for bad arguments or a failed send, -2 with
    // audition off.
    int AuditionNote(int key, int channel, int program);

    const std::string& InputDeviceName() const { return inputName_; }
    const std::string& OutputDeviceName() const { return outputName_; }
    int InputDeviceId() const { return inputId_; }
    int OutputDeviceId() const { return outputId_; }
    bool AuditionEnabled() const { return audition_ != 0; }
    int BaseTick() const { return baseTick_; }

private:
    struct PlaySession;

    // Hands the stream's notices to the player.
    class StreamEvents final : public platform::midi::StreamClient {
    public:
        explicit StreamEvents(CMidiRecorder& player) : player_(player) {}
        void bufferDone(platform::midi::Stream& stream, platform::midi::StreamBuffer&& buffer) override;
        void streamClosed(platform::midi::Stream& stream) override;

    private:
        CMidiRecorder& player_;
    };

    // The commands, after the common entry.
    int Play(const CMIDIfile* source, const playback::PositionText* layout);
    int PlayFromIdle();
    int Stop();
    int PauseOrResume();
    int AllNotesOff();
    // Refreshes the position box and (re)starts the position timer.
    int FinishCommand(int result);

    // Stream.
    int StartStream();
    int StopStream();
    int ReleaseStream();
    void DropStream();
    int StreamFailed(platform::midi::MidiError error, bool deviceLost, const std::string& detail = {});
    // True when an output device is mapped. An output that was lost by a
    // failure is mapped again by its chosen name, and a chosen device that is
    // not there is reported; false without a chosen device.
    bool FindChosenOutput();
    bool ChangeState(State from, State to);
    // On the runner's thread (or nested in a stop).
    void OnBufferDone(platform::midi::Stream& stream, platform::midi::StreamBuffer&& buffer);

    // Plain output.
    int OpenMidiOut();
    void ClosePlainOutput();

    bool RunDeviceDialog();
    void SaveDevices();

    Services services_;
    std::int32_t baseTick_ = 0;
    std::string startText_;
    int auditionedChannel_ = -1;
    int auditionedNote_ = -1;
    std::unique_ptr<platform::midi::PlainOutput> plainOutput_;
    platform::midi::StreamBuffer buffer_{playback::kStreamBufferEvents};
    const CMIDIfile* source_ = nullptr;
    const playback::PositionText* layout_ = nullptr;
    playback::ProgramNames programNames_;
    std::string inputName_;
    std::string outputName_;
    int inputId_ = -1;
    int outputId_ = -1;
    int audition_ = 0;
    std::atomic<State> state_{State::Idle};
    static_assert(std::atomic<State>::is_always_lock_free);
    std::unique_ptr<PlaySession> session_; // the copy of the parts being played
    StreamEvents streamEvents_{*this};
    std::unique_ptr<platform::midi::Stream> stream_; // last: goes before what its notices use
};
