/*
 * Places a page in a window or on a printer and converts between page units and device pixels.
 * MapPage settles the zoom first, derives the sheet's pixel size from it and then sets the origin.
 * The conversions use only these stored results, so a new zoom, scroll position or window size
 * needs a new mapping.
 */
#include "render/page_mapping.h"

#include <algorithm>
#include <cstdlib>

int ClampTypedZoom(int percent)
{
    return std::clamp(percent, tn_zoom::MinTyped, tn_zoom::MaxTyped);
}

namespace {

int EffectiveZoom(const SPageMappingInput& in)
{
    if (in.printing)
        return 100;
    int z = in.zoom;
    if (z < 1) {
        // 64-bit: a wide window times 2540 overflows nothing.
        const std::int64_t client = z == tn_zoom::FitWidth ? in.clientWidth : in.clientHeight;
        // Any value below 1 other than FitWidth fits the height. A client 1000 wide and a page
        // 21000 wide give 120 %.
        const std::int64_t page = z == tn_zoom::FitWidth ? in.pageWidth : in.pageHeight;
        z = page > 0 ? static_cast<int>(client * 2540 / page) : 1;
    }
    return std::max(z, 1);
}

// The integer steps in exactly this order: page units to tenths of pixels
// at 100 %, then the zoom.
int ViewportExtent(int zoom, std::int32_t pageSize, int dpi)
{
    // A page size of 21000 at 96 dpi makes 7937 tenths, and 120 % of that 952 pixels; both
    // divisions drop the fraction.
    const std::int64_t tenths = static_cast<std::int64_t>(pageSize) * dpi / 254;
    return static_cast<int>(zoom * tenths / 1000);
}

} // namespace

SPageMapping MapPage(const SPageMappingInput& in)
{
    SPageMapping m;
    m.pageWidth = in.pageWidth;
    m.pageHeight = in.pageHeight;
    m.effectiveZoom = EffectiveZoom(in);
    m.viewportWidth = ViewportExtent(m.effectiveZoom, in.pageWidth, in.dpiX);
    m.viewportHeight = ViewportExtent(m.effectiveZoom, in.pageHeight, in.dpiY);
    if (in.printing) {
        // Printer coordinates start at the printable area, so the offset is subtracted to put page
        // position 0 on the paper's edge.
        m.originX = -in.physicalOffsetX;
        m.originY = -in.physicalOffsetY;
        return m;
    }
    // Centres only with more than 128 pixels to spare: a sheet of 952 in a client of 1200 moves by
    // 124.
    m.centreX = m.viewportWidth + 128 < in.clientWidth ? (in.clientWidth - m.viewportWidth) / 2 : 0;
    m.centreY = m.viewportHeight + 128 < in.clientHeight ? (in.clientHeight - m.viewportHeight) / 2 : 0;
    m.originX = -in.scrollX + SPageMapping::SheetInset + m.centreX;
    m.originY = -in.scrollY + SPageMapping::SheetInset + m.centreY;
    return m;
}

int SPageMapping::ToDeviceX(std::int32_t x) const
{
    return pageWidth > 0 ? originX + static_cast<int>(static_cast<std::int64_t>(x) * viewportWidth / pageWidth)
                         : originX;
}

int SPageMapping::ToDeviceY(std::int32_t y) const
{
    return pageHeight > 0 ? originY + static_cast<int>(static_cast<std::int64_t>(y) * viewportHeight / pageHeight)
                          : originY;
}

std::int32_t SPageMapping::ToPageX(int x) const
{
    // Both directions truncate, so a position taken to pixels and back can come out slightly
    // smaller.
    return viewportWidth > 0
        ? static_cast<std::int32_t>(static_cast<std::int64_t>(x - originX) * pageWidth / viewportWidth)
        : 0;
}

std::int32_t SPageMapping::ToPageY(int y) const
{
    return viewportHeight > 0
        ? static_cast<std::int32_t>(static_cast<std::int64_t>(y - originY) * pageHeight / viewportHeight)
        : 0;
}

SScrollSizes ScrollSizesOf(const SPageMapping& mapping)
{
    SScrollSizes s;
    s.totalWidth = std::abs(mapping.viewportWidth);
    s.totalHeight = std::abs(mapping.viewportHeight);
    s.pageStepX = s.totalWidth / 10;
    s.pageStepY = s.totalHeight / 10;
    s.lineStepX = s.totalWidth / 100;
    s.lineStepY = s.totalHeight / 100;
    return s;
}

int WheelScrollAmount(int delta, int linesPerNotch, int lineStep, int pageStep)
{
    const int pageAmount = delta <= 0 ? pageStep : -pageStep;
    if (linesPerNotch == -1)
        return pageAmount;
    // MulDiv rounds to the nearest.
    const std::int64_t product = static_cast<std::int64_t>(-delta) * linesPerNotch;
    // A notch is 120: a delta of -60 at 3 lines makes 180, which rounds to 2 lines.
    const std::int64_t lines = product >= 0 ? (product + 60) / 120 : -((-product + 60) / 120);
    if (lines == -1)
        return pageAmount;
    const std::int64_t amount = lines * lineStep;
    // The clamp needs a page step of at least 0, as ScrollSizesOf gives.
    return static_cast<int>(std::clamp<std::int64_t>(amount, -pageStep, pageStep));
}
