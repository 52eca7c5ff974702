// Regularises the measures of a loaded MusicXML document before any element
// is converted, by editing the document in memory (the file is never written):
// a measure that has neither a time signature nor a sounding note gets a copy
// of the time signature all the other parts agree on at its position;
// whole-measure rests get the full length of their measure; and each measure
// in a cleanly stated meter is trimmed to that meter (CheckMeasureTiming).
// Measures marked implicit (pick-ups, split measures) are neither filled nor
// trimmed.
#pragma once

#include "musicxml/import_context.h"

// Works on state.document; failures of DOM edits go to state.Fail.
void NormalizeMusicXmlDom(SMusicXmlImport& state);
