// The window of the MIDI device dialog ("Configure MIDI"): the input and
// output lists and the audition check box over the player's dialog logic.
#pragma once

#include "platform/qt_dialog_base.h"
#include "playback/midi_dev_dialog.h"

namespace shell {

class CMidiDeviceWindow final : public platform::DialogBase {
public:
    CMidiDeviceWindow(CMidiDevDialog& logic, platform::Prompts& prompts, QWidget* parent = nullptr);

protected:
    void onInitDialog() override;
    void onOk() override;

private:
    CMidiDevDialog& logic_;
};

// Runs the device dialog through a dialog runner, so tests answer it.
class CMidiDeviceDialogRunner final : public MidiDevDialogRunner {
public:
    CMidiDeviceDialogRunner(platform::DialogRunner& dialogs, platform::Prompts& prompts)
        : dialogs_(dialogs), prompts_(prompts)
    {
    }
    bool Run(CMidiDevDialog& dialog) override;

private:
    platform::DialogRunner& dialogs_;
    platform::Prompts& prompts_;
};

} // namespace shell
