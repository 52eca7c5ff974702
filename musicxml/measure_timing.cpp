#include "musicxml/measure_timing.h"

#include <algorithm>

namespace {

std::int32_t Clamp(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

} // namespace

std::int32_t DivisionsToTicks(const SXmlImportContext& context, std::int64_t divisions)
{
    const std::int64_t division = context.score != nullptr ? context.score->division : kBaseImportDivision;
    const std::int64_t perQuarter = context.currentPartMap != nullptr && context.currentPartMap->m_Div != 0
        ? context.currentPartMap->m_Div
        : 1;
    // Any int32 divisions times a 15-bit division stays far inside 64 bits.
    const std::int64_t clamped = std::clamp<std::int64_t>(divisions, INT32_MIN, INT32_MAX);
    return Clamp(clamped * division / perQuarter, -kMaxImportTick, kMaxImportTick);
}

std::int32_t AddTicks(std::int32_t tick, std::int64_t ticks)
{
    return Clamp(std::int64_t{tick} + std::clamp<std::int64_t>(ticks, -kMaxImportTick * 4LL, kMaxImportTick * 4LL),
        0, kMaxImportTick);
}
