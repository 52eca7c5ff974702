// Commands on the selection: merging it into a new part and quantising it.
#include "document/tirvon_doc.h"

#include "document/part_settings.h"
#include "document/string_ids.h"
#include "platform/errors.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

// Flags of QuantizeSelection.
constexpr int kQuantizeTimes = 0x01;
constexpr int kQuantizeDurations = 0x02;
constexpr int kOnlyNotesAndLyrics = 0x04;

// The multiple of `grid` nearest to `value`, half up.
std::int64_t roundToGrid(std::int64_t value, int grid)
{
    const std::int64_t shifted = value + grid / 2;
    return shifted - shifted % grid;
}

std::int32_t clampToTicks(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

bool isQuantized(const CMIDIevent& e, int flags)
{
    // Template elements are not saved; moving them would not last.
    if (e.level > 0)
        return false;
    return (flags & kOnlyNotesAndLyrics) == 0 || e.type == tn_type::Note || e.type == tn_type::Lyric;
}

} // namespace

void CTirvonDoc::MergeSelection()
{
    BeginAction(str::MergeSelectionStep);
    std::unique_ptr<CMIDItrack> merged;
    std::set<int> sources;
    int p = 0;
    int i = 0;
    for (CMIDIevent* e = GetFirstSelected(p, i); e != nullptr; e = GetNextSelected(p, i)) {
        if (p == 0)
            continue;
        if (!merged)
            merged = EmptyPartLike(*GetPart(p));
        // Appending keeps the walk's order; the end tick grows to cover it.
        merged->InsertAt(merged->GetSize(), CMIDIevent::Clone(*e));
        DeleteEvent(p, i);
        sources.insert(p);
    }
    // Only the parts the merge emptied go; an empty part it did not touch
    // is the user's and stays.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
        if (GetPart(*it)->GetSize() == 0)
            RemoveTrack(*it);
    }
    if (merged) {
        // What was selected stays selected in its new place, as a whole part
        // or element by element (the copies keep their flags).
        merged->selected = 1;
        merged->Sort();
        InsertTrack(-1, std::move(merged));
    }
}

void CTirvonDoc::QuantizeSelection(int grid, int flags)
{
    if (grid < 1)
        platform::throwInvalidArgument("CTirvonDoc::QuantizeSelection: the grid must be 1 tick or more");
    BeginAction(str::QuantizeSelectionStep);
    std::set<int> changed;
    int p = 0;
    int i = 0;
    for (CMIDIevent* e = GetFirstSelected(p, i); e != nullptr; e = GetNextSelected(p, i)) {
        if (!isQuantized(*e, flags))
            continue;
        RecordTrack(p);
        changed.insert(p);
        if ((flags & kQuantizeTimes) != 0)
            e->time = clampToTicks(roundToGrid(e->time, grid));
        if ((flags & kQuantizeDurations) != 0 && e->duration > 0) {
            const std::int32_t duration = clampToTicks(roundToGrid(e->duration, grid));
            e->duration = duration > 0 ? duration : grid;
        }
    }
    // Elements that passed others are put back in order, which the searches
    // by time rely on; normalising matches what undoing the step does.
    for (const int part : changed) {
        GetPart(part)->Sort();
        NormalizeTrack(part);
    }
}
