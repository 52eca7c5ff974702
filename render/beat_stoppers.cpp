/*
 * Builds one list of beat lines and markers, sorted by tick, so that each beat of the grid can be
 * checked with a binary search instead of a walk through the score. Collect has to run before
 * KeepAway and again when the elements change, because the list holds pointers to them.
 */
#include "render/beat_stoppers.h"

#include "model/element_types.h"
#include "model/midi_file.h"
#include "render/build_target.h"
#include "render/vis_measure.h"

#include <algorithm>

namespace {

// A beat-line element, or a marker standing for the bar line, at the tick.
bool SuppressesBeatMark(const CMIDIevent& e, int tick, const CVisMeasure& m)
{
    if (e.type == tn_type::Beatline)
        return true;
    // A marker with one of these texts counts except at the measure's start; one with another text
    // counts except at its end. In a measure from 0 to 1920, "repeat" suppresses a mark at 1920
    // but not at 0.
    const bool barLine = e.text == "repeat" || e.text == "end" || e.text.empty();
    return barLine ? tick != m.startTick : tick != m.EndTick();
}

} // namespace

void CBeatStoppers::Collect(const CMIDIfile& score, const SBuildWindow* window)
{
    stoppers_.clear();
    for (int p = 0; p < score.GetPartCount(); ++p) {
        const CMIDItrack& part = *score.GetPart(p);
        const int from = window != nullptr ? part.LowerBound(window->first) : 0;
        for (int i = from; i < part.GetSize(); ++i) {
            const CMIDIevent* e = part.GetAt(i);
            // Stopping here relies on the part being in time order. The window's end tick itself
            // is still included.
            if (window != nullptr && e->time > window->end)
                break;
            if (e->type == tn_type::Beatline || e->type == tn_type::Marker)
                stoppers_.push_back({e->time, part.band, e});
        }
    }
    std::stable_sort(stoppers_.begin(), stoppers_.end(),
        [](const SStopper& a, const SStopper& b) { return a.tick < b.tick; });
}

bool CBeatStoppers::KeepAway(int tick, int band, const CVisMeasure& measure) const
{
    // The comparison reads only the tick, so the band and the null element of the search value
    // play no part.
    const auto at = std::equal_range(stoppers_.begin(), stoppers_.end(), SStopper{tick, -1, nullptr},
        [](const SStopper& a, const SStopper& b) { return a.tick < b.tick; });
    for (auto it = at.first; it != at.second; ++it)
        if ((band < 0 || it->band == band) && SuppressesBeatMark(*it->element, tick, measure))
            return true;
    return false;
}
