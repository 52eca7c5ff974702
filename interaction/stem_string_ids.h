// String-table ids of the stem and beam handler; the English texts are in
// resources/strings/stem_handler.inc. Its menu also uses the object menu's
// Goto, Zoom, Edit profile and Properties texts.
#pragma once

namespace str {

// "Insert", the undo step of an articulation key; its text is in
// resources/strings/part_overview.inc, where the part overview names it too.

constexpr int StemMenuDefaultGrouping = 61920;
constexpr int StemMenuEachBeat = 61921;
constexpr int StemMenuEachHalfBeat = 61922;
constexpr int StemMenuNoGrouping = 61923;
constexpr int StemMenuEachHalfMeasure = 61924;
constexpr int StemMenuEachMeasure = 61925;
constexpr int StemMenuDialog = 61926;
constexpr int StemMenuGroupOnce = 61927;
constexpr int StemMenuResetToDefault = 61928;
constexpr int StemMenuDisconnected = 61929;
constexpr int StemMenuShape = 61930;
constexpr int StemMenuBendedEndUp = 61931;
constexpr int StemMenuBendedCenter = 61932;
constexpr int StemMenuShort = 61933;

} // namespace str
