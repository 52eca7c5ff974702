// The shapes of the program's interface resources: menus, toolbars,
// accelerators and status-bar panes. The tables themselves are data under
// resources/ui; labels are string-table ids, actions command ids
// (platform/app_commands.h), so a language file relabels everything.
#pragma once

#include <span>
#include <string_view>

namespace platform::ui {

enum class MenuKind {
    Item,      // a command with its label
    Separator,
    Popup,     // a submenu with its label; its entries follow up to the matching End
    End,
};

struct MenuEntry {
    MenuKind kind;
    int commandId = 0; // Item only
    int stringId = 0;  // Item and Popup
};

constexpr MenuEntry menuItem(int commandId, int stringId) { return {MenuKind::Item, commandId, stringId}; }
constexpr MenuEntry menuSeparator() { return {MenuKind::Separator}; }
constexpr MenuEntry menuPopup(int stringId) { return {MenuKind::Popup, 0, stringId}; }
constexpr MenuEntry menuEnd() { return {MenuKind::End}; }

struct MenuResource {
    int id;
    std::span<const MenuEntry> entries; // popups of the menu bar, each closed by End
};

// Command ids in button order; 0 is a separator.
struct ToolbarResource {
    int id;
    std::span<const int> buttons;
};

struct Accelerator {
    std::string_view keys; // "Ctrl+Shift+P", "F3", "PgDown": the portable key-sequence text
    int commandId;
};

struct StatusPane {
    int id;       // 0 for the message pane
    int stringId; // the text that sizes the pane (and shows until it is set)
};

// A picture of a command, as SVG text drawn for this program.
struct Icon {
    int commandId;
    std::string_view svg;
};

} // namespace platform::ui
