// Result codes of the MIDI layer and their texts. The numeric values are the
// ones the player stores, compares and reports, so they must not change.
#pragma once

#include <string>

namespace platform::midi {

enum class MidiError : int {
    None = 0,
    Failed = 1,        // a failure with no code of its own (a sound font that does not load)
    BadDeviceId = 2,   // no device has this index
    Allocated = 4,     // the device is already open
    InvalidHandle = 5, // the stream or output is closed
    NoMemory = 7,
    NotSupported = 8,
    InvalidParam = 11,
    StillPlaying = 65, // buffers are still queued
    NoDevice = 68,     // the device does not exist (any more)
};

// The string-table id of the text for a result code; codes without a text of
// their own share the generic "MIDI error" text.
unsigned errorStringId(int code);

// The text for a result code, in the interface language (Windows-1252).
std::string errorText(int code);
std::string errorText(MidiError error);

} // namespace platform::midi
