// The stem handler's menu and commands (beat grouping, the disconnected stem,
// stem shapes) and its articulation keys.
#include "interaction/stem_handler.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/object_menu_string_ids.h"
#include "interaction/popup_menu.h"
#include "interaction/selection.h"
#include "interaction/stem_string_ids.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/factories.h"
#include "platform/app_commands.h"
#include "platform/input_keys.h"
#include "platform/string_table.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <array>

using namespace stem_edit;

namespace {

// Where a menu grouping puts its beam element and how long its groups are.
enum class EGroupStart { Tick, Measure, HalfMeasure };
// Lengths come from the measure under the mouse. In a measure of 1920 ticks with 4 beats, Beat is
// 480, HalfBeat 240, HalfMeasure 960 and Measure 1920, while Tick is 1 whatever the measure.
enum class EGroupLength { Beat, HalfBeat, Tick, HalfMeasure, Measure };

// Start and length are separate columns because OnGrouping works out the element's time and its
// duration independently of each other.
struct SGrouping {
    int command;
    EGroupStart start;
    EGroupLength length;
    // Also picks which existing element is replaced: a row with once set leaves the part's default
    // beam at that time alone, and the reverse.
    bool once;
};

// RegisterCommands registers every row and OnGrouping looks its row up here, so a new row needs no
// handler of its own, just its entry in OnContextMenu. Keep the array size equal to the number of
// rows: a larger size compiles, but adds zero-filled rows that would be registered as well.
constexpr std::array<SGrouping, 9> kGroupings {{
    {cmd::StemGroupBeat, EGroupStart::Tick, EGroupLength::Beat, false},
    {cmd::StemGroupHalfBeat, EGroupStart::Tick, EGroupLength::HalfBeat, false},
    {cmd::StemGroupNone, EGroupStart::Tick, EGroupLength::Tick, false},
    {cmd::StemGroupHalfMeasure, EGroupStart::Measure, EGroupLength::HalfMeasure, false},
    {cmd::StemGroupMeasure, EGroupStart::Measure, EGroupLength::Measure, false},
    {cmd::StemOnceBeat, EGroupStart::Tick, EGroupLength::Beat, true},
    {cmd::StemOnceHalfBeat, EGroupStart::Tick, EGroupLength::HalfBeat, true},
    {cmd::StemOnceHalfMeasure, EGroupStart::HalfMeasure, EGroupLength::HalfMeasure, true},
    {cmd::StemOnceMeasure, EGroupStart::Measure, EGroupLength::Measure, true},
}};

// The articulation keys and the symbols they put on a stem; a name with '*'
// gets the hand's suffix.
struct SArticulationKey {
    // Compared with the whole key code, once OnKeyDown has turned away codes that carry modifier
    // bits.
    int key;
    const char* name;
};
constexpr std::array<SArticulationKey, 5> kArticulationKeys {{
    {'M', "*marcato"},
    {'P', "*portato"},
    {'S', "*stac"},
    {'V', "l-accent"},
    {platform::input::vk::Period, "staccato"},
}};

// The drops file has its own constant with the same value. Change both together, or symbols set by
// key and symbols dropped from the palette are made with different profiles.
constexpr const char* kArticulationProfile = "ARTIC";

// Takes the submenu by value and moves its entries out, so callers pass it with std::move. The
// command id is 0 because the popup entry itself runs no command.
SPopupMenu::SEntry Popup(int text, SPopupMenu items)
{
    return {SPopupMenu::Kind::Popup, 0, platform::loadString(text), std::move(items.entries)};
}

} // namespace

void CTirvonSelectObjPosStem::RegisterCommands()
{
    // The id is copied into the closure, so the handler does not depend on the loop variable after
    // registration.
    for (const SGrouping& grouping : kGroupings)
        onCommand(grouping.command, [this, id = grouping.command] { OnGrouping(id); });
    onCommand(cmd::StemGroupDialog, [this] { OnGroupingDialog(cmd::StemGroupDialog); });
    onCommand(cmd::StemOnceDialog, [this] { OnGroupingDialog(cmd::StemOnceDialog); });
    onCommand(cmd::StemGroupReset, [this] { OnResetGrouping(); });
    // Delete shares the handler of the disconnected stem. Registering with onCommandOrPass lets a
    // false result pass the command on, which is how Delete still reaches a stem element under the
    // mouse.
    for (const int id : {cmd::StemDisconnected, cmd::EditDelete}) {
        onCommandOrPass(id, [this] { return OnDisconnectedStem(); });
        onUpdate(id, [this](platform::CommandUpdate& update) { OnUpdateDisconnectedStem(update); });
    }
    for (const int id : {cmd::StemShapeEndUp, cmd::StemShapeCenter}) {
        onCommand(id, [this, id] { OnStemShape(id); });
        onUpdate(id, [this](platform::CommandUpdate& update) { OnUpdateStemShape(update); });
    }
}

// --- the menu ---------------------------------------------------------------------------

void CTirvonSelectObjPosStem::OnContextMenu()
{
    const auto text = [](int id) { return platform::loadString(id); };
    SPopupMenu defaults;
    defaults.AddItem(cmd::StemGroupBeat, text(str::StemMenuEachBeat));
    defaults.AddItem(cmd::StemGroupHalfBeat, text(str::StemMenuEachHalfBeat));
    defaults.AddItem(cmd::StemGroupNone, text(str::StemMenuNoGrouping));
    defaults.AddItem(cmd::StemGroupHalfMeasure, text(str::StemMenuEachHalfMeasure));
    defaults.AddItem(cmd::StemGroupMeasure, text(str::StemMenuEachMeasure));
    defaults.AddSeparator();
    defaults.AddItem(cmd::StemGroupDialog, text(str::StemMenuDialog));
    // The labels are those of the default submenu but the ids differ, and the id alone tells
    // OnGrouping whether to make a once element. There is no entry for no grouping here, matching
    // kGroupings, which has no once row of one tick.
    SPopupMenu once;
    once.AddItem(cmd::StemOnceBeat, text(str::StemMenuEachBeat));
    once.AddItem(cmd::StemOnceHalfBeat, text(str::StemMenuEachHalfBeat));
    once.AddItem(cmd::StemOnceHalfMeasure, text(str::StemMenuEachHalfMeasure));
    once.AddItem(cmd::StemOnceMeasure, text(str::StemMenuEachMeasure));
    once.AddSeparator();
    once.AddItem(cmd::StemOnceDialog, text(str::StemMenuDialog));
    SPopupMenu shape;
    shape.AddItem(cmd::StemShapeEndUp, text(str::StemMenuBendedEndUp));
    shape.AddItem(cmd::StemShapeCenter, text(str::StemMenuBendedCenter));
    shape.AddItem(cmd::StemShapeShort, text(str::StemMenuShort));
    shape.AddItem(cmd::StemShapeReset, text(str::StemMenuResetToDefault));
    shape.AddSeparator();
    shape.AddItem(cmd::StemShapeDialog, text(str::StemMenuDialog));
    SPopupMenu zoom;
    zoom.AddItem(cmd::Zoom100, text(str::MenuZoom100));
    zoom.AddItem(cmd::Zoom50, text(str::MenuZoom50));
    zoom.AddItem(cmd::Zoom200, text(str::MenuZoom200));
    zoom.AddItem(cmd::Zoom400, text(str::MenuZoom400));

    SPopupMenu menu;
    // The submenus must be complete by now, because Popup moves their entries away and leaves
    // nothing to add to.
    menu.entries.push_back(Popup(str::StemMenuDefaultGrouping, std::move(defaults)));
    menu.entries.push_back(Popup(str::StemMenuGroupOnce, std::move(once)));
    menu.AddItem(cmd::StemGroupReset, text(str::StemMenuResetToDefault));
    menu.AddItem(cmd::StemDisconnected, text(str::StemMenuDisconnected));
    menu.AddSeparator();
    menu.entries.push_back(Popup(str::StemMenuShape, std::move(shape)));
    menu.AddSeparator();
    menu.AddItem(cmd::GotoMeasure, text(str::MenuGoto));
    menu.entries.push_back(Popup(str::MenuZoomPopup, std::move(zoom)));
    menu.AddSeparator();
    menu.AddItem(cmd::EditProfile, text(str::MenuEditProfile));
    menu.AddItem(cmd::Properties, text(str::MenuProperties));
    GetSelection().GetHost().ShowPopupMenu(menu);
}

// --- beat grouping ------------------------------------------------------------------------

void CTirvonSelectObjPosStem::OnGrouping(int command)
{
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    const auto grouping = std::find_if(
        kGroupings.begin(), kGroupings.end(), [command](const SGrouping& g) { return g.command == command; });
    // The measure is needed for the beat and measure lengths, so an object that belongs to none is
    // ignored, as is a command without a row in the table.
    if (hot == nullptr || hot->measure == nullptr || grouping == kGroupings.end()
        || GetDocument().GetPart(hot->part) == nullptr)
        return;
    const CVisMeasure& measure = *hot->measure;
    const int t = hot->GetTick();
    const int s = measure.startTick;
    const int length = measure.length;
    // The lower bound of 1 prevents a division by zero: a measure with no beats counts as one beat
    // as long as the measure.
    const int beat = length / std::max<int>(measure.beats, 1);
    int time = t;
    // Example with a measure that starts at 1920 and is 1920 long: for a stem at 3000, Measure
    // gives 1920 and HalfMeasure gives 2880, since 3000 is past the middle. For a stem at 2800,
    // HalfMeasure gives 1920. With Tick the time stays that of the stem.
    if (grouping->start == EGroupStart::Measure)
        time = s;
    else if (grouping->start == EGroupStart::HalfMeasure)
        time = t >= s + length / 2 ? s + length / 2 : s;
    int duration = 1;
    switch (grouping->length) {
    case EGroupLength::Beat: duration = beat; break;
    // Integer division rounds down, so a beat of 15 ticks gives groups of 7.
    case EGroupLength::HalfBeat: duration = beat / 2; break;
    case EGroupLength::Tick: duration = 1; break;
    case EGroupLength::HalfMeasure: duration = length / 2; break;
    case EGroupLength::Measure: duration = length; break;
    }
    auto beam = MakeBeam(time, duration, grouping->once);
    // A menu grouping replaces the part's beam element of the same kind at
    // that time whatever its template depth and subdivision.
    const CMIDItrack& part = *GetDocument().GetPart(hot->part);
    // This scans the part itself because FindBeam also compares the data words and would miss an
    // element with another depth or subdivision.
    for (int i = 0; i < part.GetSize(); ++i) {
        const CMIDIevent& e = *part.GetAt(i);
        if (e.type == tn_type::Beam && e.time == time && AsBeam(e).HasFlag(BeamFlag::Once) == grouping->once) {
            // Returning at once matters, since the beam has been moved away and must not be used
            // again. Choosing the grouping that is already there leaves no undo step, because
            // ReplaceAsStep ignores an equal copy.
            ReplaceAsStep(str::ChangeStep, hot->part, i, std::move(beam));
            return;
        }
    }
    // InsertAsStep does not rebuild the drawing, unlike ReplaceAsStep above, so the refresh has to
    // follow here.
    InsertAsStep(hot->part, std::move(beam));
    GetSelection().RefreshDrawing();
}

int CTirvonSelectObjPosStem::FindBeam(int part, int tick, bool once) const
{
    const CMIDItrack* track = GetDocument().GetPart(part);
    if (track == nullptr)
        return -1;
    // The probe's duration of 0 plays no part in the search: the match flags name time, type and
    // the data words, so a beam of any length is found.
    const auto probe = MakeBeam(tick, 0, once);
    return track->Find(tn_match::Time | tn_match::Type | tn_match::Data01, *probe);
}

void CTirvonSelectObjPosStem::OnGroupingDialog(int command)
{
    CTirvonSelection& selection = GetSelection();
    const CTirvonDrawObject* hot = selection.GetHotObject();
    CTirvonDoc& doc = GetDocument();
    if (hot == nullptr || doc.GetPart(hot->part) == nullptr)
        return;
    // Copied before the dialog opens, so that nothing after it has to read the hot object, which
    // an edit made from the dialog could replace.
    const int part = hot->part;
    auto probe = MakeBeam(hot->GetTick(), 0, command == cmd::StemOnceDialog);
    const int found = doc.GetPart(part)->FindCopy(tn_match::Time | tn_match::Type | tn_match::Data01, *probe);
    // The dialog may change the document (a profile), so the element there
    // is found again by address afterwards.
    const SStemRef existing {part, found >= 0 ? doc.GetEvent(part, found) : nullptr};
    // The dialog edits this clone, not the document's element. Any result but Ok therefore returns
    // with the document unchanged and no undo step opened.
    auto result = CMIDIevent::Clone(*probe);
    int changedFields = 0;
    if (selection.GetHost().EditElement(SElementEdit {probe.get(), false, true, 0, {}}, *result, changedFields)
        != EElementEditResult::Ok)
        return;
    int index = -1;
    // If the element went away while the dialog was open, the result is inserted as a new element
    // instead of overwriting whatever now has the old index.
    if (existing.element != nullptr && FindIndex(existing, index)) {
        ReplaceAsStep(str::ChangeStep, part, index, std::move(result));
        return;
    }
    // The step is opened first because it reads the element, which the insertion then takes over.
    doc.BeginEventAction(str::ChangeStep, *result);
    doc.InsertEvent(part, std::move(result));
    selection.RefreshDrawing();
}

void CTirvonSelectObjPosStem::OnResetGrouping()
{
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    if (hot == nullptr)
        return;
    // Passing false for once leaves a once grouping at the same tick in place. The tick must match
    // exactly: a measure grouping that was put at the measure's start is found from an object at
    // that tick, not from a later stem.
    const int found = FindBeam(hot->part, hot->GetTick(), false);
    if (found < 0)
        return;
    CTirvonDoc& doc = GetDocument();
    // The step has to be opened before the deletion, while the element it is given still exists.
    doc.BeginEventAction(str::DeleteStep, *doc.GetEvent(hot->part, found));
    doc.DeleteEvent(hot->part, found);
    GetSelection().RefreshDrawing();
}

// --- the disconnected stem -------------------------------------------------------------------

bool CTirvonSelectObjPosStem::OnDisconnectedStem()
{
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    // Returning true ends the command here: with nothing under the mouse, Delete is not handed on
    // either.
    if (hot == nullptr)
        return true;
    if (IsStem(hot->element))
        return false;
    CTirvonDoc& doc = GetDocument();
    const int part = hot->part;
    if (doc.GetPart(part) == nullptr)
        return true;
    const int tick = hot->GetTick();
    // The search ignores the length, so a once grouping from the menu at this tick is removed as
    // well. A second call then inserts the disconnected stem.
    if (const int found = FindBeam(part, tick, true); found >= 0) {
        doc.BeginEventAction(str::DeleteStep, *doc.GetEvent(part, found));
        doc.DeleteEvent(part, found);
    } else {
        // A disconnected stem is stored as a once beam of length 0, while the menu's once
        // groupings take their length from the measure.
        auto beam = MakeBeam(tick, 0, true);
        doc.BeginEventAction(str::InsertStep, *beam);
        doc.ReplaceSingletonEvent(part, AddMode::ReplaceSameTime | ReplaceTest::Data01, std::move(beam));
    }
    GetSelection().RefreshDrawing();
    return true;
}

void CTirvonSelectObjPosStem::OnUpdateDisconnectedStem(platform::CommandUpdate& update)
{
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    update.enable(hot != nullptr);
    // Uses the same search as OnDisconnectedStem, so a check mark means that the command would
    // delete an element and not insert one. The null test must come first, as FindBeam's arguments
    // read the hot object.
    update.setCheck(hot != nullptr && FindBeam(hot->part, hot->GetTick(), true) >= 0);
}

// --- stem shapes --------------------------------------------------------------------------------

CMIDIevent* CTirvonSelectObjPosStem::FirstSelectedStem(int& part, int& index) const
{
    CTirvonDoc& doc = GetDocument();
    // The caller's part and index double as the position of the walk, so at the return they name
    // the place of the stem found. Without a stem they are reset to -1, so no caller picks up
    // where the walk ended.
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index))
        if (IsStem(e))
            return e;
    part = -1;
    index = -1;
    return nullptr;
}

void CTirvonSelectObjPosStem::OnStemShape(int command)
{
    CTirvonDoc& doc = GetDocument();
    int part = -1;
    int index = -1;
    CMIDIevent* target = FirstSelectedStem(part, index);
    const CTirvonDrawObject* line = nullptr;
    int tick = 0;
    if (target != nullptr) {
        // A selected stem that the view has not drawn gives no line to measure, and the command
        // then ends without a change.
        line = FindStemLine(part, index);
    } else {
        const CTirvonDrawObject* hot = GetSelection().GetHotObject();
        if (hot != nullptr && hot->kind == tn_kind::StemHandle && hot->element == nullptr) {
            // The tracked stem's handle stands for the line it was made for.
            const CTirvonDrawObject* handle = hot;
            // Cleared so that a handle whose line is not found ends at the check below instead of
            // being measured as if it were the line.
            hot = nullptr;
            for (const CTirvonDrawObject* object : GetView().GetDrawObjects())
                if (IsLineKind(object->kind) && object->element == nullptr && object->part == handle->part
                    && object->GetTick() == handle->GetTick() && object->page == handle->page) {
                    hot = object;
                    break;
                }
        }
        // A line that already has its own stem element is refused here: such a stem is changed
        // through the selection, and making another element would give it two.
        if (hot == nullptr || !IsLineKind(hot->ResolvedKind()) || hot->element != nullptr)
            return;
        line = hot;
        part = hot->part;
        tick = hot->GetTick();
    }
    if (line == nullptr || doc.GetPart(part) == nullptr)
        return;
    // The work is done on a copy, because ReplaceAsStep compares it with the document's element to
    // decide whether an undo step is due.
    auto stem = target != nullptr ? CMIDIevent::Clone(*target) : MakeStem(tick, 0);
    const int grid = GridOf(part);
    // The sides are ordered first because the rectangle may run from right to left. The bend lies
    // half a line length from the root: a line from 100 to 180 gives 40, or -40 in a left-hand
    // part.
    const int left = std::min(line->rect.left, line->rect.right);
    const int right = std::max(line->rect.left, line->rect.right);
    const int x = IsLeftHand(part) ? (left - right) / 2 : (right - left) / 2;
    // Two grid sizes upward, so -20 with a grid of 10. The centre shape replaces this by a height
    // the stem already has, the middle height before the bend amount.
    int y = -2 * grid;
    const bool centre = command == cmd::StemShapeCenter;
    if (centre) {
        const ConstStemView view = AsStem(*stem);
        if (view.MiddleHeight() != 0)
            y = view.MiddleHeight();
        else if (view.BendAmount() != 0)
            y = view.BendAmount();
    }
    // The old heights are read above, before this call clears the bends. The new shape is then a
    // single point at index 0 with its mode set last.
    ClearStemBends(*stem);
    stem->SetStemBend(0, x, y, kNormalStrength);
    SetStemBendMode(*stem, centre);
    if (target != nullptr)
        ReplaceAsStep(str::ChangeStep, part, index, std::move(stem));
    else
        InsertAndSelect(part, std::move(stem));
}

void CTirvonSelectObjPosStem::OnUpdateStemShape(platform::CommandUpdate& update)
{
    int part = -1;
    int index = -1;
    const CMIDIevent* stem = FirstSelectedStem(part, index);
    if (stem == nullptr) {
        const CTirvonDrawObject* hot = GetSelection().GetHotObject();
        // Accepts the objects OnStemShape can start from without a selected stem: a line without
        // an element, or the handle of a tracked one.
        const bool stemObject = hot != nullptr && hot->element == nullptr
            && (IsLineKind(hot->ResolvedKind()) || hot->kind == tn_kind::StemHandle);
        update.enable(stemObject);
        update.setCheck(false);
        return;
    }
    int x = 0;
    int y = 0;
    int strength = 0;
    // The two shape commands get opposite check states from this one value, so exactly one of them
    // is checked while a stem is selected.
    const bool middle = !stem->GetStemBend(0, x, y, strength) || stem->IsStemBendMiddle();
    update.enable(true);
    update.setCheck(update.id() == cmd::StemShapeCenter ? middle : !middle);
}

// --- articulation keys ------------------------------------------------------------------------------

bool CTirvonSelectObjPosStem::OnKeyDown(int code)
{
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    // Ctrl and Shift keep their commands (Ctrl+S saves).
    if (hot == nullptr || (code & ~platform::input::KeyMask) != 0)
        return false;
    // The insertion's result is returned as it is, so a key pressed over an object whose part no
    // longer exists counts as not handled.
    for (const SArticulationKey& key : kArticulationKeys)
        if (code == key.key)
            return InsertArticulation(hot->part, hot->GetTick(), key.name);
    return false;
}

std::string CTirvonSelectObjPosStem::ArticulationText(int part, const std::string& name) const
{
    // The empty test has to come first, because front() on an empty string is undefined. "*stac"
    // becomes "stac-l" in a left-hand part and "stac-r" otherwise, while "staccato" is returned
    // unchanged. Drops pass their palette codes through here too.
    if (name.empty() || name.front() != '*')
        return name;
    return name.substr(1) + (IsLeftHand(part) ? "-l" : "-r");
}

bool CTirvonSelectObjPosStem::InsertArticulation(int part, int tick, const std::string& name)
{
    CTirvonDoc& doc = GetDocument();
    if (doc.GetPart(part) == nullptr)
        return false;
    auto symbol = CreateSymbolElement(tick, ArticulationText(part, name), kArticulationProfile);
    // Both drop paths clear ndata in the same way. Keep the three places alike, so that a symbol
    // does not depend on how it was put on the stem.
    symbol->ndata = 0;
    doc.BeginAction(str::InsertPlain);
    doc.InsertEvent(part, std::move(symbol));
    GetSelection().RefreshDrawing();
    return true;
}
