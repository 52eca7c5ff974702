// String-table ids of the text block handler's menu and of the lyric
// window; the English texts are in resources/strings/texts_lyrics.inc.
#pragma once

namespace str {

constexpr int TextMenuEdit = 63410;          // "&Edit..."
constexpr int TextMenuWrapping = 63411;      // "Wrapping mode"
constexpr int TextMenuWrapAround = 63412;    // "&Wrap measures around text"
constexpr int TextMenuFloat = 63413;         // "&Float over text"
constexpr int TextMenuFloatSolid = 63414;    // "Float over text with solid &background"
constexpr int TextMenuStickTo = 63415;       // "Stick to"
constexpr int TextMenuCurrentPage = 63416;   // "Current page only"
constexpr int TextMenuEveryOtherPage = 63417; // "Every other page"
constexpr int TextMenuEveryPage = 63418;     // "Every page"

} // namespace str
