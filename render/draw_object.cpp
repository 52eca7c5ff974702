/*
 * Fills, orders, indexes and hit-tests the pooled rectangles of a score view. A build starts with
 * CDrawObjectList::Reset, takes objects through Acquire and shapes them with their setters;
 * RebuildIndex then files the note heads that Find and GetNoteX look up, and can run again as more
 * objects arrive. Sort puts the list in page order, which KeepPage and HitTest rely on. Sorting
 * and page filtering permute only the pointer array, while the objects keep their addresses in the
 * pool. The counters inUse_, touched_ and indexed_ tie these steps together, so a change to one
 * step has to keep them consistent for the others.
 */
#include "render/draw_object.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "model/element.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "render/element_words.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Orders the corners of a rectangle that may run backwards, as a curve's can: left 300, right 100
// becomes left 100, right 300.
SPageRect Normalised(const SPageRect& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

const char* PrivateKindName(std::int32_t kind)
{
    switch (kind) {
    case tn_kind::Line:
        return "TDO:Line";
    case tn_kind::LineDot:
        return "TDO:LineDot";
    case tn_kind::LineStart:
        return "TDO:Line Start";
    case tn_kind::LineStop:
        return "TDO:Line Stop";
    case tn_kind::BoxVLine:
        return "TDO:Box / VLine";
    case tn_kind::Block:
        return "TDO:Block";
    case tn_kind::GenEvent:
        return "TDO:GenEvent";
    case tn_kind::VisMeas:
        return "TDO:VisMeas";
    case tn_kind::HBar:
        return "TDO:HBar";
    case tn_kind::TSig:
        return "TDO:TSig";
    case tn_kind::StemHandle:
        return "TDO:Stem handle";
    case tn_kind::StemBend:
        return "TDO:Stem bend";
    case tn_kind::StemHeight:
        return "TDO:Stem height";
    default:
        return "TDO:(Unknown)";
    }
}

// Accepts null, so objects without an element count as not hidden. The type is tested before the
// attribute is read.
bool IsHiddenStem(const CMIDIevent* e)
{
    return e != nullptr && e->type == tn_type::Stem && tn_attr::StemHidden.Of(*e);
}

// --- the curve test of slur blocks ---------------------------------------

struct SPointD {
    double x = 0;
    double y = 0;
};

// Projects p onto the line through a and b and clamps the parameter t to 0..1, so a point beyond
// an end is measured to that end. The result stays squared to avoid a root; callers compare it
// with squared limits.
double SquaredDistanceToSegment(SPointD p, SPointD a, SPointD b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSq = dx * dx + dy * dy;
    double t = 0;
    // Coinciding ends would divide by zero; t then stays 0 and the distance is the one to a.
    if (lengthSq > 0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x;
    const double ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

SPointD Mid(SPointD a, SPointD b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Tests a cubic Bezier curve by halving it until each piece is nearly straight. A piece whose
// surroundings cannot contain p is dropped at once, so the recursion mostly follows the part of
// the curve near the point.
bool CurveNear(const SPointD (&c)[4], SPointD p, double tolerance, int depth)
{
    double minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const SPointD& q : c) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    // A Bezier curve stays inside the bounding box of its control points, so a point farther than
    // the tolerance outside that box cannot be near the curve.
    if (p.x < minX - tolerance || p.x > maxX + tolerance || p.y < minY - tolerance || p.y > maxY + tolerance)
        return false;
    // Squared distance of the inner control points from the chord. At 1 or less both lie within
    // one unit of it and the chord can stand in for the curve.
    const double flatness
        = std::max(SquaredDistanceToSegment(c[1], c[0], c[3]), SquaredDistanceToSegment(c[2], c[0], c[3]));
    // The depth limit ends the recursion even if a piece never gets flat enough; at depth 16 the
    // chord is used regardless.
    if (depth > 15 || flatness <= 1)
        return SquaredDistanceToSegment(p, c[0], c[3]) <= tolerance * tolerance;
    // De Casteljau's construction at the halfway parameter: repeated midpoints give the control
    // points of both halves, which meet in `middle`, so no gap opens between them.
    const SPointD p01 = Mid(c[0], c[1]), p12 = Mid(c[1], c[2]), p23 = Mid(c[2], c[3]);
    const SPointD p012 = Mid(p01, p12), p123 = Mid(p12, p23);
    const SPointD middle = Mid(p012, p123);
    const SPointD first[4] = {c[0], p01, p012, middle};
    const SPointD second[4] = {middle, p123, p23, c[3]};
    return CurveNear(first, p, tolerance, depth + 1) || CurveNear(second, p, tolerance, depth + 1);
}

} // namespace

// --- CTirvonDrawObject ---------------------------------------------------

void CTirvonDrawObject::Reset()
{
    page = -1;
    layer = tn_layer::Normal;
    rect = {};
    anchor = {};
    subIndex = 0;
    ownedLabel.clear();
    label = nullptr;
    tick = -1;
    part = -1;
    index = -1;
    element = nullptr;
    measure = nullptr;
    kind = -1;
    selectOnly = false;
}

// Delegates with the rectangle's centre as anchor. The label pointer is stored as given, so its
// text has to outlive its use here.
void CTirvonDrawObject::SetShape(std::int16_t newPage, const SPageRect& newRect, const char* newLabel)
{
    SetShape(newPage, newRect, newLabel, CentreOf(newRect));
}

void CTirvonDrawObject::SetShape(
    std::int16_t newPage, const SPageRect& newRect, const char* newLabel, SPagePoint newAnchor)
{
    page = newPage;
    rect = newRect;
    label = newLabel;
    anchor = newAnchor;
}

// The pointer is taken after the move because the assignment can change the string's buffer. A
// later SetShape replaces `label`, so an owned label has to be set after the shape.
void CTirvonDrawObject::SetOwnedLabel(std::string text)
{
    ownedLabel = std::move(text);
    label = ownedLabel.c_str();
}

// Leaves layer, anchor, label and the element reference as they were; on a freshly acquired object
// these are the values Acquire gave it.
void CTirvonDrawObject::Init(std::int16_t newPage, std::int32_t newKind, const SPageRect& newRect, std::int32_t newTick)
{
    page = newPage;
    kind = newKind;
    rect = newRect;
    tick = newTick;
}

void CTirvonDrawObject::SetEventRef(
    std::int32_t newPart, std::int32_t newIndex, CMIDIevent* newElement, std::int32_t newTick)
{
    part = newPart;
    index = newIndex;
    element = newElement;
    tick = newTick;
}

void CTirvonDrawObject::CopyFrom(const CTirvonDrawObject& other)
{
    page = other.page;
    layer = other.layer;
    rect = other.rect;
    anchor = other.anchor;
    subIndex = other.subIndex;
    ownedLabel = other.ownedLabel;
    // ownedLabel has to be copied before this line. Keeping the other's pointer would tie this
    // label to a string that changes or goes away with the other object.
    label = other.label == other.ownedLabel.c_str() ? ownedLabel.c_str() : other.label;
    tick = other.tick;
    part = other.part;
    index = other.index;
    element = other.element;
    measure = other.measure;
    kind = other.kind;
    selectOnly = other.selectOnly;
}

// Each output may be null to skip it. The tick comes from GetTick, so a negative stored tick is
// reported as the element's time, while part and index are passed on raw.
CMIDIevent* CTirvonDrawObject::GetEvent(int* outPart, int* outIndex, int* outTick) const
{
    if (outPart != nullptr)
        *outPart = part;
    if (outIndex != nullptr)
        *outIndex = index;
    if (outTick != nullptr)
        *outTick = GetTick();
    return element;
}

// Private kinds are named before the element is consulted, so a stem's handle reads as a handle
// and not as the stem. Below 0x8000 the element's own name wins; without an element, kind 0x90
// gives "Type 90".
std::string CTirvonDrawObject::GetTypeName() const
{
    if (kind < 0)
        return element != nullptr ? "(unset, " + element->GetTypeName() + ")" : "(unset)";
    if (kind >= 0x8000)
        return PrivateKindName(kind);
    if (element != nullptr)
        return element->GetTypeName();
    return platform::cformat("Type %x", static_cast<unsigned>(kind));
}

bool CTirvonDrawObject::HitTest(int onPage, SPagePoint point) const
{
    if (onPage != page)
        return false;
    SPageRect r = Normalised(rect);
    // Thin shapes get 100 units on both sides so they can be grabbed: a width of 0 becomes 200 and
    // 99 becomes 299, while 100 stays as it is. Height is treated separately in the same way.
    if (r.right - r.left < 100) {
        r.left -= 100;
        r.right += 100;
    }
    if (r.bottom - r.top < 100) {
        r.top -= 100;
        r.bottom += 100;
    }
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

// Rebuilds the slur as a cubic from the rectangle's start and end corners, with both inner control
// points at the anchor's x, a third of the height above and below it. The rectangle is
// deliberately not normalised here, since its corners are the curve's ends.
bool CTirvonDrawObject::HitTestCurve(CTirvonDoc& doc, int onPage, SPagePoint point) const
{
    if (onPage != page || element == nullptr)
        return false;
    const SProfilePen pen = doc.GetProfileBrushAndPen(element).pen;
    const std::int32_t w = pen.null || pen.width <= 0 ? 1 : pen.width;
    // Negative when the curve runs upwards, which swaps the two inner control points so that they
    // still follow the direction from start to end.
    const std::int32_t h = rect.bottom - rect.top;
    // Half the pen width plus 30 units of slack: a pen 20 wide gives 40.
    const double tolerance = std::max(w, 1) * 0.5 + 30;
    const SPointD p{static_cast<double>(point.x), static_cast<double>(point.y)};
    // Tries the centre line and two curves bulging half a pen width to either side. The three
    // share their ends, so the tested band is widest towards the middle.
    for (const int t : {-1, 0, 1}) {
        const double cx = anchor.x + t * (w / 2.0);
        const SPointD curve[4] = {{static_cast<double>(rect.left), static_cast<double>(rect.top)},
            {cx, static_cast<double>(anchor.y - h / 3)}, {cx, static_cast<double>(anchor.y + h / 3)},
            {static_cast<double>(rect.right), static_cast<double>(rect.bottom)}};
        if (CurveNear(curve, p, tolerance, 0))
            return true;
    }
    return false;
}

// Objects that are not stems, and stems without a positive extension, pass without any geometry; a
// hidden stem fails. For the rest, the chosen edge has to lie within one unit of the segment's x
// at the stem's mid-height.
bool CTirvonDrawObject::IsOnStemSegment(bool useLeftEdge, const SLineSegment& segment) const
{
    if (element == nullptr || element->type != tn_type::Stem)
        return true;
    if (tn_attr::StemHidden.Of(*element))
        return false;
    if (AsStem(*element).Extension() <= 0)
        return true;
    const double x = InterpolateX(segment, (rect.top + rect.bottom) / 2);
    const std::int32_t edge = useLeftEdge ? rect.left : rect.right;
    return std::abs(edge - x) <= 1.0;
}

bool CTirvonDrawObject::IsEventSelected(const CTirvonDoc& doc) const
{
    if (element == nullptr || doc.IsSelected(part, index))
        return true;
    if (kind != tn_kind::StemHandle || !IsHiddenStem(element))
        return false;
    const CMIDItrack* track = doc.GetPart(part);
    if (track == nullptr)
        return false;
    // Depends on the track keeping events of equal time side by side: the scan starts at the
    // stem's time and stops at the first event with another time.
    for (int i = track->LowerBound(element->time); i < track->GetSize(); ++i) {
        const CMIDIevent* e = track->GetAt(i);
        if (e->time != element->time)
            break;
        if (e->type == tn_type::Note && doc.IsSelected(part, i))
            return true;
    }
    return false;
}

// A y outside the segment extrapolates along its line. The cast to double comes before the
// multiplication, so the fraction is kept: from (0,0) to (10,100), y 25 gives 2.5.
double InterpolateX(const SLineSegment& s, std::int32_t y)
{
    if (s.from.y == s.to.y)
        return s.from.x;
    return s.from.x + static_cast<double>(s.to.x - s.from.x) * (y - s.from.y) / (s.to.y - s.from.y);
}

// Objects that are hit only while selected never count as small, so they gain no preference in the
// hit test.
bool IsSmallNoteObject(const CTirvonDrawObject& o)
{
    const CMIDIevent* e = o.element;
    if (o.selectOnly || e == nullptr)
        return false;
    const std::int32_t kind = o.ResolvedKind();
    // The data length is checked before the shape is asked for, so a note with fewer than four
    // data bytes is judged by class and attribute alone.
    if (kind == tn_kind::NoteHead)
        return AsNote(*e).ClassIs(NoteClass::Small) || tn_attr::GraceNote.Of(*e)
            || (e->ndata >= 4 && AsNote(*e).ShapeIs(NoteShape::Grace));
    return kind == tn_type::Symbol && e->text == "t-small";
}

// --- CDrawObjectList -----------------------------------------------------

CTirvonDrawObject& CDrawObjectList::Acquire(
    int part, int index, CMIDIevent* element, int tick, const CVisMeasure* measure)
{
    if (inUse_ == pointers_.size()) {
        pool_.push_back(std::make_unique<CTirvonDrawObject[]>(GrowthStep));
        for (std::size_t i = 0; i < GrowthStep; ++i)
            pointers_.push_back(&pool_.back()[i]);
    }
    CTirvonDrawObject& object = *pointers_[inUse_++];
    // A maximum, since KeepPage lowers inUse_ while the slots behind it remain permuted; Reset has
    // to restore those too.
    touched_ = std::max(touched_, inUse_);
    object.Reset();
    object.measure = measure;
    object.SetEventRef(part, index, element, tick);
    if (measure != nullptr)
        object.page = static_cast<std::int16_t>(measure->page);
    return object;
}

void CDrawObjectList::Reset()
{
    // The last sort left the pointers in page order, scattered over the
    // pool; a build that takes the objects in the pool's own order walks
    // its memory straight through, and so do its passes over the list.
    // A build of one page after a build of every page hands out few of
    // them: only those are put back.
    for (std::size_t at = 0; at < touched_; ++at)
        pointers_[at] = &pool_[at / GrowthStep][at % GrowthStep];
    touched_ = 0;
    inUse_ = 0;
    indexed_ = 0;
    sortedSinceIndex_ = false;
    byPartTick_.Clear();
    byTick_.Clear();
}

namespace {

// Flips the sign bit so that unsigned order matches signed order: -1 becomes 0x7FFF and 0 becomes
// 0x8000. The cast to the unsigned type of the same width keeps a negative value from spilling
// into neighbouring fields when packed.
std::uint64_t Biased(std::int16_t v)
{
    return static_cast<std::uint16_t>(v) ^ 0x8000u;
}

std::uint64_t Biased(std::int32_t v)
{
    return static_cast<std::uint32_t>(v) ^ 0x80000000u;
}

} // namespace

// Each field is moved to unsigned so that the words compare as the fields do.
bool CDrawObjectList::SSortKey::operator<(const SSortKey& o) const
{
    if (high != o.high)
        return high < o.high;
    if (low != o.low)
        return low < o.low;
    return position < o.position;
}

// A score has few pages and fewer layers, so the keys are first dealt out by
// page and layer (keeping their order) and each group is then sorted on its
// own, small enough to stay in the cache; with more groups than keys
// everything is sorted at once.
void CDrawObjectList::SortKeys(std::vector<SSortKey>& keys, std::vector<SSortKey>& scratch)
{
    const auto pageOf = [](const SSortKey& k) { return static_cast<std::uint16_t>(k.high >> 48); };
    const auto layerOf = [](const SSortKey& k) { return static_cast<std::uint16_t>(k.high >> 32); };
    std::uint16_t firstPage = 0xFFFF;
    std::uint16_t lastPage = 0;
    std::vector<std::uint16_t> layers;
    for (const SSortKey& k : keys) {
        firstPage = std::min(firstPage, pageOf(k));
        lastPage = std::max(lastPage, pageOf(k));
        // Comparing with the layer added last spares the search for runs of equal layers.
        if ((layers.empty() || layers.back() != layerOf(k))
            && std::find(layers.begin(), layers.end(), layerOf(k)) == layers.end())
            layers.push_back(layerOf(k));
    }
    // Empty pages inside the range count too: pages 2 to 4 with two layers make 6 groups.
    const std::size_t groups = (static_cast<std::size_t>(lastPage - firstPage) + 1) * layers.size();
    if (groups > keys.size()) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    std::sort(layers.begin(), layers.end());
    std::vector<std::size_t> starts(groups + 1, 0);
    std::uint16_t layer = layers.front();
    std::size_t layerIndex = 0;
    for (SSortKey& k : keys) {
        // The index is looked up only when the layer changes; the initial index 0 matches
        // layers.front().
        if (layerOf(k) != layer) {
            layer = layerOf(k);
            layerIndex = static_cast<std::size_t>(
                std::lower_bound(layers.begin(), layers.end(), layer) - layers.begin());
        }
        const std::size_t page = static_cast<std::size_t>(pageOf(k) - firstPage);
        // Numbers the groups by page first and layer second, so ascending groups are already in
        // final order. With two layers, page offset 1 and layer index 1 give group 3.
        k.group = static_cast<std::uint32_t>(page * layers.size() + layerIndex);
        // Counting one slot ahead lets the running sum turn counts into start positions: group
        // sizes 2, 0, 3 give starts 0, 2, 2, 5.
        ++starts[k.group + 1];
    }
    for (std::size_t g = 0; g < groups; ++g)
        starts[g + 1] += starts[g];
    // A separate cursor per group, because `starts` is still needed unchanged as the bounds of the
    // group sorts.
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    scratch.resize(keys.size());
    for (const SSortKey& k : keys)
        scratch[next[k.group]++] = k;
    for (std::size_t g = 0; g < groups; ++g)
        std::sort(scratch.begin() + static_cast<std::ptrdiff_t>(starts[g]),
            scratch.begin() + static_cast<std::ptrdiff_t>(starts[g + 1]));
    keys.swap(scratch);
}

void CDrawObjectList::Sort()
{
    if (inUse_ < 2)
        return;
    // The keys are copied out first so the sort runs over contiguous memory;
    // the list position as the last key keeps equal objects in their order.
    sortKeys_.clear();
    for (std::size_t i = 0; i < inUse_; ++i) {
        CTirvonDrawObject* o = pointers_[i];
        // Page takes the top 16 bits, layer the next 16 and top the low 32. The stored kind is
        // used, not the resolved one, so objects with kind -1 come before those with a set kind at
        // the same place.
        sortKeys_.push_back({Biased(o->page) << 48 | Biased(o->layer) << 32 | Biased(o->rect.top),
            Biased(o->rect.left) << 32 | Biased(o->kind), static_cast<std::uint32_t>(i), 0, o});
    }
    SortKeys(sortKeys_, sortScratch_);
    for (std::size_t i = 0; i < inUse_; ++i)
        pointers_[i] = sortKeys_[i].object;
    // The indexes stay valid; the next RebuildIndex files every object
    // again, in the new order.
    sortedSinceIndex_ = true;
}

// Needs the list sorted by page, as it finds the page's run by binary search. If the page has no
// objects the run is empty and nothing stays in use.
void CDrawObjectList::KeepPage(int page)
{
    const auto begin = pointers_.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(inUse_);
    const auto first = std::lower_bound(begin, end, page, [](const CTirvonDrawObject* o, int p) { return o->page < p; });
    const auto last = std::upper_bound(first, end, page, [](int p, const CTirvonDrawObject* o) { return p < o->page; });
    // Rotating instead of erasing keeps every pool pointer in the array: pages 0 0 1 1 2 with page
    // 1 kept become 1 1 0 0 2, with two in use.
    std::rotate(begin, first, last);
    inUse_ = static_cast<std::size_t>(last - first);
    // The indexes may still hold objects just dropped, so they are emptied and filed from the
    // start.
    indexed_ = 0;
    sortedSinceIndex_ = false;
    byPartTick_.Clear();
    byTick_.Clear();
    RebuildIndex();
}

// Part 2, tick 480 gives 0x00000002000001E0. The tick goes through 32 unsigned bits first,
// otherwise a negative one would overwrite the part.
std::uint64_t CDrawObjectList::PartTickKey(int part, int tick)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(part)) << 32) | static_cast<std::uint32_t>(tick);
}

void CDrawObjectList::CNoteIndex::Clear()
{
    keys_.clear();
    objects_.clear();
}

// Keeps keys_ and objects_ parallel and sorted. `added` is sorted in place, stably, so entries of
// equal keys stay in list order.
void CDrawObjectList::CNoteIndex::Merge(std::vector<std::pair<std::uint64_t, CTirvonDrawObject*>>& added)
{
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(added.begin(), added.end(), byKey);
    // Entries of equal keys: the ones held first, as they come earlier in the list.
    if (keys_.empty() || added.empty() || keys_.back() <= added.front().first) {
        for (const auto& [key, object] : added) {
            keys_.push_back(key);
            objects_.push_back(object);
        }
        return;
    }
    mergedKeys_.clear();
    mergedObjects_.clear();
    mergedKeys_.reserve(keys_.size() + added.size());
    mergedObjects_.reserve(keys_.size() + added.size());
    std::size_t i = 0;
    for (const auto& [key, object] : added) {
        // The `<=` puts held entries before new ones of the same key: held 1 3 5 and added 3 4
        // merge to 1, 3, new 3, 4, 5.
        for (; i < keys_.size() && keys_[i] <= key; ++i) {
            mergedKeys_.push_back(keys_[i]);
            mergedObjects_.push_back(objects_[i]);
        }
        mergedKeys_.push_back(key);
        mergedObjects_.push_back(object);
    }
    mergedKeys_.insert(mergedKeys_.end(), keys_.begin() + static_cast<std::ptrdiff_t>(i), keys_.end());
    mergedObjects_.insert(mergedObjects_.end(), objects_.begin() + static_cast<std::ptrdiff_t>(i), objects_.end());
    keys_.swap(mergedKeys_);
    objects_.swap(mergedObjects_);
}

// The span views objects_ directly, so it must not be kept across a later Merge or Clear.
CDrawObjectList::ObjectArray CDrawObjectList::CNoteIndex::Find(std::uint64_t key) const
{
    const auto [from, to] = std::equal_range(keys_.begin(), keys_.end(), key);
    return ObjectArray(objects_.data() + (from - keys_.begin()), static_cast<std::size_t>(to - from));
}

void CDrawObjectList::RebuildIndex()
{
    // After a sort, positions no longer tell which objects were filed, so the incremental path is
    // dropped and everything is filed again.
    if (sortedSinceIndex_) {
        indexed_ = 0;
        byPartTick_.Clear();
        byTick_.Clear();
        sortedSinceIndex_ = false;
    }
    std::vector<std::pair<std::uint64_t, CTirvonDrawObject*>>& byPartTick = addedByPartTick_;
    std::vector<std::pair<std::uint64_t, CTirvonDrawObject*>>& byTick = addedByTick_;
    byPartTick.clear();
    byTick.clear();
    // Visits only objects acquired since the last call: with 100 indexed and 130 in use, positions
    // 100 to 129. Kind, part and tick therefore have to be set before this runs.
    for (std::size_t i = indexed_; i < inUse_; ++i) {
        CTirvonDrawObject* o = pointers_[i];
        if (o->ResolvedKind() != tn_kind::NoteHead)
            continue;
        byPartTick.emplace_back(PartTickKey(o->part, o->tick), o);
        byTick.emplace_back(static_cast<std::uint32_t>(o->tick), o);
    }
    indexed_ = inUse_;
    byPartTick_.Merge(byPartTick);
    byTick_.Merge(byTick);
}

CDrawObjectList::ObjectArray CDrawObjectList::Find(int part, int tick) const
{
    return byPartTick_.Find(PartTickKey(part, tick));
}

CDrawObjectList::ObjectArray CDrawObjectList::Find(int tick) const
{
    return byTick_.Find(static_cast<std::uint32_t>(tick));
}

CTirvonDrawObject& CDrawObjectList::At(std::size_t i) const
{
    // Checked against inUse_, since pointers_ also holds pool objects that are not in use.
    if (i >= inUse_)
        platform::throwInvalidArgument("CDrawObjectList::At: position outside the objects in use");
    return *pointers_[i];
}

namespace {

// A filter for Line also accepts its dotted form. A negative filter still rejects objects without
// an element unless they are stem lines or stem handles, so decorations cannot be picked.
bool PassesKindFilter(const CTirvonDrawObject& o, int filter)
{
    const std::int32_t kind = o.ResolvedKind();
    if (filter >= 0)
        return kind == filter || (filter == tn_kind::Line && kind == tn_kind::LineDot);
    return o.element != nullptr || kind == tn_kind::Line || kind == tn_kind::LineDot || kind == tn_kind::StemHandle;
}

} // namespace

CTirvonDrawObject* CDrawObjectList::HitTest(CTirvonDoc& doc, int page, SPagePoint point, int kindFilter) const
{
    CTirvonDrawObject* result = nullptr;
    bool resultSmall = false;
    for (std::size_t i = 0; i < inUse_; ++i) {
        CTirvonDrawObject* o = pointers_[i];
        // Valid only on a list sorted by page; objects of earlier pages are turned away by the
        // page check in the object's own test.
        if (o->page > page)
            break;
        // Select-only objects need a current selection, and this is the one way a hidden stem's
        // handle can be hit; other objects of a hidden stem are skipped.
        if (o->selectOnly ? !o->IsEventSelected(doc) : IsHiddenStem(o->element))
            continue;
        if (o->layer != tn_layer::Normal && o->layer != tn_layer::Front && o->layer != tn_layer::Top)
            continue;
        if (!PassesKindFilter(*o, kindFilter))
            continue;
        const bool curve = o->kind == tn_kind::Block && o->element != nullptr && o->element->type == tn_type::Slur;
        if (!(curve ? o->HitTestCurve(doc, page, point) : o->HitTest(page, point)))
            continue;
        const bool small = IsSmallNoteObject(*o);
        const bool narrower = result != nullptr
            && std::abs(o->rect.right - o->rect.left) < std::abs(result->rect.right - result->rect.left);
        // Smallness outranks width: a small head 400 wide replaces a normal one 300 wide, and a
        // normal one 50 wide does not win it back. Equal widths keep the earlier object.
        if (result == nullptr || (small && !resultSmall) || (small == resultSmall && narrower)) {
            result = o;
            resultSmall = small;
        }
    }
    return result;
}

// Reads the note index, so RebuildIndex has to have filed the heads first. Returns false and
// leaves x untouched if no head qualifies.
bool CDrawObjectList::GetNoteX(int part, int tick, std::int32_t& x, int mode) const
{
    std::int64_t sum = 0;
    std::int32_t best = 0;
    int count = 0;
    for (const CTirvonDrawObject* o : Find(part, tick)) {
        if (o->label == nullptr || o->HasLabel(".") || o->HasLabel("v"))
            continue;
        const std::int32_t cx = (o->rect.left + o->rect.right) / 2;
        // The first head always sets `best`, so its initial 0 never competes with real positions.
        if (count == 0 || (mode > 0 && cx > best) || (mode < 0 && cx < best))
            best = cx;
        sum += cx;
        ++count;
    }
    if (count == 0)
        return false;
    // The mean drops its fraction: centres 100 and 105 give 102.
    x = mode == 0 ? static_cast<std::int32_t>(sum / count) : best;
    return true;
}
