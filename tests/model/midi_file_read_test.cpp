// Standard MIDI Files as other programs write them: formats 0, 1 and 2,
// running status, note-offs of both kinds, chunks of other kinds; and how a
// note-off finds the note it closes.
#include "model/midi_file.h"
#include "model/smf_reader.h"

#include "midi_file_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace smf_test;
using ::testing::ElementsAre;

// Deltas are hexadecimal: 60 is 96 ticks and 30 is 48. The note on key 62 starts at 96 through
// running status and is closed at 192, which gives d96.
TEST(MidiFileRead, FormatZeroIsSplitByChannel)
{
    const auto score = read(header(0, 1, 96)
        + track("00 FF 58 04 04 02 18 08  00 FF 51 03 07 A1 20  00 91 3C 64  00 9A 24 7F  60 91 3C 00  00 3E 50"
                "  30 8A 24 40  30 81 3E 40  00 FF 2F 00"));
    // The split turns the song into format 1, though the header says 0.
    EXPECT_EQ(score->format, 1);
    EXPECT_EQ(score->division, 96);
    ASSERT_EQ(score->GetPartCount(), 3);
    // Elements on one tick do not keep their order in the file: 51 comes before 58 here, although
    // the track has them the other way round.
    EXPECT_THAT(summary(*score->parts[0]), ElementsAre("0 03 'MIDI Channel 0'", "0 51 7,161,32", "0 58 4,2,24,8"));
    EXPECT_THAT(summary(*score->parts[1]),
        ElementsAre("0 03 c1 'MIDI Channel 2'", "0 90 c1 60,100 d96", "96 90 c1 62,80 d96"));
    EXPECT_THAT(summary(*score->parts[2]), ElementsAre("0 03 c10 'MIDI Channel 11'", "0 90 c10 36,127 d144"));
    EXPECT_EQ(score->parts[0]->band, -1);
    EXPECT_EQ(score->parts[1]->channel, 1);
    EXPECT_EQ(score->parts[2]->channel, 10);
    EXPECT_EQ(score->parts[1]->end, 192);
    EXPECT_EQ(score->parts[2]->end, 144);
    // The global part keeps the length the track declared.
    EXPECT_EQ(score->parts[0]->end, 192);
    // The generated title is an element of the part and does not set its name field.
    EXPECT_EQ(score->parts[1]->name, "New Part");
}

// Other programs write a song of one track in format 1 or 2 too.
class SingleTrackSong : public ::testing::TestWithParam<int> {};

// Reading leaves such a song in one part, and the split is a separate call. Its result is compared
// with a format 0 read of the same track, so the two paths cannot drift apart unnoticed. A second
// call finds more than one part and returns false.
TEST_P(SingleTrackSong, SplitsByChannelAsFormatZeroDoes)
{
    const std::string song = track("00 FF 58 04 03 02 18 08  00 91 3C 64  60 91 3C 00  00 9A 24 7F  60 8A 24 40"
                                   "  00 FF 2F 00");
    const auto score = read(header(GetParam(), 1, 96) + song);
    EXPECT_EQ(score->format, GetParam());
    ASSERT_EQ(score->GetPartCount(), 1);
    ASSERT_TRUE(smf::SplitSingleTrackSong(*score));
    const auto formatZero = read(header(0, 1, 96) + song);
    EXPECT_EQ(score->format, 1);
    ASSERT_EQ(score->GetPartCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(summary(*score->parts[i]), summary(*formatZero->parts[i])) << i;
    EXPECT_EQ(score->parts[0]->band, -1);
    EXPECT_FALSE(smf::SplitSingleTrackSong(*score)) << "split once";
}

INSTANTIATE_TEST_SUITE_P(Formats, SingleTrackSong, ::testing::Values(1, 2),
    [](const auto& info) { return "Format" + std::to_string(info.param); });

// The split returns false here and leaves both the part and its elements as they were.
TEST(MidiFileRead, ASingleTrackWithoutNotesStaysTheGlobalPart)
{
    const auto score = read(header(1, 1, 96) + track("00 FF 51 03 07 A1 20  00 FF 01 01 'x'  60 FF 2F 00"));
    EXPECT_FALSE(smf::SplitSingleTrackSong(*score));
    ASSERT_EQ(score->GetPartCount(), 1);
    EXPECT_THAT(summary(*score->parts[0]), ElementsAre("0 01 'x'", "0 51 7,161,32"));
}

// The global part always comes first, so channel parts start at index 1 even if it holds nothing
// but its generated title.
TEST(MidiFileRead, FormatZeroKeepsTheGlobalPartWithoutChannellessEvents)
{
    const auto score = read(header(0, 1, 96) + track("00 92 3C 64  60 3C 00  00 FF 2F 00"));
    ASSERT_EQ(score->GetPartCount(), 2);
    EXPECT_THAT(summary(*score->parts[0]), ElementsAre("0 03 'MIDI Channel 0'"));
    EXPECT_EQ(score->parts[0]->channel, -1);
    EXPECT_THAT(summary(*score->parts[1]), ElementsAre("0 03 c2 'MIDI Channel 3'", "0 90 c2 60,100 d96"));
}

// Only the first track is split. The two others become parts as they stand, without a generated
// title, which makes four parts with the global one. The count in the report is information and no
// failure, so ok() stays true.
TEST(MidiFileRead, FormatZeroReadsFurtherTracksAsPartsAndSaysSo)
{
    const auto score = read(header(0, 3, 96) + track("00 91 3C 64  60 3C 00  00 FF 2F 00")
        + track("00 92 3E 64  60 3E 00  00 FF 2F 00") + track("00 FF 03 01 'x'  00 FF 2F 00"));
    ASSERT_EQ(score->GetPartCount(), 4);
    EXPECT_THAT(summary(*score->parts[1]), ElementsAre("0 03 c1 'MIDI Channel 2'", "0 90 c1 60,100 d96"));
    EXPECT_THAT(summary(*score->parts[2]), ElementsAre("0 90 c2 62,100 d96"));
    EXPECT_THAT(summary(*score->parts[3]), ElementsAre("0 03 'x'"));
    EXPECT_EQ(score->GetReadReport().furtherSingleTrackChunks, 2);
    EXPECT_TRUE(score->GetReadReport().ok());
    EXPECT_EQ(read(header(0, 1, 96) + track("00 FF 2F 00"))->GetReadReport().furtherSingleTrackChunks, 0);
}

struct SystemByteCase {
    const char* name;
    const char* bytes;    // the system byte and its data bytes
    const char* expected; // the element read
};

class SystemByteTest : public ::testing::TestWithParam<SystemByteCase> {};

// Data bytes read as deltas would swallow the note and shift the rest.
TEST_P(SystemByteTest, KeepsItsDataBytesInDocumentsAndIsLeftOutOfExports)
{
    // The system byte comes 48 ticks after the note starts and the note-off 48 ticks later. If a
    // data byte were taken for a delta, the duration of 96 would no longer come out.
    const std::string events = std::string("00 90 3C 64  30 ") + GetParam().bytes + "  30 90 3C 00  00 FF 2F 00";
    const auto score = read(header(1, 1, 480) + track(events));
    ASSERT_EQ(score->GetPartCount(), 1);
    EXPECT_THAT(summary(*score->parts[0]), ElementsAre("0 90 c0 60,100 d96", GetParam().expected));
    EXPECT_TRUE(score->GetReadReport().ok());
    EXPECT_BYTES(write(*score), header(1, 1, 480) + track(events));
    // Without the system event its two deltas of 48 merge into one of 60 hex, and the note-off can
    // use running status. The document form above repeats the status byte after the system event.
    EXPECT_BYTES(write(*score, CMIDIfile::WriteMidiExport),
        header(1, 1, 480) + track("00 90 3C 64  60 3C 00  00 FF 2F 00"));
}

// The number of data bytes depends on the system byte: one after F1 and F3, two after F2 and none
// after F4, F6 and FE.
const SystemByteCase kSystemByteCases[] = {
    {"TimeCodeQuarterFrame", "F1 7F", "48 F1 '\x7F'"},
    {"SongPosition", "F2 01 02", "48 F2 '\x01\x02'"},
    {"SongSelect", "F3 05", "48 F3 '\x05'"},
    {"TuneRequest", "F6", "48 F6"},
    {"Undefined", "F4", "48 F4"},
    {"Reset", "FE", "48 FE"},
};

INSTANTIATE_TEST_SUITE_P(Events, SystemByteTest, ::testing::ValuesIn(kSystemByteCases),
    [](const auto& info) { return std::string(info.param.name); });

// The foreign chunk contains the text MTrk, so it has to be skipped by its length and not by
// searching for the next track mark. It does not count towards the three tracks in the header.
TEST(MidiFileRead, FormatOneWithAChunkOfAnotherKind)
{
    const auto score = read(header(1, 3, 480)
        + track("00 FF 03 05 'Tempo'  00 FF 51 03 07 A1 20  00 FF 58 04 03 02 18 08  00 FF 59 02 FF 00"
                "  83 60 FF 51 03 06 1A 80  00 FF 2F 00")
        + "'XFIH' 00 00 00 06 'MTrk' 01 02 "
        + track("00 FF 03 05 'Piano'  00 C0 00  00 90 3C 64  83 60 3C 00  00 3E 64  83 60 80 3E 40  00 FF 2F 00")
        + track("00 99 24 64  00 2A 50  81 70 24 00  00 2A 00  00 FF 2F 00"));
    EXPECT_EQ(score->format, 1);
    ASSERT_EQ(score->GetPartCount(), 3);
    EXPECT_TRUE(score->GetReadReport().ok());
    EXPECT_THAT(summary(*score->parts[0]),
        ElementsAre("0 03 'Tempo'", "0 51 7,161,32", "0 58 3,2,24,8", "0 59 255,0", "480 51 6,26,128"));
    // The delta 83 60 is 3 * 128 + 96, or 480 ticks. The first note is closed by velocity 0 and
    // the second by a true note-off with status 80.
    EXPECT_THAT(summary(*score->parts[1]),
        ElementsAre("0 03 'Piano'", "0 C0 c0 0", "0 90 c0 60,100 d480", "480 90 c0 62,100 d480"));
    EXPECT_THAT(summary(*score->parts[2]), ElementsAre("0 90 c9 36,100 d240", "0 90 c9 42,80 d240"));
    EXPECT_EQ(score->parts[1]->end, 960);
    EXPECT_EQ(score->parts[2]->end, 240);
}

// The format number is kept as 2, and each track becomes a part of its own without a split by
// channel.
TEST(MidiFileRead, FormatTwoReadsLikeFormatOne)
{
    const auto score = read(header(2, 2, 480) + track("00 90 3C 64  10 3C 00  00 FF 2F 00")
        + track("00 90 3E 64  10 3E 00  00 FF 2F 00"));
    EXPECT_EQ(score->format, 2);
    ASSERT_EQ(score->GetPartCount(), 2);
    EXPECT_THAT(summary(*score->parts[1]), ElementsAre("0 90 c0 62,100 d16"));
}

TEST(MidiFileRead, HeaderValues)
{
    // A division of 0 would leave ticks without a length, so 120 takes its place.
    EXPECT_EQ(read(header(1, 1, 0) + track("00 FF 2F 00"))->division, 120);
    // A time-code division is kept as the number it is.
    EXPECT_EQ(read(header(1, 1, 0xE728) + track("00 FF 2F 00"))->division, 0xE728);
}

struct TrackCase {
    const char* name;
    const char* events;
    std::vector<std::string> expected;
};

// gtest would otherwise print the raw fields of the struct when a case fails.
void PrintTo(const TrackCase& trackCase, std::ostream* out)
{
    *out << trackCase.name;
}

class ReadTrackTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(ReadTrackTest, ReadsElements)
{
    const auto score = read(header(1, 1, 480) + track(GetParam().events));
    ASSERT_EQ(score->GetPartCount(), 1);
    EXPECT_EQ(summary(*score->parts[0]), GetParam().expected);
    EXPECT_TRUE(score->GetReadReport().ok());
}

// A note-off looks for an open note of its key, first on its own channel and then on others, and
// takes the latest. A note that begins on that same tick is passed over while an older one is
// open. With notes at 0 and 96 and note-offs at 96 and 192, both last 96 ticks. If no open note is
// left, the note-off has no effect, and a note that is never closed keeps the duration -1.
const TrackCase kTrackCases[] = {
    {"ZeroVelocityClosesTheNoteOfItsKeyAndChannel", "00 91 3C 64  00 3E 64  40 91 3C 00  10 3E 00  00 FF 2F 00",
        {"0 90 c1 60,100 d64", "0 90 c1 62,100 d80"}},
    {"NoteOffOfAnotherChannelClosesTheOnlyOpenNote", "00 91 3C 64  64 82 3C 40  00 FF 2F 00", {"0 90 c1 60,100 d100"}},
    {"NoteOffNeverChangesAClosedNote", "00 91 3C 64  64 81 3C 40  83 00 82 3C 40  00 FF 2F 00",
        {"0 90 c1 60,100 d100"}},
    {"OwnChannelFirst", "00 91 3C 64  0A 92 3C 64  5A 81 3C 00  64 82 3C 00  00 FF 2F 00",
        {"0 90 c1 60,100 d100", "10 90 c2 60,100 d190"}},
    {"ElseTheLatestOpenNoteOfAnotherChannel", "00 91 3C 64  0A 92 3C 64  28 83 3C 00  00 FF 2F 00",
        {"0 90 c1 60,100 d-1", "10 90 c2 60,100 d40"}},
    {"LatestOpenNoteOfItsChannelFirst", "00 90 3C 64  0A 3C 50  0A 3C 00  0A 3C 00  00 FF 2F 00",
        {"0 90 c0 60,100 d30", "10 90 c0 60,80 d10"}},
    {"NoteOffWhereItsKeyStartsAgainClosesTheOlderNote", "00 90 3C 64  60 3C 50  00 3C 00  60 3C 00  00 FF 2F 00",
        {"0 90 c0 60,100 d96", "96 90 c0 60,80 d96"}},
    {"NoteOffOfAnotherChannelWhereTheKeyStartsAgainClosesTheOlderNote",
        "00 91 3C 64  60 91 3C 50  00 82 3C 00  60 81 3C 00  00 FF 2F 00",
        {"0 90 c1 60,100 d96", "96 90 c1 60,80 d96"}},
    {"NoteOffOfANoteJustBegunWhenNoOlderOneIsOpen", "00 90 3C 64  00 3C 00  00 FF 2F 00", {"0 90 c0 60,100"}},
    {"NoteWithoutNoteOffStaysOpen", "00 90 3C 64  83 60 FF 2F 00", {"0 90 c0 60,100 d-1"}},
    {"RunningStatusLastsAcrossMetas", "00 90 3C 64  00 FF 51 03 07 A1 20  00 3E 64  10 3C 00  00 3E 00  00 FF 2F 00",
        {"0 51 7,161,32", "0 90 c0 60,100 d16", "0 90 c0 62,100 d16"}},
    {"ChannelMessages", "00 A0 3C 20  00 B1 40 7F  00 C2 05  00 D3 30  00 E4 00 40  00 FF 2F 00",
        {"0 C0 c2 5", "0 A0 c0 60,32", "0 B0 c1 64,127", "0 D0 c3 48", "0 E0 c4 0,64"}},
    {"TextMetasAndSysExKeepTheirBytes", "00 FF 05 03 'la!'  00 F0 03 43 12 F7  00 FF 60 02 01 02  00 FF 2F 00",
        {"0 05 'la!'", "0 60 '\x01\x02'", "0 F0 'C\x12\xF7'"}},
    {"MetaTypesAbove7FAreNoEvents", "00 FF 90 02 3C 40  00 FF 2F 00", {}},
    {"EventsAfterTheEndOfPartAreStillRead", "00 FF 2F 00  00 FF 01 01 'x'  00 FF 2F 00", {"0 01 'x'"}},
};

INSTANTIATE_TEST_SUITE_P(Events, ReadTrackTest, ::testing::ValuesIn(kTrackCases),
    [](const auto& info) { return std::string(info.param.name); });

// The last event lies at delta 10 hex, so the end becomes 16 although no event states it.
TEST(MidiFileRead, EndTickOfATrackWithoutEndOfPartCoversItsLastElement)
{
    const auto score = read(header(1, 1, 480) + track("00 FF 51 03 07 A1 20  10 FF 01 01 'x'"));
    EXPECT_EQ(score->parts[0]->end, 16);
}

TEST(MidiFileRead, ReadsTheRestOfASourceAndReportsEachRead)
{
    Bytes bytes = hexBytes("'junk'");
    const Bytes file = hexBytes(header(1, 1, 480) + track("00 FF 51 03 07 A1 20  00 FF 2F 00"));
    bytes.insert(bytes.end(), file.begin(), file.end());
    platform::MemorySource source(bytes);
    // Skips the four bytes of 'junk', as reading starts at the current position of the source and
    // not at its beginning.
    source.seek(4);
    CMIDIfile score;
    EXPECT_EQ(score.Read(source), CMIDIfile::ReadOk);
    EXPECT_THAT(summary(*score.parts[0]), ElementsAre("0 51 7,161,32"));
    EXPECT_TRUE(score.GetReadReport().ok());

    // Leaves out the closing FF 2F 00 while the track length still counts it, so the data stops
    // inside the chunk.
    const Bytes cut(file.begin(), file.end() - 3);
    EXPECT_EQ(score.Read(cut), CMIDIfile::ReadOk);
    // A further Read adds its parts to those already in the score. The report, in contrast,
    // describes the latest read alone: endedEarly is set here, and ok() is true again after the
    // complete file.
    EXPECT_EQ(score.GetPartCount(), 2);
    EXPECT_TRUE(score.GetReadReport().endedEarly);
    EXPECT_EQ(score.Read(file), CMIDIfile::ReadOk);
    EXPECT_TRUE(score.GetReadReport().ok());
}

} // namespace
