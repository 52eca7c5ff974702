// Conversions from the document's style descriptors to the drawing
// interface's, shared by the painters.
#pragma once

#include "model/profile.h"
#include "platform/canvas.h"
#include "render/band_layout.h"
#include "render/page_geometry.h"
#include "platform/text_encoding.h"

#include <cstdlib>

inline platform::CanvasRect ToCanvasRect(const SPageRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

inline platform::CanvasPoint ToCanvasPoint(const SPagePoint& p)
{
    return {p.x, p.y};
}

// A made font (height in page units; negative asks for the character height,
// which is what the descriptor holds).
inline platform::FontSpec FontSpecOf(const SLogFont& font)
{
    platform::FontSpec wanted;
    wanted.face = platform::cp1252ToUtf8(font.faceName);
    wanted.height = std::abs(font.height);
    wanted.weight = font.weight == 0 ? 400 : font.weight;
    wanted.italic = font.italic != 0;
    wanted.underline = font.underline != 0;
    wanted.strikeOut = font.strikeOut != 0;
    wanted.escapement = font.escapement;
    return wanted;
}

inline platform::PenSpec PenSpecOf(const SProfilePen& pen)
{
    if (pen.null)
        return {platform::PenStyle::Null, 0, 0};
    return {platform::PenStyle::Solid, pen.width, pen.color};
}

inline platform::BrushSpec BrushSpecOf(const SProfileBrush& brush)
{
    return {brush.null, brush.color};
}

inline bool IsSymbolFace(const platform::FontSpec& font)
{
    return font.face == tn_band::SymbolFace;
}
