#include "render/score_ends.h"

#include "model/midi_file.h"

#include <algorithm>
#include <limits>

void CScoreEnds::Collect(const CMIDIfile& score)
{
    markers_.clear();
    length_ = score.GetLength();
    for (const auto& part : score.parts)
        for (const auto& e : part->GetElements())
            if (e->type == tn_type::Marker && e->text == "end")
                markers_.push_back(e->time);
    std::sort(markers_.begin(), markers_.end());
}

std::int32_t CScoreEnds::ElementEnd(const CMIDIevent& e) const
{
    std::int64_t end = e.duration > 0 ? std::int64_t{e.time} + e.duration : length_;
    if (e.time == std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(std::min<std::int64_t>(end, e.time));
    const auto marker = std::upper_bound(markers_.begin(), markers_.end(), e.time);
    if (marker != markers_.end() && *marker < end)
        end = *marker;
    return static_cast<std::int32_t>(std::min<std::int64_t>(end, std::numeric_limits<std::int32_t>::max()));
}

bool CScoreEnds::HasEndMarkerAt(std::int32_t tick) const
{
    return std::binary_search(markers_.begin(), markers_.end(), tick);
}
