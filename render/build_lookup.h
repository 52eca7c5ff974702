// Lookups the builders share: the visible measure of a tick without a
// message box (an inconsistency goes to the build's report), and an element
// of a part by index.
#pragma once

#include <cstdint>

class CMIDIevent;
class CMIDItrack;
class CTirvonDoc;
class CVisMeasure;
class CVisMeasCreator;
class INoteStemLayoutContext;

// The visible measure holding the tick; with `forcedBreak` a tick in the
// last beat before a column area's first measure belongs to that measure.
// Null, reported as an internal error, for a negative tick or a layout
// without measures.
const CVisMeasure* LookUpMeasure(const CVisMeasCreator& measures, INoteStemLayoutContext& reporter, std::int32_t tick,
    bool preferPrevious, bool forcedBreak = false);

// The element at `index`; platform::InvalidArgumentError outside the part.
CMIDIevent* ElementAt(const CMIDItrack& part, int index);
