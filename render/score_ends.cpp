/*
 * Walks a score once and then answers from the copied data, so Collect has to run before the
 * queries and again after the score changes. The end markers are sorted at the end of the walk
 * because both marker queries use binary search.
 */
#include "render/score_ends.h"

#include "model/midi_file.h"

#include <algorithm>
#include <limits>

void CScoreEnds::Collect(const CMIDIfile& score)
{
    markers_.clear();
    length_ = score.GetLength();
    parts_ = score.parts.size();
    // The outer vector only grows; parts_ hides entries left over from a score with more parts.
    if (facts_.size() < parts_)
        facts_.resize(parts_);
    for (std::size_t p = 0; p < parts_; ++p) {
        std::vector<SElementFacts>& facts = facts_[p];
        facts.clear();
        for (const auto& e : score.parts[p]->GetElements()) {
            facts.push_back({e->time, e->duration, e->type});
            if (e->type == tn_type::Marker && e->text == "end")
                markers_.push_back(e->time);
        }
    }
    std::sort(markers_.begin(), markers_.end());
}

std::int32_t CScoreEnds::ElementEnd(const CMIDIevent& e) const
{
    return ElementEnd(e.time, e.duration);
}

std::int32_t CScoreEnds::ElementEnd(std::int32_t time, std::int32_t duration) const
{
    std::int64_t end = duration > 0 ? std::int64_t{time} + duration : length_;
    if (time == std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(std::min<std::int64_t>(end, time));
    // Finds the first marker strictly after the start, so one at the element's own time does not
    // cut it: time 100, duration 50 and markers 100 and 120 give 120.
    const auto marker = std::upper_bound(markers_.begin(), markers_.end(), time);
    if (marker != markers_.end() && *marker < end)
        end = *marker;
    return static_cast<std::int32_t>(std::min<std::int64_t>(end, std::numeric_limits<std::int32_t>::max()));
}

bool CScoreEnds::HasEndMarkerAt(std::int32_t tick) const
{
    return std::binary_search(markers_.begin(), markers_.end(), tick);
}

const std::vector<CScoreEnds::SElementFacts>& CScoreEnds::PartFacts(int part) const
{
    static const std::vector<SElementFacts> none;
    const std::size_t p = static_cast<std::size_t>(part);
    return part >= 0 && p < parts_ ? facts_[p] : none;
}
