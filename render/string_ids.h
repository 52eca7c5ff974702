// String-table ids of the layout. The English texts are in
// resources/strings/render_layout.inc and playback.inc.
#pragma once

namespace str {

constexpr int UnassignedName = 42496;   // "(Unassigned)": no staff band; no MIDI device
constexpr int AutomaticName = 42497;    // "(Automatic)": the automatic staff band
constexpr int SymbolFontMissing = 42501;
constexpr int NoMeasureAtTick = 45355;  // "Internal Error: vm = NULL, timestamp = ", then tick/total

} // namespace str
