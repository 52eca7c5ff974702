// What the document asks of its staff-band layout and of its measure and page
// layout. Both live in the rendering layer above the document: it implements
// this interface and the composing place hands the document a factory for it
// (SDocServices), so every document, a temporary one too, gets its own.
#pragma once

#include "model/objpos.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class CMIDIevent;

// The meter of one laid-out measure, as the automatic beams read it.
struct SMeasureMeter {
    std::int32_t startTick = 0; // the measure's first tick
    std::int32_t length = 0;    // ticks
    std::int32_t upbeat = 0;    // ticks an incomplete measure is short of a full one; 0 when full
    int beats = 0;              // the beats it covers (rounded up when incomplete)
    int fullBeats = 0;          // the beats of a full measure of its meter; = beats when full
    int denominator = 0;        // the beat unit: 1, 2, 4 ... 128
    bool showsMeter = false;    // its time signature is shown at it
};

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
    // The lowest key of band `band`; -1 when the band does not exist or has no
    // keyboard.
    virtual int GetBandLowestKey(int band) const = 0;

    // Length in ticks of the first measure of the current measure layout
    // (the measure that begins at tick 0); 0 when the layout holds none.
    virtual int GetFirstMeasureLength() const = 0;
    // The number of the first measure is offset + 1.
    virtual void SetMeasureNumberOffset(int offset) = 0;

    // Lays the measures out again from the document's score as it stands,
    // reading it only (CTirvonDoc::LayOutMeasures also sets the automatic
    // beams): the last page index; -1 when the score has no part.
    virtual int BuildMeasureLayout() = 0;
    // The measures of the current measure layout, in order; 0 when it holds
    // none. They stay as they are until the next layout.
    virtual int GetMeasureCount() const = 0;
    // The meter of measure `index`, 0..GetMeasureCount()-1.
    virtual SMeasureMeter GetMeasureMeter(int index) const = 0;

    // The absolute key-slot width of the band of part `partIndex`; 100 when
    // the part does not exist or has no band.
    virtual int GetPartBandSize(int /*partIndex*/) const { return 100; }
    // The absolute key-slot width of the band of the first part from part 1
    // on that has a band; 64 when none has.
    virtual int GetFirstBandSize() const { return 64; }
    // The number shown for the first measure: the measure-number offset + 1.
    virtual int GetFirstMeasureNumber() const { return 1; }

    // Lays the measures out and gives the new first positions of the texts
    // of part 0 that the title-block rules move (the default title,
    // subtitle, composer and catalogue number still standing where an
    // earlier version of the program put them), by element. Nothing, and no
    // layout, when the layout cannot measure text or part 0 holds no such
    // text.
    virtual std::optional<std::map<const CMIDIevent*, CObjPos>> FindTitleBlockMoves() { return std::nullopt; }
};
