// The stem handler's pointer: picking stem objects, the drags of a stem's
// end and of its bend points, the wheel and the double click.
#include "interaction/stem_handler.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/selection.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/prompts.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/layout_generator.h"
#include "render/score_layout.h"

#include <algorithm>
#include <cstdlib>

using namespace stem_edit;

namespace {
constexpr int kNotch = 120; // wheel delta of one notch
// One notch changes the strength of a bend by this much; the result is held between the two limits
// below.
constexpr int kStrengthStep = 300;
constexpr int kMinStrength = 100;
constexpr int kMaxStrength = 3000;
constexpr int kAutomaticReach = 8; // grid units of a stem of automatic length
// The stem lines are also looked for this far above and below the pointer.
constexpr int kLineReaches[] = {-100, 100, -200, 200, -300, 300};

bool IsStemObjectKind(int kind)
{
    return kind == tn_kind::Line || kind == tn_kind::LineDot || kind == tn_kind::StemHandle
        || kind == tn_kind::StemBend || kind == tn_kind::StemHeight;
}

// A stem handle without an element does not count as a line's end: it belongs to a stem of
// automatic length, which has no element yet.
bool IsLineEndHandle(const CTirvonDrawObject& object)
{
    return object.kind == tn_kind::StemHandle && object.element != nullptr && object.element->type == tn_type::Line;
}

SPageRect Square(SPagePoint centre, int half)
{
    return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
}

int MiddleYOf(const CTirvonDrawObject& line)
{
    return (line.rect.top + line.rect.bottom) / 2;
}
} // namespace

CTirvonSelectObjPosStem::CTirvonSelectObjPosStem()
    : CTirvonSelectionHandler(tn_kind::Line)
{
    RegisterCommands();
}

CTirvonSelectObjPosStem::~CTirvonSelectObjPosStem() = default;

bool CTirvonSelectObjPosStem::IsLineKind(int kind)
{
    return kind == tn_kind::Line || kind == tn_kind::LineDot;
}

// --- ownership ------------------------------------------------------------------------

// A bracket line's end handle shares the stem handle's kind; it is the
// line's, not this handler's.
bool CTirvonSelectObjPosStem::WantsDragFrom(CTirvonDrawObject& object, SPagePoint)
{
    return IsStemObjectKind(object.ResolvedKind()) && !IsLineEndHandle(object);
}

bool CTirvonSelectObjPosStem::OwnsObject(CTirvonDrawObject& object)
{
    return IsStemObjectKind(object.ResolvedKind()) && !IsLineEndHandle(object);
}

// --- picking ---------------------------------------------------------------------------

void CTirvonSelectObjPosStem::OnHover(SPagePoint point)
{
    if (point == SPagePoint {-1, -1})
        return;
    CTirvonSelection& selection = GetSelection();
    const int page = GetView().GetCurrentPage();
    const SPagePoint p = DeviceToLogical(point);
    // The handles are tried before the lines, so a handle lying on a stem line wins over it. The
    // found object is not kept here; OnLButtonDown reads the pick from the selection's hot object
    // after calling this.
    for (const int kind : {tn_kind::StemBend, tn_kind::StemHeight, tn_kind::StemHandle})
        if (selection.FindObjectAt(page, p, kind) != nullptr)
            return;
    if (selection.FindObjectAt(page, p, tn_kind::Line) != nullptr)
        return;
    // Reached only when no line lies at the point itself. The nearer distances come first: from y
    // 1000 it tries 900, 1100, 800, 1200, 700 and 1300, and stops at the first line found.
    for (const int reach : kLineReaches)
        if (selection.FindObjectAt(page, {p.x, p.y + reach}, tn_kind::Line) != nullptr)
            return;
}

void CTirvonSelectObjPosStem::GetStatusText(std::string& text)
{
    // While a drag runs the tracker follows the pointer, not the object.
    if (drag_ != EDrag::None) {
        // Resolve gives null while a drag on an automatic stem has not made its element yet; the
        // text then stays as it came in.
        if (const CMIDIevent* stem = Resolve(dragged_))
            text += stem->GetTypeName() + " " + stem->Describe(GetDocument().GetServices().texts);
        return;
    }
    CTirvonSelectionHandler::GetStatusText(text);
}

// --- the press -------------------------------------------------------------------------

void CTirvonSelectObjPosStem::OnLButtonDown(unsigned, SPagePoint point)
{
    // Picks again at the press point, so the hot object read next does not depend on an earlier
    // pointer move.
    OnHover(point);
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    if (hot == nullptr)
        return;
    newStem_ = false;
    moved_ = false;
    const int kind = hot->ResolvedKind();
    CMIDIevent* element = hot->element;
    // A null element means the chord has no stem element. Pressing its line only tracks it; a drag
    // on its handle then makes the element from what was tracked. The end handle of a bracket line
    // has an element that is no stem, so it matches none of these branches.
    if (kind == tn_kind::StemHandle && (element == nullptr || IsStem(element)))
        PressLengthHandle(*hot);
    else if ((kind == tn_kind::StemBend || kind == tn_kind::StemHeight) && IsStem(element))
        PressBend(*hot, kind == tn_kind::StemHeight);
    else if (element == nullptr && (IsLineKind(kind) || kind == tn_kind::StemBend || kind == tn_kind::StemHeight))
        TrackStemLine(*hot);
    else if (IsLineKind(kind) && IsStem(element))
        SelectStemOf(*hot);
}

void CTirvonSelectObjPosStem::PressLengthHandle(const CTirvonDrawObject& handle)
{
    drag_ = EDrag::Length;
    dragged_ = {handle.part, handle.element};
    // With a grid size of 100 the automatic length is 800. It stands in for the length wherever
    // the stem has none of its own, so the drag starts from a usable value.
    const int automatic = kAutomaticReach * GridOf(handle.part);
    if (handle.element == nullptr) {
        saved_ = {};
        savedHidden_ = false;
        lengthBase_ = automatic;
    } else {
        const CMIDIevent& stem = *handle.element;
        saved_ = SaveWords(stem);
        savedHidden_ = IsHidden(stem);
        const int length = AsStem(stem).Extension();
        // A stored 0 has two meanings: shown, it is an automatic stem and the drag starts from 8
        // grid units; hidden, it is a real 0 and the drag starts from there.
        lengthBase_ = length == 0 && !savedHidden_ ? automatic : length;
    }
    handleCentre_ = (handle.rect.left + handle.rect.right) / 2;
    GetSelection().SetTrackerFromObject(&handle);
}

void CTirvonSelectObjPosStem::PressBend(const CTirvonDrawObject& object, bool height)
{
    // Bend offsets are measured from the stem's line, so without a drawn line there is nothing to
    // measure from. The return comes before drag_ is set, and no drag begins.
    const CTirvonDrawObject* line = FindStemLine(object.part, object.index);
    if (line == nullptr || GetDocument().GetPart(object.part) == nullptr)
        return;
    CMIDIevent& stem = *object.element;
    drag_ = height ? EDrag::Height : EDrag::Bend;
    dragged_ = {object.part, &stem};
    // The wheel keeps working on the bend pressed last, also after the button is released.
    wheel_ = dragged_;
    saved_ = SaveWords(stem);
    bendIndex_ = object.subIndex == 1 ? 1 : 0;
    middleMode_ = stem.IsStemBendMiddle();
    middleY_ = MiddleYOf(*line);
    rootX_ = RootXOf(*line);
    int strength = 0;
    savedBendX_ = 0;
    savedBendY_ = 0;
    // If the point does not exist, the drag runs without a tracker: OnDrag and ReleaseDrag ask for
    // the point again and change nothing.
    if (stem.GetStemBend(bendIndex_, savedBendX_, savedBendY_, strength))
        GetSelection().SetTrackerFromObject(&object);
}

void CTirvonSelectObjPosStem::TrackStemLine(const CTirvonDrawObject& line)
{
    // There is no element to point at, so the stem is remembered by part, tick and page.
    // CreateTrackedStem takes the part and tick from here when a length drag starts.
    tracked_ = {line.part, line.GetTick(), line.page};
    CTirvonSelection& selection = GetSelection();
    selection.SetTrackerRect(std::nullopt);
    GetDocument().ClearSelection();
    selection.RefreshDrawing();
}

void CTirvonSelectObjPosStem::SelectStemOf(const CTirvonDrawObject& line)
{
    CTirvonSelection& selection = GetSelection();
    selection.SetTrackerRect(std::nullopt);
    CTirvonDoc& doc = GetDocument();
    doc.ClearSelection();
    doc.Select(line.part, line.index, false, true);
    selection.RefreshDrawing();
}

// --- the drag --------------------------------------------------------------------------

void CTirvonSelectObjPosStem::OnDrag(SPagePoint point)
{
    if (drag_ == EDrag::None)
        return;
    CTirvonSelection& selection = GetSelection();
    // Until the pointer leaves the press point the stem stays as it is (a
    // length drag counts sideways moves only), so a press without a move
    // makes no stem element and changes nothing.
    const SPagePoint press = selection.pressPoint;
    if (drag_ == EDrag::Length ? point.x != press.x : !(point == press))
        moved_ = true;
    // moved_ stays set once the pointer has left the press point, so dragging back there still
    // updates the stem instead of freezing it at its last form.
    if (!moved_)
        return;
    const SPagePoint p = DeviceToLogical(point);
    if (drag_ == EDrag::Length) {
        // The first real move on an automatic stem makes its element. When that fails,
        // CreateTrackedStem has already ended the drag.
        if (dragged_.element == nullptr && !CreateTrackedStem())
            return;
        CMIDIevent* stem = Resolve(dragged_);
        if (stem == nullptr) {
            EndDrag();
            return;
        }
        // This changes the document's own element without an undo step. For a stem that existed
        // before the press, ReleaseDrag puts the saved words back before it records the step.
        SetStemLength(*stem, DraggedLength(p, IsLeftHand(dragged_.part)));
        selection.NoteLiveEdit();
        selection.SetTrackerRect(Square(p, 50));
        return;
    }
    CMIDIevent* stem = Resolve(dragged_);
    int x = 0;
    int y = 0;
    int strength = 0;
    if (stem == nullptr || !stem->GetStemBend(bendIndex_, x, y, strength))
        return;
    const SPagePoint bend = DraggedBend(p);
    stem->SetStemBend(bendIndex_, bend.x, bend.y, strength);
    selection.NoteLiveEdit();
    // A bend drag in end mode moves the point sideways only, so the tracker keeps the height of
    // the press: with the line's middle at 5000 and a saved offset of -200 it stays at 4800.
    const bool followsPointer = drag_ == EDrag::Height || middleMode_;
    selection.SetTrackerRect(Square(followsPointer ? p : SPagePoint {p.x, savedBendY_ + middleY_}, 60));
}

bool CTirvonSelectObjPosStem::CreateTrackedStem()
{
    CTirvonDoc& doc = GetDocument();
    // A part below 0 means that no stem line was pressed before the handle, so there is no tick to
    // insert at.
    if (tracked_.part < 0 || doc.GetPart(tracked_.part) == nullptr) {
        EndDrag();
        return false;
    }
    auto stem = MakeStem(tracked_.tick, lengthBase_);
    // The address is taken before ownership passes to the document; dragged_ refers to the element
    // by it for the rest of the drag.
    CMIDIevent* made = stem.get();
    doc.BeginEventAction(str::InsertStep, *made);
    const int index = doc.InsertEvent(tracked_.part, std::move(stem));
    dragged_ = {tracked_.part, made};
    // Saved with the starting length in place, so CancelPress returns the new stem to that length
    // and does not remove it.
    saved_ = SaveWords(*made);
    newStem_ = true;
    tracked_ = {};
    doc.ClearSelection();
    doc.Select(dragged_.part, index, false, true);
    return true;
}

int CTirvonSelectObjPosStem::DraggedLength(SPagePoint page, bool leftHand) const
{
    // Stems run sideways, to the right for the right hand and to the left for the left. With a
    // base of 800 and the handle at x 3000, a pointer at 3150 gives 950 for the right hand and 650
    // for the left. The result may be negative; SetStemLength then stores 0 and hides the stem.
    const int change = page.x - handleCentre_;
    return leftHand ? lengthBase_ - change : lengthBase_ + change;
}

SPagePoint CTirvonSelectObjPosStem::DraggedBend(SPagePoint page) const
{
    // Offsets count from the stem's root in x and from the middle of its line in y. With the root
    // at 1000 and the middle at 5000, the point (1300, 4900) gives (300, -100) in middle mode. A
    // height drag keeps the saved x, a bend drag in end mode the saved y.
    if (drag_ == EDrag::Height)
        return {savedBendX_, page.y - middleY_};
    return {page.x - rootX_, middleMode_ ? page.y - middleY_ : savedBendY_};
}

// --- the release -------------------------------------------------------------------------

void CTirvonSelectObjPosStem::OnLButtonUp(unsigned, SPagePoint point)
{
    if (drag_ == EDrag::None)
        return;
    int index = -1;
    CMIDIevent* stem = dragged_.element != nullptr ? Resolve(dragged_, &index) : nullptr;
    // Also the way out for a press on an automatic stem's handle that never moved: no element was
    // made, so nothing changes.
    if (stem == nullptr) {
        EndDrag();
        return;
    }
    const SPagePoint p = DeviceToLogical(point);
    if (newStem_)
        ReleaseNewStem(*stem, p);
    else
        ReleaseDrag(*stem, index, p);
}

void CTirvonSelectObjPosStem::ReleaseNewStem(CMIDIevent& stem, SPagePoint page)
{
    // The insertion's undo step covers the whole drag: undo takes out the
    // element itself, with the length it has now.
    SetStemLength(stem, DraggedLength(page, IsLeftHand(dragged_.part)));
    EndDrag();
    GetSelection().NoteLiveEdit();
}

void CTirvonSelectObjPosStem::ReleaseDrag(CMIDIevent& stem, int index, SPagePoint page)
{
    const EDrag mode = drag_;
    const SStemRef dragged = dragged_;
    // The copy starts from the state at the press and takes one final edit, so nothing of the
    // intermediate drag positions reaches the undo step.
    auto copy = CMIDIevent::Clone(stem);
    RestoreWords(*copy, saved_);
    bool changed = moved_;
    if (mode == EDrag::Length && changed) {
        SetStemLength(*copy, DraggedLength(page, IsLeftHand(dragged.part)));
        // Back at the length of the press: the automatic stem stays automatic.
        changed = !(AsStem(*copy).Extension() == lengthBase_ && IsHidden(*copy) == savedHidden_);
    } else if (mode != EDrag::Length) {
        int x = 0;
        int y = 0;
        int strength = 0;
        changed = changed && copy->GetStemBend(bendIndex_, x, y, strength);
        const SPagePoint bend = DraggedBend(page);
        // A point released at its old offset counts as unchanged, even if it moved in between.
        changed = changed && !(bend.x == savedBendX_ && bend.y == savedBendY_);
        if (changed)
            copy->SetStemBend(bendIndex_, bend.x, bend.y, strength);
    }
    // The live element must be back in its state at the press before ReplaceAsStep compares and
    // records it. Left as dragged, it could equal the copy, and the change would pass without an
    // undo step.
    RestoreWords(stem, saved_);
    // DraggedBend reads drag_, so the drag may end only after the copy is finished.
    EndDrag();
    CTirvonSelection& selection = GetSelection();
    if (!changed) {
        selection.NoteLiveEdit();
        return;
    }
    // Compared before the replacement, because a successful one puts another element in the stem's
    // place. The wheel must then follow the new address, or Resolve would no longer find its
    // target.
    const bool wheelOnIt = wheel_.element == &stem;
    CMIDIevent* replaced = ReplaceAsStep(str::ChangeStep, dragged.part, index, std::move(copy));
    if (replaced == nullptr)
        selection.NoteLiveEdit();
    else if (wheelOnIt)
        wheel_ = {dragged.part, replaced};
}

void CTirvonSelectObjPosStem::EndDrag()
{
    // dragged_, saved_ and wheel_ are left alone: CancelPress still needs the saved words after
    // this call, and the wheel keeps its target.
    drag_ = EDrag::None;
    newStem_ = false;
    moved_ = false;
}

void CTirvonSelectObjPosStem::CancelPress()
{
    if (drag_ != EDrag::None) {
        CMIDIevent* stem = Resolve(dragged_);
        EndDrag();
        if (stem != nullptr) {
            // A stem made by this drag keeps the form its insertion recorded.
            RestoreWords(*stem, saved_);
            GetSelection().NoteLiveEdit();
        }
    }
    CTirvonSelectionHandler::CancelPress();
}

// --- tracking ------------------------------------------------------------------------------

void CTirvonSelectObjPosStem::ResetTracking()
{
    // With nothing tracked this leaves at once, so a tracker rectangle set for something else
    // stays and nothing is redrawn.
    if (tracked_ == STrackedStem {})
        return;
    tracked_ = {};
    CTirvonSelection& selection = GetSelection();
    selection.SetTrackerRect(std::nullopt);
    selection.RefreshDrawing();
}

bool CTirvonSelectObjPosStem::IsTrackingStem(int part, int tick, int page) const
{
    // The test of the part keeps a query with empty values from matching the state in which
    // nothing is tracked.
    return tracked_.part >= 0 && tracked_ == STrackedStem {part, tick, page};
}

// --- double click and wheel ----------------------------------------------------------------

void CTirvonSelectObjPosStem::AddBendPoint(SPagePoint point)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const SPagePoint p = DeviceToLogical(point);
    const CTirvonDrawObject* line = selection.FindObjectAt(GetView().GetCurrentPage(), p, tn_kind::Line);
    // Points are added only to a selected stem in middle mode.
    if (line == nullptr || !IsStem(line->element) || !doc.IsSelected(line->part, line->index)
        || !line->element->IsStemBendMiddle() || doc.GetPart(line->part) == nullptr)
        return;
    // Part and index are copied now because ReplaceAsStep refreshes the drawing that the line
    // object belongs to.
    const int part = line->part;
    const int index = line->index;
    const SPagePoint offset {p.x - RootXOf(*line), p.y - MiddleYOf(*line)};
    auto copy = CMIDIevent::Clone(*line->element);
    int x[2] = {};
    int y[2] = {};
    int strength[2] = {kNormalStrength, kNormalStrength};
    const bool first = copy->GetStemBend(0, x[0], y[0], strength[0]);
    const bool second = copy->GetStemBend(1, x[1], y[1], strength[1]);
    // A free first point is filled first, then a free second one. With both taken, the nearer one
    // moves, by the sum of the x and y distances: for a click at (100, 0) and points at (0, 0) and
    // (150, 30) the sums are 100 and 80, so the second moves. A tie moves the first.
    int which = 0;
    if (first && !second) {
        which = 1;
    } else if (first && second) {
        const auto distance = [&](int i) { return std::abs(offset.x - x[i]) + std::abs(offset.y - y[i]); };
        which = distance(1) < distance(0) ? 1 : 0;
    }
    // A moved point keeps its strength; a new one starts at the normal 1000.
    const bool existed = which == 0 ? first : second;
    copy->SetStemBend(which, offset.x, offset.y, existed ? strength[which] : kNormalStrength);
    CMIDIevent* replaced = ReplaceAsStep(str::ChangeStep, part, index, std::move(copy));
    // ReplaceAsStep gives null when the click changed nothing; the wheel then takes the element
    // still in place.
    wheel_ = {part, replaced != nullptr ? replaced : doc.GetEvent(part, index)};
    bendIndex_ = which;
    middleMode_ = true;
}

bool CTirvonSelectObjPosStem::OnMouseWheel(int delta, SPagePoint)
{
    return ChangeBendRadius(delta);
}

bool CTirvonSelectObjPosStem::ChangeBendRadius(int delta)
{
    int index = -1;
    CMIDIevent* stem = Resolve(wheel_, &index);
    int x = 0;
    int y = 0;
    int strength = 0;
    // The wheel acts only while its stem is still in the document and selected, and both the mode
    // noted at the press and the stem's present mode are middle.
    if (stem == nullptr || !stem->GetStemBend(bendIndex_, x, y, strength)
        || !GetDocument().IsSelected(wheel_.part, index) || !middleMode_ || !stem->IsStemBendMiddle())
        return false;
    // Whole notches count: a delta of 240 gives 600, and 180 gives 300 because the division drops
    // the rest. A delta of 60 divides to 0 and is raised to one full step in its direction.
    int step = delta / kNotch * kStrengthStep;
    if (step == 0)
        step = delta > 0 ? kStrengthStep : -kStrengthStep;
    const int next = std::clamp(strength + step, kMinStrength, kMaxStrength);
    auto copy = CMIDIevent::Clone(*stem);
    copy->SetStemBend(bendIndex_, x, y, next);
    // At a limit the copy equals the element and no step is recorded, but the wheel still counts
    // as handled.
    if (CMIDIevent* replaced = ReplaceAsStep(str::ChangeStep, wheel_.part, index, std::move(copy)))
        wheel_.element = replaced;
    return true;
}

CMIDIevent* CTirvonSelectObjPosStem::GetWheelTarget() const
{
    return Resolve(wheel_);
}

// --- helpers ----------------------------------------------------------------------------------

CTirvonDrawObject* CTirvonSelectObjPosStem::FindStemLine(int part, int index) const
{
    const CMIDIevent* stem = GetDocument().GetEvent(part, index);
    if (stem == nullptr)
        return nullptr;
    // Gives the first line object drawn for this element, or null when the drawing holds none.
    for (CTirvonDrawObject* object : GetView().GetDrawObjects())
        if (object->element == stem && object->part == part && IsLineKind(object->kind))
            return object;
    return nullptr;
}

bool CTirvonSelectObjPosStem::FindIndex(const SStemRef& ref, int& index) const
{
    // The address is compared with the part's elements before the element
    // is read, so a removed element is never touched.
    index = -1;
    const CMIDItrack* part = GetDocument().GetPart(ref.part);
    if (part == nullptr || ref.element == nullptr)
        return false;
    const auto& elements = part->GetElements();
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].get() == ref.element) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

CMIDIevent* CTirvonSelectObjPosStem::Resolve(const SStemRef& ref, int* index) const
{
    int found = -1;
    const bool held = FindIndex(ref, found);
    // The index is handed out even when the element found is not a stem; it is -1 when the part
    // does not hold the element.
    if (index != nullptr)
        *index = found;
    // The order matters: IsStem reads the element, which is allowed only once FindIndex has found
    // it in the part.
    return held && IsStem(ref.element) ? ref.element : nullptr;
}

bool CTirvonSelectObjPosStem::IsLeftHand(int part) const
{
    const CMIDItrack* track = GetDocument().GetPart(part);
    return track != nullptr && track->leftHand != 0;
}

int CTirvonSelectObjPosStem::GridOf(int part) const
{
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack* track = doc.GetPart(part);
    const CLayoutGenerator& bands = ScoreLayoutOf(doc).GetBands();
    // A negative band counts as band 0. A band beyond those laid out takes its size from the
    // document's layout instead, and the result is at least 1, so an automatic length is never 0.
    const int band = track != nullptr ? std::max(track->band, 0) : 0;
    const int grid = band < bands.GetBandCount() ? bands.GetBandSize(band) : doc.GetLayout().GetPartBandSize(part);
    return std::max(grid, 1);
}

int CTirvonSelectObjPosStem::RootXOf(const CTirvonDrawObject& line) const
{
    // The root is the end at the note: for a line from 1000 to 1800 it is 1000 in a right-hand
    // part and 1800 in a left-hand one. The edges are sorted first because a rectangle may run
    // from right to left.
    const int left = std::min(line.rect.left, line.rect.right);
    const int right = std::max(line.rect.left, line.rect.right);
    return IsLeftHand(line.part) ? right : left;
}

CMIDIevent* CTirvonSelectObjPosStem::ReplaceAsStep(int step, int part, int index, std::unique_ptr<CMIDIevent> copy)
{
    CTirvonDoc& doc = GetDocument();
    CMIDIevent* element = doc.GetEvent(part, index);
    // Null tells the caller that no step was recorded and the old element is still in place.
    // Otherwise the returned address replaces any pointer the caller kept.
    if (element == nullptr || SameContent(*element, *copy))
        return nullptr;
    CMIDIevent* made = copy.get();
    // The step is opened with the old element before the replacement takes it out of the part.
    doc.BeginEventAction(static_cast<unsigned>(step), *element);
    doc.ReplaceEvent(part, index, std::move(copy));
    GetSelection().RefreshDrawing();
    return made;
}

int CTirvonSelectObjPosStem::InsertAsStep(int part, std::unique_ptr<CMIDIevent> element)
{
    CTirvonDoc& doc = GetDocument();
    // The step is opened while the element is still held here; the next line gives it away.
    doc.BeginEventAction(str::InsertStep, *element);
    return doc.InsertEvent(part, std::move(element));
}

void CTirvonSelectObjPosStem::InsertAndSelect(int part, std::unique_ptr<CMIDIevent> element)
{
    CTirvonDoc& doc = GetDocument();
    const int index = InsertAsStep(part, std::move(element));
    doc.ClearSelection();
    doc.Select(part, index, false, true);
    GetSelection().RefreshDrawing();
}
