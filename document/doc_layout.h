// What the document asks of its staff-band layout and of its measure and page
// layout. Both live in the rendering layer above the document: it implements
// this interface and the composing place hands the document a factory for it
// (SDocServices), so every document, a temporary one too, gets its own.
#pragma once

#include <string>
#include <string_view>

class CDocLayout {
public:
    virtual ~CDocLayout() = default;

    // Staff bands: how many the staff setup in force defines, and the band
    // that parts without a valid band are put on.
    virtual int GetBandCount() const = 0;
    virtual int GetMainBand() const = 0;
    // The staff setup text in force (the text of a Staff setup element).
    virtual std::string GetStaffSetup() const = 0;
    // Lays the staff bands out by `staffSetup`, band sizes scaled by the
    // symbol-size percentage (percent, 100 = normal). False when the text is
    // not accepted; the layout has then fallen back to its default setup.
    virtual bool SetStaffSetup(std::string_view staffSetup, double symbolPercent) = 0;

    // Length in ticks of the first measure of the current measure layout
    // (the measure that begins at tick 0); 0 when the layout holds none.
    virtual int GetFirstMeasureLength() const = 0;
    // The number of the first measure is offset + 1.
    virtual void SetMeasureNumberOffset(int offset) = 0;
};
