/*
 * Builds the synthesizer's configuration from the program's settings, converting the sound font
 * path to Unicode.
 */
#include "platform/midi/synth_config.h"

#include "platform/settings.h"
#include "platform/text_encoding.h"

namespace platform::midi {

SynthConfig readSynthConfig(const Settings& settings)
{
    SynthConfig config;
    config.audioDriver = settings.getString("MidiDevices", "SynthDriver", "");
    // Settings hold Windows-1252 text; file names are Unicode.
    const std::string soundFont = settings.getString("MidiDevices", "SoundFont", "");
    // An empty value skips the assignment, so the default path set by SynthConfig stays.
    if (!soundFont.empty()) {
        const std::string utf8 = cp1252ToUtf8(soundFont);
        // From char8_t text, path takes the bytes as UTF-8.
        config.soundFont = std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    }
    return config;
}

} // namespace platform::midi
