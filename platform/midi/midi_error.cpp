/*
 * Maps result codes to string-table ids and loads the text; both errorText overloads go through
 * the same mapping.
 */
#include "platform/midi/midi_error.h"

#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace platform::midi {

unsigned errorStringId(int code)
{
    // The enum has a fixed underlying type, so casting an unlisted number is well defined; it
    // reaches the default, as do None and Failed.
    switch (static_cast<MidiError>(code)) {
    case MidiError::BadDeviceId: return str::MidiBadDeviceId;
    case MidiError::Allocated: return str::MidiAllocated;
    case MidiError::InvalidHandle: return str::MidiInvalidHandle;
    case MidiError::NoMemory: return str::MidiNoMemory;
    case MidiError::NotSupported: return str::MidiNotSupported;
    case MidiError::InvalidParam: return str::MidiInvalidParam;
    case MidiError::StillPlaying: return str::MidiStillPlaying;
    case MidiError::NoDevice: return str::MidiNoDevice;
    default: return str::MidiError;
    }
}

std::string errorText(int code)
{
    return loadString(errorStringId(code));
}

std::string errorText(MidiError error)
{
    return errorText(static_cast<int>(error));
}

} // namespace platform::midi
