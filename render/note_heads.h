// Note heads drawn as ellipses rather than as characters of the symbol font,
// so that they stay smooth at every zoom (anti-aliased on the screen, plain
// on the printer), and the voice wedges that mark which voices share a head.
// Coordinates are page units.
#pragma once

#include "platform/canvas.h"
#include "render/page_geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct SNoteHeadGeometry {
    SPageRect rect;
    bool filled = false;
    std::int32_t lineWidth = 0; // outline width; 0: take the pen's
    bool operator==(const SNoteHeadGeometry&) const = default;
};

// The head of a one-character head glyph ("Q", "R", "T", "U", "o", "p",
// "q", "r", "t", "u") at `anchor` for a band of `bandSize` and the symbol
// size `scalePercent`; none for any other label.
std::optional<SNoteHeadGeometry> GetNoteHeadGeometry(std::string_view label, SPagePoint anchor,
    std::int32_t bandSize, double scalePercent);

// One head in the canvas's text colour: an outer ellipse widened by half the
// line width and, for an open head, a white inside. A line width below 1
// takes the pen's width (at least 1). Anti-aliased except when printing.
void DrawNoteHead(platform::Canvas& canvas, const SPageRect& rect, bool filled, const platform::PenSpec* pen,
    std::int32_t lineWidth);

// The direction (dx, dy) of voice `voice`'s wedge: voices 1 to 8 point in
// the eight directions from up clockwise with `eightDirections`, else voices
// 1 to 4 point up, right, down and left and 5 to 8 repeat them.
SPagePoint VoiceWedgeDirection(int voice, bool eightDirections);

// A 40-degree slice of the head towards the voice's direction, white on a
// filled head and black on an open one. Nothing for a voice outside 1 to 8.
void DrawVoiceWedge(platform::Canvas& canvas, const SPageRect& rect, int voice, bool filled, std::int32_t lineWidth,
    bool eightDirections);
