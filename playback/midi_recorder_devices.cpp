// The player's devices, program names, plain output and note audition.
#include "playback/midi_recorder.h"

#include "platform/message_format.h"
#include "platform/midi/short_message.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "playback/string_ids.h"

#include <algorithm>

using platform::midi::MidiError;

namespace {

constexpr int kAuditionVelocity = 64;

// The position found serves as the device id. The match is exact, and of two devices with the same
// name the first is taken.
int indexOf(const std::vector<std::string>& names, const std::string& name)
{
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

} // namespace

int CMidiRecorder::ReportError(int code, const std::string& detail)
{
    if (code == 0)
        return 0;
    std::string reason = platform::midi::errorText(code);
    // The detail is worked into the reason first, and the result then fills the one placeholder
    // text of the final message.
    if (!detail.empty())
        reason = platform::formatMessage(platform::loadString(str::DeviceErrorTried), {reason, detail});
    const std::string text = platform::formatMessage(platform::loadString(str::DeviceError), {reason});
    services_.prompts.show(text, platform::PromptIcon::Warning);
    return -1;
}

bool CMidiRecorder::FindChosenOutput()
{
    if (outputId_ >= 0)
        return true;
    if (outputName_.empty() || outputName_ == CMidiDevDialog::kNoDevice)
        return false;
    // A failed open or send sets outputId_ to -1 but keeps outputName_, which is what lets the
    // device be found again here.
    MapDeviceIds();
    if (outputId_ >= 0)
        return true;
    ReportError(static_cast<int>(MidiError::NoDevice));
    return false;
}

int CMidiRecorder::OpenMidiOut()
{
    if (plainOutput_)
        return 0;
    // The stream has to be released before the plain output opens. From idle, paused or playing,
    // this stop also sets the start tick back to 0.
    Command(source_, layout_, PlayCommand::Stop);
    // ReleaseStream leaves the state unchanged when closing fails, so the stream may still hold
    // the device.
    if (GetState() != State::Idle)
        return -1; // a stop not yet released
    if (outputId_ < 0)
        return -1;
    if (const MidiError error = services_.midi.openOutput(outputId_, plainOutput_); error != MidiError::None) {
        ReportError(static_cast<int>(error), services_.midi.lastFailureDetail());
        // With the id at -1, later messages stop at the check above instead of trying the device
        // and reporting again, until the names are mapped anew.
        outputId_ = -1;
        return -1;
    }
    state_.store(State::PlainOutput);
    return 0;
}

void CMidiRecorder::ClosePlainOutput()
{
    plainOutput_.reset();
    // The state is reset only if it belongs to the plain output, so a state set for the stream is
    // left alone.
    if (GetState() == State::PlainOutput)
        state_.store(State::Idle);
}

int CMidiRecorder::SendShortMessage(int status, int data1, int data2)
{
    // The message is checked before OpenMidiOut, so that a bad one does not stop a playback.
    const auto message = platform::midi::safeMessage({status, data1, data2});
    if (!message)
        return -1;
    if (OpenMidiOut() != 0)
        return -1;
    if (const MidiError error = plainOutput_->send(*message); error != MidiError::None) {
        // The device has failed: audition stays silent until it is chosen again.
        outputId_ = -1;
        ClosePlainOutput();
        // The note is forgotten directly, since StopAudition would try to send a note-off through
        // the output just closed.
        auditionedNote_ = -1;
        auditionedChannel_ = -1;
        ReportError(static_cast<int>(error));
        return -1;
    }
    return 0;
}

int CMidiRecorder::StopAudition()
{
    if (auditionedNote_ < 0)
        return 0;
    // While a note is recorded the plain output is open, so OpenMidiOut returns at once and does
    // not re-enter Command, which itself calls this method. The channel fills the low four bits of
    // the status: note-off 0x80 on channel 3 is sent as 0x83.
    const int result = SendShortMessage(platform::midi::kNoteOff | auditionedChannel_, auditionedNote_, 0);
    auditionedNote_ = -1;
    auditionedChannel_ = -1;
    return result;
}

int CMidiRecorder::AuditionNote(int key, int channel, int program)
{
    if (audition_ == 0)
        return -2;
    // Negative channels and programs pass on purpose: the channel becomes 0 below, and a negative
    // program skips the program change.
    if (key < 0 || key > 127 || channel > 15 || program > 127)
        return -1;
    channel = std::max(channel, 0);
    // The same key on the same channel keeps sounding and is not struck again, even if the program
    // differs.
    if (key == auditionedNote_ && channel == auditionedChannel_)
        return 0;
    // The result can be ignored: a failed note-off closes the output and sets outputId_ to -1, so
    // the next send returns -1 as well.
    StopAudition();
    // The program change goes out before the note-on, so that the new note already sounds with it.
    if (program >= 0) {
        if (const int result = SendShortMessage(platform::midi::kProgramChange | channel, program, 0); result != 0)
            return result;
    }
    if (const int result = SendShortMessage(platform::midi::kNoteOn | channel, key, kAuditionVelocity); result != 0)
        return result;
    // Recorded only after the note-on succeeded, so StopAudition has nothing to end when the send
    // failed.
    auditionedNote_ = key;
    auditionedChannel_ = channel;
    return 0;
}

void CMidiRecorder::LoadDevices(bool askWhenUnset)
{
    programNames_.Load(platform::appPath("GM.txt"));
    const platform::Settings& settings = services_.settings;
    // The empty default marks a device never chosen, which is different from the stored name
    // "none".
    inputName_ = settings.getString(kSettingsSection, "Input", "");
    outputName_ = settings.getString(kSettingsSection, "Output", "");
    audition_ = settings.getInt(kSettingsSection, "Audition", 0);
    if (askWhenUnset)
        AskForDevicesWhenUnset();
    else
        MapDeviceIds();
}

void CMidiRecorder::AskForDevicesWhenUnset()
{
    // One empty name is enough to ask. OK in the dialog stores "none" for an unassigned list, so a
    // user who wants no device is not asked again; answering No or cancelling leaves the name
    // empty.
    if (inputName_.empty() || outputName_.empty()) {
        const auto answer = services_.prompts.showString(str::NoDeviceChosen, platform::PromptIcon::Warning,
            platform::PromptButtons::YesNo);
        if (answer == platform::PromptAnswer::Yes && RunDeviceDialog())
            SaveDevices();
    }
    // Runs whatever the answer was, because the ids must follow the names just loaded or chosen.
    MapDeviceIds();
}

// A chosen device that is not in the list may have been plugged in since the
// list was read: it is read again before the device counts as missing.
void CMidiRecorder::MapDeviceIds()
{
    inputId_ = indexOf(services_.midi.inputDeviceNames(), inputName_);
    outputId_ = indexOf(services_.midi.outputDeviceNames(), outputName_);
    // An empty name or "none" is expected to have no id and does not cause the devices to be read
    // again.
    const auto missing = [](int id, const std::string& name) {
        return id < 0 && !name.empty() && name != CMidiDevDialog::kNoDevice;
    };
    if (missing(inputId_, inputName_) || missing(outputId_, outputName_)) {
        services_.midi.refreshDevices();
        // Both ids are looked up again even if only one was missing, because a fresh list may
        // place devices at other indexes.
        inputId_ = indexOf(services_.midi.inputDeviceNames(), inputName_);
        outputId_ = indexOf(services_.midi.outputDeviceNames(), outputName_);
    }
    if (plainOutput_) {
        // The note-off needs the output still open, so it precedes the close. If sending it fails,
        // the output is already closed and the second close changes nothing.
        StopAudition();
        ClosePlainOutput();
    }
}

int CMidiRecorder::SetupDevices()
{
    if (!RunDeviceDialog())
        return -1;
    SaveDevices();
    MapDeviceIds();
    return 0;
}

std::string CMidiRecorder::FormatProgramName(int program, bool withNumber) const
{
    return programNames_.Format(program, withNumber, services_.language);
}

// Runs the dialog on the current choice, offering the devices there are
// now; OK takes the dialog's choice.
bool CMidiRecorder::RunDeviceDialog()
{
    services_.midi.refreshDevices();
    CMidiDevDialog dialog(services_.midi.inputDeviceNames(), services_.midi.outputDeviceNames());
    // The dialog works on copies, so returning early on Cancel leaves the player's own choice as
    // it was.
    dialog.inputName = inputName_;
    dialog.outputName = outputName_;
    dialog.audition = audition_;
    if (!services_.deviceDialog.Run(dialog))
        return false;
    inputName_ = dialog.inputName;
    outputName_ = dialog.outputName;
    audition_ = dialog.audition;
    return true;
}

void CMidiRecorder::SaveDevices()
{
    // The keys and section must match those LoadDevices reads. Only names are stored, not ids,
    // since an index can change when devices come and go.
    platform::Settings& settings = services_.settings;
    settings.setString(kSettingsSection, "Input", inputName_);
    settings.setString(kSettingsSection, "Output", outputName_);
    settings.setInt(kSettingsSection, "Audition", audition_);
}
