// String-table ids of the platform layer: the texts of MIDI errors. The
// English texts are in resources/strings/midi.inc.
#pragma once

namespace str {

constexpr int MidiInvalidHandle = 42507;
constexpr int MidiNoMemory = 42508;
constexpr int MidiNotSupported = 42509;
constexpr int MidiAllocated = 42510;
constexpr int MidiBadDeviceId = 42511;
constexpr int MidiNoDevice = 42512;
constexpr int MidiInvalidParam = 42513;
constexpr int MidiError = 42514;
constexpr int MidiStillPlaying = 51447;

} // namespace str
