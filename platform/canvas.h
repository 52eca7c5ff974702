// The one drawing interface of the program. Everything that stands on a page
// is drawn through it: the screen, images, the printer, PDF and SVG files
// (platform/qt_canvas.h) and the recording double of the tests
// (platform/recording_canvas.h).
//
// Coordinates are page units of 0.01 mm, x to the right and y downwards from
// the page's top-left corner; the device maps them to its own pixels. Text is
// UTF-8 (score texts are converted from Windows-1252 before they get here).
#pragma once

#include "platform/draw_types.h"
#include "platform/rich_text_model.h"
#include "platform/text_metrics.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

struct CanvasPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const CanvasPoint&) const = default;
};

// From (left, top) to (right, bottom); right and bottom lie outside.
struct CanvasRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const CanvasRect&) const = default;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    // Left <= right and top <= bottom.
    CanvasRect Normalized() const;
};

// Where DrawText's point lies on the text: one horizontal and one vertical
// choice combined.
enum TextAlign : unsigned {
    AlignLeft = 0,
    AlignCenter = 1,
    AlignRight = 2,
    AlignTop = 0,
    AlignBaseline = 4,
    AlignBottom = 8,
};

// How DrawTextBox places text in its rectangle. Text never wraps except at
// line ends and is never clipped to the rectangle.
enum TextBoxFlags : unsigned {
    BoxLeft = 0,
    BoxCenter = 1,
    BoxRight = 2,
    BoxVCenter = 4,   // with BoxSingleLine: centred vertically
    BoxSingleLine = 8,
};

struct FontMetrics {
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t height = 0; // ascent + descent

    bool operator==(const FontMetrics&) const = default;
};

// What the canvas draws on. Printed output (printer, PDF and print preview)
// and pictures (SVG copies) carry no marks that only help on the screen.
enum class CanvasTarget { Screen, Image, Printer, Picture, Recording };

enum class FillRule { Winding, Alternate };

// Plain drawing (the pen's colour), or the pen's colour inverted and combined
// with what lies below (a frame that shows on any background).
enum class RasterOp { Copy, NotXorPen };

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual CanvasTarget Target() const = 0;
    // Printer, PDF and print preview, and pictures: output that carries no
    // screen-only marks.
    virtual bool IsPrinting() const = 0;
    // Device pixels per page unit, horizontally and vertically.
    virtual double PixelsPerUnitX() const = 0;
    virtual double PixelsPerUnitY() const = 0;

    // State: pen, brush, font, text colour, text alignment, background,
    // raster operation, anti-aliasing and clip. Save and Restore nest.
    virtual void Save() = 0;
    virtual void Restore() = 0;

    virtual void SetPen(const PenSpec& pen) = 0;
    virtual void SetBrush(const BrushSpec& brush) = 0;
    virtual void SetFont(const FontSpec& font) = 0;
    virtual void SetTextColor(ColorRef color) = 0;
    virtual void SetTextAlign(unsigned align) = 0;
    // Text drawn over a filled box of `color`, or over nothing.
    virtual void SetOpaqueBackground(bool opaque, ColorRef color = 0xFFFFFF) = 0;
    virtual void SetRasterOp(RasterOp op) = 0;
    virtual void SetAntiAliasing(bool on) = 0;

    virtual const PenSpec& Pen() const = 0;
    virtual const FontSpec& Font() const = 0;
    virtual ColorRef TextColor() const = 0;

    virtual void DrawLine(CanvasPoint from, CanvasPoint to) = 0;
    virtual void DrawPolyline(std::span<const CanvasPoint> points) = 0;
    // Outlined with the pen and filled with the brush.
    virtual void DrawPolygon(std::span<const CanvasPoint> points, FillRule rule = FillRule::Alternate) = 0;
    // A start point and three points (two controls and an end) per curve;
    // false for any other count, when nothing is drawn.
    virtual bool DrawBezier(std::span<const CanvasPoint> points) = 0;
    virtual void DrawEllipse(const CanvasRect& rect) = 0;
    virtual void DrawRectangle(const CanvasRect& rect) = 0;
    virtual void FillRect(const CanvasRect& rect, ColorRef color) = 0;

    // Text at a point placed by the text alignment, in the font and the text
    // colour.
    virtual void DrawText(CanvasPoint at, std::string_view text) = 0;
    virtual void DrawTextBox(const CanvasRect& rect, std::string_view text, unsigned flags) = 0;
    // The characters' outlines filled in the text colour with the non-zero
    // rule, so that overlapping contours of the symbol font stay solid.
    virtual void DrawGlyphs(CanvasPoint at, std::string_view text) = 0;
    virtual TextExtent MeasureText(std::string_view text) = 0;
    virtual FontMetrics GetFontMetrics() = 0;
    // True when the current font has a glyph for the character.
    virtual bool HasGlyph(char32_t character) = 0;

    // Formatted text laid out in the rectangle's width, from its top-left
    // corner, over a fill of `background` or over what lies below.
    virtual void DrawRichText(const CanvasRect& rect, const rtf::Document& text,
        std::optional<ColorRef> background) = 0;

    virtual void IntersectClipRect(const CanvasRect& rect) = 0;
    virtual void IntersectClipEllipse(const CanvasRect& rect) = 0;
    // False when nothing drawn inside the rectangle could show.
    virtual bool IsRectVisible(const CanvasRect& rect) const = 0;
};

// Saves the canvas's state and restores it at the end of the scope.
class CanvasStateGuard {
public:
    explicit CanvasStateGuard(Canvas& canvas)
        : canvas_(canvas)
    {
        canvas_.Save();
    }
    ~CanvasStateGuard() { canvas_.Restore(); }
    CanvasStateGuard(const CanvasStateGuard&) = delete;
    CanvasStateGuard& operator=(const CanvasStateGuard&) = delete;

private:
    Canvas& canvas_;
};

} // namespace platform
