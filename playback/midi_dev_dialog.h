// The MIDI device dialog ("Configure MIDI"): a list of input devices, a list
// of output devices and the audition check box. This class is the dialog's
// logic, what it lists, selects and hands back; a window drives it through
// MidiDevDialogRunner and shows the lists and the check box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CMidiDevDialog {
public:
    // Resource and control ids, and the dialog's own texts.
    static constexpr int kDialogId = 167;
    static constexpr int kInputListId = 1060;
    static constexpr int kOutputListId = 1062;
    static constexpr int kAuditionCheckId = 1110;
    static constexpr std::string_view kTitle = "Configure MIDI";
    static constexpr std::string_view kGroupText = "MIDI device selection";
    static constexpr std::string_view kInputLabel = "Input:";
    static constexpr std::string_view kOutputLabel = "Output:";
    static constexpr std::string_view kAuditionText = "&Audition of notes during editting";

    // A device name that says the user chose no device.
    static constexpr std::string_view kNoDevice = "none";

    enum class Kind { Input, Output };

    // One drop-down list as the dialog shows it.
    struct DeviceList {
        std::vector<std::string> entries;
        int selection = 0; // index into entries
        bool enabled = true;
    };

    // The devices of each kind, in device order (Windows-1252 names).
    CMidiDevDialog(std::vector<std::string> inputDevices, std::vector<std::string> outputDevices);

    // Set by the opener before the dialog runs, read back after OK.
    std::string inputName;
    std::string outputName;
    int audition = 0;

    // Fills the lists and the check box when the dialog opens. With no
    // device of a kind its list holds "No MIDI device available", selected
    // and disabled. Otherwise "(Unassigned)" and then the devices, the first
    // device selected (for an output never chosen, the built-in synthesizer
    // when the list holds it); a stored name of "none" selects
    // "(Unassigned)", and the first entry that begins with the stored name
    // (ASCII case ignored) is selected when there is one.
    void OnInitDialog();

    const DeviceList& List(Kind kind) const;
    // What the user chose: an index into the list's entries (ignored when
    // outside them or while the list is disabled) and the check box.
    void Select(Kind kind, int index);
    bool AuditionChecked() const { return auditionChecked_; }
    void SetAuditionChecked(bool checked) { auditionChecked_ = checked; }

    // OK: the check box into the audition flag; each name becomes the
    // selected device's name, or "none" for "(Unassigned)" or no devices.
    void OnOK();

private:
    DeviceList& list(Kind kind);
    void fill(Kind kind, const std::string& storedName);
    std::string chosenName(Kind kind) const;

    std::vector<std::string> inputDevices_;
    std::vector<std::string> outputDevices_;
    DeviceList inputList_;
    DeviceList outputList_;
    bool auditionChecked_ = false;
};

// Runs the device dialog modally: calls OnInitDialog, lets the user choose,
// and on OK calls OnOK and returns true; false when the user cancelled.
class MidiDevDialogRunner {
public:
    virtual ~MidiDevDialogRunner() = default;
    virtual bool Run(CMidiDevDialog& dialog) = 0;
};
