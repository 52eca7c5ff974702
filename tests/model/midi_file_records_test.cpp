// Extension records through whole files: what a standard event carries
// beyond its MIDI bytes, how records of older files merge, key-signature
// notes.
#include "model/midi_file.h"

#include "midi_file_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace smf_test;
using Attributes = std::map<std::string, std::string>;
using ::testing::ElementsAre;

// The model keeps a meta event under its meta number alone and a channel message under its status
// byte with the channel nibble clear, so 0x01 and 0xB0 can share one type field.
constexpr std::uint16_t kText = 0x01;
constexpr std::uint16_t kLyric = 0x05;
constexpr std::uint16_t kTimeSig = 0x58;
constexpr std::uint16_t kController = 0xB0;

// The first part's elements after writing a score with one part holding
// `element` and reading it back.
std::unique_ptr<CMIDIfile> roundTrip(std::unique_ptr<CMIDIevent> element)
{
    // The whole score is returned, not just its part, because the score owns the events. A caller
    // that holds a reference to an event has to keep the returned pointer in a local.
    CMIDIfile score;
    addPart(score, elements(std::move(element)));
    return read(write(score));
}

bool containsRecord(const Bytes& bytes)
{
    // The size is passed because the file is full of zero bytes, the first ones in its header
    // length. A view built from the pointer alone would end there and find no record.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return text.find("TiNo20") != std::string_view::npos;
}

struct AttributeCase {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::uint16_t type;
    Attributes attributes;
};

// GoogleTest finds this overload by argument type; without it a failure would print the raw bytes
// of the struct.
void PrintTo(const AttributeCase& attributeCase, std::ostream* out)
{
    *out << attributeCase.name;
}

class CarriedAttributesTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(CarriedAttributesTest, SurviveSaving)
{
    // A note needs its key, velocity and length to be written as a pair of events. The other type
    // used here is a controller, for which 64 and 1 are number and value.
    auto e = GetParam().type == 0x90 ? note(0, 60, 100, 480) : element(GetParam().type, 0, {64, 1}, {}, 0);
    e->attributes = GetParam().attributes;
    const auto score = roundTrip(std::move(e));
    // One element means the record was merged into its event and did not stay behind as a second
    // one. It also guards the GetAt(0) below.
    ASSERT_EQ(score->parts[0]->GetSize(), 1);
    EXPECT_EQ(plainAttributes(*score->parts[0]->GetAt(0)), GetParam().attributes);
}

INSTANTIATE_TEST_SUITE_P(Editor, CarriedAttributesTest,
    ::testing::Values(AttributeCase{"GraceNote", 0x90, {{"grace.note", "1"}, {"grace.relative", "-2"}}},
        AttributeCase{"NoteCenter", 0x90,
            {{"note.center.fixed", "1"}, {"note.center.x", "35"}, {"note.center.y", "-12"}}},
        AttributeCase{"NextBar", 0x90, {{"layout.nextbar", "1"}}},
        AttributeCase{"AccordionSingle", 0x90, {{"accordion.single", "1"}, {"strad.root", "0"}}},
        AttributeCase{"ExpandedChord", 0x90, {{"expand-chords.generated", "1"}, {"stem.hidden", "1"}}},
        AttributeCase{"AnyOtherKey", kController, {{"my own key", "a value; with = signs"}}},
        AttributeCase{"EmptyValue", kController, {{"marker", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtensionRecord, PlainNoteHasNoneAPositionedNoteHasOne)
{
    CMIDIfile plain;
    addPart(plain, elements(note(1, 60, 100, 10)));
    EXPECT_FALSE(containsRecord(write(plain)));

    CMIDIfile positioned;
    auto e = note(1, 60, 100, 10);
    e->pos[0].x = 100;
    addPart(positioned, elements(std::move(e)));
    // The record follows its note-on at delta 0. Each entry is a length byte and the key, then 01,
    // a length byte and the value as decimal text; the keys are in alphabetical order and a 00
    // closes the list. With the six bytes of the mark that makes 49, the 31 after FF 7F.
    EXPECT_BYTES(write(positioned),
        header(1, 1, 120)
            + track("01 90 3C 64  00 FF 7F 31 'TiNo20' 05 'data0' 01 03 '272' 05 'ndata' 01 01 '1'"
                    " 05 'posX0' 01 03 '100' 04 'type' 01 04 '4222' 00  0A 90 3C 00  00 FF 2F 00"));
}

// An extension record of the plain form may give a note eleven data words
// and an accordion shape; saved, such a note takes the accordion form and
// keeps its first six words.
TEST(ExtensionRecord, NoteMadeAnAccordionNoteByItsRecordSavesInTheAccordionForm)
{
    // In the plain form data0 holds the event type (144 is 0x90) and the note's words start later:
    // data2 ends up as the fourth word, after key 60, velocity 81 and a 0.
    const auto first = read(header(1, 1, 120)
        + track("00 90 3C 51  00 " + recordMeta({{"data0", "144"}, {"type", "4222"}, {"ndata", "11"}, {"data2", "8"}})
            + " 60 3C 00  00 FF 2F 00"));
    EXPECT_THAT(summary(*first->parts[0]), ElementsAre("0 90 c0 60,81,0,8,0,0,0,0,0,0,0 d96"));
    EXPECT_THAT(summary(*read(write(*first))->parts[0]), ElementsAre("0 90 c0 60,81,0,8,0,0 d96"));
}

TEST(ExtensionRecord, TimeSignatureCarriesItsFurtherWords)
{
    // The standard event has room for four data bytes, here 3, 2, 24 and 8. The words 1 and 2 can
    // come back only through the record.
    const auto score = roundTrip(element(kTimeSig, 0, {3, 2, 24, 8, 1, 2}));
    EXPECT_THAT(summary(*score->parts[0]), ElementsAre("0 58 3,2,24,8,1,2"));
}

TEST(ExtensionRecord, TextsCarryProfilePositionAndTempoRange)
{
    auto e = element(kText, 480, {}, "Allegro");
    e->profile = "TEMPO$";
    e->pos[0] = {0x10000000, 0x00000064, 0x01000019};
    e->attributes["tempo.range"] = "1";
    // A text meta has no length in a MIDI file, so these 960 ticks have to travel in the record.
    e->duration = 960;
    const auto score = roundTrip(std::move(e));
    const CMIDIevent& back = *score->parts[0]->GetAt(0);
    EXPECT_EQ(summary(back), "480 01 d960 'Allegro'");
    EXPECT_EQ(back.profile, "TEMPO$");
    EXPECT_EQ(back.pos[0], (CObjPos{0x10000000, 0x00000064, 0x01000019}));
}

TEST(ExtensionRecord, BarLineFlagOfStandardEvents)
{
    auto e = element(kLyric, 480, {}, "la");
    e->bot = 1;
    EXPECT_EQ(roundTrip(std::move(e))->parts[0]->GetAt(0)->bot, 1);
}

TEST(ExtensionRecord, AccordionNotesKeepTheirFields)
{
    auto e = note(0, 48, 100, 240);
    e->data = {48, 100, 3, 7, 0, 2};
    // ndata says how many words of data count, so the two are set together.
    e->ndata = 6;
    CMIDIfile score;
    addPart(score, elements(std::move(e)));
    const Bytes bytes = write(score);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // In this form the number in a key is the word's own index: data4 is the fifth word, the 0.
    // The literal below is split before "0" because \x010 would be read as a single escape.
    EXPECT_NE(text.find("note.fields"), std::string_view::npos);
    // data4 goes out even when it is 0.
    EXPECT_NE(text.find(std::string("data4\x01\x01" "0")), std::string_view::npos);
    EXPECT_THAT(summary(*read(bytes)->parts[0]), ElementsAre("0 90 c0 48,100,3,7,0,2 d240"));

    auto single = note(0, 48, 100, 240);
    single->data = {48, 100, 3, 7, 0, 2};
    single->ndata = 6;
    single->attributes["accordion.single"] = "1";
    EXPECT_THAT(summary(*roundTrip(std::move(single))->parts[0]), ElementsAre("0 90 c0 48,100,3,7,0,2 d240"));
}

TEST(ExtensionRecord, KeySignatureNoteReadsBackAsSymbol)
{
    // The attribute turns the note into a symbol on reading: the length and velocity are gone, and
    // key 66 lives on as the offset of a note reference in pos[0].
    auto e = note(0, 66, 64, 480);
    e->attributes["alterated"] = "#";
    const auto score = roundTrip(std::move(e));
    ASSERT_EQ(score->parts[0]->GetSize(), 1);
    const CMIDIevent& symbol = *score->parts[0]->GetAt(0);
    EXPECT_EQ(summary(symbol), "0 1092 'key-sharp'");
    EXPECT_EQ(symbol.pos[0].GetRefKind(), CObjPos::KindNote);
    EXPECT_EQ(symbol.pos[0].GetSubOption(), 0);
    EXPECT_EQ(symbol.pos[0].GetRefOffset(), 66);
    EXPECT_EQ(plainAttributes(symbol), Attributes{});
}

TEST(ExtensionRecord, SequencerSpecialGoesOutAsSequenceNumber)
{
    // The type does not survive this trip: the event is written as meta 00, whose two bytes take
    // the data words, and is read back as that.
    EXPECT_EQ(roundTrip(element(0x1000, 0, {1, 2}))->parts[0]->GetAt(0)->type, 0x00);
}

TEST(ExtensionRecord, SysExKeepsItsBytesBesideItsRecord)
{
    // The text holds what follows the F0 status, including the closing F7.
    auto e = element(0xF0, 0, {}, std::string("\x41\x10\xF7", 3));
    e->profile = "P";
    const auto score = roundTrip(std::move(e));
    EXPECT_EQ(score->parts[0]->GetAt(0)->text, std::string("\x41\x10\xF7", 3));
    EXPECT_EQ(score->parts[0]->GetAt(0)->profile, "P");
}

// Records written by hand as older versions wrote them.
TEST(ExtensionRecord, OlderRecordsMergeAsBefore)
{
    // data0 names the event a record belongs to: 144 is 0x90 for the note, 61441 is 0xF001 for
    // meta 01. The delta 83 60 is 3 * 128 + 96 = 480, the note's length and the text's time.
    const auto score = read(header(1, 1, 480)
        + track("00 90 3C 64  00 "
            + recordMeta({{"type", "4222"}, {"data0", "144"}, {"ndata", "2"}, {"data1", "5"}, {"prof", "N"},
                {"pos0", "67108924"}, {"voice.connection.hidden", "yes"}, {"template.text.original", ""},
                {"alterated", ""}, {"strad.root", "0"}})
            + " 83 60 3C 00  00 FF 01 03 'abc'  00 "
            + recordMeta({{"type", "4222"}, {"data0", "61441"}, {"ndata", "1"}, {"tempo.range", "1"}, {"dur", "960"},
                {"str", "abc"}, {"template.text", "1"}, {"voice.connection.hidden", "*"}})
            + " 00 FF 2F 00"));
    const CMIDIevent& n = *score->parts[0]->GetAt(0);
    // data1 became the third word, behind the key and velocity that the note-on itself supplied.
    EXPECT_EQ(summary(n), "0 90 c0 60,100,5 d480");
    EXPECT_EQ(n.profile, "N");
    EXPECT_EQ(n.pos[0].ref, 67108924);
    EXPECT_EQ(plainAttributes(n), (Attributes{{"strad.root", "0"}}));
    const CMIDIevent& text = *score->parts[0]->GetAt(1);
    EXPECT_EQ(summary(text), "480 01 d960 'abc'");
    EXPECT_EQ(plainAttributes(text),
        (Attributes{{"tempo.range", "1"}, {"template.text", "1"}, {"voice.connection.hidden", "*"}}));
}

TEST(ExtensionRecord, ANoteItsRecordMarksAsKeySignatureNoteIsNeverClosed)
{
    // The record marks the later note, velocity 80. The note-off, sent in running status that
    // outlasts the record, would normally close that latest note; it passes over it and gives the
    // older one, velocity 100, its 0x64 = 100 ticks. The marked note keeps -1, the length of an
    // open note.
    const auto score = read(header(1, 1, 480)
        + track("00 90 3C 64  00 3C 50  00 "
            + recordMeta({{"type", "4222"}, {"ndata", "1"}, {"data0", "144"}, {"alterated", "#"}})
            + "  64 3C 00  00 FF 2F 00"));
    EXPECT_THAT(summary(*score->parts[0]), ElementsAre("0 90 c0 60,80 d-1", "0 90 c0 60,100 d100"));
}

TEST(ExtensionRecord, MergesOnlyIntoTheMatchingEventDirectlyBefore)
{
    // 176 is 0xB0, so this record fits a controller. The first record below names 999 and fits
    // nothing; the next one has the tempo between itself and controller 65.
    const std::string profileRecord = recordMeta({{"type", "4222"}, {"ndata", "1"}, {"data0", "176"}, {"prof", "X"}});
    const auto score = read(header(1, 1, 480)
        + track("00 B0 40 7F  00 " + recordMeta({{"type", "4222"}, {"ndata", "1"}, {"data0", "999"}, {"prof", "X"}})
            + " 00 B0 41 7F  00 FF 51 03 07 A1 20  00 " + profileRecord
            + " 00 B0 42 7F  00 " + profileRecord + " 00 " + profileRecord + " 00 FF 2F 00"));
    // Four elements also show that the records which found no event were dropped and not kept as
    // elements of their own.
    ASSERT_EQ(score->parts[0]->GetSize(), 4);
    std::vector<std::string> profiles;
    for (const auto& e : score->parts[0]->GetElements())
        profiles.push_back(e->profile);
    // Sorted: the tempo first, then the controllers 64, 65, 66; only the
    // last controller's record matched, and only once.
    EXPECT_THAT(profiles, ElementsAre("", "", "", "X"));
}

} // namespace
