// The interface resources of the frames: the menu bars, toolbars,
// accelerators, status panes and toolbar pictures under resources/ui.
#pragma once

#include "platform/ui_resources.h"

#include <optional>
#include <span>
#include <string_view>

namespace shell {

// Resource ids of the menus and toolbars.
constexpr int kMainMenuId = 128;
constexpr int kDocumentMenuId = 129;
constexpr int kFileBarId = 128;
constexpr int kEditBarId = 150;
constexpr int kRichBarId = 192;
constexpr int kAdvancedBarId = 305;
constexpr int kRecorderBarId = 154;
constexpr int kViewsBarId = 138;

std::span<const platform::ui::MenuEntry> menuResource(int id);
// The "View > Toolbars" submenu, spliced into both menu bars after the
// View popup's opening.
std::span<const platform::ui::MenuEntry> toolbarsSubmenu();
std::span<const int> toolbarResource(int id);
std::span<const platform::ui::Accelerator> accelerators();
std::span<const platform::ui::StatusPane> statusPanes();
std::span<const platform::ui::Icon> icons();
// The picture of a command; nullopt when it has none.
std::optional<std::string_view> iconSvg(int commandId);

// Every resource: for the checks that each id they use exists.
std::span<const int> menuResourceIds();
std::span<const int> toolbarResourceIds();

} // namespace shell
