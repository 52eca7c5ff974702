#include "render/page_builds.h"

#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "render/score_ends.h"
#include "render/vis_meas_creator.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

namespace {

// Measures walked past the page on either side, besides the neighbouring
// pages: what a stem group or a carried note reaches across.
constexpr int kMarginMeasures = 2;

// Part 0 is always walked; the other parts only when they have a band.
bool IsWalkedPart(const CMIDItrack& part, int index)
{
    return index == 0 || part.band >= 0;
}

// Where an element stops spanning: the end of its duration, and for a
// note as long as the stem layout carries it.
std::int32_t SpanEnd(const CScoreEnds::SElementFacts& e, const CScoreEnds& ends)
{
    std::int64_t end = e.duration > 0 ? std::int64_t{e.time} + e.duration : std::int64_t{e.time};
    if (e.type == tn_type::Note)
        end = std::max<std::int64_t>(end, ends.ElementEnd(e.time, e.duration));
    return static_cast<std::int32_t>(std::min<std::int64_t>(end, std::numeric_limits<std::int32_t>::max()));
}

// The ticks strictly between `from` and `to` cannot be cut at.
struct SSpan {
    std::int32_t from;
    std::int32_t to;
};

// The start ticks of the measures, for the measure that holds a tick.
class CMeasureStarts {
public:
    explicit CMeasureStarts(const CVisMeasCreator& measures)
    {
        for (int i = 0; i < measures.GetMeasureCount(); ++i)
            starts_.push_back(measures.GetMeasure(i).startTick);
        total_ = measures.GetTotalTicks();
    }
    // The measure holding the tick; 0 before the first, the last after it.
    int IndexAt(std::int32_t tick) const
    {
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), tick);
        return after == starts_.begin() ? 0 : static_cast<int>(after - starts_.begin()) - 1;
    }
    // The measure holding the tick, looked for from measure `near` on: a
    // walk in time order meets the same measure or the next one, and a
    // binary search only where the part is not in time order or skips.
    int IndexFrom(int near, std::int32_t tick) const
    {
        if (Holds(near, tick))
            return near;
        if (near + 1 < Count() && Holds(near + 1, tick))
            return near + 1;
        return IndexAt(tick);
    }
    std::int32_t StartOf(int index) const { return starts_[static_cast<std::size_t>(index)]; }
    // The start of the next measure, or the end of the score after the last.
    std::int32_t NextStart(int index) const
    {
        return index + 1 < static_cast<int>(starts_.size()) ? starts_[static_cast<std::size_t>(index) + 1] : total_;
    }
    int Count() const { return static_cast<int>(starts_.size()); }

private:
    bool Holds(int index, std::int32_t tick) const { return tick >= StartOf(index) && tick < NextStart(index); }

    std::vector<std::int32_t> starts_;
    std::int32_t total_ = 0;
};

// What the window needs of one element, copied out of the part once, so
// that the later passes run over packed memory.
struct SElementKey {
    std::int32_t time;
    std::int32_t spanEnd;
    std::uint16_t type;
};

void AddKey(const CScoreEnds::SElementFacts& e, const CScoreEnds& ends, std::vector<SElementKey>& keys)
{
    keys.push_back({e.time, e.duration > 0 || e.type == tn_type::Note ? SpanEnd(e, ends) : e.time, e.type});
}

// The keys of the part `index`, from the facts the score ends collected
// in this build; from the part itself should they not match it.
void CollectKeys(const CMIDItrack& part, int index, const CScoreEnds& ends, std::vector<SElementKey>& keys)
{
    keys.clear();
    keys.reserve(static_cast<std::size_t>(part.GetSize()));
    const std::vector<CScoreEnds::SElementFacts>& facts = ends.PartFacts(index);
    if (facts.size() == static_cast<std::size_t>(part.GetSize())) {
        for (const CScoreEnds::SElementFacts& e : facts)
            AddKey(e, ends, keys);
        return;
    }
    for (const auto& e : part.GetElements())
        AddKey({e->time, e->duration, e->type}, ends, keys);
}

// The spans of the part's elements that reach across a measure start,
// merged where they overlap, in tick order.
std::vector<SSpan> SpansAcrossMeasures(const std::vector<SElementKey>& keys, const CMeasureStarts& starts)
{
    std::vector<SSpan> spans;
    int measure = 0;
    for (const SElementKey& e : keys) {
        if (e.spanEnd <= e.time)
            continue;
        measure = starts.IndexFrom(measure, e.time);
        if (e.spanEnd > starts.NextStart(measure))
            spans.push_back({e.time, e.spanEnd});
    }
    std::sort(spans.begin(), spans.end(), [](const SSpan& x, const SSpan& y) { return x.from < y.from; });
    std::vector<SSpan> merged;
    for (const SSpan& s : spans) {
        if (!merged.empty() && s.from < merged.back().to)
            merged.back().to = std::max(merged.back().to, s.to);
        else
            merged.push_back(s);
    }
    return merged;
}

// Widens [first, end) until it starts and ends on measure starts that no
// span reaches across.
void WidenToCuts(std::int32_t& first, std::int32_t& end, const std::vector<SSpan>& spans, const CMeasureStarts& starts)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (const SSpan& s : spans) {
            if (s.from < first && first < s.to) {
                first = s.from;
                changed = true;
            }
            if (s.from < end && end < s.to) {
                end = s.to;
                changed = true;
            }
        }
        const std::int32_t snappedFirst = starts.StartOf(starts.IndexAt(first));
        const int endMeasure = starts.IndexAt(end - 1);
        const std::int32_t snappedEnd = std::max(end, starts.NextStart(endMeasure));
        changed = changed || snappedFirst != first || snappedEnd != end;
        first = snappedFirst;
        end = snappedEnd;
    }
}

} // namespace

void CPageBuilds::Forget()
{
    page_ = AllPages;
    change_ = -1;
}

void CPageBuilds::Hold(int page, int change)
{
    page_ = page;
    change_ = change;
    builtAt_ = change;
    ++buildCount_;
}

const SBuildWindow* CPageBuilds::PrepareWindow(const CTirvonDoc& doc, const CVisMeasCreator& measures,
    const CScoreEnds& ends, int page, int reach, const std::function<bool(const CMIDIevent&)>& placedByPage)
{
    window_.reset();
    if (page == AllPages || measures.IsEmpty())
        return nullptr;
    int firstOnPage = -1;
    int lastOnPage = -1;
    int firstBefore = -1; // the first measure of the pages before, as far as the reach
    int lastAfter = -1; // the last measure of the pages after
    for (int i = 0; i < measures.GetMeasureCount(); ++i) {
        const int at = measures.GetMeasure(i).page;
        if (at >= page - reach && firstBefore < 0)
            firstBefore = i;
        if (at == page) {
            firstOnPage = firstOnPage < 0 ? i : firstOnPage;
            lastOnPage = i;
        }
        if (at <= page + reach)
            lastAfter = i;
    }
    if (firstOnPage < 0)
        return nullptr;
    const CMeasureStarts starts(measures);
    const int from = std::max(0, std::min(firstBefore < 0 ? firstOnPage : firstBefore, firstOnPage - kMarginMeasures));
    const int to = std::min(starts.Count() - 1, std::max(lastAfter, lastOnPage + kMarginMeasures));
    const std::int32_t scoreStart = starts.StartOf(0);
    const std::int32_t scoreEnd = starts.NextStart(starts.Count() - 1);
    SBuildWindow window;
    window.first = starts.StartOf(from);
    window.end = starts.NextStart(to);
    const CMIDIfile& score = doc.GetScore();
    const std::size_t parts = static_cast<std::size_t>(score.GetPartCount());
    window.partFirst.assign(parts, INT32_MIN);
    window.partEnd.assign(parts, INT32_MAX);
    window.firstPass.resize(parts);
    window.secondPass.resize(parts);
    window.notesBefore.assign(parts, 0);
    window.notesAfter.assign(parts, 0);
    bool wholeScore = true;
    std::vector<SElementKey> keys;
    for (std::size_t p = 0; p < parts; ++p) {
        const CMIDItrack* part = score.GetPart(static_cast<int>(p));
        if (part == nullptr || !IsWalkedPart(*part, static_cast<int>(p)))
            continue;
        CollectKeys(*part, static_cast<int>(p), ends, keys);
        std::int32_t first = window.first;
        std::int32_t end = window.end;
        WidenToCuts(first, end, SpansAcrossMeasures(keys, starts), starts);
        // Elements before the first measure or after the last belong to a
        // window that reaches there.
        window.partFirst[p] = first <= scoreStart ? INT32_MIN : first;
        window.partEnd[p] = end >= scoreEnd ? INT32_MAX : end;
        wholeScore = wholeScore && first <= scoreStart && end >= scoreEnd;
        for (int j = 0; j < part->GetSize(); ++j) {
            const SElementKey& e = keys[static_cast<std::size_t>(j)];
            const bool inside = window.HoldsInPart(static_cast<int>(p), e.time);
            if (e.type == tn_type::Note && !inside)
                (e.time < window.partFirst[p] ? window.notesBefore : window.notesAfter)[p] = 1;
            // Options and beams carry their state along the part.
            if (inside || e.type == tn_type::Option || e.type == tn_type::Beam)
                window.firstPass[p].push_back(j);
            if (inside
                || (e.type != tn_type::Note && e.type != tn_type::Option && e.type != tn_type::Stem
                    && placedByPage(*part->GetAt(j))))
                window.secondPass[p].push_back(j);
        }
    }
    if (wholeScore)
        return nullptr;
    window_ = std::move(window);
    return &*window_;
}

std::string CPageBuilds::ProblemsToReport(const CBuildDiagnostics& diagnostics, int change, bool onePage)
{
    if (reportedAt_ != change) {
        reported_.clear();
        reportedAt_ = change;
    }
    CBuildDiagnostics fresh;
    for (const std::string& text : diagnostics.GetTexts())
        if (!reported_.contains(text))
            fresh.Add(text);
    if (onePage)
        reported_.insert(fresh.GetTexts().begin(), fresh.GetTexts().end());
    else
        reported_.clear();
    return fresh.Summary();
}
