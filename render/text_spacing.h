// Texts that the placement rule puts on one spot are set apart after the
// build: each text, in build order (part by part, in each part's order),
// keeps its place unless it overlaps a sign (a note head or a symbol: segno,
// coda, pedal mark, wedge, articulation), a text that stays (one placed on
// the page) or a text set before it on its page; then it moves away from its
// staff, past what it overlaps, on the side it stands (a text right of the
// staff further right, one left of it further left) within its lane, the
// space between its column and the next one on that side; where that would
// leave the lane or the page's printable area it moves down below what it
// overlaps instead. A text reaching beyond the printable area is first moved
// inside it (the build first sets a text too wide for the right of its staff
// on the staff's left where it fits there). The signs stay where they are.
// Page units of 0.01 mm.
#pragma once

#include "render/page_geometry.h"

#include <climits>
#include <cstdint>
#include <vector>

class CTirvonDrawObject;

// The border of a page that a printer cannot reach; texts stay inside it.
constexpr std::int32_t kPrintBorder = 500;
// The space left between texts set apart, and between a text and a head.
constexpr std::int32_t kTextGap = 100;

SPageRect PrintableArea(SPagePoint pageSize);

// Moves a text's rectangle and anchor together.
void MoveTextBy(CTirvonDrawObject& text, SPagePoint shift);

// A box on a page that texts keep clear of.
struct SPageBox {
    int page = 0;
    SPageRect rect; // well ordered
};

// A text that may move: its object (rectangle and anchor move together),
// the side it moves to (+1 right or -1 left) and whether it keeps clear of
// the signs (a text placed at a key, a fingering, stands by its note and its
// note's signs).
struct STextToSetApart {
    CTirvonDrawObject* object = nullptr;
    int direction = 1;
    bool clearOfSigns = true;
    // The x range that moves to the side keep to, within the printable area.
    std::int32_t laneLeft = INT32_MIN;
    std::int32_t laneRight = INT32_MAX;
};

// `signs` are the note heads and symbols, `fixed` the texts that stay where
// they are.
void SetTextsApart(const std::vector<STextToSetApart>& texts, const std::vector<SPageBox>& signs,
    const std::vector<SPageBox>& fixed, const SPageRect& printable);
