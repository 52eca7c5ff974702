// What the conversion of repeat markers asks of the measure layout. The layout
// that the document services make (CDocLayout) implements this beside its own
// interface when it holds a measure layout; a layout without it has no
// measures, and the conversion then takes its defaults (a 4/4 measure).
#pragma once

class CDocMeasureLookup {
public:
    virtual ~CDocMeasureLookup() = default;

    // Lays the measures out again from the document's score as it stands.
    virtual void BuildMeasureLayout() = 0;
    // The length in ticks of the measure that holds `tick`; 0 when no
    // measure does (the layout reports that itself).
    virtual int GetMeasureLengthAt(int tick) = 0;
};
