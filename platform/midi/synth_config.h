// Settings of the built-in synthesizer.
#pragma once

#include <filesystem>
#include <string>

namespace platform {
class Settings;
}

namespace platform::midi {

// Debian's General MIDI sound font (package timgm6mb-soundfont).
inline const char* const kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct SynthConfig {
    // The synthesizer's audio driver ("pulseaudio", "alsa", "jack", ...).
    // Empty: the synthesizer's own choice, then pulseaudio, then alsa.
    std::string audioDriver;
    std::filesystem::path soundFont = kDefaultSoundFont;
};

// Reads the configuration from section "MidiDevices": "SynthDriver" (the
// audio driver) and "SoundFont" (the sound font's path). Missing or empty
// values give the defaults.
SynthConfig readSynthConfig(const Settings& settings);

} // namespace platform::midi
