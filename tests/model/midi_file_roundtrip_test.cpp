// Reading what was written gives the score back, and writing what was read
// gives the same bytes: for generated scores that use every field, and for a
// file of another sequencer with events the program does not interpret.
#include "model/midi_file.h"

#include "midi_file_generated_score.h"
#include "midi_file_test_support.h"
#include "temp_folder.h"
#include "platform/byte_io.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace smf_test;

class GeneratedScoreTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(GeneratedScoreTest, ReadWriteReadGivesTheSameScoreAndBytes)
{
    const auto original = ScoreGenerator(GetParam()).make(4, 250);
    // Parts are written in their sorted order; elements that the order does
    // not tell apart in both directions (equal but for their number of data
    // words) may change places, so the comparison starts from that order.
    original->SortTracks();
    const Bytes bytes = write(*original);
    endOpenNotes(*original);
    const auto again = read(bytes);
    EXPECT_TRUE(again->GetReadReport().ok());
    EXPECT_EQ(describeFully(*again), describeFully(*original));
    EXPECT_TRUE(write(*again) == bytes) << "writing the score read back changed the file";
}

// A file is read into pages of its own, let go track by track as it is read;
// a file cut short reads as its bytes in memory do.
TEST_P(GeneratedScoreTest, ReadFromAFileAsFromItsBytes)
{
    const auto original = ScoreGenerator(GetParam()).make(4, 250);
    const Bytes bytes = write(*original);
    testdata::TempFolder folder;
    for (const std::size_t length : {bytes.size(), bytes.size() * 2 / 3}) {
        const Bytes kept(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        folder.write("score.tnc", std::string(kept.begin(), kept.end()));
        CMIDIfile fromFile;
        platform::FileSource source(folder.path() / "score.tnc");
        ASSERT_EQ(fromFile.Read(source), CMIDIfile::ReadOk);
        const auto fromBytes = read(kept);
        EXPECT_EQ(describeFully(fromFile), describeFully(*fromBytes));
        EXPECT_EQ(fromFile.GetReadReport().endedEarly, fromBytes->GetReadReport().endedEarly);
        EXPECT_EQ(fromFile.GetReadReport().offset, fromBytes->GetReadReport().offset);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedScoreTest, ::testing::Values(1u, 2u, 3u, 4u));

// What another sequencer writes, in the order and form this writer writes it
// too:
// sequence number, channel prefix and port, SMPTE offset, time and key
// signatures, SysEx and its continuation, metas the program does not know,
// other programs' sequencer-specific events of every length.
const std::string kForeignFile = header(1, 2, 96)
    + track("00 FF 7F 00  00 FF 7F 04 00 00 41 01  00 FF 7F 08 05 0F 09 40 00 00 7F 10  00 FF 00 02 00 01"
            "  00 FF 0A 00  00 FF 20 01 00  00 FF 21 01 02  00 FF 51 03 0F 42 40  00 FF 54 05 60 00 00 00 00"
            "  00 FF 58 04 06 03 24 08  00 FF 59 02 FD 01  00 FF 60 03 01 02 03  00 FF 7E 00"
            "  00 F0 05 7E 7F 09 01 F7  00 F7 02 43 F7  60 FF 2F 00")
    + track("00 C0 18  00 90 3C 64  00 40 64  00 B0 07 64  30 90 3C 00  30 40 00  00 E0 00 40  00 FF 2F 00");

TEST(ForeignFileRoundTrip, EventsThatAreNotInterpretedGoBackUnchanged)
{
    const Bytes original = hexBytes(kForeignFile);
    const auto score = read(original);
    EXPECT_TRUE(score->GetReadReport().ok());
    EXPECT_BYTES(write(*score), kForeignFile);
    EXPECT_BYTES(write(*score, CMIDIfile::WriteMidiExport), kForeignFile);
}

// Notes of one channel and key that start at one tick: a note-off goes to
// the latest open note of its key, so a save must give each note its own
// length back, whatever the order of the notes in the part (one whose end is
// not set the length to the song's end).
struct RepeatedKeyCase {
    const char* name;
    std::vector<std::tuple<int, int, int, int>> notes; // key, velocity, length, channel
};

void PrintTo(const RepeatedKeyCase& repeatedKeyCase, std::ostream* out)
{
    *out << repeatedKeyCase.name;
}

class RepeatedKeyTest : public ::testing::TestWithParam<RepeatedKeyCase> {};

TEST_P(RepeatedKeyTest, EveryNoteKeepsItsLengthThroughASave)
{
    CMIDIfile score;
    std::vector<std::unique_ptr<CMIDIevent>> notes;
    for (const auto& [key, velocity, length, channel] : GetParam().notes)
        notes.push_back(note(0, key, velocity, length, channel));
    addPart(score, std::move(notes));
    const Bytes bytes = write(score);
    endOpenNotes(score);
    const std::vector<std::string> saved = summary(*score.parts[0]);
    const auto again = read(bytes);
    EXPECT_TRUE(again->GetReadReport().ok());
    EXPECT_EQ(summary(*again->parts[0]), saved);
    EXPECT_TRUE(write(*again) == bytes) << "writing the score read back changed the file";
}

const RepeatedKeyCase kRepeatedKeyCases[] = {
    {"ShorterFirst", {{60, 80, 10, 0}, {60, 90, 20, 0}}},
    {"LongerFirst", {{60, 80, 20, 0}, {60, 90, 10, 0}}},
    {"EqualBarTheLength", {{60, 80, 10, 0}, {60, 80, 20, 0}}},
    {"OneWithoutItsEnd", {{60, 80, 10, 0}, {60, 90, -1, 0}}},
    {"OneEndingWhereItStarts", {{60, 80, 0, 0}, {60, 90, 30, 0}}},
    // Equal in the part order: a note of length 0 closes itself and keeps its place.
    {"OneEndingWhereItStartsBeforeOneWithoutItsEnd", {{60, 80, 0, 0}, {60, 80, -1, 0}}},
    {"OneEndingWhereItStartsBetweenLongerOnes", {{60, 80, 10, 0}, {60, 80, 0, 0}, {60, 80, 20, 0}}},
    {"ThreeAmongOtherKeysAndChannels",
        {{60, 70, 5, 0}, {62, 75, 7, 0}, {60, 80, 15, 0}, {60, 85, 3, 1}, {60, 90, 10, 0}, {60, 95, 40, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Notes, RepeatedKeyTest, ::testing::ValuesIn(kRepeatedKeyCases),
    [](const auto& info) { return std::string(info.param.name); });

// Files that play one key several times at one tick, as other programs
// write them: read, saved and read again, every note has its length and its
// place in the part.
struct RepeatedKeyFileCase {
    const char* name;
    const char* events;
};

void PrintTo(const RepeatedKeyFileCase& fileCase, std::ostream* out)
{
    *out << fileCase.name;
}

class RepeatedKeyFileTest : public ::testing::TestWithParam<RepeatedKeyFileCase> {};

TEST_P(RepeatedKeyFileTest, ReadsBackTheSameNotesInTheSameOrder)
{
    const auto first = read(header(1, 1, 120) + track(GetParam().events));
    ASSERT_TRUE(first->GetReadReport().ok());
    const Bytes bytes = write(*first);
    endOpenNotes(*first);
    const auto again = read(bytes);
    EXPECT_EQ(summary(*again->parts[0]), summary(*first->parts[0]));
    EXPECT_TRUE(write(*again) == bytes) << "writing the score read back changed the file";
}

const RepeatedKeyFileCase kRepeatedKeyFileCases[] = {
    // The louder note is the longer one, but sorts after the softer one.
    {"LouderNoteLonger", "00 90 3C 5A  00 3C 50  0A 3C 00  0A 3C 00  00 FF 2F 00"},
    {"NoteEndingWhereItStartsThenAnOpenOne", "00 90 3C 50  00 3C 00  00 3C 50  00 FF 2F 00"},
    // The two equal notes must keep their order around the longer, softer one.
    {"EqualNotesAfterALongerOne", "00 90 3C 04  00 3C 00  00 3C 04  00 3C 01  0A 3C 00  00 FF 2F 00"},
    // Softer notes end first; the one of the other channel sorts among them.
    {"ThreeOfOneKeyAndAnotherChannel", "00 90 3C 70  00 91 3C 50  00 90 3C 60  00 3C 50  05 3C 00  05 91 3C 00"
                                       "  05 90 3C 00  05 3C 00  00 FF 2F 00"},
};

INSTANTIATE_TEST_SUITE_P(Files, RepeatedKeyFileTest, ::testing::ValuesIn(kRepeatedKeyFileCases),
    [](const auto& info) { return std::string(info.param.name); });

// A time signature read with more than its four bytes keeps the further
// ones (the hidden mark is data word 4) through a save, up to eleven words.
TEST(TimeSignatureFromAFile, KeepsItsFurtherDataWordsThroughASave)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"00 FF 58 05 04 02 18 08 01  00 FF 2F 00", "0 58 4,2,24,8,1"},
        {"00 FF 58 0C 04 02 18 08 01 02 03 04 05 06 07 08  00 FF 2F 00", "0 58 4,2,24,8,1,2,3,4,5,6,7"},
    };
    for (const auto& [events, expected] : cases) {
        const auto first = read(header(1, 1, 480) + track(events));
        ASSERT_TRUE(first->GetReadReport().ok()) << events;
        const auto again = read(write(*first));
        EXPECT_EQ(summary(*first->parts[0]), std::vector<std::string>{expected}) << events;
        EXPECT_EQ(summary(*again->parts[0]), std::vector<std::string>{expected}) << events;
    }
}

} // namespace
