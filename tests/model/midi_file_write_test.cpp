// Golden bytes of the writer: header, running status, note-offs, records and
// the write modes; and the scores it refuses to write.
#include "model/midi_file.h"
#include "platform/errors.h"

#include "midi_file_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>
#include <ostream>

namespace {

using namespace smf_test;

constexpr std::uint16_t kTempo = 0x51;
constexpr std::uint16_t kTimeSig = 0x58;
constexpr std::uint16_t kController = 0xB0;
constexpr std::uint16_t kProgram = 0xC0;
constexpr std::uint16_t kText = 0x01;
// 0x1007 is 4103, the number in the 'type' entry of its record. It does not fit a meta type or a
// status byte, so the element is saved as a record.
constexpr std::uint16_t kTitle = 0x1007;

// The extension record of a note at the record's base time with data2 = 1.
const std::string kSmallNoteRecord =
    "FF 7F 2F 'TiNo20' 05 'data0' 01 03 '144' 05 'data1' 01 01 '1' 05 'ndata' 01 01 '2' 04 'type' 01 04 '4222' 00 ";

// A note-on has room for key and velocity. The third data byte set here does not fit, so the
// writer adds kSmallNoteRecord, where data[2] reappears as 'data1'.
std::unique_ptr<CMIDIevent> smallNote(int time, int key, int duration)
{
    auto e = note(time, key, 100, duration);
    e->data[2] = 1;
    e->ndata = 3;
    return e;
}

std::unique_ptr<CMIDIevent> tempo(int time)
{
    return element(kTempo, time, {7, 161, 32});
}

struct WriteCase {
    const char* name;
    std::function<void(CMIDIfile&)> build;
    int mode;
    std::string expected;
};

void PrintTo(const WriteCase& writeCase, std::ostream* out)
{
    *out << writeCase.name;
}

class WriteGoldenTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteGoldenTest, WritesExpectedBytes)
{
    CMIDIfile score;
    score.division = 480;
    GetParam().build(score);
    EXPECT_BYTES(write(score, GetParam().mode), GetParam().expected);
}

const WriteCase kWriteCases[] = {
    {"HeaderAndRunningStatus",
        [](CMIDIfile& s) {
            addPart(s, elements(tempo(0)));
            // Ending a note by a note-on of velocity 0 keeps status 90 running, so it is written
            // once for the four events. The delta 81 70 is 1 * 128 + 112 = 240.
            addPart(s, elements(note(0, 60, 100, 480), note(0, 64, 90, 240)));
        },
        CMIDIfile::WriteDocument,
        header(1, 2, 480) + track("00 FF 51 03 07 A1 20  00 FF 2F 00")
            + track("00 90 3C 64  00 40 5A  81 70 40 00  81 70 3C 00  00 FF 2F 00")},
    {"NoteOffsByEndThenByJoining",
        [](CMIDIfile& s) {
            // The note of length 0 on key 64 is closed right after its note-on, before key 65
            // starts at the same tick. Keys 62 and 65 both end at 240, and 62, which began first,
            // is closed first.
            addPart(s, elements(note(0, 60, 100, 480), note(0, 62, 100, 240), note(120, 64, 100, 0),
                           note(120, 65, 100, 120)));
        },
        CMIDIfile::WriteDocument,
        header(1, 1, 480)
            + track("00 90 3C 64  00 3E 64  78 40 64  00 40 00  00 41 64  78 3E 00  00 41 00  81 70 3C 00"
                    "  00 FF 2F 00")},
    {"ChannelsAndMetasRestartTheStatus",
        [](CMIDIfile& s) {
            // At tick 240 the note-offs come before the tempo and the controller, so what ends is
            // closed before anything new starts. Neighbouring notes are on different channels, so
            // each needs its status byte, and after a meta event the next channel event needs one
            // in any case.
            addPart(s,
                elements(note(0, 60, 100, 240), note(0, 36, 80, 240, 9), element(kController, 240, {64, 127}, {}, 0),
                           tempo(240), element(kProgram, 480, {5}, {}, 0)));
        },
        CMIDIfile::WriteDocument,
        header(1, 1, 480)
            + track("00 99 24 50  00 90 3C 64  81 70 99 24 00  00 90 3C 00  00 FF 51 03 07 A1 20  00 B0 40 7F"
                    "  81 70 C0 05  00 FF 2F 00")},
    {"TimeSignatureWithoutClocksGetsTheUsualOnes",
        [](CMIDIfile& s) { addPart(s,
            elements(element(kTimeSig, 0, {3, 2}), element(kTimeSig, 1920, {6, 3, 36, 8}))); },
        CMIDIfile::WriteDocument,
        header(1, 1, 480) + track("00 FF 58 04 03 02 18 08  8F 00 FF 58 04 06 03 24 08  00 FF 2F 00")},
    {"OwnElementAsRecord",
        [](CMIDIfile& s) { addPart(s, elements(element(kTitle, 0, {}, "Hi"))); },
        CMIDIfile::WriteDocument,
        header(1, 1, 480)
            + track("00 FF 7F 1A 'TiNo20' 03 'str' 01 02 'Hi' 04 'type' 01 04 '4103' 00  00 FF 2F 00")},
    {"ExtensionRecordAfterTheNote",
        [](CMIDIfile& s) { addPart(s, elements(smallNote(0, 60, 480))); },
        CMIDIfile::WriteDocument,
        header(1, 1, 480) + track("00 90 3C 64  00 " + kSmallNoteRecord + " 83 60 90 3C 00  00 FF 2F 00")},
    {"SelectedPartsWithTheGlobalPart",
        [](CMIDIfile& s) {
            // The first part is written though it is not selected. The unselected second one is
            // dropped, and the header counts the two tracks that remain.
            addPart(s, elements(tempo(0)));
            addPart(s, elements(note(0, 60, 100, 120)));
            addPart(s, elements(note(0, 62, 100, 120))).selected = 1;
        },
        CMIDIfile::WriteSelectedParts,
        header(1, 2, 480) + track("00 FF 51 03 07 A1 20  00 FF 2F 00") + track("00 90 3E 64  78 3E 00  00 FF 2F 00")},
    {"SelectedElementsInEveryPart",
        [](CMIDIfile& s) {
            // Times stay those of the song: the chosen tempo keeps its delta of 240 (81 70)
            // although the one before it is left out.
            addPart(s, elements(tempo(0), element(kTempo, 240, {7, 161, 32})));
            s.parts[0]->GetAt(1)->selected = 1;
            addPart(s, elements(note(0, 60, 100, 120), note(0, 62, 100, 120)));
            s.parts[1]->GetAt(0)->selected = 1;
        },
        CMIDIfile::WriteSelectedElements,
        header(1, 2, 480) + track("81 70 FF 51 03 07 A1 20  00 FF 2F 00")
            + track("00 90 3C 64  78 3C 00  00 FF 2F 00")},
    {"TimeRangeRelativeToItsStart",
        [](CMIDIfile& s) {
            // Notes starting from 480 up to but not including 960 are taken, and 480 becomes time
            // 0. After the record, a meta event, the note-off needs its status 90 again. The last
            // delta, 83 60, is 480 and puts the end of track at 960: the part's end 1440 less the
            // range start, not the end of the range.
            addPart(s, elements(note(0, 60, 100, 480), smallNote(480, 62, 240), note(720, 64, 100, 240),
                           note(960, 65, 100, 480)));
            s.rangeStart = 480;
            s.rangeEnd = 960;
        },
        CMIDIfile::WriteTimeRange,
        header(1, 1, 480)
            + track("00 90 3E 64  00 " + kSmallNoteRecord + " 81 70 90 3E 00  00 40 64  81 70 40 00  83 60 FF 2F 00")},
    // The symbol it reads back as, in the symbol's place (the program's own
    // types before the notes).
    {"KeySignatureNoteAsItsSymbolTemplateElementsNever",
        [](CMIDIfile& s) {
            // A note on channel -1 with this attribute stands for an accidental of the key
            // signature. Its record places the symbol by key: 67108930 is 0x04000042, with key 66
            // (0x42) in the low bits.
            auto keyNote = note(0, 66, 0, 0, -1);
            keyNote->attributes["alterated"] = "#";
            auto templateText = element(kText, 0, {}, "tpl");
            templateText->level = 1;
            addPart(s, elements(note(0, 60, 100, 120), std::move(keyNote), std::move(templateText)));
        },
        CMIDIfile::WriteDocument,
        header(1, 1, 480)
            + track("00 FF 7F 30 'TiNo20' 04 'pos0' 01 08 '67108930' 03 'str' 01 09 'key-sharp'"
                    " 04 'type' 01 04 '4242' 00  00 90 3C 64  78 3C 00  00 FF 2F 00")},
    {"MidiExportLeavesOutKeySignatureNotes",
        [](CMIDIfile& s) {
            // A document would hold a symbol record for this note; the export drops it without a
            // trace.
            auto keyNote = note(0, 66, 0, 0, -1);
            keyNote->attributes["alterated"] = "b";
            addPart(s, elements(note(0, 60, 100, 120), std::move(keyNote)));
        },
        CMIDIfile::WriteMidiExport, header(1, 1, 480) + track("00 90 3C 64  78 3C 00  00 FF 2F 00")},
};

INSTANTIATE_TEST_SUITE_P(Modes, WriteGoldenTest, ::testing::ValuesIn(kWriteCases),
    [](const auto& info) { return std::string(info.param.name); });

// A score read back from its first save saves to the same bytes.
TEST(MidiFileWrite, AKeySignatureNoteSavesInOneFormFromTheFirstSave)
{
    CMIDIfile score;
    auto flat = note(480, 70, 0, 240, -1);
    flat->attributes["alterated"] = "b";
    flat->attributes["note.color"] = "red";
    flat->profile = "KEYS";
    auto sharp = note(0, 66, 0, 0, -1);
    sharp->attributes["alterated"] = "#";
    addPart(score, elements(note(0, 60, 100, 120), std::move(sharp), std::move(flat), note(480, 70, 100, 240)));
    const std::vector<std::uint8_t> saved = write(score, CMIDIfile::WriteDocument);
    CMIDIfile read;
    ASSERT_EQ(read.Read(saved), CMIDIfile::ReadOk);
    // The score read back holds symbols where the first one had notes. Equal bytes show that both
    // forms save alike, so opening and saving again does not alter the file.
    EXPECT_EQ(hexDump(write(read, CMIDIfile::WriteDocument)), hexDump(saved));
    EXPECT_EQ(read.parts[0]->GetAt(0)->text, "key-sharp");
}

// The notes a written file leaves sounding, by chunk, channel and key: each
// note-on counts one up, each note-off (also a note-on of velocity 0) one down.
std::map<std::string, int> notesLeftSounding(const Bytes& bytes)
{
    // The bytes are parsed here without CMIDIfile, so a mistake shared by its reader and writer
    // cannot hide a hanging note.
    std::map<std::string, int> sounding;
    std::size_t at = 14;
    // Seven bits come from each byte, high ones first, and a clear top bit marks the last: 81 70
    // gives 1 * 128 + 112 = 240. A call also moves the position past the quantity.
    const auto varLen = [&] {
        std::size_t value = 0;
        while (at < bytes.size() && (bytes[at] & 0x80) != 0)
            value = (value << 7) | (bytes[at++] & 0x7F);
        return (value << 7) | bytes[at++];
    };
    for (int chunk = 0; at + 8 <= bytes.size(); ++chunk) {
        const std::size_t end = at + 8
            + ((std::size_t{bytes[at + 4]} << 24) | (std::size_t{bytes[at + 5]} << 16)
                | (std::size_t{bytes[at + 6]} << 8) | bytes[at + 7]);
        at += 8;
        std::uint8_t status = 0;
        while (at < end) {
            varLen();
            if ((bytes[at] & 0x80) != 0)
                status = bytes[at++];
            if (status == 0xFF) {
                ++at;
                // Since C++17 the right side of += is evaluated first, so the length is added to
                // the position after the length bytes. Read earlier, the position would fall short
                // by those bytes.
                at += varLen();
            } else if (status == 0xF0 || status == 0xF7) {
                at += varLen();
            } else {
                const int kind = status & 0xF0;
                if (kind == 0x80 || kind == 0x90) {
                    const std::string slot = std::to_string(chunk) + " c" + std::to_string(status & 0x0F) + " k"
                        + std::to_string(bytes[at]);
                    // A note-off without its note-on leaves -1, so a surplus note-off shows up in
                    // the result just as a missing one does.
                    sounding[slot] += kind == 0x90 && bytes[at + 1] != 0 ? 1 : -1;
                }
                // Program change and channel pressure have one data byte, the other channel
                // messages two. A wrong step would take data for the next delta.
                at += kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            }
        }
        at = end;
    }
    // Balanced slots are removed, so the caller can compare with an empty map.
    std::erase_if(sounding, [](const auto& entry) { return entry.second == 0; });
    return sounding;
}

struct OpenNoteCase {
    const char* name;
    std::function<void(CMIDIfile&)> build; // the notes of its last part
    std::vector<std::string> readBack;     // the last part after a save
};

void PrintTo(const OpenNoteCase& openNoteCase, std::ostream* out)
{
    *out << openNoteCase.name;
}

class OpenNoteTest : public ::testing::TestWithParam<OpenNoteCase> {};

// A note whose end is not set yet lasts to the end of the song, or to the
// next stroke of its key, and is saved ending there, in every write mode: no
// note of the file stays sounding, and every note reads back as it was.
TEST_P(OpenNoteTest, IsSavedWithItsNoteOffWhereTheSongEnds)
{
    CMIDIfile score;
    GetParam().build(score);
    score.rangeStart = 0;
    // Range and selection cover the whole song, so one expected list serves the five modes.
    score.rangeEnd = score.GetLength();
    for (const auto& part : score.parts) {
        part->selected = 1;
        for (const auto& e : part->GetElements())
            e->selected = 1;
    }
    for (const int mode : {CMIDIfile::WriteDocument, CMIDIfile::WriteSelectedParts,
             CMIDIfile::WriteSelectedElements, CMIDIfile::WriteTimeRange, CMIDIfile::WriteMidiExport}) {
        SCOPED_TRACE(mode);
        const Bytes bytes = write(score, mode);
        EXPECT_EQ(notesLeftSounding(bytes), (std::map<std::string, int>{}));
        const auto again = read(bytes);
        EXPECT_EQ(summary(*again->parts.back()), GetParam().readBack);
    }
}

const OpenNoteCase kOpenNoteCases[] = {
    {"AloneItEndsWithItsPart",
        [](CMIDIfile& score) { addPart(score, elements(note(480, 60, 100, -1))).end = 1920; },
        {"480 90 c0 60,100 d1440"}},
    {"TheLongestPartEndsTheSong",
        [](CMIDIfile& score) {
            addPart(score).end = 3840;
            addPart(score, elements(note(480, 60, 100, -1))).end = 960;
        },
        {"480 90 c0 60,100 d3360"}},
    {"AnEndMarkerEndsItEarlier",
        [](CMIDIfile& score) {
            addPart(score, elements(element(0x06, 1440, {}, "end"))).end = 3840;
            addPart(score, elements(note(0, 60, 100, -1))).end = 3840;
        },
        {"0 90 c0 60,100 d1440"}},
    {"BesideAShorterNoteOfItsKeyAndAnotherOpenOne",
        [](CMIDIfile& score) {
            // The closed note on key 60 starts on the same tick as the open one, so it does not
            // count as the next stroke, and the open note runs on to 1920. The key gets note-offs
            // at 240 and 1920, which must go to the two notes in that order.
            addPart(score, elements(note(0, 60, 80, 240), note(0, 60, 90, -1), note(0, 62, 100, -1))).end = 1920;
        },
        {"0 90 c0 60,80 d240", "0 90 c0 60,90 d1920", "0 90 c0 62,100 d1920"}},
    // Ended at the song's end, it would close over the later note, and the
    // reader would give the later note the earlier one's note-off.
    {"TheNextStrokeOfItsKeyEndsIt",
        [](CMIDIfile& score) {
            // Key 60 strikes again at 480 and ends the open note there. The song's length is the
            // part end set here, 1920, not the 3480 the second note reaches, so the open note on
            // key 62 lasts 1920 - 960 = 960.
            addPart(score, elements(note(0, 60, 100, -1), note(480, 60, 90, 3000), note(960, 62, 80, -1))).end = 1920;
        },
        {"0 90 c0 60,100 d480", "480 90 c0 60,90 d3000", "960 90 c0 62,80 d960"}},
    {"OneOnAnotherChannelAfterAClosedOne",
        [](CMIDIfile& score) { addPart(score, elements(note(0, 60, 100, 480), note(960, 60, 100, -1, 3))).end = 1920; },
        {"0 90 c0 60,100 d480", "960 90 c3 60,100 d960"}},
};

INSTANTIATE_TEST_SUITE_P(Notes, OpenNoteTest, ::testing::ValuesIn(kOpenNoteCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiFileWrite, APartOutOfOrderIsWrittenSortedAndLeftAsItIs)
{
    CMIDIfile score;
    CMIDItrack& part = addPart(score);
    CMIDItrack::Elements disorder;
    disorder.push_back(tempo(480));
    disorder.push_back(note(0, 60, 100, 120));
    part.SwapEvents(disorder);
    // 82 68 is 360, the gap from the note-off at 120 to the tempo at 480. In the part's own order
    // the gap would be negative, which a delta cannot express.
    EXPECT_BYTES(write(score), header(1, 1, 120)
        + track("00 90 3C 64  78 3C 00  82 68 FF 51 03 07 A1 20  00 FF 2F 00"));
    EXPECT_EQ(part.GetAt(0)->time, 480);
}

TEST(MidiFileWrite, FormatOneForASplitFileAndTheFormatReadOtherwise)
{
    CMIDIfile score;
    addPart(score);
    score.format = 0;
    // Byte 9 is the low byte of the format, behind eight bytes of chunk header and the high byte.
    // Format 0 becomes 1, while 2 is kept.
    EXPECT_EQ(write(score)[9], 1);
    score.format = 2;
    EXPECT_EQ(write(score)[9], 2);
}

TEST(MidiFileWrite, RefusesWhatItCannotWriteAndWritesNothing)
{
    platform::MemorySink sink;
    CMIDIfile empty;
    EXPECT_THROW((void)empty.Write(sink, CMIDIfile::WriteDocument), platform::InvalidArgumentError);

    // What the format cannot hold is the score's content: a result with the
    // reason, not a programming error.
    CMIDIfile tooLate;
    // 0x10000000 is 268435456, one more than the four groups of seven bits in a delta can hold.
    addPart(tooLate, elements(note(0x10000000, 60, 100, 0)));
    const auto late = tooLate.Write(sink, CMIDIfile::WriteDocument);
    ASSERT_FALSE(late.ok());
    EXPECT_NE(late.error().find("268435455"), std::string::npos) << late.error();
    // WriteToBytes returns bare bytes, with no place for a reason, so the same content makes it
    // throw.
    EXPECT_THROW(tooLate.WriteToBytes(CMIDIfile::WriteDocument), platform::InvalidArgumentError);

    CMIDIfile endTooLate;
    // The note starts in range; its note-off is what comes one tick too late.
    addPart(endTooLate, elements(note(0, 60, 100, 0x10000000)));
    EXPECT_FALSE(endTooLate.Write(sink, CMIDIfile::WriteDocument).ok());

    CMIDIfile score;
    addPart(score);
    EXPECT_THROW((void)score.Write(sink, 5), platform::InvalidArgumentError);
    // The refused Write calls share this sink, so the check covers them together: a refusal comes
    // before the first byte goes out.
    EXPECT_TRUE(sink.bytes().empty());
}

TEST(MidiFileWrite, LongScoresFitAsLongAsEveryDeltaFits)
{
    CMIDIfile score;
    // As a song time the second tempo lies beyond the limit, but its distance from the first is
    // 0x0FFFFFFF again, which just fits as FF FF FF 7F. The limit is on the gap between events,
    // not on the time.
    addPart(score, elements(tempo(0x0FFFFFFF), tempo(0x1FFFFFFE)));
    EXPECT_EQ(write(score), hexBytes(header(1, 1, 120)
        + track("FF FF FF 7F FF 51 03 07 A1 20  FF FF FF 7F FF 51 03 07 A1 20  00 FF 2F 00")));
}

TEST(MidiFileWrite, HandsTheWholeFileToTheSinkInOneCall)
{
    struct CountingSink final : platform::ByteSink {
        void write(const void*, std::size_t count) override
        {
            ++calls;
            written += count;
        }
        std::uint64_t position() const override { return written; }
        int calls = 0;
        std::size_t written = 0;
    };
    CMIDIfile score;
    addPart(score, elements(tempo(0)));
    addPart(score, elements(note(0, 60, 100, 10)));
    CountingSink sink;
    EXPECT_EQ(score.Write(sink, CMIDIfile::WriteDocument).value(), write(score).size());
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.written, write(score).size());
}

} // namespace
