// Small scores built in code, readable dumps of what the player sends, and
// the doubles of the windows and devices around the player.
#pragma once

#include "model/midi_file.h"
#include "model/element_views.h"
#include "platform/midi/manual_runner.h"
#include "platform/midi/midi_service.h"
#include "platform/midi/recording_output.h"
#include "platform/numbers.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "playback/midi_dev_dialog.h"
#include "playback/midi_recorder.h"
#include "playback/player_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace playback_test {

using namespace platform::midi;

// --- Scores ---------------------------------------------------------------

struct NoteFields {
    int time = 0;
    int key = 60;
    int duration = 100;
    int velocity = 100;
    int channel = -1;
    std::vector<int> extraData{};                     // data words 2, 3, ... after key and velocity
    std::map<std::string, std::string> attributes{};
};

inline std::unique_ptr<CMIDIevent> note(const NoteFields& fields)
{
    auto e = std::make_unique<CMIDIevent>(tn_type::Note);
    e->time = fields.time;
    e->duration = fields.duration;
    e->channel = static_cast<std::int8_t>(fields.channel);
    std::vector<int> words{fields.key, fields.velocity};
    words.insert(words.end(), fields.extraData.begin(), fields.extraData.end());
    SetDataWords(*e, words);
    e->attributes = fields.attributes;
    return e;
}

inline std::unique_ptr<CMIDIevent> tempo(int time, std::uint32_t microsecondsPerQuarter)
{
    auto e = std::make_unique<CMIDIevent>(tn_type::Tempo);
    e->time = time;
    e->ndata = 3;
    AsTempo(*e).SetHighByte(static_cast<int>(microsecondsPerQuarter >> 16 & 0xFF));
    AsTempo(*e).SetMiddleByte(static_cast<int>(microsecondsPerQuarter >> 8 & 0xFF));
    AsTempo(*e).SetLowByte(static_cast<int>(microsecondsPerQuarter & 0xFF));
    return e;
}

inline std::unique_ptr<CMIDIevent> element(std::uint16_t type, int time, int data0 = 0, int data1 = 0)
{
    auto e = std::make_unique<CMIDIevent>(type);
    e->time = time;
    SetDataWords(*e, {data0, data1});
    return e;
}

inline std::unique_ptr<CMIDIevent> marker(int time, const char* text)
{
    auto e = std::make_unique<CMIDIevent>(tn_type::Marker);
    e->time = time;
    e->text = text;
    return e;
}

// A score of parts 0..n with 500 ticks per quarter note: at the default
// tempo one tick lasts one millisecond.
class Score {
public:
    Score() { score_->division = 500; }

    Score& add(int part, std::unique_ptr<CMIDIevent> e)
    {
        ensure(part).Add(AddMode::Insert, std::move(e));
        return *this;
    }
    // The part's own channel, set after its elements were added (adding
    // gives an element without a channel the part's).
    Score& channel(int part, int channel)
    {
        ensure(part).channel = channel;
        return *this;
    }

    CMIDIfile& operator*() { return *score_; }
    CMIDIfile* operator->() { return score_.get(); }
    CMIDIfile* get() { return score_.get(); }

private:
    CMIDItrack& ensure(int part)
    {
        while (score_->GetPartCount() <= part)
            score_->parts.push_back(std::make_unique<CMIDItrack>());
        return *score_->parts[static_cast<std::size_t>(part)];
    }

    std::unique_ptr<CMIDIfile> score_ = std::make_unique<CMIDIfile>();
};

// --- Dumps ----------------------------------------------------------------

// "on c0 60 100", "off c3 55 0", "B0 c0 7 90", "C0 c0 5 0".
inline std::string describe(const ShortMessage& m)
{
    const int type = messageType(m);
    const char* name = type == kNoteOn ? "on" : type == kNoteOff ? "off" : nullptr;
    if (name != nullptr)
        return platform::cformat("%s c%d %d %d", name, messageChannel(m), m.data1, m.data2);
    return platform::cformat("%X c%d %d %d", type, messageChannel(m), m.data1, m.data2);
}

// "<ms> <message>" for every message sent; "<ms> reset" for a reset.
inline std::vector<std::string> dump(const std::vector<RecordedMessage>& messages)
{
    std::vector<std::string> lines;
    for (const RecordedMessage& m : messages) {
        const std::string what = m.reset ? "reset" : describe(m.message);
        lines.push_back(platform::cformat("%lld ", static_cast<long long>(m.microseconds / 1000)) + what);
    }
    return lines;
}

// --- Doubles --------------------------------------------------------------

// A device that cannot be opened.
class FailingDevice final : public MidiDevice {
public:
    FailingDevice(std::string name, MidiError error) : name_(std::move(name)), error_(error) {}
    std::string name() const override { return name_; }
    MidiError open(std::unique_ptr<MidiOutput>&) override { return error_; }

private:
    std::string name_;
    MidiError error_;
};

// A device whose sound does not start the first `failures` times it is
// opened, saying which outputs it tried; then it records like "Synth".
class SoundlessDevice final : public MidiDevice {
public:
    SoundlessDevice(std::shared_ptr<Recording> recording, std::shared_ptr<int> failures)
        : recording_("Soundless", std::move(recording)), failures_(std::move(failures))
    {
    }
    std::string name() const override { return "Soundless"; }
    MidiError open(std::unique_ptr<MidiOutput>& output) override
    {
        if (*failures_ <= 0)
            return recording_.open(output);
        --*failures_;
        return MidiError::NoDevice;
    }
    std::string failureDetail() const override { return "pipewire, alsa"; }

private:
    RecordingDevice recording_;
    std::shared_ptr<int> failures_;
};

// A device that opens, but whose output refuses every message.
class RefusingDevice final : public MidiDevice {
public:
    explicit RefusingDevice(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    MidiError open(std::unique_ptr<MidiOutput>& output) override
    {
        output = std::make_unique<Refusing>();
        return MidiError::None;
    }

private:
    class Refusing final : public MidiOutput {
    public:
        MidiError reset() override { return MidiError::NoMemory; }

    private:
        MidiError deliver(const ShortMessage&) override { return MidiError::NoMemory; }
    };
    std::string name_;
};

// The measure layout's texts: "@<tick>"; a typed position is read as a tick.
class TickPositions final : public playback::PositionText {
public:
    int ParsePosition(const std::string& text) const override { return platform::atoiCompat(text); }
    std::string FormatPosition(int tick) const override { return platform::cformat("@%d", tick); }
};

class RecordingHost final : public playback::PlayerHost {
public:
    bool PositionBoxHasFocus() const override { return focus; }
    void SetPositionText(const std::string& text) override { positionTexts.push_back(text); }
    void SendCommand(int commandId) override
    {
        commands.push_back(commandId);
        if (onCommand)
            onCommand(commandId);
    }
    void StartPositionTimer() override { timerRunning = true; }
    void StopPositionTimer() override { timerRunning = false; }
    void BeginWaitCursor() override { ++waitCursors; }
    void EndWaitCursor() override { --waitCursors; }

    bool focus = false;
    std::vector<std::string> positionTexts;
    std::vector<int> commands;
    std::function<void(int)> onCommand;
    bool timerRunning = false;
    int waitCursors = 0;
};

// Runs the device dialog as a user would: opens it, looks, chooses, and
// presses OK or Cancel.
class ScriptedDeviceDialog final : public MidiDevDialogRunner {
public:
    bool Run(CMidiDevDialog& dialog) override
    {
        ++runs;
        dialog.OnInitDialog();
        shownInput = dialog.List(CMidiDevDialog::Kind::Input);
        shownOutput = dialog.List(CMidiDevDialog::Kind::Output);
        if (!ok)
            return false;
        if (input)
            dialog.Select(CMidiDevDialog::Kind::Input, *input);
        if (output)
            dialog.Select(CMidiDevDialog::Kind::Output, *output);
        if (audition)
            dialog.SetAuditionChecked(*audition);
        dialog.OnOK();
        return true;
    }

    bool ok = true;
    std::optional<int> input;
    std::optional<int> output;
    std::optional<bool> audition;
    int runs = 0;
    CMidiDevDialog::DeviceList shownInput;
    CMidiDevDialog::DeviceList shownOutput;
};

// A player on a virtual clock. Output devices: 0 "Synth" (records), 1 "Busy"
// (cannot be opened: in use), 2 "Refusing" (opens, refuses every message),
// 3 "Soundless" (fails `soundlessFailures` times, then records).
// Input devices: "Keys", "Pads".
class PlayerTest : public ::testing::Test {
protected:
    static DeviceList devices(std::shared_ptr<Recording> recording, std::shared_ptr<int> soundlessFailures)
    {
        DeviceList list;
        list.outputs.push_back(std::make_shared<RecordingDevice>("Synth", recording));
        list.outputs.push_back(std::make_shared<FailingDevice>("Busy", MidiError::Allocated));
        list.outputs.push_back(std::make_shared<RefusingDevice>("Refusing"));
        list.outputs.push_back(std::make_shared<SoundlessDevice>(std::move(recording), std::move(soundlessFailures)));
        list.inputNames = {"Keys", "Pads"};
        return list;
    }

    // Chooses the output device by name (and audition on) as stored settings.
    void useOutput(const std::string& name)
    {
        settings.setString("MidiDevices", "Input", "Keys");
        settings.setString("MidiDevices", "Output", name);
        settings.setInt("MidiDevices", "Audition", 1);
        player.LoadDevices();
    }

    int play() { return player.Command(score.get(), &layout, CMidiRecorder::PlayCommand::Play); }
    int command(CMidiRecorder::PlayCommand c) { return player.Command(score.get(), &layout, c); }
    std::vector<std::string> sent() const { return dump(recording->messages()); }
    int position() const
    {
        const playback::PositionText* shown = nullptr;
        return player.GetPosition(shown);
    }
    // The text of each message box shown.
    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : prompts.messages())
            texts.push_back(m.text);
        return texts;
    }

    std::shared_ptr<ManualRunner> runner = std::make_shared<ManualRunner>();
    std::shared_ptr<Recording> recording = std::make_shared<Recording>(*runner);
    std::shared_ptr<int> soundlessFailures = std::make_shared<int>(0);
    MidiService midi{runner, [r = recording, f = soundlessFailures] { return devices(r, f); }};
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    ScriptedDeviceDialog dialog;
    RecordingHost host;
    TickPositions layout;
    Score score;
    CMidiRecorder player{{midi, settings, prompts, dialog, &host}};
};

inline std::string deviceError(const std::string& text)
{
    return "An error communicating to the MIDI device occured. The system returned: " + text;
}

} // namespace playback_test
