// The object menu that the handlers without a menu of their own show on a
// right click, and the Move to part popup that the note and text menus share.
#include "interaction/selection_handler.h"

#include "document/part_display_name.h"
#include "document/tirvon_doc.h"
#include "interaction/base_edit_string_ids.h"
#include "interaction/object_menu_string_ids.h"
#include "interaction/popup_menu.h"
#include "interaction/selection.h"
#include "model/bilingual.h"
#include "model/profile.h"
#include "platform/app_commands.h"
#include "platform/message_format.h"
#include "platform/string_table.h"
#include "render/draw_object.h"

namespace {

// What the Edit profile item names: the profile's description in the
// interface language, else its name.
std::string ProfileLabel(CTirvonDoc& doc, const std::string& name)
{
    // The name is looked up in two steps, first the profile event and then its style data. If
    // either is absent, or the description has no text in the interface language, control falls
    // through to returning the raw name, so the label always has something to show for a non-empty
    // name.
    if (CMIDIevent* profile = FindNamedProfile(doc, name))
        if (const CED_Profile* style = GetProfileData(*profile)) {
            std::string description = PickLanguageText(style->description, doc.GetServices().texts.language);
            if (!description.empty())
                return description;
        }
    return name;
}

} // namespace

SPopupMenu::SEntry CTirvonSelectionHandler::ZoomPopup()
{
    SPopupMenu zoom;
    zoom.AddItem(cmd::Zoom100, platform::loadString(str::MenuZoom100));
    zoom.AddItem(cmd::Zoom50, platform::loadString(str::MenuZoom50));
    zoom.AddItem(cmd::Zoom200, platform::loadString(str::MenuZoom200));
    zoom.AddItem(cmd::Zoom400, platform::loadString(str::MenuZoom400));
    // A popup entry carries command 0, since only its children issue commands.
    return {SPopupMenu::Kind::Popup, 0, platform::loadString(str::MenuZoomPopup), std::move(zoom.entries)};
}

// Builds the menu anew on each call, so callers may rewrite items in the result without affecting
// the next one. The later steps find their items by command id, not by position.
SPopupMenu CTirvonSelectionHandler::ObjectMenu()
{
    SPopupMenu menu;
    const auto item = [&menu](int command, int text) { menu.AddItem(command, platform::loadString(text)); };
    item(cmd::InsertStop, str::MenuInsertStop);
    item(cmd::InsertContinuation, str::MenuInsertContinuation);
    menu.AddSeparator();
    item(cmd::EditCut, str::MenuCut);
    item(cmd::EditCopy, str::MenuCopy);
    item(cmd::EditPaste, str::MenuPaste);
    item(cmd::EditDelete, str::MenuDelete);
    item(cmd::MoveToPart, str::MenuMoveToPart);
    item(cmd::InsertSymbol, str::MenuInsertSymbol);
    menu.AddSeparator();
    item(cmd::GotoMeasure, str::MenuGoto);
    menu.entries.push_back(ZoomPopup());
    menu.AddSeparator();
    item(cmd::EditProfile, str::MenuEditProfile);
    item(cmd::Properties, str::MenuProperties);
    return menu;
}

// Turns the plain Move to part item into a popup of target parts. With neither a selection nor an
// object, or with no such item in the menu, the menu stays as it was.
void CTirvonSelectionHandler::FillMoveToPartMenu(SPopupMenu& menu, const CTirvonDrawObject* object) const
{
    const CTirvonDoc& doc = GetDocument();
    const bool selection = doc.GetSelection() != tn_select::None;
    if (!selection && object == nullptr)
        return;
    SPopupMenu::SEntry* item = menu.FindItem(cmd::MoveToPart);
    if (item == nullptr)
        return;
    // A selection takes precedence over the object, and -1 matches no part, so every candidate is
    // listed.
    const int excluded = selection ? -1 : object->part;
    std::vector<SPopupMenu::SEntry> parts;
    // Part 0 is never offered, and kMoveToPartCount caps the command offsets. With a part count of
    // 4 and an unselected object in part 2, the entries are parts 1 and 3, with commands
    // kMoveToPartFirst + 1 and + 3.
    for (int part = 1; part < doc.GetScore().GetPartCount() && part < kMoveToPartCount; ++part)
        if (part != excluded)
            parts.push_back({SPopupMenu::Kind::Item, kMoveToPartFirst + part, GetPartDisplayName(doc, part), {}});
    // Converting the item in place keeps its caption and its position in the menu.
    item->kind = SPopupMenu::Kind::Popup;
    item->command = 0;
    item->entries = std::move(parts);
}

// Without an object, an element or a profile name, the general caption from ObjectMenu remains.
void CTirvonSelectionHandler::LabelEditProfileItem(SPopupMenu& menu, const CTirvonDrawObject* object) const
{
    if (object == nullptr || object->element == nullptr || object->element->profile.empty())
        return;
    if (SPopupMenu::SEntry* item = menu.FindItem(cmd::EditProfile))
        item->text = platform::formatMessage(
            platform::loadString(str::EditProfileNamed), {ProfileLabel(GetDocument(), object->element->profile)});
}

void CTirvonSelectionHandler::OnContextMenu()
{
    SPopupMenu menu = ObjectMenu();
    // May be null; both calls below check for that.
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    FillMoveToPartMenu(menu, hot);
    LabelEditProfileItem(menu, hot);
    GetSelection().GetHost().ShowPopupMenu(menu);
}
