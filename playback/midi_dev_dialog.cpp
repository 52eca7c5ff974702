/*
 * Turns the device names it is given, and the choice stored earlier, into two drop-down lists, and
 * turns the user's selections back into names. OnInitDialog must come first, because it builds
 * both lists from the public fields the opener has set. Select and the check box then change only
 * the dialog's private state. The public fields change only in OnOK, so a dialog left without it
 * keeps the opener's values.
 */
#include "playback/midi_dev_dialog.h"

#include "platform/midi/synthesizer.h"
#include "platform/string_table.h"
#include "playback/string_ids.h"
#include "render/string_ids.h"

#include <utility>

namespace {

// Bytes outside A to Z come back unchanged, so accented Windows-1252 letters must match exactly.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The list's prefix search: ASCII letters match in either case.
bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lowerAscii(text[i]) != lowerAscii(prefix[i]))
            return false;
    }
    return true;
}

} // namespace

CMidiDevDialog::CMidiDevDialog(std::vector<std::string> inputDevices, std::vector<std::string> outputDevices)
    : inputDevices_(std::move(inputDevices))
    , outputDevices_(std::move(outputDevices))
{
}

void CMidiDevDialog::OnInitDialog()
{
    fill(Kind::Input, inputName);
    fill(Kind::Output, outputName);
    auditionChecked_ = audition != 0;
}

const CMidiDevDialog::DeviceList& CMidiDevDialog::List(Kind kind) const
{
    return kind == Kind::Input ? inputList_ : outputList_;
}

CMidiDevDialog::DeviceList& CMidiDevDialog::list(Kind kind)
{
    return kind == Kind::Input ? inputList_ : outputList_;
}

void CMidiDevDialog::Select(Kind kind, int index)
{
    DeviceList& shown = list(kind);
    // The lower bound is tested before the cast, which would turn -1 into a huge unsigned index.
    if (shown.enabled && index >= 0 && static_cast<std::size_t>(index) < shown.entries.size())
        shown.selection = index;
}

void CMidiDevDialog::OnOK()
{
    audition = auditionChecked_ ? 1 : 0;
    inputName = chosenName(Kind::Input);
    outputName = chosenName(Kind::Output);
}

void CMidiDevDialog::fill(Kind kind, const std::string& storedName)
{
    const auto& devices = kind == Kind::Input ? inputDevices_ : outputDevices_;
    DeviceList& shown = list(kind);
    shown = DeviceList{};
    if (devices.empty()) {
        shown.entries.push_back(platform::loadString(str::NoDeviceAvailable));
        shown.enabled = false;
        return;
    }
    shown.entries.push_back(platform::loadString(str::UnassignedName));
    shown.entries.insert(shown.entries.end(), devices.begin(), devices.end());
    // Entry 0 is "(Unassigned)", so index 1 is the first device; it exists because an empty device
    // list has already returned.
    shown.selection = 1;
    // Never chosen: the built-in synthesizer plays at once, wherever the system lists it.
    const std::string wanted
        = storedName.empty() && kind == Kind::Output ? std::string(platform::midi::kSynthesizerName) : storedName;
    // An empty prefix matches every entry, so the search below would move the selection to entry
    // 0.
    if (wanted.empty())
        return;
    if (wanted == kNoDevice)
        shown.selection = 0;
    // The first match wins: "usb" against "(Unassigned)", "USB A", "USB B" selects 1. Without a
    // match the selection made above stays.
    for (std::size_t i = 0; i < shown.entries.size(); ++i) {
        if (startsWithNoCase(shown.entries[i], wanted)) {
            shown.selection = static_cast<int>(i);
            break;
        }
    }
}

std::string CMidiDevDialog::chosenName(Kind kind) const
{
    const DeviceList& shown = List(kind);
    // A disabled list's one entry is a message, not a device, so its text must not be handed back
    // as a name.
    if (!shown.enabled || shown.selection == 0)
        return std::string(kNoDevice);
    return shown.entries[static_cast<std::size_t>(shown.selection)];
}
