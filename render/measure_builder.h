// Building the measure layout of a score: the walk over the global part
// (part 0) that turns its time signatures, key signatures, measure setups,
// measure breaks, beat-line configurations, markers and text blocks into
// visible measures and reserved page rectangles.
#pragma once

#include "model/midi_file.h"
#include "model/objpos.h"
#include "render/vis_meas_creator.h"

#include <cstdint>
#include <functional>

class CLayoutGenerator;

struct SMeasureLayoutInput {
    const CMIDIfile& score;
    std::int32_t pageWidth = CTirvonDoc::DefaultPageWidth; // 0.01 mm
    std::int32_t pageHeight = CTirvonDoc::DefaultPageHeight;
    // The margins of every page without margins of its own.
    SPageMargins margins;
    CVisMeasCreator::PageMarginMap pageMargins;
    // The first position of an element's style profile, for text blocks whose
    // own position is automatic; null when there are no profiles.
    std::function<CObjPos(const CMIDIevent&)> profilePosition;
};

// Lays the score out. Returns the index of the last page; -1 when the score
// has no part (the layout is left as it was).
int BuildMeasures(CVisMeasCreator& measures, const CLayoutGenerator& bands, const SMeasureLayoutInput& input);

// The pages with margins of their own: the Margins elements of the global
// part with exactly five data words and a page selector (data word 0) of 2
// or more give page selector - 2 the margins in data words 1 to 4 (left,
// top, right, bottom); a later element replaces an earlier one.
CVisMeasCreator::PageMarginMap PageMarginsOf(const CMIDItrack& global);
