// Reading what was written gives the score back, and writing what was read
// gives the same bytes: for generated scores that use every field, and for a
// file of another sequencer with events the program does not interpret.
#include "model/midi_file.h"

#include "midi_file_generated_score.h"
#include "midi_file_test_support.h"

#include <gtest/gtest.h>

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
    const auto again = read(bytes);
    EXPECT_TRUE(again->GetReadReport().ok());
    EXPECT_EQ(describeFully(*again), describeFully(*original));
    EXPECT_TRUE(write(*again) == bytes) << "writing the score read back changed the file";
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

} // namespace
