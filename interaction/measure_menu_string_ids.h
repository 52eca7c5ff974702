// String-table ids of the measure-line handler and its measure menu; the
// English texts are in resources/strings/measure_menu.inc.
#pragma once

namespace str {

// Names the numeric keys under which texts are fetched from the string table, so a number changed
// here has to be changed in the resources too. SelectingRange lies apart from the menu's ids,
// which run without a gap from 62410 to 62443.
constexpr int SelectingRange = 41504; // "Selecting %1 to %2"

constexpr int MenuMeasureSize = 62410;
constexpr int MenuTimeSignature = 62411;
constexpr int MenuTempo = 62412;
constexpr int MenuMeasureFeature = 62413;
constexpr int MenuDialog = 62414;
// The ids go up one by one but the sizes do not: 62419 is 9 mm, 62420 is 10, 62421 is 12 and 62422
// is 15, so a size can't be computed from its id.
constexpr int MenuSize5mm = 62415;
constexpr int MenuSize6mm = 62416;
constexpr int MenuSize7mm = 62417;
constexpr int MenuSize8mm = 62418;
constexpr int MenuSize9mm = 62419;
constexpr int MenuSize10mm = 62420;
constexpr int MenuSize12mm = 62421;
constexpr int MenuSize15mm = 62422;
constexpr int MenuMeter44 = 62423;
constexpr int MenuMeter34 = 62424;
constexpr int MenuMeter68 = 62425;
constexpr int MenuMeter128 = 62426;
constexpr int MenuNoMeasures = 62427;
constexpr int MenuTempo60 = 62428;
constexpr int MenuTempo80 = 62429;
constexpr int MenuTempo100 = 62430;
constexpr int MenuTempo120 = 62431;
constexpr int MenuTempo140 = 62432;
constexpr int MenuTempo160 = 62433;
constexpr int MenuBarEnd = 62434;
constexpr int MenuPageEnd = 62435;
constexpr int MenuStartRepeat = 62436;
constexpr int MenuEndRepeat = 62437;
constexpr int MenuMarker = 62438;
constexpr int MenuFirstEnding = 62439;
constexpr int MenuSecondEnding = 62440;
constexpr int MenuInsertSpace = 62441;
constexpr int MenuAddTempoSign = 62442;
constexpr int MenuPlayViaMidi = 62443;

} // namespace str
