/*
 * Turns one-character head labels into ellipse geometry and paints the heads and their voice
 * wedges. A table gives each label its size factor, placement and filling; the rectangle and line
 * width worked out from it suit both drawing functions. A head has to be painted before its wedge,
 * because its ellipses would cover the wedge.
 */
#include "render/note_heads.h"

#include "render/paint_resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

struct SHeadGlyph {
    char glyph;
    double factor;
    bool centred;
    bool filled;
};

constexpr std::array<SHeadGlyph, 10> kHeadGlyphs{{
    {'Q', 1.4, false, false},
    {'R', 1.4, false, true},
    {'T', 0.7, true, false},
    {'U', 0.7, true, true},
    {'o', 1.015625, false, false},
    {'p', 1.0, false, true},
    {'q', 0.7, false, false},
    {'r', 0.7, false, true},
    {'t', 1.0, true, false},
    {'u', 1.0, true, true},
}};

constexpr std::array<SPagePoint, 8> kWedgeDirections{{
    {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
}};

SPageRect Inflate(const SPageRect& r, std::int32_t by)
{
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

} // namespace

std::optional<SNoteHeadGeometry> GetNoteHeadGeometry(std::string_view label, SPagePoint anchor,
    std::int32_t bandSize, double scalePercent)
{
    if (label.size() != 1)
        return std::nullopt;
    const auto* glyph = std::find_if(kHeadGlyphs.begin(), kHeadGlyphs.end(),
        [&](const SHeadGlyph& g) { return g.glyph == label[0]; });
    if (glyph == kHeadGlyphs.end())
        return std::nullopt;
    const double m = std::abs(bandSize);
    const double d = m * glyph->factor * scalePercent / 100.0;
    const bool wide = glyph->glyph == 'o' || glyph->glyph == 'p';
    // `d` is half the side. `o` and `p` round the full side, which may be odd; the others round
    // the half and double it, so theirs is even. A band of 100 at 100 % gives 203 for `o` and 140
    // for `q`.
    const std::int32_t e = wide ? std::max(static_cast<std::int32_t>(2 * d + 0.5), 2)
                                : 2 * std::max(static_cast<std::int32_t>(d + 0.5), 1);
    SNoteHeadGeometry head;
    head.filled = glyph->filled;
    head.rect.left = anchor.x - e / 2;
    head.rect.right = head.rect.left + e;
    // Heads that are not centred touch the anchor with an edge: filled ones lie above it, open
    // ones below.
    if (glyph->centred)
        head.rect.top = anchor.y - e / 2;
    else if (glyph->filled)
        head.rect.top = anchor.y - e;
    else
        head.rect.top = anchor.y;
    head.rect.bottom = head.rect.top + e;
    if (glyph->glyph == 'R')
        head.rect = head.rect.Offset(0, static_cast<std::int32_t>(m * 0.234375 * scalePercent / 100.0 + 0.5));
    if (glyph->glyph == 'R') {
        head.lineWidth = 1;
    } else if (wide || glyph->glyph == 'Q') {
        const double k = glyph->filled ? 30 : 34;
        // A band of 100 at 100 % gives 53 for the open `Q` and 47 for the filled `p`.
        head.lineWidth = std::max(static_cast<std::int32_t>(k * 0.015625 * m * scalePercent / 100.0 + 0.5), 1);
    }
    return head;
}

void DrawNoteHead(platform::Canvas& canvas, const SPageRect& rect, bool filled, const platform::PenSpec* pen,
    std::int32_t lineWidth)
{
    platform::CanvasStateGuard guard(canvas);
    const platform::ColorRef color = canvas.TextColor();
    if (lineWidth < 1)
        lineWidth = pen ? std::max(std::abs(pen->width), 1) : 1;
    canvas.SetAntiAliasing(!canvas.IsPrinting());
    const std::int32_t h = lineWidth / 2;
    canvas.SetPen({platform::PenStyle::Null, 0, 0});
    canvas.SetBrush({false, color});
    canvas.DrawEllipse(ToCanvasRect(Inflate(rect, h)));
    if (filled)
        return;
    // The two parts of the outline add up to the line width: 5 puts 2 outside the rectangle and 3
    // inside. A head too small to have an inside stays solid.
    const SPageRect inner = Inflate(rect, -(lineWidth - h));
    if (inner.Width() > 0 && inner.Height() > 0) {
        canvas.SetBrush({false, 0xFFFFFF});
        canvas.DrawEllipse(ToCanvasRect(inner));
    }
}

SPagePoint VoiceWedgeDirection(int voice, bool eightDirections)
{
    // Without eight directions voice 6 gives 10 % 8 = 2, the entry for right. The clamp keeps
    // other voice numbers inside the table.
    const int index = eightDirections ? voice - 1 : (2 * voice - 2) % 8;
    return kWedgeDirections[static_cast<std::size_t>(std::clamp(index, 0, 7))];
}

void DrawVoiceWedge(platform::Canvas& canvas, const SPageRect& rect, int voice, bool filled, std::int32_t lineWidth,
    bool eightDirections)
{
    if (voice < 1 || voice > 8)
        return;
    const SPagePoint direction = VoiceWedgeDirection(voice, eightDirections);
    SPageRect r = Inflate(rect, lineWidth / 2);
    // Takes back the half line width just added, so that a rim of the filled head stays visible
    // around the white wedge.
    if (filled)
        r = Inflate(r, -std::min(lineWidth / 2, std::max((std::min(r.Width(), r.Height()) - 2) / 2, 0)));
    const double radius = std::max(r.Width(), r.Height());
    const SPagePoint c = CentreOf(r);
    const double a = std::atan2(direction.y, direction.x);
    const double s = std::numbers::pi * 40 / 360;
    // The far corners lie a whole side length from the centre, 20 degrees to either side, so the
    // clip ellipse and not the triangle's straight edge shapes the outer end.
    const std::array<platform::CanvasPoint, 3> triangle{{
        {c.x, c.y},
        {static_cast<std::int32_t>(std::lround(c.x + radius * std::cos(a - s))),
            static_cast<std::int32_t>(std::lround(c.y + radius * std::sin(a - s)))},
        {static_cast<std::int32_t>(std::lround(c.x + radius * std::cos(a + s))),
            static_cast<std::int32_t>(std::lround(c.y + radius * std::sin(a + s)))},
    }};
    platform::CanvasStateGuard guard(canvas);
    canvas.IntersectClipEllipse(ToCanvasRect(r));
    canvas.SetAntiAliasing(true);
    canvas.SetPen({platform::PenStyle::Null, 0, 0});
    canvas.SetBrush({false, filled ? 0xFFFFFFu : 0u});
    canvas.DrawPolygon(triangle, platform::FillRule::Alternate);
}
