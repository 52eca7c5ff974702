// Merging a clipboard document into the document at a tick. Everything that
// could fail is checked first, so a paste either happens whole or leaves the
// document as it was.
#include "document/note_extent.h"
#include "document/tirvon_doc.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The writer refuses a document with any element or end beyond the last tick
// a file holds, so nothing is pasted past it.
constexpr std::int64_t kMaxTick = CMIDIfile::MaxTick;

// A history snapshot is a document's own past, never part of a fragment.
bool isPasted(const CMIDIevent& element)
{
    return element.TypeCode() != tn_type::HistorySnapshot;
}

int firstTime(const CMIDItrack& part)
{
    return part.GetElements().front()->time;
}

// The furthest tick any part reaches: its end, or an element's time or end.
std::int64_t extentOf(const CMIDIfile& score)
{
    std::int64_t extent = 0;
    for (const auto& part : score.parts) {
        extent = std::max<std::int64_t>(extent, part->end);
        for (const auto& e : part->GetElements())
            extent = std::max({extent, static_cast<std::int64_t>(e->time),
                static_cast<std::int64_t>(e->time) + e->duration});
    }
    return extent;
}

} // namespace

struct CTirvonDoc::SPastePlan {
    static constexpr int NewPart = -1;

    std::int32_t tick = 0;
    std::int32_t baseTick = 0;
    std::int32_t insertedTime = 0;  // ticks inserted at the paste tick
    bool movesParts = false;         // parts 1..n go over whole
    // For each part of the clipboard document: the part its elements go
    // into, NewPart, or none for a part that holds nothing to paste.
    std::vector<std::optional<int>> targets;
};

// Where an element of the fragment lands; never before the paste tick.
std::int64_t CTirvonDoc::PastedTime(const CMIDIevent& element, const SPastePlan& plan)
{
    return plan.tick + std::max<std::int64_t>(0, static_cast<std::int64_t>(element.time) - plan.baseTick);
}

bool CTirvonDoc::Paste(CTirvonDoc* clipboardDocument, int tick, int partIndex)
{
    if (clipboardDocument == nullptr || clipboardDocument == this || clipboardDocument->score_.division < 1)
        return false;
    CTirvonDoc& source = *clipboardDocument;
    if (!source.RescaleTicks(score_.division))
        return false;
    SPastePlan plan;
    if (!PlanPaste(source, std::max(tick, 0), partIndex, plan))
        return false;

    ClearSelection();
    // The global part is rescanned once, after its last pasted element.
    CGlobalPartDeferral deferral(*this);
    if (plan.movesParts) {
        auto& parts = source.score_.parts;
        for (auto it = parts.begin() + 1; it != parts.end(); ++it)
            InsertTrack(-1, std::move(*it));
        parts.erase(parts.begin() + 1, parts.end());
    }
    if (plan.insertedTime > 0) {
        RecordAllTracks();
        InsertTimeInTrack(nullptr, plan.tick, plan.insertedTime);
    }
    for (int i = 0; i < source.score_.GetPartCount(); ++i) {
        const std::optional<int> target = plan.targets[static_cast<std::size_t>(i)];
        if (!target)
            continue;
        CMIDItrack& from = *source.score_.parts[static_cast<std::size_t>(i)];
        PastePart(from, *target == SPastePlan::NewPart ? AppendPartLike(from) : *target, plan);
    }
    deferral.Finish();
    ValidatePartStaffs();
    return true;
}

bool CTirvonDoc::PlanPaste(const CTirvonDoc& source, std::int32_t tick, int partIndex, SPastePlan& plan) const
{
    const int mode = source.selection_.GetMode();
    if (mode < tn_select::All || mode > tn_select::Range || score_.GetPartCount() == 0)
        return false;
    const CMIDIfile& from = source.score_;
    const bool differentCounts = from.GetPartCount() != score_.GetPartCount();
    plan.tick = tick;
    plan.movesParts = mode == tn_select::Parts;

    std::vector<int> holding;
    for (int i = 0; i < (plan.movesParts ? 1 : from.GetPartCount()); ++i) {
        if (from.GetPart(i)->GetSize() > 0)
            holding.push_back(i);
    }
    plan.targets.assign(static_cast<std::size_t>(from.GetPartCount()), std::nullopt);
    if (mode == tn_select::Elements && holding.size() == 1) {
        const int target = partIndex >= 0 ? partIndex : holding.front();
        if (GetPart(target) == nullptr)
            return false;
        plan.targets[static_cast<std::size_t>(holding.front())] = target;
    } else {
        for (const int i : holding)
            plan.targets[static_cast<std::size_t>(i)] = i != 0 && differentCounts ? SPastePlan::NewPart : i;
    }
    // Several parts keep their distance in time: the earliest of their first
    // elements lands on the paste tick.
    if (mode == tn_select::Elements && !holding.empty()) {
        plan.baseTick = firstTime(*from.GetPart(holding.front()));
        for (const int i : holding)
            plan.baseTick = std::min(plan.baseTick, firstTime(*from.GetPart(i)));
    }
    if (mode == tn_select::Range) {
        const std::int64_t length = static_cast<std::int64_t>(source.selection_.GetRangeEnd()) - source.selection_.GetRangeStart();
        if (length > 0 && extentOf(score_) + length > kMaxTick)
            return false;
        plan.insertedTime = static_cast<std::int32_t>(std::max<std::int64_t>(length, 0));
    }
    const bool movesAnyPart = plan.movesParts && from.GetPartCount() > 1;
    if (holding.empty() && !movesAnyPart && plan.insertedTime == 0)
        return false;
    for (const int i : holding) {
        for (const auto& e : from.GetPart(i)->GetElements()) {
            if (PastedTime(*e, plan) + std::max(e->duration, 0) > kMaxTick)
                return false;
        }
    }
    return true;
}

void CTirvonDoc::PastePart(CMIDItrack& source, int targetIndex, const SPastePlan& plan)
{
    const CNoteExtentScope notes(*this, PartOrThrow(targetIndex));
    for (const auto& e : source.GetElements()) {
        if (!isPasted(*e))
            continue;
        std::unique_ptr<CMIDIevent> copy = CMIDIevent::Clone(*e);
        copy->time = static_cast<std::int32_t>(PastedTime(*e, plan));
        if (copy->type == tn_type::Note)
            InsertNote(targetIndex, std::move(copy));
        else
            InsertEvent(targetIndex, std::move(copy));
    }
}

int CTirvonDoc::AppendPartLike(const CMIDItrack& source)
{
    auto part = std::make_unique<CMIDItrack>();
    part->band = source.band;
    part->channel = source.channel;
    part->name = source.name;
    part->program = source.program;
    part->pitchOffset = source.pitchOffset;
    part->leftHand = source.leftHand;
    return InsertTrack(-1, std::move(part));
}
