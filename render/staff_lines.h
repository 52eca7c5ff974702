// The lines of the staff bands as geometry: which vertical lines a column,
// a note's ledger lines or a single note's half octave need, with the pen
// each one takes, and how dashed and styled lines break into dashes. The
// painter draws the segments with the document's line pens.
#pragma once

#include "render/page_geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

class CLayoutGenerator;
class CVisMeasure;

// The two staff-line pens: "LINE-CD$" for the C#-D# pairs (and the middle of
// a string band), "LINE-FGA$" for the F#-G#-A# triples.
enum class StaffPen { CD, FGA };

struct SStaffLine {
    SLineSegment line;
    StaffPen pen = StaffPen::CD;
    bool operator==(const SStaffLine&) const = default;
};

using StaffLines = std::vector<SStaffLine>;

// The dashes of a line from (x1, y1) to (x2, y2), given top to bottom or left
// to right: k = floor((L + d) / 2d) dashes of equal length with equal gaps,
// beginning at the start. A dash length of 0 or less gives the whole line; a
// line shorter than one dash gives none.
std::vector<SLineSegment> DashedLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
    std::int32_t dash);

// The dash length of a bar-line kind: 100 for kinds 21 to 23, 75 for 24, 0
// (solid) for any other.
std::int32_t StyledLineDash(int lineKind);
std::vector<SLineSegment> StyledLine(int lineKind, std::int32_t x1, std::int32_t y1, std::int32_t x2,
    std::int32_t y2);

// The staff lines of every band over `rect` (a measure rectangle whose left
// is the column area's left x), top to bottom.
StaffLines StaffLinesOf(const CLayoutGenerator& bands, const SPageRect& rect);

// The line groups of a keyboard band from `fromNote` (a C or an F) while the
// group's note stays below toNote + 3, from topY to bottomY. The pair at
// middle C is dashed so that its two lines alternate.
StaffLines KeyboardLines(const CLayoutGenerator& bands, const SPageRect& rect, int band, std::int32_t fromNote,
    std::int32_t toNote, std::int32_t topY, std::int32_t bottomY);

// The five lines of a guitar or accordion band.
StaffLines GuitarLines(const CLayoutGenerator& bands, const SPageRect& rect, int band, std::int32_t topY,
    std::int32_t bottomY);

// The ledger lines of a note of key `key` drawn outside its keyboard band at
// `tick` of the measure (where it is drawn: octaves nearer when its key lies
// beyond the column), 3 slot widths above and below the tick's y (kept
// inside the column area at its first and last measure). Empty inside the
// band and on guitar and accordion bands.
StaffLines LedgerLines(const CLayoutGenerator& bands, const CVisMeasure& measure, int band, std::int32_t key,
    std::int32_t tick);

// The lines around a single note over `rect`: three lines around it on a
// string band, its half octave's group on a keyboard. None for a band
// outside the band table.
std::optional<StaffLines> NoteStaffLines(const CLayoutGenerator& bands, const SPageRect& rect, int band,
    std::int32_t note);

// The part of the measure rectangle between two ticks of a time range,
// across the bar lines; none while printing, for an empty range (to tick 0
// or equal ticks) and for a range wholly before or after the measure.
std::optional<SPageRect> TimeRangeRect(const CVisMeasure& measure, std::int32_t fromTick, std::int32_t toTick,
    bool printing);
