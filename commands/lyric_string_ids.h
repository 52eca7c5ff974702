// String ids of the lyric window (resources/strings/texts_lyrics.inc).
#pragma once

namespace str {

constexpr int LyricTitle = 63420;          // "Insert lyrics"
constexpr int LyricUseProfile = 63421;     // "Use profile:"
constexpr int LyricDefaultProfile = 63422; // "(Default for lyrics)"
constexpr int LyricHint = 63423;           // "Enter the lyrics with dash-es between the syllables. ..."

} // namespace str
