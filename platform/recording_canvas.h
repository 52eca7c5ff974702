// A canvas that draws nothing and records every drawing call with the state
// it was made in, for tests of the painters. Text is measured with fixed
// metrics so that results do not depend on installed fonts: every character
// is half the font height wide, the ascent is 80 % and the descent 20 % of it.
#pragma once

#include "platform/canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct RecordedOp {
    enum Kind { Line, Polyline, Polygon, Bezier, Ellipse, Rectangle, Fill, Text, TextBox, Glyphs, RichText };

    Kind kind = Line;
    std::vector<CanvasPoint> points; // Line, Polyline, Polygon, Bezier, Text, Glyphs (the one point)
    CanvasRect rect;                 // Ellipse, Rectangle, Fill, TextBox, RichText
    std::string text;                // Text, TextBox, Glyphs; RichText: the plain text
    unsigned flags = 0;              // TextBox flags; Text and Glyphs: the alignment
    ColorRef color = 0;              // Fill: its colour; RichText: the background; others: the text colour
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    RasterOp rasterOp = RasterOp::Copy;
    bool antiAliased = false;
    bool opaqueBackground = false;
    std::optional<CanvasRect> clipEllipse; // the innermost clip ellipse in force
};

class RecordingCanvas final : public Canvas {
public:
    // The colour a RichText operation records when it has no background.
    static constexpr ColorRef kNoBackground = 0xFF000000;

    explicit RecordingCanvas(CanvasTarget target = CanvasTarget::Screen, double pixelsPerUnit = 96.0 / 2540.0)
        : target_(target)
        , pixelsPerUnit_(pixelsPerUnit)
    {
    }

    const std::vector<RecordedOp>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }
    // The operations of one kind, in order.
    std::vector<RecordedOp> OpsOf(RecordedOp::Kind kind) const;
    // Everything outside the rectangle counts as invisible (none: all shows).
    void SetVisibleArea(std::optional<CanvasRect> area) { visibleArea_ = area; }
    // The saved states not yet restored.
    std::size_t SaveDepth() const { return saved_.size(); }

    CanvasTarget Target() const override { return target_; }
    bool IsPrinting() const override
    {
        return target_ == CanvasTarget::Printer || target_ == CanvasTarget::Picture;
    }
    double PixelsPerUnitX() const override { return pixelsPerUnit_; }
    double PixelsPerUnitY() const override { return pixelsPerUnit_; }

    void Save() override { saved_.push_back(state_); }
    void Restore() override;

    void SetPen(const PenSpec& pen) override { state_.pen = pen; }
    void SetBrush(const BrushSpec& brush) override { state_.brush = brush; }
    void SetFont(const FontSpec& font) override { state_.font = font; }
    void SetTextColor(ColorRef color) override { state_.textColor = color; }
    void SetTextAlign(unsigned align) override { state_.align = align; }
    void SetOpaqueBackground(bool opaque, ColorRef) override { state_.opaque = opaque; }
    void SetRasterOp(RasterOp op) override { state_.rasterOp = op; }
    void SetAntiAliasing(bool on) override { state_.antiAliased = on; }

    const PenSpec& Pen() const override { return state_.pen; }
    const FontSpec& Font() const override { return state_.font; }
    ColorRef TextColor() const override { return state_.textColor; }

    void DrawLine(CanvasPoint from, CanvasPoint to) override;
    void DrawPolyline(std::span<const CanvasPoint> points) override;
    void DrawPolygon(std::span<const CanvasPoint> points, FillRule rule) override;
    bool DrawBezier(std::span<const CanvasPoint> points) override;
    void DrawEllipse(const CanvasRect& rect) override;
    void DrawRectangle(const CanvasRect& rect) override;
    void FillRect(const CanvasRect& rect, ColorRef color) override;

    void DrawText(CanvasPoint at, std::string_view text) override;
    void DrawTextBox(const CanvasRect& rect, std::string_view text, unsigned flags) override;
    void DrawGlyphs(CanvasPoint at, std::string_view text) override;
    TextExtent MeasureText(std::string_view text) override;
    FontMetrics GetFontMetrics() override;
    bool HasGlyph(char32_t) override { return hasGlyphs_; }
    // Whether the fonts have every glyph (true) or none.
    void SetHasGlyphs(bool has) { hasGlyphs_ = has; }
    void DrawRichText(const CanvasRect& rect, const rtf::Document& text, std::optional<ColorRef> background) override;

    void IntersectClipRect(const CanvasRect& rect) override;
    void IntersectClipEllipse(const CanvasRect& rect) override { state_.clipEllipse = rect; }
    bool IsRectVisible(const CanvasRect& rect) const override;

private:
    struct State {
        PenSpec pen;
        BrushSpec brush;
        FontSpec font;
        ColorRef textColor = 0;
        unsigned align = 0;
        bool opaque = false;
        RasterOp rasterOp = RasterOp::Copy;
        bool antiAliased = false;
        std::optional<CanvasRect> clip;
        std::optional<CanvasRect> clipEllipse;
    };

    RecordedOp& Record(RecordedOp::Kind kind);

    CanvasTarget target_;
    double pixelsPerUnit_;
    State state_;
    std::vector<State> saved_;
    std::vector<RecordedOp> ops_;
    std::optional<CanvasRect> visibleArea_;
    bool hasGlyphs_ = true;
};

} // namespace platform
