/*
 * Builds small WAVE files in memory and checks which ones the parser accepts, what it reports
 * about them, and whether playing a file from disk is started or refused. The helpers nest:
 * numbers become little-endian bytes, chunks wrap a body with its id and size, and the RIFF header
 * goes around the joined chunks. The last test measures the samples of the sound file that ships
 * with the program.
 */
#include "platform/sound.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Low byte first whatever the host's byte order: 1000 is 0x3E8 and gives E8 03 00 00.
std::string u32(std::uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
        static_cast<char>((v >> 24) & 0xFF)};
}

std::string u16(std::uint16_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The size counts the body without its padding. An odd body gets one zero byte so that the next
// chunk starts at an even offset: "odd" states size 3 but takes 4 bytes after the header.
std::string chunk(const std::string& id, const std::string& body)
{
    const std::string padding(body.size() % 2, '\0');
    return id + u32(static_cast<std::uint32_t>(body.size())) + body + padding;
}

// Derives the two dependent fields: 2 channels of 16 bits at 22050 give 4 bytes a frame and 88200
// bytes a second.
std::string format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    return chunk("fmt ", u16(tag) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8)
        + u16(static_cast<std::uint16_t>(channels * bits / 8)) + u16(bits));
}

// The RIFF size covers "WAVE" and the chunks, but not the 8 bytes of id and size before them.
std::string wave(const std::string& chunks)
{
    return "RIFF" + u32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WaveSound, ReadsTheFormatAndSamplesPastOtherChunks)
{
    // The odd-sized LIST chunk comes first, so a parser that forgets the padding byte misses the
    // format. Eight data bytes at 4 bytes a frame make 2 frames.
    const auto sound = platform::parseWaveSound(
        wave(chunk("LIST", "odd") + format(1, 2, 22050, 16) + chunk("data", std::string(8, '\x01'))));
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->sampleRate, 22050);
    EXPECT_EQ(sound->bitsPerSample, 16);
    EXPECT_EQ(sound->samples.size(), 8u);
    EXPECT_EQ(sound->frameCount(), 2u);
}

struct BadWave {
    const char* name;
    std::string bytes;
};

void PrintTo(const BadWave& c, std::ostream* os)
{
    *os << c.name;
}

class BadWaves : public ::testing::TestWithParam<BadWave> {};

TEST_P(BadWaves, AreRefused)
{
    EXPECT_FALSE(platform::parseWaveSound(GetParam().bytes));
}

// ChunkPastTheEnd writes its data header by hand because chunk() would state the true size: it
// announces 1000 bytes and holds two. DataBeforeFormat has both chunks, in the wrong order.
INSTANTIATE_TEST_SUITE_P(Cases, BadWaves,
    ::testing::Values(BadWave{"NotRiff", "RIFX" + std::string(40, '\0')},
        BadWave{"Float", wave(format(3, 1, 44100, 32) + chunk("data", "abcd"))},
        BadWave{"TwentyFourBits", wave(format(1, 1, 44100, 24) + chunk("data", "abc"))},
        BadWave{"SixChannels", wave(format(1, 6, 44100, 16) + chunk("data", "ab"))},
        BadWave{"DataBeforeFormat", wave(chunk("data", "ab") + format(1, 1, 8000, 8))},
        BadWave{"ChunkPastTheEnd", wave(format(1, 1, 8000, 8) + "data" + u32(1000) + "ab")},
        BadWave{"NoData", wave(format(1, 1, 8000, 8))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveSound, AFileThatIsNoSoundIsNotPlayed)
{
    const testdata::TempFolder folder;
    folder.write("noise.wav", "not a sound");
    EXPECT_FALSE(platform::playSoundFileAsync(folder / "noise.wav"));
    EXPECT_FALSE(platform::playSoundFileAsync(folder / "missing.wav"));
    // A real sound starts; without a sound output it ends silently.
    folder.write("beep.wav", wave(format(1, 1, 8000, 8) + chunk("data", std::string(800, '\x80'))));
    // 800 bytes at 8000 a second last a tenth of a second. The second call may come while the
    // first sound still runs and must start as well.
    EXPECT_TRUE(platform::playSoundFileAsync(folder / "beep.wav"));
    EXPECT_TRUE(platform::playSoundFileAsync(folder / "beep.wav"));
}

TEST(WaveSound, TheShippedChimeIsAShortAudibleSoundWithoutAClick)
{
    const auto sound = platform::parseWaveSound(testdata::readFile(TN_SPLASH_SOUND));
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->bitsPerSample, 16);
    const double seconds = static_cast<double>(sound->frameCount()) / sound->sampleRate;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 1.5) << "the splash must not wait for it";
    // One frame is one 16-bit sample, as checked above, so frame n starts at byte 2n, low byte
    // first. The cast restores the sign: FF FF becomes -1.
    const auto at = [&](std::size_t frame) {
        return static_cast<std::int16_t>(sound->samples[2 * frame] | (sound->samples[2 * frame + 1] << 8));
    };
    // Kept as int because the magnitude of -32768 does not fit in 16 bits; it counts as clipped
    // below.
    int peak = 0;
    for (std::size_t frame = 0; frame < sound->frameCount(); ++frame)
        peak = std::max(peak, std::abs(static_cast<int>(at(frame))));
    EXPECT_GT(peak, 32767 / 10) << "heard";
    EXPECT_LT(peak, 32767) << "not clipped";
    // A jump from silence at either end would be heard as a click.
    EXPECT_LT(std::abs(at(0)), 100) << "starts at rest";
    EXPECT_LT(std::abs(at(sound->frameCount() - 1)), 100) << "ends at rest";
}

} // namespace
