// The beat-line elements and markers of a score by tick, with the bands of
// their parts: what may keep a beat mark of the measure grid away. Collected
// once for each build of the grid; the elements must stay while it is used.
#pragma once

#include <vector>

class CMIDIevent;
class CMIDIfile;
class CVisMeasure;
struct SBuildWindow;

class CBeatStoppers {
public:
    // Collects them from every part of the score, from the window's ticks
    // only when there is one (a build of one page).
    void Collect(const CMIDIfile& score, const SBuildWindow* window);
    // One at the tick, of the band (any band when negative), keeps the beat
    // mark of measure `measure` away: a beat-line element, or a marker
    // standing for the bar line there.
    bool KeepAway(int tick, int band, const CVisMeasure& measure) const;

private:
    struct SStopper {
        int tick;
        int band;
        const CMIDIevent* element;
    };
    std::vector<SStopper> stoppers_; // by tick, in part order within one tick
};
