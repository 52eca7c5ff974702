// String ids of the object position dialog (resources/strings/objpos_dialog.inc;
// the tab names are the element kernel's, model/string_ids.h).
#pragma once

namespace str {

constexpr int OffsetPercentGrid = 51462;    // "% grid"
constexpr int OffsetTenthMm = 51463;        // "x 0.1mm"
constexpr int ObjPosTitle = 45460;          // "Object position"
constexpr int ObjPosAutomatic = 45461;      // "&Automatic"
constexpr int ObjPosAbove = 45462;          // "Ab&ove"
constexpr int ObjPosBelow = 45463;          // "&Below"
constexpr int ObjPosFlat = 45464;           // "&Flat"
constexpr int ObjPosLeft = 45465;           // "&Left"
constexpr int ObjPosRight = 45466;          // "&Right"
constexpr int ObjPosStemDirection = 45467;  // "&Stem direction"
constexpr int ObjPosInner = 45468;          // "&Inner"
constexpr int ObjPosOuter = 45469;          // "&Outer"
constexpr int ObjPosNote = 45470;           // "&Note:"
constexpr int ObjPosHorizontal = 45471;     // "&Horizontal:"
constexpr int ObjPosVertical = 45472;       // "&Vertical:"
constexpr int ObjPosPageNumber = 45473;     // "&Page:"
constexpr int ObjPosMirror = 45474;         // "&Mirror (odd and even pages)"
constexpr int ObjPosEveryOther = 45475;     // "&Every other page"
constexpr int ObjPosTillEnd = 45476;        // "&till end"
constexpr int ObjPosTill = 45477;           // "&till"

} // namespace str
