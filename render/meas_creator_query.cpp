// Questions asked of a finished measure layout: which measure holds a tick,
// the bounds of column areas, and position texts in bar and beat.
#include "platform/errors.h"
#include "platform/arithmetic.h"
#include "platform/numbers.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "render/string_ids.h"
#include "render/vis_meas_creator.h"

#include <algorithm>
#include <limits>

namespace {

constexpr auto& saturate = platform::saturateToInt32;

// The end tick belongs to the next measure, so a measure of length 0 holds no tick.
bool holds(const CVisMeasure& m, std::int32_t tick)
{
    return m.startTick <= tick && std::int64_t{tick} < std::int64_t{m.startTick} + m.length;
}

// Splits at the first ".", ":" or ","; the rest is empty without one.
std::pair<std::string_view, std::string_view> splitPosition(std::string_view text)
{
    // Applied twice, this takes "3:2.120" apart into "3", "2" and "120". The parts are views into
    // the caller's text.
    const std::size_t at = text.find_first_of(".:,");
    if (at == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, at), text.substr(at + 1)};
}

} // namespace

// Binary search over the start ticks, which do not decrease. Taking the last match matters when a
// measure of length 0 shares its start with the next: for that tick the later one is found, which
// can hold it. A hit is cached even though the method is const.
int CVisMeasCreator::SearchMeasure(std::int32_t tick, int low, int high) const
{
    // The last measure in [low, high] that starts at or before the tick.
    int found = -1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (measures_[static_cast<std::size_t>(mid)].startTick <= tick) {
            found = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    if (found < 0 || !holds(measures_[static_cast<std::size_t>(found)], tick))
        return -1;
    cachedMeasure_ = found;
    return found;
}

// Returns -1 for a negative tick or an empty layout, and the last measure for a tick at or past
// the end.
int CVisMeasCreator::TickToMeasureIndex(std::int32_t tick, bool preferPrevious) const
{
    if (measures_.empty())
        return -1;
    if (tick == 0)
        return 0;
    if (tick < 0)
        return -1;
    const int last = GetMeasureCount() - 1;
    int found = -1;
    int low = 0;
    int high = last;
    // Neighbouring ticks are often asked for in turn, so the cached measure is tried first; if it
    // misses, it still rules out one side of the search.
    if (cachedMeasure_ >= 0 && cachedMeasure_ <= last) {
        const CVisMeasure& cached = measures_[static_cast<std::size_t>(cachedMeasure_)];
        if (holds(cached, tick))
            found = cachedMeasure_;
        else if (tick < cached.startTick)
            high = cachedMeasure_ - 1;
        else
            low = cachedMeasure_ + 1;
    }
    if (found < 0) {
        const CVisMeasure& lastMeasure = measures_.back();
        if (std::int64_t{tick} >= std::int64_t{lastMeasure.startTick} + lastMeasure.length)
            found = last;
        else
            found = SearchMeasure(tick, low, high);
    }
    // On a bar line the caller may want the measure that ends there. With measures of 1920 ticks,
    // tick 1920 gives index 1, or 0 when the previous one is preferred.
    if (found > 0 && preferPrevious && tick == measures_[static_cast<std::size_t>(found)].startTick)
        --found;
    return found;
}

std::string CVisMeasCreator::NoMeasureText(std::int32_t tick) const
{
    // GetTotalTicks throws without measures, so an empty layout is shown with a total of 0.
    const std::int32_t total = IsEmpty() ? 0 : GetTotalTicks();
    return platform::loadString(str::NoMeasureAtTick) + platform::cformat("%d/%d", tick, total);
}

void CVisMeasCreator::ReportNoMeasure(std::int32_t tick) const
{
    prompts_.show(NoMeasureText(tick), platform::PromptIcon::Warning);
}

// An empty layout throws, while a tick without a measure shows a warning and returns null. The
// pointer refers into measures_ and holds until the list changes.
const CVisMeasure* CVisMeasCreator::GetMeasureAtTick(std::int32_t tick, bool preferPrevious) const
{
    if (measures_.empty())
        platform::throwInvalidArgument("CVisMeasCreator::GetMeasureAtTick: no measure");
    const int index = TickToMeasureIndex(tick, preferPrevious);
    if (index < 0) {
        ReportNoMeasure(tick);
        return nullptr;
    }
    return &measures_[static_cast<std::size_t>(index)];
}

// Like GetMeasureAtTick but silent, and it looks ahead at the end of an area: during the last beat
// the first measure of the next area is returned. This depends on the area flags, which
// AssignPositions sets.
const CVisMeasure* CVisMeasCreator::FindMeasureForTick(std::int32_t tick, bool preferPrevious) const
{
    const int index = TickToMeasureIndex(tick, preferPrevious);
    if (index < 0)
        return nullptr;
    const CVisMeasure& m = measures_[static_cast<std::size_t>(index)];
    if (index + 1 < GetMeasureCount()) {
        const CVisMeasure& next = measures_[static_cast<std::size_t>(index + 1)];
        if (next.HasFlag(tn_meas::FirstOfArea) && m.beats != 0) {
            const std::int32_t beat = m.length / m.beats;
            // In a measure of four beats from 0 to 1920 a beat is 480, so ticks 1440 to 1919 give
            // the next measure.
            if (beat > 0 && std::int64_t{tick} >= std::int64_t{next.startTick} - beat && tick < next.startTick)
                return &next;
        }
    }
    return &m;
}

const CVisMeasure& CVisMeasCreator::GetMeasure(int index) const
{
    if (index < 0 || index >= GetMeasureCount())
        platform::throwInvalidArgument("CVisMeasCreator::GetMeasure: index " + std::to_string(index) + " out of range");
    return measures_[static_cast<std::size_t>(index)];
}

std::int32_t CVisMeasCreator::GetTotalTicks() const
{
    if (measures_.empty())
        platform::throwInvalidArgument("CVisMeasCreator::GetTotalTicks: no measure");
    return saturate(std::int64_t{measures_.back().startTick} + measures_.back().length);
}

// Gives the first measure on this page or, if the page has none, on a later one; -1 means that no
// measure follows. The binary search needs the page numbers set by Finish.
int CVisMeasCreator::FirstMeasureOnPage(int page) const
{
    // The layout places measures page after page.
    const auto found = std::partition_point(measures_.begin(), measures_.end(),
        [page](const CVisMeasure& m) { return m.page < page; });
    return found == measures_.end() ? -1 : static_cast<int>(found - measures_.begin());
}

// Finds the measure's area by walking the area ends as AssignPositions does. Either output pointer
// may be null. A measure outside the areas counts as its own last, with no next; the result tells
// whether another area's measure follows.
bool CVisMeasCreator::GetAreaBounds(const CVisMeasure& measure, const CVisMeasure** last, const CVisMeasure** next) const
{
    const int count = GetMeasureCount();
    const CVisMeasure* lastOfArea = &measure;
    const CVisMeasure* firstOfNext = nullptr;
    int r = 0;
    for (const auto& area : areas_) {
        const int e = std::min(area->endMeasure, count);
        if (e <= r)
            continue;
        // The range is tested by the measure's stored index, so a copy of a measure works as well
        // as the original.
        if (measure.index >= r && measure.index < e) {
            lastOfArea = &measures_[static_cast<std::size_t>(e - 1)];
            if (e < count)
                firstOfNext = &measures_[static_cast<std::size_t>(e)];
            break;
        }
        r = e;
    }
    if (last != nullptr)
        *last = lastOfArea;
    if (next != nullptr)
        *next = firstOfNext;
    return firstOfNext != nullptr;
}

// For a bar with an upbeat the missing ticks are added and the full beat count is used: (480 +
// 1440) / 4 = 480. The result is 0 for a measure without beats, which callers that divide by it
// have to rule out.
std::int64_t CVisMeasCreator::BeatLength(const CVisMeasure& measure) const
{
    const std::int64_t beats = measure.upbeat != 0 ? measure.fullBeats : measure.beats;
    return beats == 0 ? 0 : (std::int64_t{measure.length} + measure.upbeat) / beats;
}

std::string CVisMeasCreator::FormatPosition(std::int32_t tick) const
{
    // The "@" form carries a plain tick, and ParsePosition reads it back.
    if (tick < 0)
        return platform::cformat("@%d", tick);
    if (measures_.empty())
        platform::throwInvalidArgument("CVisMeasCreator::FormatPosition: no measure");
    const int index = TickToMeasureIndex(tick, false);
    if (index < 0) {
        ReportNoMeasure(tick);
        return tick == 0 ? "1:1" : platform::cformat("@%d", tick);
    }
    const CVisMeasure& m = measures_[static_cast<std::size_t>(index)];
    const std::int64_t beatLength = BeatLength(m);
    if (m.length == 0 || m.beats == 0 || beatLength < 1)
        return {};
    // Counts from where the full bar would have begun. With length 480 and upbeat 1440, the
    // measure's first tick lies at 1440, which is beat 1440 / 480 + 1 = 4.
    const std::int64_t p = std::int64_t{tick} - m.startTick + m.upbeat;
    const int bar = saturate(std::int64_t{m.index} + measureNumberOffset_ + 1);
    const int beat = saturate(p / beatLength + 1);
    const int rest = saturate(p % beatLength);
    // Ticks past the beat are written only when there are some: "1:4" but "1:4.120".
    return rest != 0 ? platform::cformat("%d:%d.%d", bar, beat, rest) : platform::cformat("%d:%d", bar, beat);
}

// Reverses FormatPosition, with bars and beats counted from 1. With bars of 1920 ticks and four
// beats, no upbeat and no number offset, "2:3.120" gives 1920 + 2 * 480 + 120 = 3000.
std::int32_t CVisMeasCreator::ParsePosition(std::string_view text) const
{
    if (measures_.empty())
        platform::throwInvalidArgument("CVisMeasCreator::ParsePosition: no measure");
    if (!text.empty() && text.front() == '@')
        return platform::atoiCompat(text.substr(1));
    const auto [barText, rest] = splitPosition(text);
    const auto [beatText, tickText] = splitPosition(rest);
    const std::int64_t bar = std::int64_t{platform::atoiCompat(barText)} - measureNumberOffset_;
    std::int64_t beat = platform::atoiCompat(beatText);
    // A beat of 0 counts as the first, so the product below does not go one beat back.
    if (beat == 0)
        beat = 1;
    if (bar < 1)
        return 0;
    // A bar number past the end is taken as the last measure.
    const CVisMeasure& m = measures_[static_cast<std::size_t>(std::min<std::int64_t>(bar, GetMeasureCount()) - 1)];
    const std::int64_t tick = std::int64_t{m.startTick} + BeatLength(m) * (beat - 1) - m.upbeat
        + platform::atoiCompat(tickText);
    // Beats before an upbeat bar's first sounding tick would fall ahead of the measure and are
    // moved to its start. There is no upper bound, so a large beat number runs on into later
    // measures.
    return saturate(std::max<std::int64_t>(tick, m.startTick));
}
