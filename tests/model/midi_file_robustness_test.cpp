// Damaged and foreign input: every prefix of a valid file, lengths that
// claim more than there is, chunks that end early, bytes that are no
// Standard MIDI File. The reader must keep what it could read, say what went
// wrong, and never hold more than a small multiple of the bytes it was given.
#include "model/midi_file.h"

#include "midi_file_generated_score.h"
#include "midi_file_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace smf_test;
using ::testing::ElementsAre;

// Bytes the score holds in elements, texts and attributes; every one of them
// comes from the file, so this stays within a small multiple of its size.
std::size_t heldBytes(const CMIDIfile& score)
{
    std::size_t total = 0;
    for (const auto& part : score.parts) {
        total += part->GetElements().capacity() * sizeof(void*);
        for (const auto& e : part->GetElements()) {
            total += e->text.capacity() + e->profile.capacity();
            for (const auto& [key, value] : e->attributes)
                total += key.size() + value.size();
        }
    }
    return total;
}

std::size_t elementCount(const CMIDIfile& score)
{
    std::size_t count = 0;
    for (const auto& part : score.parts)
        count += part->GetElements().size();
    return count;
}

TEST(MidiFileRobustness, EveryPrefixOfAValidFileReads)
{
    const auto original = ScoreGenerator(7).make(2, 16);
    const Bytes file = write(*original);
    ASSERT_GT(file.size(), 1000u);
    constexpr std::size_t kMagicAndLength = 8;
    CMIDIfile whole;
    ASSERT_EQ(whole.Read(file), CMIDIfile::ReadOk);
    for (std::size_t size = 0; size <= file.size(); ++size) {
        SCOPED_TRACE("prefix of " + std::to_string(size) + " bytes");
        const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        CMIDIfile score;
        const int result = score.Read(prefix);
        ASSERT_EQ(result, size < kMagicAndLength ? CMIDIfile::ReadNotMidi : CMIDIfile::ReadOk);
        if (result == CMIDIfile::ReadOk) {
            ASSERT_EQ(score.GetReadReport().endedEarly, size < file.size());
        }
        ASSERT_LE(elementCount(score), size);
        // Bytes missing past the cut add no time.
        ASSERT_LE(score.GetLength(), whole.GetLength());
        ASSERT_LE(heldBytes(score), 64 + 4 * size);
    }
}

TEST(MidiFileRobustness, ALengthBeyondTheChunkKeepsWhatCameBefore)
{
    // A text meta declaring 0x0FFFFFFF bytes in a chunk of 16.
    const auto score = read(header(1, 1, 480) + track("00 FF 51 03 07 A1 20  00 FF 01 FF FF FF 7F 'abc'"));
    EXPECT_THAT(summary(*score->parts[0]), ElementsAre("0 51 7,161,32"));
    EXPECT_TRUE(score->GetReadReport().damaged);
    EXPECT_FALSE(score->GetReadReport().endedEarly);
    EXPECT_EQ(score->GetReadReport().offset, 29u);

    // The same in a chunk that claims to run far beyond the file.
    for (const char* event : {"00 FF 01 FF FF FF 7F 'abc'", "00 F0 FF FF FF 7F 01 02",
        "00 FF 7F FF FF FF 7F 'TiNo20'"}) {
        const Bytes bytes = hexBytes(header(1, 1, 480) + "'MTrk' 7F FF FF FF  00 FF 51 03 07 A1 20  " + event);
        CMIDIfile cut;
        EXPECT_EQ(cut.Read(bytes), CMIDIfile::ReadOk);
        ASSERT_EQ(cut.GetPartCount(), 1);
        EXPECT_THAT(summary(*cut.parts[0]), ElementsAre("0 51 7,161,32"));
        EXPECT_TRUE(cut.GetReadReport().endedEarly);
        EXPECT_LE(heldBytes(cut), 4 * bytes.size());
    }
}

TEST(MidiFileRobustness, AnEventCutByItsChunkDoesNotTakeTheNextChunk)
{
    // The first chunk's length leaves out its note's velocity byte.
    const auto score = read(header(1, 2, 480) + "'MTrk' 00 00 00 03 00 90 3C 64 "
        + track("00 90 3E 64  10 3E 00  00 FF 2F 00"));
    ASSERT_EQ(score->GetPartCount(), 2);
    EXPECT_EQ(score->parts[0]->GetSize(), 0);
    EXPECT_THAT(summary(*score->parts[1]), ElementsAre("0 90 c0 62,100 d16"));
    EXPECT_TRUE(score->GetReadReport().damaged);
    EXPECT_FALSE(score->GetReadReport().endedEarly);
}

TEST(MidiFileRobustness, AFileCutInsideATrackKeepsItsElements)
{
    const Bytes whole = hexBytes(header(1, 2, 480) + track("00 FF 51 03 07 A1 20  00 FF 2F 00")
        + track("00 90 3C 64  10 3C 00  00 3E 64  10 3E 00  00 FF 2F 00"));
    const Bytes cut(whole.begin(), whole.end() - 5);
    const auto score = read(cut);
    ASSERT_EQ(score->GetPartCount(), 2);
    EXPECT_THAT(summary(*score->parts[1]), ElementsAre("0 90 c0 60,100 d16", "16 90 c0 62,100 d-1"));
    EXPECT_TRUE(score->GetReadReport().endedEarly);
    EXPECT_EQ(score->GetReadReport().offset, cut.size() - 2);
}

TEST(MidiFileRobustness, FewerChunksThanDeclaredEndedEarly)
{
    const auto score = read(header(1, 3, 480) + track("00 FF 2F 00") + track("00 FF 2F 00"));
    EXPECT_EQ(score->GetPartCount(), 2);
    EXPECT_TRUE(score->GetReadReport().endedEarly);
}

// A time beyond the last tick a file can hold could not be saved again.
TEST(MidiFileRobustness, TimesBeyondWhatAFileHoldsStopTheChunk)
{
    const auto score = read(header(1, 1, 480) + track("00 FF 01 01 'a'  FF FF FF 7F FF 01 01 'b'  01 FF 01 01 'c'"));
    EXPECT_THAT(summary(*score->parts[0]), ElementsAre("0 01 'a'", "268435455 01 'b'"));
    EXPECT_TRUE(score->GetReadReport().damaged);
    EXPECT_EQ(score->GetReadReport().offset, 35u);
    EXPECT_EQ(score->parts[0]->end, 0x0FFFFFFF) << "the part ends at its last event";
}

// A byte of 0x80 or more where a data byte belongs starts the next event:
// kept, it would be saved masked to 7 bits (a velocity of 128 as 0, so the
// note would vanish; a key of 144 as 16). A data byte with no status to run
// on stays an empty element. Each marks the read damaged at that byte.
struct StatusAsDataCase {
    const char* name;
    const char* events;
    std::vector<std::string> elements;
    std::uint64_t offset;
};

void PrintTo(const StatusAsDataCase& c, std::ostream* out)
{
    *out << c.name;
}

class StatusAsDataTest : public ::testing::TestWithParam<StatusAsDataCase> {};

TEST_P(StatusAsDataTest, StartsTheNextEventAndMarksTheReadDamaged)
{
    const auto score = read(header(1, 1, 480) + track(GetParam().events));
    EXPECT_EQ(summary(*score->parts[0]), GetParam().elements);
    EXPECT_TRUE(score->GetReadReport().damaged);
    EXPECT_FALSE(score->GetReadReport().endedEarly);
    EXPECT_EQ(score->GetReadReport().offset, GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Bytes, StatusAsDataTest, ::testing::Values(
    StatusAsDataCase{"Velocity128", "00 90 3C 80 3C 00  60 90 3E 40  60 3E 00", {"96 90 c0 62,64 d96"}, 25},
    StatusAsDataCase{"Key144", "00 90 90 90 90 3C 40  60 3C 00", {"0 90 c0 60,64 d96"}, 26},
    StatusAsDataCase{"MetaAsVelocity", "00 C0 05  00 90 3C FF 01 01 'a'", {"0 01 'a'", "0 C0 c0 5"}, 28},
    StatusAsDataCase{"DataWithoutStatus", "00 3C  00 FF 2F 00", {"0 00 c0"}, 23}));

struct NotMidiCase {
    const char* name;
    std::string hex;
};

void PrintTo(const NotMidiCase& notMidi, std::ostream* out)
{
    *out << notMidi.name;
}

class NotMidiTest : public ::testing::TestWithParam<NotMidiCase> {};

TEST_P(NotMidiTest, GivesResultOneAndNoPart)
{
    CMIDIfile score;
    EXPECT_EQ(score.Read(hexBytes(GetParam().hex)), CMIDIfile::ReadNotMidi);
    EXPECT_EQ(score.GetPartCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, NotMidiTest,
    ::testing::Values(NotMidiCase{"Empty", ""}, NotMidiCase{"ShorterThanTheId", "'MTh'"},
        NotMidiCase{"OtherFormat", "'RIFF' 24 00 00 00 'WAVEfmt' 20"},
        NotMidiCase{"HeaderOfAnotherLength", "'MThd' 00 00 00 08 00 01 00 01 01 E0 00 00 " + track("00 FF 2F 00")},
        NotMidiCase{"NoTracksDeclared", header(1, 0, 480) + track("00 FF 2F 00")},
        NotMidiCase{"TrackWithoutHeader", track("00 90 3C 64 00 FF 2F 00")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiFileRobustness, NoTracksDeclaredStillGivesTheHeaderValues)
{
    CMIDIfile score;
    EXPECT_EQ(score.Read(hexBytes(header(0, 0, 96))), CMIDIfile::ReadNotMidi);
    EXPECT_EQ(score.division, 96);
}

} // namespace
