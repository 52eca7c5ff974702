/*
 * Converts score ticks to vertical page positions within one measure, chooses a beat accent
 * pattern and tells whether two measures share a column area.
 */
#include "render/vis_measure.h"

#include <algorithm>
#include <limits>

std::int32_t CVisMeasure::TickToY(std::int32_t tick) const
{
    const std::int64_t h = measureRect.bottom - measureRect.top;
    if (length == 0)
        return tick < 0 ? 0 : measureRect.top;
    // Scaled in 64 bits because height times ticks can exceed 32. With height 4000 and length
    // 1920, tick -480 gives 1000, whatever startTick and the top edge are.
    const std::int64_t y = tick < 0 ? -(h * tick / length) : measureRect.top + h * (std::int64_t{tick} - startTick) / length;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(y, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string CVisMeasure::GetBeatPattern() const
{
    if (beatPattern)
        return *beatPattern;
    // An incomplete measure keeps the pattern of its full meter.
    switch (upbeat != 0 ? fullBeats : beats) {
    case 1:
        return " ";
    case 2:
        return "Ns";
    case 3:
        return "Nss";
    case 4:
        return "Nsws";
    case 5:
        return "N  w ";
    case 6:
        return denominator == 4 ? "Nsssss" : "Nsstss";
    case 8:
        return "N s w s ";
    case 9:
        return "Nsstsstss";
    case 12:
        return "Nsstsstsstss";
    default:
        return "N";
    }
}

bool CVisMeasure::IsSameArea(const CVisMeasure& other) const
{
    return page == other.page && columnRect.left == other.columnRect.left;
}
