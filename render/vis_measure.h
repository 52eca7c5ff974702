// One laid-out measure and one column area of the measure layout.
//
// Lengths are page units (0.01 mm), y growing downwards from the page's top
// edge; times are ticks of the score.
#pragma once

#include "render/page_geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tn_meas {
constexpr std::uint16_t FirstOfArea = 0x0001;
constexpr std::uint16_t LastOfArea = 0x0002;
constexpr std::uint16_t KeySignature = 0x0008;  // a key signature lies in it
constexpr std::uint16_t ShowsMeter = 0x0010;    // the time signature is shown here
constexpr std::uint16_t LastOfScore = 0x0020;
constexpr std::uint16_t ColumnBreak = 0x0040;   // a measure break of kind 1: begins a new area
constexpr std::uint16_t BreakKind2 = 0x0080;    // a measure break of kind 2 (for the rendering)
constexpr std::uint16_t Incomplete = 0x0100;    // a time signature cut it short
constexpr std::uint16_t HasMarker = 0x0400;     // a marker lies in it
} // namespace tn_meas

class CVisMeasure {
public:
    std::int32_t index = 0;     // position in the layout, from 0
    std::int32_t startTick = 0; // the sum of the lengths of the measures before it
    std::int32_t upbeat = 0;    // ticks by which an incomplete measure is short of a full one
    std::int32_t length = 0;    // ticks
    std::int32_t page = 0;      // from 0
    // Left and right x of its column area, 2 mm of slack above and below.
    SPageRect columnRect;
    // Column area left x, top y, bar-line right x, bottom y.
    SPageRect measureRect;
    std::int32_t barLeftX = 0;
    std::int32_t barRightX = 0;
    std::uint16_t flags = 0;    // tn_meas bits
    std::uint8_t beats = 0;     // numerator; for an incomplete measure the beats it covers
    std::uint8_t fullBeats = 0; // beats of a full measure of its meter
    std::uint8_t denominator = 4; // beat unit: 1, 2, 4 ... 128
    std::int8_t keySignature = 0; // sharps positive, flats negative
    std::optional<std::string> beatPattern;

    std::int32_t EndTick() const { return startTick + length; }
    bool HasFlag(std::uint16_t flag) const { return (flags & flag) != 0; }

    // The y of a tick in the measure; a negative value -d gives instead the
    // height of a duration of d ticks.
    std::int32_t TickToY(std::int32_t tick) const;
    // The accent pattern of the beats: the measure's own, or the one of its
    // beat count (full beats when it has an upbeat).
    std::string GetBeatPattern() const;
    // Both on the same page in the same column area.
    bool IsSameArea(const CVisMeasure& other) const;
};

class CVisMeasArea {
public:
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;   // left + the column width
    std::int32_t bottom = 0;
    std::int32_t page = 0;
    // The first measure after the area: it holds the measures from the
    // previous area's end measure up to this one.
    std::int32_t endMeasure = 0;
    std::int32_t column = 0;

    std::int32_t Height() const { return bottom - top; }
};
