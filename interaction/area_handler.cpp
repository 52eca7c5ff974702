/*
 * Turns mouse input in the score into clicks, rubber-band selections or a stretch, which scales a
 * passage in time between two selected notes. A press on empty space opens a band; one that
 * PrepareStretch accepts fills start and end tables and a map of time shifts, and a mainly
 * vertical drag then starts the stretch. During it the part holds scaled copies while saved_ keeps
 * the originals, which must go back before the next preview, a commit or a cancel, because the
 * tables are indexed by their order. The release computes the result once more and writes it as
 * one undo step.
 */
#include "interaction/area_handler.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/selection.h"
#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/input_keys.h"
#include "platform/prompts.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace in = platform::input;

namespace {
constexpr int kStretchDistance = 10; // pixels a drag moves before it stretches or is handed on
constexpr double kMaxTick = std::numeric_limits<std::int32_t>::max();
// A black key uses these as lead and trail, a white key uses them swapped. With 96 ticks to a
// band, a black key gets lead -144 and trail 72, a white key lead 72 and trail -144.
constexpr double kBlackLead = -1.5; // shifts of the time map, in band sizes expressed in ticks
constexpr double kBlackTrail = 0.75;

const CVisMeasCreator& MeasuresOf(CTirvonDoc& doc)
{
    return ScoreLayoutOf(doc).GetMeasures();
}

bool IsNoteOrNoteSymbol(const CMIDIevent& element)
{
    return element.type == tn_type::Note || IsNoteSymbol(&element);
}

int HeightOf(const CVisMeasure& m)
{
    return m.measureRect.bottom - m.measureRect.top;
}

// The time at a page y within a measure, in fractional ticks; nullopt for a
// measure without height.
std::optional<double> TimeAtY(const CVisMeasure& m, double y)
{
    const int height = HeightOf(m);
    if (height <= 0)
        return std::nullopt;
    // Not clamped: a y outside the measure extrapolates, so the time can be negative. With start
    // tick 1920, length 1920, top 100 and height 160, y 180 gives 1920 + 80 * 1920 / 160 = 2880.
    return m.startTick + (y - m.measureRect.top) * m.length / height;
}

// A time as the index of a measure lookup: never negative, within int.
std::int32_t LookupTick(double time)
{
    // Clamped while still a double, since converting a value outside the int32 range is undefined;
    // the fraction is then cut off.
    return static_cast<std::int32_t>(std::clamp(time, 0.0, kMaxTick));
}

// The object's rectangle overlaps the band; a line of no width or height
// counts by its one dimension.
bool Overlaps(SPageRect object, const SPageRect& band)
{
    object = Normalized(object);
    if (object.right == object.left)
        ++object.right;
    if (object.bottom == object.top)
        ++object.bottom;
    // Strict comparisons: rectangles that merely touch along an edge do not overlap.
    return object.left < band.right && object.right > band.left && object.top < band.bottom
        && object.bottom > band.top;
}

void ShowNoMeasure(CTirvonDoc& doc, std::int32_t tick)
{
    doc.GetServices().prompts.show(MeasuresOf(doc).NoMeasureText(tick), platform::PromptIcon::Warning);
}
} // namespace

// One item of the stretched range for the time map: its start and the shifts
// it asks for before (lead) and after (trail) it; grace items ask for none.
struct CTirvonSelectArea::SMapRecord {
    double tick;
    double lead;
    double trail;
    bool normal;
};

CTirvonSelectArea::CTirvonSelectArea(SAreaServices services)
    : services_(std::move(services))
{
}

CTirvonSelectArea::~CTirvonSelectArea() = default;

// --- activation, press, drag, release, keys ------------------------------------------

void CTirvonSelectArea::Activate(bool active)
{
    // Leaving this handler takes back a preview still standing in the part, so that no scaled
    // copies stay there without an undo step.
    if (active) {
        GetDocument().ClearSelection();
        return;
    }
    RestoreAndRefresh();
    EndStretch();
    band_.reset();
}

void CTirvonSelectArea::OnLButtonDown(unsigned flags, SPagePoint point)
{
    // A press on an object leaves the selection alone: a stretch needs both notes still selected,
    // and a plain click changes the selection at release.
    stretching_ = false;
    part_ = -1;
    band_.reset();
    PrepareStretch(point);
    if (GetSelection().GetHotObject() != nullptr)
        return;
    // A press on empty space starts a rubber band; the press itself counts as
    // the click that clears the selection (unless Ctrl adds to it).
    if ((flags & in::MouseControl) == 0)
        GetDocument().ClearSelection();
    GetSelection().UpdateAllViews();
    const SPagePoint page = DeviceToLogical(point);
    // Both corners begin at the press, so a click without movement leaves an empty band, which
    // selects nothing.
    band_ = SBand {page, page};
}

void CTirvonSelectArea::OnDrag(SPagePoint point)
{
    // Once no band is open, part_ >= 0 with stretching_ false means the press is armed but
    // undecided, until the pointer has moved kStretchDistance in one direction.
    if (band_) {
        band_->to = DeviceToLogical(point);
        return;
    }
    // Alt held before the stretch begins disarms it, and the drag is handed on below; once the
    // stretch runs, Alt is not looked at here.
    if (!stretching_ && GetSelection().GetHost().IsAltDown())
        part_ = -1;
    if (stretching_) {
        TrackStretch(point);
        return;
    }
    if (part_ < 0) {
        GetSelection().TakeOverDrag(point);
        return;
    }
    const int dx = std::abs(point.x - pressPoint_.x);
    const int dy = std::abs(point.y - pressPoint_.y);
    if (dx < kStretchDistance && dy < kStretchDistance)
        return;
    // The larger movement decides and a tie is handed on: 4 across and 12 down starts the stretch,
    // 12 across and 12 down goes to TakeOverDrag.
    if (dx >= dy) {
        part_ = -1;
        GetSelection().TakeOverDrag(point);
        return;
    }
    // From here on keys and commands go to this handler, not to the owner of
    // the note that was pressed.
    stretching_ = true;
    GetSelection().SetHotObject(nullptr);
    TrackStretch(point);
}

void CTirvonSelectArea::OnLButtonUp(unsigned flags, SPagePoint point)
{
    if (band_) {
        band_->to = DeviceToLogical(point);
        FinishBand();
        return;
    }
    if (stretching_) {
        // The release point may differ from the last drag point, so newStart_ is brought up to
        // date first. EndStretch comes last because CommitStretch still needs part_.
        TrackStretch(point);
        CommitStretch();
        EndStretch();
        return;
    }
    ClickRelease(flags, point);
}

void CTirvonSelectArea::ClickRelease(unsigned flags, SPagePoint point)
{
    // An armed press released before the drag threshold also ends here, so the stretch is disarmed
    // first.
    part_ = -1;
    CTirvonDoc& doc = GetDocument();
    CTirvonSelection& selection = GetSelection();
    if ((flags & in::MouseControl) == 0)
        doc.ClearSelection();
    CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot != nullptr && hot->element != nullptr) {
        const int part = hot->part;
        const int index = hot->index;
        if (hot->element->type == tn_type::Stem)
            selection.ResetTracker(IViewSelection::TrackerErase, nullptr);
        doc.Select(part, index, true, true);
        if (services_.showInElementList)
            services_.showInElementList(part, index);
    } else if (hot != nullptr && (hot->kind == tn_kind::Line || hot->kind == tn_kind::LineDot)) {
        selection.GetHandler(tn_handler::ObjPosStem).OnLButtonDown(flags, point);
        return;
    }
    selection.UpdateAllViews();
}

void CTirvonSelectArea::FinishBand()
{
    // Read before the reset, as BandRect returns an empty rectangle when there is no band.
    const SPageRect band = BandRect();
    band_.reset();
    CTirvonSelection& selection = GetSelection();
    selection.SetTrackerRect(std::nullopt);
    if (band.right > band.left && band.bottom > band.top) {
        CTirvonDoc& doc = GetDocument();
        const int page = GetView().GetCurrentPage();
        // An object counts only on the current page and while its part and index still lead to the
        // element it was drawn for; otherwise an outdated drawing could select a different
        // element.
        for (const CTirvonDrawObject* object : GetView().GetDrawObjects())
            if (object->page == page && object->element != nullptr && Overlaps(object->rect, band)
                && doc.GetEvent(object->part, object->index) == object->element)
                doc.Select(object->part, object->index, false, true);
    }
    selection.UpdateAllViews();
}

SPageRect CTirvonSelectArea::BandRect() const
{
    if (!band_)
        return {};
    return Normalized({band_->from.x, band_->from.y, band_->to.x, band_->to.y});
}

void CTirvonSelectArea::GetStatusText(std::string& text)
{
    // While a band is open this call is what shows it: OnDrag just moves the corner, and the
    // tracker rectangle is set here. The text is left untouched.
    if (band_) {
        GetSelection().SetTrackerRect(BandRect());
        return;
    }
    CTirvonSelectionHandler::GetStatusText(text);
}

bool CTirvonSelectArea::OnKeyDown(int code)
{
    if (code != in::vk::Escape || (!stretching_ && !band_))
        return false;
    // The press ends here: the passage goes back, the band is dropped and the
    // release that follows acts as a click.
    GetSelection().CancelPress();
    GetSelection().RefreshDrawing();
    return true;
}

void CTirvonSelectArea::CancelPress()
{
    CTirvonSelectionHandler::CancelPress();
    RestoreAndRefresh();
    EndStretch();
    if (band_) {
        band_.reset();
        GetSelection().SetTrackerRect(std::nullopt);
    }
}

void CTirvonSelectArea::EndStretch()
{
    // Does not touch saved_: callers restore or commit the passage first, or the scaled copies
    // would stay in the part.
    stretching_ = false;
    part_ = -1;
}

void CTirvonSelectArea::RestoreAndRefresh()
{
    if (RestoreEvents())
        GetSelection().NoteLiveEdit();
}

// --- committing -----------------------------------------------------------------------

void CTirvonSelectArea::CommitStretch()
{
    CTirvonDoc& doc = GetDocument();
    const int part = part_;
    // The undo step must delete the originals, not preview copies, and the indexes computed below
    // count in the originals' order, which the sorted preview may have changed.
    const bool restored = RestoreEvents();
    if (restored)
        doc.NoteStructureChange();
    CMIDItrack::Elements copies;
    std::vector<int> indexes;
    // A release at the old start commits nothing; the drawing is then refreshed only if a preview
    // had been shown.
    const bool computed = newStart_ != oldStart_ && ComputeStretchedEvents(copies, indexes);
    // Every original must be deletable before any copy goes in, so that no
    // element ever stands twice.
    const bool deletable = computed && std::all_of(indexes.begin(), indexes.end(), [&](int index) {
        const CMIDIevent* original = doc.GetEvent(part, index);
        return original != nullptr && original->level == 0 && !doc.IsTemplateText(part, original);
    });
    if (!deletable || indexes.empty()) {
        if (restored)
            GetSelection().RefreshDrawing();
        return;
    }
    doc.BeginAction(str::ChangeStep, "", "");
    std::vector<bool> deleted(indexes.size(), false);
    // The indexes ascend, so deleting from the last one down leaves the positions of those still
    // to be deleted unchanged.
    for (std::size_t i = indexes.size(); i-- > 0;)
        deleted[i] = doc.DeleteEvent(part, indexes[i]);
    // copies[i] replaces the original at indexes[i] and is left out where the deletion failed.
    // Inserting waits until the deletions are done, as it could shift the remaining indexes.
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (deleted[i])
            doc.InsertEvent(part, std::move(copies[i]));
    GetSelection().RefreshDrawing();
}

// --- preparing --------------------------------------------------------------------------

bool CTirvonSelectArea::PrepareStretch(SPagePoint point)
{
    // Accepts a press on one of exactly two selected notes or note-like symbols, both in one part:
    // the pressed one is dragged, the other is the anchor. part_ is set last, so after a refusal
    // it keeps the -1 from OnLButtonDown and half-filled tables are not used.
    CTirvonDoc& doc = GetDocument();
    CTirvonSelection& selection = GetSelection();
    if (selection.GetHost().IsAltDown() || doc.GetSelection() != tn_select::Elements)
        return false;
    const CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr || hot->element == nullptr || !IsNoteOrNoteSymbol(*hot->element)
        || doc.GetEvent(hot->part, hot->index) != hot->element || !doc.IsSelected(hot->part, hot->index)
        || hot->GetTick() != hot->element->time || hot->measure == nullptr)
        return false;
    const int part = hot->part;
    int other = -1;
    int count = 0;
    const CMIDIfile& score = doc.GetScore();
    for (int p = 0; p < score.GetPartCount(); ++p) {
        const CMIDItrack& each = *score.GetPart(p);
        for (int i = 0; i < each.GetSize(); ++i) {
            if (!IsNoteOrNoteSymbol(*each.GetAt(i)) || !doc.IsSelected(p, i))
                continue;
            if (p != part)
                return false;
            ++count;
            if (i != hot->index)
                other = i;
        }
    }
    if (count != 2 || other < 0)
        return false;
    const CVisMeasure& pressed = *hot->measure;
    const std::optional<double> pointer = TimeAtY(pressed, DeviceToLogical(point).y);
    if (!pointer || !FillTables(part, hot->index, other) || !BuildTimeMap(part))
        return false;
    // A trial with the start unmoved, which gives scale 1; it fails when the range, shifts
    // included, has no length.
    double scale = 0;
    if (!ComputeStretchScale(anchor_, oldStart_, oldStart_, scale))
        return false;
    FindPivotAndEnds(part);
    // The later of the two keeps its end during the stretch, so that end bounds a forward drag. A
    // symbol without duration sets no bound.
    const int later = oldStart_ > anchor_ ? hot->index : other;
    const CMIDIevent& laterElement = *score.GetPart(part)->GetAt(later);
    limitEnd_ = end_[static_cast<std::size_t>(later)];
    limitActive_ = laterElement.type == tn_type::Note || laterElement.duration > 0;
    pointerTick_ = *pointer;
    pressMeasure_ = pressed.index;
    pressStaff_ = score.GetPart(part)->band;
    pressPoint_ = point;
    part_ = part;
    return true;
}

bool CTirvonSelectArea::FillTables(int part, int hotIndex, int otherIndex)
{
    // Both tables are indexed like the part's elements. The result is false when the two starts
    // coincide, since a range of no length has no scale.
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack& track = *doc.GetPart(part);
    const auto size = static_cast<std::size_t>(track.GetSize());
    start_.assign(size, 0.0);
    end_.assign(size, 0.0);
    timeMap_.clear();
    freeSymbols_ = false;
    for (std::size_t i = 0; i < size; ++i)
        start_[i] = track.GetElements()[i]->time;
    // Note-like symbols count from where they are drawn.
    for (const CTirvonDrawObject* object : GetView().GetDrawObjects()) {
        if (object->part != part || object->element == nullptr || !IsNoteSymbol(object->element)
            || object->measure == nullptr || track.GetAt(object->index) != object->element)
            continue;
        const std::optional<double> drawn
            = TimeAtY(*object->measure, (object->rect.top + object->rect.bottom) / 2.0);
        if (!drawn)
            continue;
        start_[static_cast<std::size_t>(object->index)] = *drawn;
        // With such a symbol in the part, TrackStretch also accepts times below 0 and a pointer
        // that HitTestPitch does not place.
        freeSymbols_ = true;
    }
    // The ends of symbols build on start_, so this loop must follow the one that puts in the drawn
    // times.
    for (std::size_t i = 0; i < size; ++i) {
        const CMIDIevent& e = *track.GetElements()[i];
        end_[i] = e.type == tn_type::Note ? doc.GetScore().GetElementEnd(&e) : std::max(e.duration, 0) + start_[i];
    }
    anchor_ = start_[static_cast<std::size_t>(otherIndex)];
    oldStart_ = newStart_ = start_[static_cast<std::size_t>(hotIndex)];
    return anchor_ != oldStart_;
}

// Small notes and grace notes take no room of their own; every other item of
// the range shifts the map by its note head's height on the side its key's
// colour asks for.
bool CTirvonSelectArea::MakeMapRecords(int part, std::vector<SMapRecord>& records)
{
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack& track = *doc.GetPart(part);
    const CVisMeasCreator& measures = MeasuresOf(doc);
    const double low = std::min(anchor_, oldStart_);
    const double high = std::max(anchor_, oldStart_);
    // A note at the same time as a small note symbol counts as a grace item too, so these times
    // are gathered beforehand.
    std::vector<std::int32_t> smallNoteTicks;
    for (const auto& e : track.GetElements())
        if (IsSmallNoteSymbol(*e))
            smallNoteTicks.push_back(e->time);
    const double band = doc.GetLayout().GetPartBandSize(part);
    for (std::size_t i = 0; i < track.GetElements().size(); ++i) {
        const CMIDIevent& e = *track.GetElements()[i];
        if (!IsNoteOrNoteSymbol(e))
            continue;
        const double h = start_[i];
        // Both limits are included, so the anchor and the dragged element have records and the map
        // is not left empty.
        if (h < low || h > high)
            continue;
        const bool note = e.type == tn_type::Note;
        const bool grace = tn_attr::GraceNote.Of(e) || IsSmallNoteSymbol(e)
            || (note && (AsNote(e).ClassIs(NoteClass::Small) || AsNote(e).ShapeIs(NoteShape::Grace)))
            || (note && std::find(smallNoteTicks.begin(), smallNoteTicks.end(), e.time) != smallNoteTicks.end());
        if (grace) {
            records.push_back({h, 0, 0, false});
            continue;
        }
        const int index = measures.TickToMeasureIndex(LookupTick(h), false);
        if (index < 0) {
            ShowNoMeasure(doc, LookupTick(h));
            return false;
        }
        const CVisMeasure& m = measures.GetMeasure(index);
        if (HeightOf(m) <= 0)
            return false;
        // Converts the band size into ticks at this measure's scale: band 8, length 1920 and
        // height 160 give 96.
        const double headTicks = band * m.length / HeightOf(m);
        const int key = (note ? AsNote(e).Key() : e.pos[0].GetRefOffset()) + track.pitchOffset;
        if (IsBlackKey(key))
            records.push_back({h, kBlackLead * headTicks, kBlackTrail * headTicks, true});
        else
            records.push_back({h, kBlackTrail * headTicks, kBlackLead * headTicks, true});
    }
    return true;
}

bool CTirvonSelectArea::BuildTimeMap(int part)
{
    // Builds one point (tick, shift) per distinct tick, the first with shift 0. The shift changes
    // only between grace and normal items: by the lead on reaching a normal one, by the previous
    // trail on leaving it. A grace item at 240, a black key at 480 with lead -144 and trail 72,
    // and a grace item at 720 give (240, 0), (480, -144) and (720, -72).
    std::vector<SMapRecord> records;
    if (!MakeMapRecords(part, records))
        return false;
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
    double previousTick = 0;
    double previousShift = 0;
    double previousTrail = 0;
    bool previousNormal = false;
    for (std::size_t first = 0; first < records.size();) {
        std::size_t last = first;
        double lead = records[first].lead;
        double trail = records[first].trail;
        bool normal = false;
        // Items at one tick form a group. Normal items outweigh grace items there, and among the
        // normal ones the smallest lead and the smallest trail are taken.
        for (; last < records.size() && records[last].tick == records[first].tick; ++last) {
            if (!records[last].normal)
                continue;
            lead = normal ? std::min(lead, records[last].lead) : records[last].lead;
            trail = normal ? std::min(trail, records[last].trail) : records[last].trail;
            normal = true;
        }
        const double tick = records[first].tick;
        if (first == 0) {
            timeMap_.emplace_back(tick, 0.0);
        } else {
            double step = 0;
            if (normal && !previousNormal)
                step = lead;
            else if (!normal && previousNormal)
                step = previousTrail;
            const double shift = previousShift + step;
            // Tick plus shift must grow from point to point, or the passage would fold back on
            // itself. The negated comparison refuses NaN as well.
            if (!(tick - previousTick + step > 0) || !std::isfinite(shift))
                return false;
            timeMap_.emplace_back(tick, shift);
        }
        previousTick = tick;
        previousShift = timeMap_.back().second;
        previousTrail = trail;
        previousNormal = normal;
        first = last;
    }
    return true;
}

// The note before the range, whose end moves with an earlier start dragged
// back, and the ends of the notes inside the range: the next note start.
void CTirvonSelectArea::FindPivotAndEnds(int part)
{
    const CMIDItrack& track = *GetDocument().GetPart(part);
    const double low = std::min(anchor_, oldStart_);
    const double high = std::max(anchor_, oldStart_);
    std::vector<std::int32_t> noteTicks;
    for (const auto& e : track.GetElements())
        if (e->type == tn_type::Note)
            noteTicks.push_back(e->time);
    std::sort(noteTicks.begin(), noteTicks.end());
    pivot_ = -1;
    for (int i = 0; i < track.GetSize(); ++i) {
        const CMIDIevent& e = *track.GetAt(i);
        if (e.type != tn_type::Note)
            continue;
        const double tick = e.time;
        // The pivot is the note with the latest start before the range; among equal starts the
        // first index wins.
        if (tick < low) {
            if (pivot_ < 0 || tick > start_[static_cast<std::size_t>(pivot_)])
                pivot_ = i;
        } else if (tick < high) {
            // upper_bound passes over notes of the same chord. A note from 0 to 200 followed by
            // one at 240 gets end 240, so after scaling it ends where the next one starts. Without
            // a later note up to high, its own end stays.
            const auto next = std::upper_bound(noteTicks.begin(), noteTicks.end(), e.time);
            if (next != noteTicks.end() && *next <= high)
                end_[static_cast<std::size_t>(i)] = *next;
        }
    }
    pivotEnd_ = pivot_ >= 0 ? end_[static_cast<std::size_t>(pivot_)] : 0;
}

// --- the scale and the time map -------------------------------------------------------------

double CTirvonSelectArea::TimeMapAt(double tick) const
{
    // Linear between the points and flat outside them: with (0, 0) and (480, 48), tick 240 gives
    // 24 and tick 600 gives 48. The map's ticks are distinct, so t2 - t1 is not zero.
    if (timeMap_.empty() || tick <= timeMap_.front().first)
        return 0;
    if (tick >= timeMap_.back().first)
        return timeMap_.back().second;
    const auto next = std::upper_bound(timeMap_.begin(), timeMap_.end(), tick,
        [](double t, const std::pair<double, double>& point) { return t < point.first; });
    const auto& [t1, s1] = *(next - 1);
    const auto& [t2, s2] = *next;
    return s1 + (tick - t1) / (t2 - t1) * (s2 - s1);
}

bool CTirvonSelectArea::ComputeStretchScale(double anchor, double oldStart, double newStart, double& scale) const
{
    // The factor is taken over lengths that include the shift d, while d itself is not scaled.
    // Anchor 0, old start 400, new start 900 and d = 100 give before 500, after 1000 and k = 2.
    const double d = TimeMapAt(oldStart) - TimeMapAt(anchor);
    const double before = oldStart - anchor + d;
    if (before == 0)
        return false;
    const double after = newStart - anchor + d;
    // Opposite signs would mirror the passage around the anchor, and zero would collapse it.
    if (after * before <= 0)
        return false;
    const double k = after / before;
    if (!std::isfinite(k) || k <= 0)
        return false;
    for (std::size_t i = 1; i < timeMap_.size(); ++i) {
        const double dt = timeMap_[i].first - timeMap_[i - 1].first;
        const double ds = timeMap_[i].second - timeMap_[i - 1].second;
        // After TransformTime two neighbouring points lie (dt + ds) * k - ds apart; unless that is
        // positive, their order would be lost.
        if (!((dt + ds) * k - ds > 0))
            return false;
    }
    scale = k;
    return true;
}

double CTirvonSelectArea::TransformTime(double time, double scale) const
{
    // The shift is added before scaling and taken off afterwards. With anchor 0, scale 2 and d =
    // 100, time 400 becomes 500 * 2 - 100 = 900. The anchor maps to itself, as d is 0 there.
    const double d = TimeMapAt(time) - TimeMapAt(anchor_);
    return anchor_ + (time - anchor_ + d) * scale - d;
}

// --- tracking -----------------------------------------------------------------------------------

int CTirvonSelectArea::SnapSigned(int raw) const
{
    // Snaps the magnitude and puts the sign back, so SnapTickToGrid receives no negative tick and
    // times on both sides of 0 snap symmetrically.
    int tick = raw >= 0 ? raw : -raw;
    SnapTickToGrid(tick);
    return raw >= 0 ? tick : -tick;
}

void CTirvonSelectArea::FallBackToOldStart()
{
    if (newStart_ == oldStart_)
        return;
    // With newStart_ back at oldStart_, ApplyStretch merely removes the preview.
    newStart_ = oldStart_;
    ApplyStretch();
}

void CTirvonSelectArea::TrackStretch(SPagePoint point)
{
    if (part_ < 0)
        return;
    const SPagePoint page = DeviceToLogical(point);
    int measure = pressMeasure_;
    int staff = pressStaff_;
    int key = -1;
    int tick = -1;
    if (!HitTestPitch(page, measure, staff, key, tick, true)) {
        if (!freeSymbols_) {
            FallBackToOldStart();
            return;
        }
        // TimeAtY extrapolates from the measure of the press, so the drag can go on outside the
        // measures.
        measure = pressMeasure_;
    }
    const CVisMeasCreator& measures = MeasuresOf(GetDocument());
    if (staff != pressStaff_ || measure < 0 || measure >= measures.GetMeasureCount()) {
        FallBackToOldStart();
        return;
    }
    const std::optional<double> at = TimeAtY(measures.GetMeasure(measure), page.y);
    if (!at) {
        FallBackToOldStart();
        return;
    }
    // Keeps the distance between pointer and start, so the note does not jump to the pointer:
    // pressed at 500 on a note starting at 480, a pointer now at 740 gives 720.
    const double f = *at + oldStart_ - pointerTick_;
    // A time that neither branch below accepts leaves the start unmoved. Both add 0.5 to the
    // magnitude, so the cast rounds to the nearest tick.
    double d = oldStart_;
    if (f >= 0 && f <= kMaxTick)
        d = SnapSigned(static_cast<int>(std::min(f + 0.5, kMaxTick)));
    else if (f < 0 && freeSymbols_ && f >= -kMaxTick)
        d = SnapSigned(-static_cast<int>(std::min(0.5 - f, kMaxTick)));
    d = LimitBackward(LimitForward(d));
    double scale = 0;
    // The start may not reach or cross the anchor; there, or where no valid scale exists, it
    // returns to the old start.
    const bool onDraggedSide = oldStart_ > anchor_ ? d > anchor_ : d < anchor_;
    if (!onDraggedSide || !ComputeStretchScale(anchor_, oldStart_, d, scale))
        d = oldStart_;
    if (d != newStart_) {
        newStart_ = d;
        ApplyStretch();
    }
}

// A later note dragged down stops one (snapped) tick before its own end.
double CTirvonSelectArea::LimitForward(double d) const
{
    if (!limitActive_ || !(oldStart_ > anchor_) || !(d > limitEnd_ - 1))
        return d;
    // Binary search for the largest snapped tick up to limitEnd_ - 1, which relies on snapping not
    // reversing the order of ticks. With old start 480, end 960 and snapping to the nearest
    // multiple of 120, the result is 840. If nothing fits, the old start stays.
    auto low = static_cast<std::int64_t>(std::ceil(std::max(oldStart_, -kMaxTick)));
    auto high = static_cast<std::int64_t>(std::floor(std::min(kMaxTick, limitEnd_ - 1)));
    double found = oldStart_;
    while (low <= high) {
        const std::int64_t probe = low + (high - low) / 2;
        const double snapped = SnapSigned(static_cast<int>(probe));
        if (snapped <= limitEnd_ - 1) {
            if (snapped >= oldStart_)
                found = snapped;
            low = probe + 1;
        } else {
            high = probe - 1;
        }
    }
    return found;
}

// An earlier note dragged back shortens the note before the range by as much,
// which keeps at least one tick.
double CTirvonSelectArea::LimitBackward(double d) const
{
    if (!(anchor_ > oldStart_) || pivot_ < 0)
        return d;
    const double pivotTick = start_[static_cast<std::size_t>(pivot_)];
    // The first bound keeps the dragged start after the pivot's start, the second keeps the
    // pivot's length. For a pivot from 0 to 240 and old start 480, the lowest start is 480 - 239 =
    // 241, where the pivot ends at 1.
    const double lowest = std::max(pivotTick + 1, oldStart_ - std::max(0.0, pivotEnd_ - pivotTick - 1));
    if (d >= lowest)
        return d;
    auto low = static_cast<std::int64_t>(std::ceil(std::max(lowest, -kMaxTick)));
    auto high = static_cast<std::int64_t>(std::floor(std::min(oldStart_, kMaxTick)));
    double found = oldStart_;
    while (low <= high) {
        const std::int64_t probe = low + (high - low) / 2;
        const double snapped = SnapSigned(static_cast<int>(probe));
        if (snapped >= lowest) {
            if (snapped <= oldStart_)
                found = snapped;
            high = probe - 1;
        } else {
            low = probe + 1;
        }
    }
    return found;
}

// --- the preview ------------------------------------------------------------------------------------

void CTirvonSelectArea::ApplyStretch()
{
    // Scaling starts from the originals each time; working on the last preview would multiply the
    // factors.
    const bool restored = RestoreEvents();
    bool applied = false;
    CMIDItrack::Elements copies;
    std::vector<int> indexes;
    if (newStart_ != oldStart_ && ComputeStretchedEvents(copies, indexes)) {
        CMIDItrack& track = *GetDocument().GetPart(part_);
        CMIDItrack::Elements preview;
        preview.reserve(track.GetElements().size());
        // The whole part is copied, not just the passage, because the list is exchanged as a
        // whole.
        for (const auto& e : track.GetElements())
            preview.push_back(CMIDIevent::CopyKeepingExtraData(*e));
        for (std::size_t i = 0; i < indexes.size(); ++i)
            preview[static_cast<std::size_t>(indexes[i])] = std::move(copies[i]);
        track.SwapEvents(preview);
        // After the swap, preview holds the originals; saved_ keeps them until RestoreEvents.
        saved_ = std::move(preview);
        savedPart_ = part_;
        // Scaled starts can pass elements outside the passage. From here until RestoreEvents, the
        // indexes of start_ and end_ need not fit the part.
        track.Sort();
        applied = true;
    }
    if (restored || applied) {
        GetSelection().ResetTracker(IViewSelection::TrackerErase, nullptr);
        GetSelection().NoteLiveEdit();
    }
}

bool CTirvonSelectArea::RestoreEvents()
{
    // A non-empty saved_ marks a live preview. The swap leaves the scaled copies in saved_, where
    // clearing drops them. savedPart_ is kept apart from part_, so restoring also works after
    // part_ was reset.
    if (saved_.empty())
        return false;
    if (CMIDItrack* track = GetDocument().GetPart(savedPart_))
        track->SwapEvents(saved_);
    saved_.clear();
    savedPart_ = -1;
    return true;
}

bool CTirvonSelectArea::ComputeStretchedEvents(CMIDItrack::Elements& copies, std::vector<int>& indexes) const
{
    // Needs the originals in the part and works all or nothing: one refused element empties both
    // lists. With notes at 0, 240 and 480, anchor 0 and the last dragged to 600, a flat map gives
    // scale 1.25 and moves the middle note to 300.
    copies.clear();
    indexes.clear();
    double scale = 0;
    if (part_ < 0 || !ComputeStretchScale(anchor_, oldStart_, newStart_, scale))
        return false;
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack& track = *doc.GetPart(part_);
    const double low = std::min(anchor_, oldStart_);
    const double high = std::max(anchor_, oldStart_);
    const auto reject = [&] {
        copies.clear();
        indexes.clear();
        return false;
    };
    for (int i = 0; i < track.GetSize(); ++i) {
        CMIDIevent& e = *track.GetAt(i);
        const bool note = e.type == tn_type::Note;
        if (!note && !IsNoteSymbol(&e))
            continue;
        const auto at = static_cast<std::size_t>(i);
        const double time = note ? e.time : start_[at];
        // The note before the range takes part only when an earlier start is dragged back. It
        // keeps its start and its end moves by the same distance: end 480 with a start dragged
        // from 480 to 360 becomes 360.
        const bool pivotCase = i == pivot_ && anchor_ > oldStart_ && oldStart_ > newStart_;
        if (!pivotCase && (time < low || time > high))
            continue;
        double o = 0;
        double u = 0;
        if (pivotCase) {
            o = time;
            u = newStart_ + pivotEnd_ - oldStart_;
        } else {
            o = TransformTime(time, scale);
            u = note ? TransformTime(end_[at], scale) : (e.duration > 0 ? TransformTime(time + e.duration, scale) : o);
        }
        // An element at the range's end keeps its own end, so its length absorbs the move: a note
        // from 480 to 960 dragged to 600 lasts 360 ticks.
        const bool keepEnd = !pivotCase && time == high && (note || e.duration > 0);
        const double t = keepEnd ? end_[at] : u;
        // The limits are tested before rounding, so that the casts to int32 below cannot overflow.
        if (e.level > 0 || (note && o < 0) || (keepEnd && t - o < 1) || !std::isfinite(o) || !std::isfinite(t)
            || o < -2147483647.5 || o > 2147483646.5 || t > 2147483646.5)
            return reject();
        const auto w = static_cast<std::int32_t>(std::llround(o));
        const auto v = static_cast<std::int32_t>(std::llround(t));
        // Rounding can leave a short note without length, which refuses the whole stretch.
        if (note && w >= v)
            return reject();
        auto copy = CMIDIevent::CopyKeepingExtraData(e);
        // Only a symbol can have w below 0, as a note with a negative start was refused above.
        // PlaceStretchedSymbol receives the unclamped w to show how far before the start it lies.
        copy->time = std::max(w, 0);
        if (note) {
            copy->duration = v - w;
        } else {
            PlaceStretchedSymbol(*copy, w);
            if (e.duration > 0 || keepEnd)
                copy->duration = std::max(v - w, 1);
        }
        copies.push_back(std::move(copy));
        indexes.push_back(i);
    }
    return true;
}

// A stretched note-like symbol is placed by its note reference at its new
// time; one moved before the score's start stays at tick 0, drawn higher.
void CTirvonSelectArea::PlaceStretchedSymbol(CMIDIevent& symbol, std::int32_t start) const
{
    CTirvonDoc& doc = GetDocument();
    if (tn_attr::GraceRelative.Of(symbol) != 0)
        symbol.attributes[tn_attr::GraceIndependent.key] = "1";
    CObjPos& pos = symbol.pos[0];
    // The offsets and the sub option are read before Set replaces them; the x offset is kept, and
    // a sub option outside 0 to 3 becomes 0.
    const CObjPos::Offsets offsets = pos.GetOffsets(doc.GetLayout().GetPartBandSize(part_));
    const int sub = pos.GetSubOption();
    pos.Set(CObjPos::KindNote, pos.GetRefOffset(), sub >= 0 && sub < 4 ? sub : 0, offsets.x, 0, false);
    symbol.attributes[tn_attr::NoteCenterFixed.key] = "1";
    const CVisMeasCreator& measures = MeasuresOf(doc);
    const CVisMeasure* first = measures.IsEmpty() ? nullptr : &measures.GetMeasure(0);
    // Ticks before the start become a height at the first measure's scale: height 160, length 1920
    // and start -240 give -20. The product is 64-bit so that it cannot overflow. Otherwise the
    // value left from an earlier position is removed.
    if (start < 0 && first != nullptr && first->length > 0)
        symbol.attributes[tn_attr::NoteCenterY.key]
            = std::to_string(std::int64_t {HeightOf(*first)} * start / first->length);
    else
        symbol.attributes.erase(tn_attr::NoteCenterY.key);
}
