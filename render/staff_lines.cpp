/*
 * Turns the bands' key layout into vertical segments, each tagged with its pen; nothing is drawn
 * here. KeyboardLines is the core for keyboard bands: the full staff, the ledger lines and a
 * single note's group all come from it and differ only in the notes and heights passed in. A whole
 * band of another kind takes five fixed offsets instead. DashedLine does the dashing for both the
 * middle C pair and the styled lines. No state is kept between calls.
 */
#include "render/staff_lines.h"

#include "render/layout_generator.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Far more dashes than any page can show; keeps a damaged length from
// making millions of segments.
constexpr std::int64_t kMaxDashes = 1 << 16;

// A C++ remainder takes the sign of the dividend, so a note below 0 needs the correction: -1 gives
// 11, not -1.
std::int64_t floorMod12(std::int64_t note)
{
    const std::int64_t r = note % 12;
    return r < 0 ? r + 12 : r;
}

SLineSegment vertical(std::int32_t x, std::int32_t y1, std::int32_t y2)
{
    return {{x, y1}, {x, y2}};
}

void addVertical(StaffLines& lines, StaffPen pen, std::int32_t x, std::int32_t y1, std::int32_t y2)
{
    lines.push_back({vertical(x, y1, y2), pen});
}

void addDashed(StaffLines& lines, StaffPen pen, std::int32_t x, std::int32_t y1, std::int32_t y2, std::int32_t dash)
{
    for (const SLineSegment& piece : DashedLine(x, y1, x, y2, dash))
        lines.push_back({piece, pen});
}

// Multiplies in 64 bits before dividing; at num == den the result is exactly b, so the last dash
// ends on the line's end.
std::int32_t interpolate(std::int32_t a, std::int32_t b, std::int64_t num, std::int64_t den)
{
    return static_cast<std::int32_t>(a + (std::int64_t{b} - a) * num / den);
}

// The first key above a keyboard band: its top half octave ends at the high
// note + 5 (a C) or + 7 (an F).
std::int32_t bandEnd(const SBarLayoutInfo& band)
{
    return band.highNote + (floorMod12(band.highNote) == 0 ? 5 : 7);
}

} // namespace

std::vector<SLineSegment> DashedLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
    std::int32_t dash)
{
    if (dash <= 0)
        return {{{x1, y1}, {x2, y2}}};
    double length = 0;
    // On an axis the length keeps its sign: a line given bottom to top or right to left comes out
    // negative, fails the test below and yields no dashes.
    if (x1 == x2)
        length = static_cast<double>(y2) - y1;
    else if (y1 == y2)
        length = static_cast<double>(x2) - x1;
    else
        length = std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
    if (length < dash)
        return {};
    // The length is at least one dash here, so k is 1 or more and pieces is never 0. Length 1000
    // with dash 100 gives k = floor(5.5) = 5 and 9 pieces of about 111; the even ones (0 to 8) are
    // drawn, so the line begins and ends with a dash.
    const std::int64_t k = std::min(kMaxDashes, static_cast<std::int64_t>(std::floor((length + dash) / (2.0 * dash))));
    const std::int64_t pieces = 2 * k - 1;
    std::vector<SLineSegment> dashes;
    dashes.reserve(static_cast<std::size_t>(k));
    for (std::int64_t i = 0; i < pieces; i += 2) {
        dashes.push_back({{interpolate(x1, x2, i, pieces), interpolate(y1, y2, i, pieces)},
            {interpolate(x1, x2, i + 1, pieces), interpolate(y1, y2, i + 1, pieces)}});
    }
    return dashes;
}

std::int32_t StyledLineDash(int lineKind)
{
    if (lineKind >= 21 && lineKind <= 23)
        return 100;
    if (lineKind == 24)
        return 75;
    return 0;
}

std::vector<SLineSegment> StyledLine(int lineKind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return DashedLine(x1, y1, x2, y2, StyledLineDash(lineKind));
}

// Walks in steps of 6 notes with c at the x of the current octave's C. A walk from C 48 meets 48,
// 54, 60, one from F 53 meets 53, 59, 65, which is why residues 6 and 11 also count as F and C.
// The + 3 allows for the same drift: for toNote 77 it lets in 78 but not 84.
StaffLines KeyboardLines(const CLayoutGenerator& bands, const SPageRect& rect, int band, std::int32_t fromNote,
    std::int32_t toNote, std::int32_t topY, std::int32_t bottomY)
{
    const std::int32_t s = bands.GetBand(band).size;
    StaffLines lines;
    std::int64_t c = std::int64_t{rect.left} + bands.CalcNotePosition(fromNote, band).x;
    const auto at = [&c, s](std::int64_t slots) { return static_cast<std::int32_t>(c + slots * s); };
    for (std::int64_t n = fromNote; n < std::int64_t{toNote} + 3; n += 6) {
        const std::int64_t r = floorMod12(n);
        if (n == 59 || n == 60) {
            // Both lines have the same length and dash, and the second starts one dash lower, so
            // its dashes stand beside the first one's gaps.
            addDashed(lines, StaffPen::CD, at(1), topY, bottomY - s, s);
            addDashed(lines, StaffPen::CD, at(3), topY + s, bottomY, s);
        } else if (r == 0 || r == 11) {
            addVertical(lines, StaffPen::CD, at(1), topY, bottomY);
            addVertical(lines, StaffPen::CD, at(3), topY, bottomY);
        } else if (r == 5 || r == 6) {
            // From an F the lines of its octave's C are counted.
            if (n == fromNote)
                c -= 6 * std::int64_t{s};
            addVertical(lines, StaffPen::FGA, at(7), topY, bottomY);
            addVertical(lines, StaffPen::FGA, at(9), topY, bottomY);
            addVertical(lines, StaffPen::FGA, at(11), topY, bottomY);
            // An octave is 14 slots wide; moving c here, after the F group, leaves it right for
            // the C group that follows.
            c += 14 * std::int64_t{s};
        }
    }
    return lines;
}

StaffLines GuitarLines(const CLayoutGenerator& bands, const SPageRect& rect, int band, std::int32_t topY,
    std::int32_t bottomY)
{
    const SBarLayoutInfo& info = bands.GetBand(band);
    const std::int32_t s = info.size;
    // With a negative size this moves right of the low note: for s = -50, x0 is 50 right of it and
    // the lines stand at x0 plus 0, 200, 400, 600 and 800.
    const std::int32_t x0 = rect.left + bands.CalcNotePosition(info.lowNote, band).x - s;
    StaffLines lines;
    // A string band has a negative size; a positive one (a text giving a
    // negative width) keeps the offsets its arithmetic gives.
    const std::int32_t a = s < 0 ? -s : s;
    const std::array<std::int32_t, 3> outer = s < 0 ? std::array<std::int32_t, 3>{0, 8 * a, 16 * a}
                                                    : std::array<std::int32_t, 3>{0, 4 * s, 9 * s};
    const std::array<std::int32_t, 2> middle = s < 0 ? std::array<std::int32_t, 2>{4 * a, 12 * a}
                                                     : std::array<std::int32_t, 2>{2 * s, 7 * s};
    for (const std::int32_t dx : outer)
        addVertical(lines, StaffPen::FGA, x0 + dx, topY, bottomY);
    for (const std::int32_t dx : middle)
        addVertical(lines, StaffPen::CD, x0 + dx, topY, bottomY);
    return lines;
}

StaffLines StaffLinesOf(const CLayoutGenerator& bands, const SPageRect& rect)
{
    StaffLines lines;
    for (int i = 0; i < bands.GetBandCount(); ++i) {
        const SBarLayoutInfo& band = bands.GetBand(i);
        StaffLines more = band.kind == tn_band::Keyboard
            ? KeyboardLines(bands, rect, i, band.lowNote, band.highNote, rect.top, rect.bottom)
            : GuitarLines(bands, rect, i, rect.top, rect.bottom);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

StaffLines LedgerLines(const CLayoutGenerator& bands, const CVisMeasure& measure, int band, std::int32_t key,
    std::int32_t tick)
{
    const SBarLayoutInfo& info = bands.GetBand(band);
    if (info.kind != tn_band::Keyboard || info.size <= 0)
        return {};
    const std::int32_t note = key + 12 * bands.GetOctavesMoved(key, band);
    const std::int32_t end = bandEnd(info);
    if (note >= info.lowNote && note < end)
        return {};
    const std::int32_t s = info.size;
    const std::int32_t y = measure.TickToY(tick);
    std::int32_t top = y - 3 * s;
    std::int32_t bottom = y + 3 * s;
    if (measure.HasFlag(tn_meas::FirstOfArea))
        top = std::max(top, measure.measureRect.top);
    if (measure.HasFlag(tn_meas::LastOfArea))
        bottom = std::min(bottom, measure.measureRect.bottom);
    const std::int32_t g = FoldToHalfOctave(note);
    if (note < info.lowNote) {
        // The last group below the band: a band starting at C 48 ends its ledger lines at F 41,
        // one starting at F 53 at C 48. The walk from g fills every group between the note and the
        // band.
        const std::int32_t below = info.lowNote - (floorMod12(info.lowNote) == 0 ? 7 : 5);
        return KeyboardLines(bands, measure.measureRect, band, g, below, top, bottom);
    }
    return KeyboardLines(bands, measure.measureRect, band, end, g, top, bottom);
}

std::optional<StaffLines> NoteStaffLines(const CLayoutGenerator& bands, const SPageRect& rect, int band,
    std::int32_t note)
{
    if (band < 0 || band >= bands.GetBandCount())
        return std::nullopt;
    const SBarLayoutInfo& info = bands.GetBand(band);
    if (info.kind == tn_band::Keyboard) {
        const std::int32_t g = FoldToHalfOctave(note);
        // With g as both bounds the loop runs once, so just one group comes back.
        return KeyboardLines(bands, rect, band, g, g, rect.top, rect.bottom);
    }
    const std::int32_t x = rect.left + bands.CalcNotePosition(note, band).x;
    const std::int32_t a = 2 * info.AbsSize();
    StaffLines lines;
    addVertical(lines, StaffPen::FGA, x - a, rect.top, rect.bottom);
    addVertical(lines, StaffPen::CD, x, rect.top, rect.bottom);
    addVertical(lines, StaffPen::FGA, x + a, rect.top, rect.bottom);
    return lines;
}

std::optional<SPageRect> TimeRangeRect(const CVisMeasure& measure, std::int32_t fromTick, std::int32_t toTick,
    bool printing)
{
    if (printing || toTick == 0 || toTick == fromTick)
        return std::nullopt;
    const std::int32_t start = measure.startTick;
    const std::int32_t end = measure.EndTick();
    if (toTick <= start || fromTick >= end)
        return std::nullopt;
    SPageRect rect = measure.measureRect;
    // A tick is converted only when it falls inside the measure. For a measure from 480 to 960 and
    // a range from 600 to 2000, top moves to the y of 600 and bottom stays.
    if (fromTick > start)
        rect.top = measure.TickToY(fromTick);
    if (toTick < end)
        rect.bottom = measure.TickToY(toTick);
    rect.left = measure.barLeftX;
    rect.right = measure.barRightX;
    return rect;
}
