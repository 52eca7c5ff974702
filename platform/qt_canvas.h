// The canvas over QPainter, for the screen, images, the printer, PDF files
// and SVG pictures, and the page layout of printing.
//
// Page units are mapped to the painter's coordinates by a scale and an
// origin (device = origin + units × scale); fonts, pens and text are given
// in page units and scaled with everything else.
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace platform {

struct QtFontCache;

struct PageTransform {
    double scaleX = 1.0; // device pixels per page unit
    double scaleY = 1.0;
    double originX = 0.0; // device pixels of page point (0, 0)
    double originY = 0.0;

    bool operator==(const PageTransform&) const = default;
};

class QtCanvas final : public Canvas {
public:
    // Draws on `painter` (which must outlive the canvas) and leaves it as it
    // found it when destroyed.
    QtCanvas(QPainter& painter, CanvasTarget target, const PageTransform& transform);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    CanvasTarget Target() const override { return target_; }
    bool IsPrinting() const override
    {
        return target_ == CanvasTarget::Printer || target_ == CanvasTarget::Picture;
    }
    double PixelsPerUnitX() const override { return transform_.scaleX; }
    double PixelsPerUnitY() const override { return transform_.scaleY; }

    void Save() override;
    void Restore() override;

    void SetPen(const PenSpec& pen) override;
    void SetBrush(const BrushSpec& brush) override;
    void SetFont(const FontSpec& font) override;
    void SetTextColor(ColorRef color) override { state_.textColor = color; }
    void SetTextAlign(unsigned align) override { state_.align = align; }
    void SetOpaqueBackground(bool opaque, ColorRef color) override;
    void SetRasterOp(RasterOp op) override;
    void SetAntiAliasing(bool on) override;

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
    bool HasGlyph(char32_t character) override;
    void DrawRichText(const CanvasRect& rect, const rtf::Document& text, std::optional<ColorRef> background) override;

    void IntersectClipRect(const CanvasRect& rect) override;
    void IntersectClipEllipse(const CanvasRect& rect) override;
    bool IsRectVisible(const CanvasRect& rect) const override;

private:
    struct State {
        PenSpec pen;
        BrushSpec brush{true, 0};
        FontSpec font;
        ColorRef textColor = 0;
        unsigned align = 0;
        bool opaque = false;
        ColorRef background = 0xFFFFFF;
    };
    void ApplyPen();
    void ApplyBrush();

    QPainter& painter_;
    CanvasTarget target_;
    PageTransform transform_;
    State state_;
    std::vector<State> saved_;
    std::unique_ptr<QtFontCache> fonts_;
};

// Text measured with the same fonts the Qt canvas draws with, so a layout
// made with these metrics and its painting agree.
// The fonts it made are kept for the next measuring.
class QtTextMetrics final : public TextMetrics {
public:
    QtTextMetrics();
    ~QtTextMetrics() override;
    QtTextMetrics(const QtTextMetrics&) = delete;
    QtTextMetrics& operator=(const QtTextMetrics&) = delete;

    TextExtent Measure(const FontSpec& font, std::string_view text) const override;
    bool HasGlyph(const FontSpec& font, char32_t codePoint) const override;

private:
    std::unique_ptr<QtFontCache> fonts_;
};

// Makes a font file's families available to this process (the symbol font
// beside the program). False when the file cannot be loaded.
bool LoadApplicationFont(const std::filesystem::path& file);

// A paper size in page units.
struct PaperSize {
    std::int32_t width = 21000;
    std::int32_t height = 29700;

    bool operator==(const PaperSize&) const = default;
};

inline constexpr PaperSize kA4Paper{21000, 29700};

// True when the system knows at least one printer.
bool HasConfiguredPrinter();
// The default printer's whole paper; A4 when no printer is configured.
PaperSize DefaultPrinterPaper();
// Gives a printer A4 paper when no printer is configured (the paper Qt
// would pick then depends on the locale).
void UseA4WithoutPrinter(QPrinter& printer);
// The printer's whole paper, as its page layout gives it.
PaperSize PaperOf(const QPrinter& printer);

// Draws `page` on a canvas whose page units start at the paper's edge.
using PagePainter = std::function<void(Canvas& canvas, int page)>;

// Prints pages `from` to `to` (from 0) on the printer, or into the PDF file
// its output names, in full-page coordinates at the printer's resolution.
// False when the printer could not start.
bool PrintPages(QPrinter& printer, int from, int to, const PagePainter& paint);
// The same path into a PDF file of `paper`.
bool WritePdf(const std::filesystem::path& file, PaperSize paper, int pageCount, const PagePainter& paint);
// One page as an SVG picture whose view box is the page in page units.
bool WriteSvg(const std::filesystem::path& file, PaperSize paper, const std::function<void(Canvas&)>& paint);

} // namespace platform
