// Inserting and deleting spans of time in parts.
#include "document/note_extent.h"
#include "document/tirvon_doc.h"

#include "platform/errors.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kMaxTick = std::numeric_limits<std::int32_t>::max();

bool endsAfter(const CMIDIevent& e, std::int64_t tick)
{
    return e.duration > 0 && EndOf(e) > tick;
}

// Whether inserting `amount` ticks at `tick` keeps every time, duration and
// end of the part within what a score can hold.
bool fitsAfterInsertion(const CMIDItrack& part, std::int32_t tick, std::int32_t amount)
{
    if (part.end + static_cast<std::int64_t>(amount) > kMaxTick)
        return false;
    return std::none_of(part.GetElements().begin(), part.GetElements().end(), [&](const auto& e) {
        if (e->time >= tick)
            return e->time + static_cast<std::int64_t>(amount) > kMaxTick;
        return endsAfter(*e, tick) && e->duration + static_cast<std::int64_t>(amount) > kMaxTick;
    });
}

void insertTime(CMIDItrack& part, std::int32_t tick, std::int32_t amount)
{
    part.end += amount;
    for (const auto& e : part.GetElements()) {
        if (e->time >= tick)
            e->time += amount;
        else if (endsAfter(*e, tick))
            e->duration += amount;
    }
}

// Elements at tick 0 that a span deleted from the start of the score keeps:
// everything of the global part, and a part's settings, name and program.
bool keptAtStart(const CMIDIevent& e, bool globalPart)
{
    if (e.time != 0)
        return false;
    return globalPart || e.type == tn_type::PartInfo || e.type == tn_type::Name || e.type == tn_type::Program;
}

} // namespace

int CTirvonDoc::InsertTimeInTrack(CMIDItrack* part, int tick, int amount)
{
    if (amount <= 0)
        return -1;
    std::vector<CMIDItrack*> targets;
    if (part != nullptr) {
        targets.push_back(part);
    } else {
        for (const auto& each : score_.parts)
            targets.push_back(each.get());
    }
    for (const CMIDItrack* target : targets) {
        if (!fitsAfterInsertion(*target, tick, amount))
            platform::throwInvalidArgument("CTirvonDoc::InsertTimeInTrack: the score would grow past its last tick");
    }
    for (CMIDItrack* target : targets)
        insertTime(*target, tick, amount);
    return 0;
}

int CTirvonDoc::DeleteTimeInTrack(int partIndex, int tick, int amount)
{
    if (amount <= 0)
        return -1;
    if (partIndex >= 0) {
        PartOrThrow(partIndex);
        DeleteTimeInPart(partIndex, tick, amount);
        return 0;
    }
    for (int i = 0; i < score_.GetPartCount(); ++i)
        DeleteTimeInPart(i, tick, amount);
    return 0;
}

void CTirvonDoc::DeleteTimeInPart(int partIndex, std::int32_t tick, std::int32_t amount)
{
    RecordTrack(partIndex);
    CMIDItrack& part = PartOrThrow(partIndex);
    const std::int64_t spanEnd = static_cast<std::int64_t>(tick) + amount;
    const bool fromStart = tick == 0;
    CMIDItrack::Elements elements;
    part.SwapEvents(elements);
    CMIDItrack::Elements kept;
    for (auto& e : elements) {
        const bool inSpan = e->time >= tick && e->time < spanEnd;
        if (inSpan) {
            if (fromStart && keptAtStart(*e, partIndex == 0))
                kept.push_back(std::move(e));
            continue;
        }
        if (e->time >= spanEnd) {
            e->time -= amount;
        } else if (endsAfter(*e, tick)) {
            // What sounded into the span now ends where the span began; what
            // sounded across it loses the span's length.
            const std::int64_t overlap = std::min<std::int64_t>(amount, EndOf(*e) - tick);
            e->duration -= static_cast<std::int32_t>(overlap);
        }
        kept.push_back(std::move(e));
    }
    part.SwapEvents(kept);
    part.Sort();
    part.end = std::max(part.end - amount, 0);
    NormalizeTrack(partIndex);
}
