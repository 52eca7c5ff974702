// The measure-line handler's menu: what each of its own commands writes into
// part 0, the menu as it is shown, and the commands' registration.
#include "interaction/tick_handler.h"

#include "interaction/measure_menu_string_ids.h"
#include "interaction/object_menu_string_ids.h"
#include "interaction/popup_menu.h"
#include "model/element.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/app_commands.h"
#include "platform/string_table.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The order matters: SettingPopup picks a range of these values, so Meter and NoMeasures must stay
// neighbours, and so must Break and Marker.
enum class ESetting { Size, Meter, NoMeasures, Tempo, Break, Marker };

// One command of the measure menu and the element it writes.
struct SMeasureCommand {
    int command;
    int text;
    ESetting setting;
    int value; // size in page units per count, numerator, beats per minute, break kind
    int power; // a meter's denominator as a power of two
    const char* marker;
};

constexpr int kStaffBreak = 1;
constexpr int kPageBreak = 2;
// Exponents of two: 2 stands for a denominator of 4 and 3 for one of 8.
constexpr int kQuarters = 2;
constexpr int kEighths = 3;

// Within each popup the items appear in the order of this table. The two breaks must stay ahead of
// the markers and remain two, because MeasureMenu puts a separator at position 2 of their common
// popup.
constexpr std::array kCommands = {
    SMeasureCommand {cmd::MeasureSize5mm, str::MenuSize5mm, ESetting::Size, 500, 0, nullptr},
    SMeasureCommand {cmd::MeasureSize6mm, str::MenuSize6mm, ESetting::Size, 600, 0, nullptr},
    SMeasureCommand {cmd::MeasureSize7mm, str::MenuSize7mm, ESetting::Size, 700, 0, nullptr},
    SMeasureCommand {cmd::MeasureSize8mm, str::MenuSize8mm, ESetting::Size, 800, 0, nullptr},
    SMeasureCommand {cmd::MeasureSize9mm, str::MenuSize9mm, ESetting::Size, 900, 0, nullptr},
    SMeasureCommand {cmd::MeasureSize10mm, str::MenuSize10mm, ESetting::Size, 1000, 0, nullptr},
    SMeasureCommand {cmd::MeasureSize12mm, str::MenuSize12mm, ESetting::Size, 1250, 0, nullptr},
    SMeasureCommand {cmd::MeasureSize15mm, str::MenuSize15mm, ESetting::Size, 1500, 0, nullptr},
    SMeasureCommand {cmd::MeasureMeter44, str::MenuMeter44, ESetting::Meter, 4, kQuarters, nullptr},
    SMeasureCommand {cmd::MeasureMeter34, str::MenuMeter34, ESetting::Meter, 3, kQuarters, nullptr},
    SMeasureCommand {cmd::MeasureMeter68, str::MenuMeter68, ESetting::Meter, 6, kEighths, nullptr},
    SMeasureCommand {cmd::MeasureMeter128, str::MenuMeter128, ESetting::Meter, 12, kEighths, nullptr},
    SMeasureCommand {cmd::MeasureNoMeasures, str::MenuNoMeasures, ESetting::NoMeasures, 2, kQuarters, nullptr},
    SMeasureCommand {cmd::MeasureTempo60, str::MenuTempo60, ESetting::Tempo, 60, 0, nullptr},
    SMeasureCommand {cmd::MeasureTempo80, str::MenuTempo80, ESetting::Tempo, 80, 0, nullptr},
    SMeasureCommand {cmd::MeasureTempo100, str::MenuTempo100, ESetting::Tempo, 100, 0, nullptr},
    SMeasureCommand {cmd::MeasureTempo120, str::MenuTempo120, ESetting::Tempo, 120, 0, nullptr},
    SMeasureCommand {cmd::MeasureTempo140, str::MenuTempo140, ESetting::Tempo, 140, 0, nullptr},
    SMeasureCommand {cmd::MeasureTempo160, str::MenuTempo160, ESetting::Tempo, 160, 0, nullptr},
    SMeasureCommand {cmd::MeasureBarEnd, str::MenuBarEnd, ESetting::Break, kStaffBreak, 0, nullptr},
    SMeasureCommand {cmd::MeasurePageEnd, str::MenuPageEnd, ESetting::Break, kPageBreak, 0, nullptr},
    SMeasureCommand {cmd::MeasureStartRepeat, str::MenuStartRepeat, ESetting::Marker, 0, 0, "repeat-start"},
    SMeasureCommand {cmd::MeasureEndRepeat, str::MenuEndRepeat, ESetting::Marker, 0, 0, "repeat"},
    SMeasureCommand {cmd::MeasureFirstEnding, str::MenuFirstEnding, ESetting::Marker, 0, 0, "repeat-1"},
    SMeasureCommand {cmd::MeasureSecondEnding, str::MenuSecondEnding, ESetting::Marker, 0, 0, "repeat-2"},
    SMeasureCommand {cmd::MeasureMarker, str::MenuMarker, ESetting::Marker, 0, 0, "marker"},
};

// Null for an id that is not in the table. The pointer leads into the constant table, so it stays
// valid and the caller does not own it.
const SMeasureCommand* FindCommand(int command)
{
    const auto found
        = std::find_if(kCommands.begin(), kCommands.end(), [command](const auto& c) { return c.command == command; });
    return found != kCommands.end() ? &*found : nullptr;
}

// Builds a new element from a table row without giving it a time; RunMeasureCommand sets that
// before the element is written.
std::unique_ptr<CMIDIevent> MakeSetting(const SMeasureCommand& c)
{
    switch (c.setting) {
    case ESetting::Size: {
        auto size = std::make_unique<CMIDIevent>(tn_type::MeasureSetup);
        SetDataWords(*size, {c.value, -1, -1});
        return size;
    }
    case ESetting::Meter: {
        auto meter = std::make_unique<CMIDIevent>(tn_type::TimeSig);
        // The 6/8 row holds 6 and 3, which reads as 6 over 2 to the power of 3.
        SetDataWords(*meter, {c.value, c.power});
        return meter;
    }
    case ESetting::NoMeasures: {
        // A signature drawn as "r " lets the music run without bar lines.
        auto meter = std::make_unique<CMIDIevent>(tn_type::TimeSig);
        SetDataWords(*meter, {c.value, c.power, 0, 0, 0});
        meter->text = "r ";
        return meter;
    }
    case ESetting::Tempo: {
        auto tempo = std::make_unique<CMIDIevent>(tn_type::Tempo);
        tempo->SetTempoBpm(c.value);
        return tempo;
    }
    case ESetting::Break: {
        auto measureBreak = std::make_unique<CMIDIevent>(tn_type::MeasureBreak);
        SetDataWords(*measureBreak, {c.value});
        return measureBreak;
    }
    case ESetting::Marker: {
        auto marker = std::make_unique<CMIDIevent>(tn_type::Marker);
        marker->text = c.marker;
        return marker;
    }
    }
    // Every setting returns inside the switch, so this is reached only with a value outside the
    // enumeration.
    return nullptr;
}

// The popup of the commands of one setting, then the dialog of that setting.
SPopupMenu::SEntry SettingPopup(int title, ESetting first, ESetting last, int dialogCommand)
{
    // Collects the rows whose setting lies between first and last, both included. Meter to
    // NoMeasures thus gives the four meters followed by the item for no measures.
    SPopupMenu popup;
    for (const SMeasureCommand& c : kCommands)
        if (c.setting >= first && c.setting <= last)
            popup.AddItem(c.command, platform::loadString(c.text));
    // A dialogCommand of 0 means that the setting has no dialog; the popup then ends with its last
    // command, without a separator.
    if (dialogCommand != 0) {
        popup.AddSeparator();
        popup.AddItem(dialogCommand, platform::loadString(str::MenuDialog));
    }
    return {SPopupMenu::Kind::Popup, 0, platform::loadString(title), std::move(popup.entries)};
}

} // namespace

// Builds the menu afresh at each call. The items carry only ids and texts; whether a command is
// enabled is decided by the update rules registered in RegisterCommands and in
// RegisterBaseEditCommands.
SPopupMenu CTirvonSelectTick::MeasureMenu()
{
    SPopupMenu menu;
    const auto item = [&menu](int command, int text) { menu.AddItem(command, platform::loadString(text)); };
    menu.entries.push_back(SettingPopup(str::MenuMeasureSize, ESetting::Size, ESetting::Size, cmd::MeasureSizeDialog));
    menu.entries.push_back(
        SettingPopup(str::MenuTimeSignature, ESetting::Meter, ESetting::NoMeasures, cmd::MeasureMeterDialog));
    menu.entries.push_back(SettingPopup(str::MenuTempo, ESetting::Tempo, ESetting::Tempo, cmd::MeasureTempoDialog));
    // Breaks and markers share one popup, and the 0 leaves out a dialog item.
    SPopupMenu::SEntry features = SettingPopup(str::MenuMeasureFeature, ESetting::Break, ESetting::Marker, 0);
    // The breaks apart from the repeat marks.
    features.entries.insert(features.entries.begin() + 2, {SPopupMenu::Kind::Separator, 0, {}, {}});
    menu.entries.push_back(std::move(features));
    item(cmd::AddTempoSign, str::MenuAddTempoSign);
    menu.AddSeparator();
    item(cmd::EditCut, str::MenuCut);
    item(cmd::EditCopy, str::MenuCopy);
    item(cmd::EditPaste, str::MenuPaste);
    item(cmd::MeasureInsert, str::MenuInsertSpace);
    item(cmd::EditDelete, str::MenuDelete);
    item(cmd::MoveToPart, str::MenuMoveToPart);
    menu.AddSeparator();
    item(cmd::GotoMeasure, str::MenuGoto);
    menu.entries.push_back(ZoomPopup());
    menu.AddSeparator();
    item(cmd::PlayViaMidi, str::MenuPlayViaMidi);
    return menu;
}

// Registers just the commands of the table; the dialog commands and the editing commands of the
// menu are not among them.
void CTirvonSelectTick::RegisterCommands()
{
    for (const SMeasureCommand& c : kCommands) {
        // The id is captured by value, so the stored callback does not refer to the loop variable,
        // and RunMeasureCommand looks the row up again.
        onCommand(c.command, [this, id = c.command] { RunMeasureCommand(id); });
        // The same condition as in RunMeasureCommand: without a tick to write at, the command is
        // disabled.
        onUpdate(c.command, [this](platform::CommandUpdate& update) { update.enable(CommandTick() >= 0); });
    }
}

void CTirvonSelectTick::RunMeasureCommand(int command)
{
    const SMeasureCommand* c = FindCommand(command);
    const int tick = CommandTick();
    // Both tests come before MakeSetting, so an unknown id or a missing tick changes nothing.
    if (c == nullptr || tick < 0)
        return;
    std::unique_ptr<CMIDIevent> element = MakeSetting(*c);
    element->time = tick;
    // The two flags are independent: a size sets both, a meter or tempo only resumes, a break only
    // movesMeasures, and a marker neither. A new setting has to be placed in both conditions
    // deliberately.
    const bool resumes = c->setting == ESetting::Size || c->setting == ESetting::Meter
        || c->setting == ESetting::NoMeasures || c->setting == ESetting::Tempo;
    const bool movesMeasures = c->setting == ESetting::Size || c->setting == ESetting::Break;
    // Hands over ownership of the element, so its time must be set by now and it cannot be used
    // afterwards.
    WriteSetting(std::move(element), resumes, movesMeasures);
}
