// String-table ids of the handlers' object menu; the English texts are in
// resources/strings/object_menu.inc.
#pragma once

namespace str {

constexpr int MenuInsertStop = 61760;
constexpr int MenuInsertContinuation = 61761;
constexpr int MenuCut = 61762;
constexpr int MenuCopy = 61763;
constexpr int MenuPaste = 61764;
constexpr int MenuDelete = 61765;
constexpr int MenuMoveToPart = 61766;
constexpr int MenuInsertSymbol = 61767;
constexpr int MenuGoto = 61768;
constexpr int MenuZoomPopup = 61769;
constexpr int MenuZoom100 = 61770;
constexpr int MenuZoom50 = 61771;
constexpr int MenuZoom200 = 61772;
constexpr int MenuZoom400 = 61773;
constexpr int MenuEditProfile = 61774;
constexpr int MenuProperties = 61775;

} // namespace str
