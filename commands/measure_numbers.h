// Measure numbers: text elements of part 0 at the start tick of their
// measure, with the profile name "MEASNUMLEFT" or "MEASNUMRIGHT" and the text
// " %m " (the page painting shows the measure's number there) or an explicit
// " 12 ". They are generated from the document's measure layout, and
// generated again after edits that move measures when the numbering was set
// up from the start of the score.
#pragma once

#include <cstdint>
#include <string>

class CTirvonDoc;

namespace measnum {
// Alignment: the side of the staff.
constexpr int Off = 0;
constexpr int Left = 1;
constexpr int Right = 2;
// Quantities below 1 that number measures by their music area.
constexpr int FirstOfArea = -1;
constexpr int LastOfArea = -2;

inline constexpr const char* LeftProfile = "MEASNUMLEFT";
inline constexpr const char* RightProfile = "MEASNUMRIGHT";
inline constexpr const char* SharedProfile = "MEASNUM";
inline constexpr const char* SuppressedKey = "measure.number.suppressed";
inline constexpr const char* Placeholder = " %m ";
} // namespace measnum

struct SMeasureNumberFormat {
    int alignment = measnum::Off;
    int automatic = 0; // 1: set up from the start of the score, regenerated after edits
    int quantity = 0;  // n >= 1 every n-th measure, or measnum::FirstOfArea / LastOfArea
    int first = 1;     // the number of the first measure
    bool operator==(const SMeasureNumberFormat&) const = default;
};

// The document's stored format, the first number from its layout.
SMeasureNumberFormat GetDocumentMeasureNumberFormat(CTirvonDoc& doc);

// The stored format, with the alignment taken from the first number text
// of part 0 that is shown (a text, not suppressed, of either side).
SMeasureNumberFormat GetMeasureNumberFormat(CTirvonDoc& doc);

// Re-anchors the side's profiles, removes every measure-number text of part
// 0 and, unless the alignment is Off, writes a number on each measure from
// tick `from` on that the quantity picks: " %m " when `from` is 0, else the
// count from `first` at the first numbered measure. Edits part 0 inside the
// caller's undo step; reads the measures of the document's present layout
// (made with the score layout).
void GenerateMeasureNumbers(CTirvonDoc& doc, std::int32_t from, int alignment, int quantity, int first);

// After an edit that moved measures: generates the numbers again from tick 0
// when `format` (read before the edit) was set up from the start of the
// score. True when it did; the caller then lays the score out again.
bool RefreshMeasureNumbers(CTirvonDoc& doc, const SMeasureNumberFormat& format);

// The choice of the measure-number dialog.
struct SMeasureNumbering {
    int alignment = measnum::Off;
    int quantity = 0;
    int first = 1;
    std::string from; // a position text: "bar:beat.tick" or "@tick"
};

// The Measure numbers command after OK, as one undo step of its own: from
// the start of the score it stores the format as automatic, from a later
// position only the numbers change. Then the score is laid out again and
// every view rebuilds.
void ApplyMeasureNumbering(CTirvonDoc& doc, const SMeasureNumbering& choice);

// The from text the dialog opens with: tick 0 as a position ("1:1").
std::string MeasureNumberingStartText(CTirvonDoc& doc);
