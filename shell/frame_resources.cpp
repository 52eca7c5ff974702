/*
 * Gives read-only access to resource tables compiled in from the .inc files, choosing a menu or
 * toolbar table by its id. The spans point into static arrays, so callers own nothing and may keep
 * them for the whole run.
 */
#include "shell/frame_resources.h"

#include "platform/app_commands.h"
#include "shell/frame_string_ids.h"
#include "shell/view_string_ids.h"

#include <stdexcept>

namespace shell {
namespace {

using namespace platform::ui;

#include "resources/ui/accelerators.inc"
#include "resources/ui/icons.inc"
#include "resources/ui/menus.inc"
#include "resources/ui/status_panes.inc"
#include "resources/ui/toolbars.inc"

// A new menu or toolbar needs an entry here as well as a case in the lookup below: an id listed
// without a case makes that lookup throw.
constexpr int kMenuIds[] = {kMainMenuId, kDocumentMenuId};
constexpr int kToolbarIds[] = {kFileBarId, kEditBarId, kRichBarId, kAdvancedBarId, kRecorderBarId, kViewsBarId};

} // namespace

std::span<const MenuEntry> menuResource(int id)
{
    switch (id) {
    case kMainMenuId: return kMainMenu;
    case kDocumentMenuId: return kDocumentMenu;
    default: throw std::invalid_argument("no menu resource of that id");
    }
}

std::span<const MenuEntry> toolbarsSubmenu()
{
    return kToolbarsPopup;
}

// Menu and toolbar ids are separate ranges that overlap, 128 being both a menu and a toolbar, so
// an id must go to the matching lookup.
std::span<const int> toolbarResource(int id)
{
    switch (id) {
    case kFileBarId: return kFileBarButtons;
    case kEditBarId: return kEditBarButtons;
    case kRichBarId: return kRichBarButtons;
    case kAdvancedBarId: return kAdvancedBarButtons;
    case kRecorderBarId: return kRecorderBarButtons;
    case kViewsBarId: return kViewsBarButtons;
    default: throw std::invalid_argument("no toolbar resource of that id");
    }
}

std::span<const Accelerator> accelerators()
{
    return kAccelerators;
}

std::span<const StatusPane> statusPanes()
{
    return kStatusPanes;
}

std::span<const Icon> icons()
{
    return kIcons;
}

// Searches in table order, so the first entry wins if a command is listed twice.
std::optional<std::string_view> iconSvg(int commandId)
{
    for (const Icon& icon : kIcons)
        if (icon.commandId == commandId)
            return icon.svg;
    return std::nullopt;
}

std::span<const int> menuResourceIds()
{
    return kMenuIds;
}

std::span<const int> toolbarResourceIds()
{
    return kToolbarIds;
}

} // namespace shell
