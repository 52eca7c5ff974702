// Short sounds from WAVE files (uncompressed PCM, 8 or 16 bits, mono or
// stereo), played through the sound system's default output in the
// background. A new sound stops the one still playing; a machine without
// sound output simply stays silent.
#pragma once

#include "platform/expected.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct WaveSound {
    int channels = 0;
    int sampleRate = 0;     // frames per second
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
    std::vector<std::uint8_t> samples; // interleaved frames, as stored

    std::size_t frameCount() const;
};

// Reads a RIFF WAVE file's format and data chunks; the reason when the bytes
// are no PCM sound this player can play.
Expected<WaveSound, std::string> parseWaveSound(std::string_view bytes);

// Reads and starts playing `file` without waiting; false when it cannot be
// read or is no playable sound. Whether the sound is heard is not reported.
bool playSoundFileAsync(const std::filesystem::path& file);

} // namespace platform
