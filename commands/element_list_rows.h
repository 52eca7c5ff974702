// What the element list window shows and does, without the window: which
// elements each filter lists and in which order, the texts and icons of a
// row, and the edits of its buttons (modify, insert, remove) as undo steps.
// Rows name elements by part and index; they are built again after every
// change, and an edit resolves them to elements before it changes anything.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMIDIevent;
class CTirvonDoc;
class CVisMeasCreator;

namespace commands {

// The fixed entries of the filter list; the entry of part k (from 1) is
// FirstPart + k - 1.
namespace tn_list_filter {
constexpr int All = 0;                  // level 0, every part
constexpr int AllWithTemplate = 1;      // every level
constexpr int General = 2;              // part 0, level 0
constexpr int GeneralWithTemplate = 3;  // part 0, every level
constexpr int Template = 4;             // part 0, template elements only
constexpr int Selection = 5;            // the document's selection
constexpr int FirstPart = 6;
} // namespace tn_list_filter

// One row: an element named by its place.
struct SElemMerg {
    const CTirvonDoc* doc = nullptr;
    int part = -1;
    int element = -1;

    bool operator==(const SElemMerg&) const = default;
};

// What the texts of a row need beyond the document.
struct SRowTextSources {
    const CVisMeasCreator* measures = nullptr;         // null: no positions
    std::function<std::string(int program)> programName; // empty: the element's description
};

namespace tn_list_column {
constexpr int Position = 0;
constexpr int Type = 1;
constexpr int Part = 2;
constexpr int Channel = 3;
constexpr int Description = 4;
constexpr int Count = 5;
} // namespace tn_list_column

// True when a part filter (an entry from FirstPart on).
bool IsPartFilter(int filter);
// The part a part filter shows.
int PartOfFilter(int filter);

// The element at (part, element) is listed under `filter`.
bool PassesFilter(const CTirvonDoc& doc, int filter, int part, int element);

// The rows of `filter`: the parts it shows in part order and their elements
// in element order; for the fixed filters then sorted by tick, part and the
// part order of the elements.
std::vector<SElemMerg> BuildRows(const CTirvonDoc& doc, int filter);
// The row index of (part, element), -1 when it has none.
int FindRow(const std::vector<SElemMerg>& rows, int part, int element);

// The texts of the filter list: the fixed entries, then "%d: %s" per part.
std::vector<std::string> FilterEntries(const CTirvonDoc& doc);
// The filter under which ShowElement shows an element of `part`: a general,
// template or part filter turns into that element's part, the others stay.
int FilterShowingPart(int current, int part);

// The text of a row's column; empty when the row names no element.
std::string RowText(const SElemMerg& row, int column, int filter, const SRowTextSources& sources);
// The icon index (0..10) of an element's row.
int RowIcon(const CMIDIevent& element);

// Removes the level-0 elements of `rows` (rows of documents other than
// `doc` are left alone) as one undo step named after the first element
// removed, highest part and index first. Every row is resolved to its
// element before the first is removed, so the marker that a removed
// automatic beam leaves never moves a row still to remove. The number of
// elements removed.
int RemoveRows(CTirvonDoc& doc, std::vector<SElemMerg> rows);

// The element Insert offers: a lyric at tick 0 of part 0 (or of the
// filtered part), or, with a selected row, the kind, tick and part of that
// row's element. `part` receives the part it goes into.
std::unique_ptr<CMIDIevent> NewListElement(const CTirvonDoc& doc, int filter, const SElemMerg* selected, int& part);

// Puts `edited` (a clone of `original` that the property dialog changed)
// into the place of `original` in `part` as an undo step; the original is
// found again by identity, so nothing happens when it is no longer there.
// The edited element's index, or -1.
int ApplyModifiedElement(CTirvonDoc& doc, int part, const CMIDIevent& original, std::unique_ptr<CMIDIevent> edited);
// Inserts the new element as an undo step (a note with its overlaps
// resolved); its index.
int ApplyInsertedElement(CTirvonDoc& doc, int part, std::unique_ptr<CMIDIevent> element);

} // namespace commands
