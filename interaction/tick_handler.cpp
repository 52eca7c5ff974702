/*
 * Turns pointer input over the measures into a cursor tick or a time range, and writes elements
 * into part 0 at a tick. CursorTickAt converts points to snapped ticks; hover, drag and a press
 * that hits a measure store its result as the selection's cursorTick, which the status text, the
 * menu commands and drops read later. Press, drag and release share the two range ends and
 * pressed_, and the release hands the range to the document. Both ways of writing open one event
 * action, insert, lay out, and then regenerate measure numbers where the edit may have moved
 * measures, which can call for a second layout.
 */
#include "interaction/tick_handler.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/measure_menu_string_ids.h"
#include "interaction/popup_menu.h"
#include "interaction/selection.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/input_keys.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <vector>

namespace {
constexpr const char* kLeftProfile = "MEASLEFT";
constexpr const char* kRightProfile = "MEASRIGHT";

const CVisMeasCreator& MeasuresOf(CTirvonDoc& doc)
{
    return ScoreLayoutOf(doc).GetMeasures();
}

std::unique_ptr<CMIDIevent> MeasureSymbol(int tick, std::string name, const char* profile)
{
    auto symbol = std::make_unique<CMIDIevent>(tn_type::Symbol);
    symbol->time = tick;
    symbol->text = std::move(name);
    symbol->profile = profile;
    return symbol;
}

// The palette's measure symbols: "*name" a left and a right symbol with the
// side suffixes, "Lname" and "Rname" one side, any other code both sides by
// the code itself.
std::vector<std::unique_ptr<CMIDIevent>> MeasureSymbols(int tick, const std::string& code)
{
    std::vector<std::unique_ptr<CMIDIevent>> symbols;
    // An empty code gives '\0' here and so reaches the last branch, which still makes two symbols.
    // The result is therefore never empty, and DropMeasureElements relies on that when it takes
    // the front element.
    const char first = code.empty() ? '\0' : code.front();
    const std::string rest = code.empty() ? std::string() : code.substr(1);
    if (first == '*') {
        // For example "*box" gives "box-l" with the left profile and "box-r" with the right one,
        // both at the same tick.
        symbols.push_back(MeasureSymbol(tick, rest + "-l", kLeftProfile));
        symbols.push_back(MeasureSymbol(tick, rest + "-r", kRightProfile));
    } else if (first == 'L') {
        // The first letter is always taken as the side, so "Lbox" becomes "box" on the left. A
        // code meant for both sides must not begin with '*', 'L' or 'R'.
        symbols.push_back(MeasureSymbol(tick, rest, kLeftProfile));
    } else if (first == 'R') {
        symbols.push_back(MeasureSymbol(tick, rest, kRightProfile));
    } else {
        symbols.push_back(MeasureSymbol(tick, code, kLeftProfile));
        symbols.push_back(MeasureSymbol(tick, code, kRightProfile));
    }
    return symbols;
}
} // namespace

CTirvonSelectTick::CTirvonSelectTick(STickServices services)
    : services_(std::move(services))
{
    RegisterCommands();
}

CTirvonSelectTick::~CTirvonSelectTick() = default;

// --- the pointer -------------------------------------------------------------------------

int CTirvonSelectTick::CursorTickAt(SPagePoint point)
{
    const SPagePoint page = DeviceToLogical(point);
    const int measure = FindVisibleMeasure(page);
    // Stored before the test, so a point outside the measures also resets the cursor measure to a
    // negative index.
    GetSelection().cursorMeasure = measure;
    if (measure < 0)
        return -1;
    int tick = TickFromY(MeasuresOf(GetDocument()).GetMeasure(measure), page);
    if (tick < 0)
        return -1;
    // Snapping comes after the negative test, so the "no tick" value never reaches the grid.
    return SnapTickToGrid(tick);
}

void CTirvonSelectTick::OnHover(SPagePoint point)
{
    // The point (-1, -1) leaves the hot object and the cursor tick as they were, so a command can
    // still use the last tick pointed at.
    if (point == SPagePoint {-1, -1})
        return;
    CTirvonSelection& selection = GetSelection();
    // This handler works on ticks, not objects. With no hot object, CommandTick and GetStatusText
    // fall through to the cursor tick set next.
    selection.SetHotObject(nullptr);
    selection.cursorTick = CursorTickAt(point);
}

void CTirvonSelectTick::OnLButtonDown(unsigned flags, SPagePoint point)
{
    const int tick = CursorTickAt(point);
    // A press outside the measures leaves pressed_ false, which makes the drags and the release
    // that follow leave the range alone.
    pressed_ = tick >= 0;
    if (!pressed_)
        return;
    CTirvonSelection& selection = GetSelection();
    selection.cursorTick = tick;
    movesStart_ = false;
    if ((flags & platform::input::MouseShift) != 0) {
        CTirvonDoc& doc = GetDocument();
        if (doc.GetSelection() == tn_select::Range)
            doc.GetSelection(&rangeStart_, &rangeEnd_);
        else
            rangeStart_ = tick;
        // Decides which end the drag will move. With 960 to 1920 selected, a Shift press at 480
        // lies before the start, so the drag moves the start; a press at 1200 moves the end.
        movesStart_ = tick < rangeStart_;
    } else {
        // Both ends begin at the pressed tick, and movesStart_ is false, so the drag moves the end
        // and the press stays as the anchor.
        rangeStart_ = rangeEnd_ = tick;
    }
}

void CTirvonSelectTick::OnDrag(SPagePoint point)
{
    const int tick = CursorTickAt(point);
    GetSelection().cursorTick = tick;
    // Outside the measures the cursor tick turns negative, but the range keeps the last valid tick
    // it was dragged to.
    if (tick < 0 || !pressed_)
        return;
    (movesStart_ ? rangeStart_ : rangeEnd_) = tick;
}

void CTirvonSelectTick::OnLButtonUp(unsigned, SPagePoint)
{
    // Only a press inside a measure began a range.
    if (!pressed_)
        return;
    pressed_ = false;
    // A drag up the score leaves the end before the start, so the two are ordered here: a press at
    // 1920 dragged to 480 selects 480 to 1920.
    GetDocument().SelectRange(std::min(rangeStart_, rangeEnd_), std::max(rangeStart_, rangeEnd_), false);
    GetSelection().RefreshDrawing();
}

void CTirvonSelectTick::CancelPress()
{
    CTirvonSelectionHandler::CancelPress();
    // With the flag cleared, a release that still arrives after the cancel selects nothing.
    pressed_ = false;
}

void CTirvonSelectTick::OnContextMenu()
{
    GetSelection().GetHost().ShowPopupMenu(MeasureMenu());
}

// --- status text and tracker --------------------------------------------------------------

void CTirvonSelectTick::GetStatusText(std::string& text)
{
    // Besides adding text, each path through here also updates the tracker: to the hot object, to
    // the range being dragged, to the cursor's tick, or to nothing.
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    if (const CTirvonDrawObject* hot = selection.GetHotObject()) {
        selection.SetTrackerFromObject(hot);
        const std::string name = hot->element != nullptr ? hot->element->GetTypeName() : hot->GetTypeName();
        const std::string description
            = hot->element != nullptr ? hot->element->Describe(doc.GetServices().texts) : std::string();
        text += platform::formatMessage(platform::loadString(str::SelectingRange), {name, description});
        return;
    }
    const CVisMeasCreator& measures = MeasuresOf(doc);
    if (selection.IsButtonHeld() && pressed_ && rangeStart_ >= 0 && rangeEnd_ >= 0 && !measures.IsEmpty()) {
        text += platform::formatMessage(platform::loadString(str::SelectingRange),
            {measures.FormatPosition(rangeStart_), measures.FormatPosition(rangeEnd_)});
        SetTrackerToRange();
    } else if (selection.cursorTick >= 0 && !measures.IsEmpty()) {
        text += measures.FormatPosition(selection.cursorTick);
        SetTrackerToCursor();
    } else {
        selection.SetTrackerRect(std::nullopt);
    }
}

// From the range's start (in its own measure when that stands above the
// end's, else from the end measure's top) to its end, across the end's
// measure.
void CTirvonSelectTick::SetTrackerToRange()
{
    CTirvonSelection& selection = GetSelection();
    const CVisMeasCreator& measures = MeasuresOf(GetDocument());
    const int endIndex = measures.TickToMeasureIndex(rangeEnd_, true);
    const int startIndex = measures.TickToMeasureIndex(rangeStart_, false);
    // The end's measure must be on the page shown, as the rectangle is drawn across it. The start
    // may be on another page; the rectangle then begins at the top of the end's measure.
    if (endIndex < 0 || startIndex < 0 || measures.GetMeasure(endIndex).page != GetView().GetCurrentPage()) {
        selection.SetTrackerRect(std::nullopt);
        return;
    }
    const CVisMeasure& end = measures.GetMeasure(endIndex);
    const CVisMeasure& start = measures.GetMeasure(startIndex);
    // Measures count as one column when they share both page and left edge. The page test matters
    // because columns on different pages can have the same left edge.
    const bool sameColumn = start.measureRect.left == end.measureRect.left && start.page == end.page;
    const std::int32_t top = sameColumn ? start.TickToY(rangeStart_) : end.measureRect.top;
    selection.SetTrackerRect(SPageRect {end.barLeftX, top, end.measureRect.right, end.TickToY(rangeEnd_)});
}

void CTirvonSelectTick::SetTrackerToCursor()
{
    CTirvonSelection& selection = GetSelection();
    const CVisMeasCreator& measures = MeasuresOf(GetDocument());
    const int index = measures.TickToMeasureIndex(selection.cursorTick, false);
    if (index < 0 || measures.GetMeasure(index).page != GetView().GetCurrentPage()) {
        selection.SetTrackerRect(std::nullopt);
        return;
    }
    const CVisMeasure& m = measures.GetMeasure(index);
    const std::int32_t y = m.TickToY(selection.cursorTick);
    // Top and bottom are the same, so the tracker is a line across the measure at the cursor's
    // tick.
    selection.SetTrackerRect(SPageRect {m.barLeftX, y, m.measureRect.right, y});
}

// --- writing into part 0 ---------------------------------------------------------------------

int CTirvonSelectTick::CommandTick() const
{
    const CTirvonSelection& selection = GetSelection();
    if (const CTirvonDrawObject* hot = selection.GetHotObject())
        return hot->GetTick();
    return selection.cursorTick;
}

namespace {
// The setting of `type` in force at `tick`: the last element of the type at
// or before it, whatever template it comes from; null when none.
CMIDIevent* SettingInForce(const CMIDItrack& global, std::uint16_t type, int tick)
{
    CMIDIevent* found = nullptr;
    for (const auto& e : global.GetElements()) {
        // Stopping at the first later element relies on the part being ordered by time. Where
        // several of the type share a tick, the last one wins.
        if (e->time > tick)
            break;
        if (e->type == type)
            found = e.get();
    }
    return found;
}

bool HasSettingAt(const CMIDItrack& global, std::uint16_t type, int tick)
{
    return std::any_of(global.GetElements().begin(), global.GetElements().end(),
        [&](const auto& e) { return e->time == tick && e->type == type; });
}
} // namespace

void CTirvonSelectTick::WriteSetting(std::unique_ptr<CMIDIevent> element, bool resumesAfterRange, bool movesMeasures)
{
    CTirvonDoc& doc = GetDocument();
    CMIDItrack& global = *doc.GetPart(0);
    int from = 0;
    int to = 0;
    // The selection is read only for settings that can resume. An empty range, with from equal to
    // to, counts as none, and the element keeps its own tick.
    const bool ranged = resumesAfterRange && doc.GetSelection(&from, &to) == tn_select::Range && from < to;
    // The same setting already standing at the tick changes nothing.
    if (!ranged && global.Find(tn_match::Equal, *element) >= 0)
        return;
    // Must be called before the part changes, since it reads the numbering as it stands; the
    // function it returns is run after the layout. It stays empty when measures cannot move or no
    // service was given.
    const std::function<bool()> renumber
        = movesMeasures && services_.watchMeasureNumbers ? services_.watchMeasureNumbers() : nullptr;
    doc.BeginEventAction(str::ChangeStep, *element);
    doc.RecordTrack(0);
    if (ranged) {
        // The value before the range resumes after it, unless one stands there.
        CMIDIevent* before = SettingInForce(global, element->type, element->time);
        if (before != nullptr && !HasSettingAt(global, element->type, to)) {
            // A copy is inserted because the original stays in the part at its own tick. If 120 is
            // found at tick 0 and the range ends at 3840, a second 120 is placed at 3840.
            auto resumed = CMIDIevent::CopyKeepingExtraData(*before);
            resumed->time = to;
            doc.InsertEvent(0, std::move(resumed));
        }
        element->time = from;
    }
    doc.ReplaceSingletonEvent(0, AddMode::ReplaceSameTime, std::move(element));
    GetSelection().RefreshLayout();
    RenumberAfter(renumber);
}

void CTirvonSelectTick::RenumberAfter(const std::function<bool()>& renumber)
{
    // An empty function means there is nothing to renumber. The second layout is needed only when
    // the numbers changed, because the first one was made with the old ones.
    if (renumber && renumber())
        GetSelection().RefreshLayout();
}

// --- drops ----------------------------------------------------------------------------------------

void CTirvonSelectTick::DropItem(unsigned, SPagePoint, int elementType, const char* itemCode)
{
    // The drop's own point is ignored: the element goes to the cursor tick already stored. A
    // negative tick ends the drop silently, while a tick that no measure covers brings up a
    // warning.
    const int tick = GetSelection().cursorTick;
    if (tick < 0)
        return;
    CTirvonDoc& doc = GetDocument();
    const CVisMeasCreator& measures = MeasuresOf(doc);
    if (measures.IsEmpty() || measures.TickToMeasureIndex(tick, false) < 0) {
        doc.GetServices().prompts.show(measures.NoMeasureText(tick), platform::PromptIcon::Warning);
        return;
    }
    DropMeasureElements(elementType, itemCode != nullptr ? itemCode : "", tick);
}

void CTirvonSelectTick::DropMeasureElements(int elementType, const std::string& code, int tick)
{
    std::vector<std::unique_ptr<CMIDIevent>> elements;
    switch (elementType) {
    case tn_type::Text: {
        auto text = std::make_unique<CMIDIevent>(tn_type::Text);
        const std::size_t dot = code.find('.');
        // The first dot separates profile from text: "Title.No. 1" gives profile "Title" and text
        // "No. 1". Without a dot, or with one at the very start, the whole code is the text and no
        // profile is set.
        if (dot == std::string::npos || dot == 0) {
            text->text = code;
        } else {
            text->profile = code.substr(0, dot);
            text->text = code.substr(dot + 1);
        }
        elements.push_back(std::move(text));
        break;
    }
    case tn_type::Marker: {
        auto marker = std::make_unique<CMIDIevent>(tn_type::Marker);
        marker->text = code;
        elements.push_back(std::move(marker));
        break;
    }
    case tn_type::MeasureBreak: {
        auto measureBreak = std::make_unique<CMIDIevent>(tn_type::MeasureBreak);
        SetDataWords(*measureBreak, {platform::atoiCompat(code)});
        elements.push_back(std::move(measureBreak));
        break;
    }
    case tn_type::Symbol: elements = MeasureSymbols(tick, code); break;
    // Other types leave here, before an action is begun or anything is changed.
    default: return;
    }
    CTirvonDoc& doc = GetDocument();
    const bool movesMeasures = elementType == tn_type::MeasureBreak;
    const std::function<bool()> renumber
        = movesMeasures && services_.watchMeasureNumbers ? services_.watchMeasureNumbers() : nullptr;
    for (auto& e : elements)
        e->time = tick;
    // Reads the front element, so it must come before the loop that moves the elements into the
    // document. Each case above has added at least one, and a pair of symbols shares this one
    // action.
    doc.BeginEventAction(str::InsertStep, *elements.front());
    for (auto& e : elements)
        doc.InsertEvent(0, std::move(e));
    GetSelection().RefreshLayout();
    RenumberAfter(renumber);
}
