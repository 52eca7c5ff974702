/*
 * Both lookups check their input before a pointer goes out: the tick lookup reports to the build
 * and returns null, while the element lookup throws.
 */
#include "render/build_lookup.h"

#include "document/tirvon_doc.h"
#include "platform/errors.h"
#include "render/build_target.h"
#include "render/score_layout.h"

const CVisMeasure* LookUpMeasure(const CVisMeasCreator& measures, INoteStemLayoutContext& reporter, std::int32_t tick,
    bool preferPrevious, bool forcedBreak)
{
    if (measures.IsEmpty() || tick < 0) {
        reporter.ReportInternalError(measures.NoMeasureText(tick));
        return nullptr;
    }
    if (forcedBreak)
        return measures.FindMeasureForTick(tick, preferPrevious);
    // Past the guard the index comes from a measure list that has at least one entry.
    return &measures.GetMeasure(measures.TickToMeasureIndex(tick, preferPrevious));
}

CMIDIevent* ElementAt(const CMIDItrack& part, int index)
{
    CMIDIevent* e = part.GetAt(index);
    if (e == nullptr)
        platform::throwInvalidArgument("element index outside the part");
    return e;
}
