#include "platform/midi/midi_error.h"

#include "platform/string_table.h"

namespace platform::midi {

unsigned errorStringId(int code)
{
    switch (static_cast<MidiError>(code)) {
    case MidiError::BadDeviceId: return 42511;
    case MidiError::Allocated: return 42510;
    case MidiError::InvalidHandle: return 42507;
    case MidiError::NoMemory: return 42508;
    case MidiError::NotSupported: return 42509;
    case MidiError::InvalidParam: return 42513;
    case MidiError::StillPlaying: return 51447;
    case MidiError::NoDevice: return 42512;
    default: return 42514;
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
