// How a page-based view maps page units (0.01 mm) to device pixels: the zoom
// that is actually used (fit-width and fit-page follow the window), the
// page's extent in pixels, where the page's corner lands (scrolled, inset
// from the desk's corner and centred in a wider window) and the scroll steps.
// Pure arithmetic, shared by the screen view, printing and its tests.
#pragma once

#include <cstdint>

namespace tn_zoom {
constexpr int FitWidth = 0;
constexpr int FitPage = -1;
constexpr int MinTyped = 10;   // percent
constexpr int MaxTyped = 1600; // percent
} // namespace tn_zoom

// A zoom the user typed, clamped to 10..1600 percent; fitting the width (0)
// or the page (-1) is chosen from its own entries, never typed.
int ClampTypedZoom(int percent);

struct SPageMappingInput {
    std::int32_t pageWidth = 21000; // page units
    std::int32_t pageHeight = 29700;
    int zoom = 100;                 // percent; 0 fit width, negative fit page
    bool printing = false;
    int clientWidth = 0;            // pixels (screen only)
    int clientHeight = 0;
    int dpiX = 96;                  // dots per inch of the device
    int dpiY = 96;
    int scrollX = 0;                // scroll position, pixels (screen only)
    int scrollY = 0;
    int physicalOffsetX = 0;        // printable area's offset from the paper's edge (printing only)
    int physicalOffsetY = 0;
};

struct SPageMapping {
    static constexpr int SheetInset = 4; // pixels between the desk's corner and the sheet

    int effectiveZoom = 100;  // percent, at least 1
    int viewportWidth = 0;    // the page's extent in pixels
    int viewportHeight = 0;
    int centreX = 0;          // centring offsets in pixels (screen only)
    int centreY = 0;
    int originX = 0;          // pixel of page point (0, 0)
    int originY = 0;
    std::int32_t pageWidth = 21000;
    std::int32_t pageHeight = 29700;

    double ScaleX() const { return pageWidth > 0 ? static_cast<double>(viewportWidth) / pageWidth : 0.0; }
    double ScaleY() const { return pageHeight > 0 ? static_cast<double>(viewportHeight) / pageHeight : 0.0; }
    // Page units to pixels and back, rounded towards zero as integer mapping does.
    int ToDeviceX(std::int32_t x) const;
    int ToDeviceY(std::int32_t y) const;
    std::int32_t ToPageX(int x) const;
    std::int32_t ToPageY(int y) const;
};

SPageMapping MapPage(const SPageMappingInput& input);

// The scrollable size of one page at the mapping's zoom and its steps, in
// pixels: a page step is a tenth and a line step a hundredth of it.
struct SScrollSizes {
    int totalWidth = 0;
    int totalHeight = 0;
    int pageStepX = 0;
    int pageStepY = 0;
    int lineStepX = 0;
    int lineStepY = 0;
};

SScrollSizes ScrollSizesOf(const SPageMapping& mapping);

// The scroll amount of a mouse wheel turn of `delta` (120 a notch) with
// `linesPerNotch` lines: line steps, at most a page step; a page step when
// the lines per notch ask for whole pages (-1) or the turn gives -1 line.
// Positive scrolls down (towards the page's end).
int WheelScrollAmount(int delta, int linesPerNotch, int lineStep, int pageStep);
