/*
 * Loads a WAVE file into memory, checks it and hands the samples to a background thread that feeds
 * them to ALSA. Reading and parsing happen on the caller's thread, so a bad file shows in the
 * return value, while a device that cannot be opened or set up just ends the thread's work.
 * parseWaveSound is the gate: play relies on the channel and bit counts it has let through. The
 * thread owns its WaveSound, and one static SoundChannel holds the thread.
 */
#include "platform/sound.h"

#include "platform/byte_io.h"

#include <alsa/asoundlib.h>

#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

namespace platform {
namespace {

// Far beyond a short signal; a larger file is not played.
constexpr std::uintmax_t kMaxSoundFileSize = 8 * 1024 * 1024;

// Puts the lowest byte first by shifts, whatever the machine's byte order: 44 AC 00 00 gives
// 0xAC44, or 44100. The casts to unsigned char keep bytes from 0x80 up from being sign-extended.
// The caller must have checked that four bytes are there.
std::uint32_t readU32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]))
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::uint16_t readU16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at])
        | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

Unexpected<std::string> failure(std::string reason)
{
    return Unexpected(std::move(reason));
}

// Plays one sound to its end, or until asked to stop.
void play(const WaveSound& sound, const std::stop_token& stop)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return;
    const snd_pcm_format_t format = sound.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // The last two arguments allow ALSA to resample when the device lacks the rate, and ask for a
    // latency of 200000 microseconds.
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(sound.channels),
            static_cast<unsigned>(sound.sampleRate), 1, 200000) == 0) {
        // ALSA counts in frames, the vector in bytes: 2 channels of 16 bits give 2 * 16 / 8 = 4
        // bytes a frame.
        const std::size_t frameBytes = static_cast<std::size_t>(sound.channels * sound.bitsPerSample / 8);
        std::size_t frame = 0;
        const std::size_t frames = sound.frameCount();
        while (frame < frames && !stop.stop_requested()) {
            // Small chunks bring the loop back to the stop request; at 44100 frames per second,
            // 2048 frames are about 46 ms.
            const std::size_t chunk = std::min<std::size_t>(frames - frame, 2048);
            const snd_pcm_sframes_t written = snd_pcm_writei(pcm, sound.samples.data() + frame * frameBytes, chunk);
            // A negative result is an error code. After an underrun or a suspend the stream can be
            // recovered, and the same chunk is tried again because frame has not moved.
            if (written < 0) {
                if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0)
                    break;
                continue;
            }
            frame += static_cast<std::size_t>(written);
        }
        // Drop discards the queued frames, so a replaced sound ends promptly; drain waits until
        // they have been played.
        if (stop.stop_requested())
            snd_pcm_drop(pcm);
        else
            snd_pcm_drain(pcm);
    }
    snd_pcm_close(pcm);
}

// The one sound of the process; a new one stops it, and the program's end
// waits for it to stop.
struct SoundChannel {
    std::mutex mutex;
    std::jthread player;
};

SoundChannel& channel()
{
    static SoundChannel sound;
    return sound;
}

} // namespace

std::size_t WaveSound::frameCount() const
{
    // The divisor is 0 for a default WaveSound, hence the test below. The division drops a partial
    // last frame: 10 bytes at 4 a frame count as 2.
    const std::size_t frameBytes = static_cast<std::size_t>(channels * bitsPerSample / 8);
    return frameBytes == 0 ? 0 : samples.size() / frameBytes;
}

Expected<WaveSound, std::string> parseWaveSound(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return failure("not a RIFF WAVE file");
    std::optional<WaveSound> sound;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = readU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that body is within the file, so the subtraction cannot
        // wrap.
        if (size > bytes.size() - body)
            return failure("a chunk runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16)
                return failure("the format chunk is too short");
            if (readU16(bytes, body) != 1)
                return failure("the sound is not uncompressed PCM");
            // A rate too large for int turns negative here and fails the lower bound below.
            sound = WaveSound{readU16(bytes, body + 2), static_cast<int>(readU32(bytes, body + 4)),
                readU16(bytes, body + 14), {}};
            const bool playable = (sound->channels == 1 || sound->channels == 2)
                && (sound->bitsPerSample == 8 || sound->bitsPerSample == 16) && sound->sampleRate >= 1000
                && sound->sampleRate <= 192000;
            if (!playable)
                return failure("unsupported channels, sample size or rate");
        } else if (id == "data") {
            if (!sound)
                return failure("the data chunk comes before the format chunk");
            sound->samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
            return std::move(*sound);
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    return failure("the file holds no sound data");
}

bool playSoundFileAsync(const std::filesystem::path& file)
{
    std::string bytes;
    try {
        FileSource source(file);
        if (source.size() > kMaxSoundFileSize)
            return false;
        const std::vector<std::uint8_t> content = source.readAll();
        bytes.assign(content.begin(), content.end());
    } catch (const FileError&) {
        return false;
    }
    Expected<WaveSound, std::string> sound = parseWaveSound(bytes);
    if (!sound)
        return false;
    SoundChannel& sounds = channel();
    const std::lock_guard lock(sounds.mutex);
    // The new thread starts first; the assignment then requests the old one's stop and joins it,
    // so this call can wait until the old play returns.
    sounds.player = std::jthread([wave = std::move(sound).value()](std::stop_token stop) { play(wave, stop); });
    return true;
}

} // namespace platform
