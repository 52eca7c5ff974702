// The record codec: field keys, the current record both ways, the older
// layouts, and other programs' sequencer-specific bytes.
#include "model/byte_cursor.h"
#include "model/program_records.h"

#include "midi_file_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace smf_test;
using Attributes = std::map<std::string, std::string>;

constexpr std::uint16_t kSymbol = 0x1092;

// The bytes of a record after 0x7F and its length.
Bytes payloadOf(const Bytes& body)
{
    smf::ByteCursor cursor(body);
    EXPECT_EQ(cursor.u8(), 0x7F);
    const std::uint32_t length = cursor.varLen();
    const auto payload = cursor.take(length);
    EXPECT_TRUE(cursor.empty());
    return Bytes(payload.begin(), payload.end());
}

Bytes writeRecord(const CMIDIevent& element)
{
    smf::ByteWriter out;
    smf::RecordWriter().WriteElement(out, element);
    return out.takeBytes();
}

std::unique_ptr<CMIDIevent> decode(const Bytes& payload)
{
    auto element = std::make_unique<CMIDIevent>();
    smf::ReadSequencerRecord(payload, *element);
    return element;
}

// A symbol using every field: a position on a note whose x is taken from the
// reference word, y in percent; a second position with a negative length.
std::unique_ptr<CMIDIevent> symbolWithEveryField()
{
    auto e = element(kSymbol, 0, {5, 0, -7}, "fermata", 0);
    e->duration = 480;
    e->bot = 1;
    e->profile = "P";
    e->pos[0] = {0x0400003C, -1, 0x01000032};
    e->pos[1] = {0, 0x00FFFF6A, 0};
    e->attributes = {{"data5", "9"}, {"str", "old"}, {"custom", "k"}};
    return e;
}

TEST(FieldsToAttributes, MirrorsTheFieldsAndDropsStaleKeys)
{
    auto e = symbolWithEveryField();
    smf::FieldsToAttributes(*e);
    EXPECT_EQ(e->attributes, (Attributes{{"bot", "1"}, {"chan", "1"}, {"custom", "k"}, {"data0", "5"}, {"data2", "-7"},
                                 {"dur", "480"}, {"ndata", "3"}, {"pos0", "67108924"}, {"posX0", "60"}, {"posXG0", "1"},
                                 {"posY0", "50"}, {"posYG0", "1"}, {"posX1", "-150"}, {"prof", "P"}, {"str", "fermata"},
                                 {"type", "4242"}}));
}

TEST(CurrentRecord, ReadsBackEveryField)
{
    const auto original = symbolWithEveryField();
    const auto e = decode(payloadOf(writeRecord(*original)));
    EXPECT_EQ(summary(*e), "0 1092 c0 5,0,-7 d480 'fermata'");
    EXPECT_EQ(e->bot, 1);
    EXPECT_EQ(e->profile, "P");
    // The x word taken from the reference word comes back explicit, with the
    // reference kind's byte as its flag.
    EXPECT_EQ(e->pos[0], (CObjPos{0x0400003C, 0x0100003C, 0x01000032}));
    EXPECT_EQ(e->pos[1], (CObjPos{0, 0x00FFFF6A, 0}));
    EXPECT_EQ(plainAttributes(*e), (Attributes{{"custom", "k"}}));
    // Writing does not change the element.
    EXPECT_EQ(original->attributes.count("data5"), 1u);
}

TEST(CurrentRecord, EachAxisKeepsItsOwnFlag)
{
    auto e = element(kSymbol, 0);
    e->pos[0] = {0x08000000, 0x01000010, 0x00000020};
    EXPECT_EQ(decode(payloadOf(writeRecord(*e)))->pos[0], (CObjPos{0x08000000, 0x01000010, 0x00000020}));
}

TEST(CurrentRecord, AnAttributeWithAnEmptyKeyCannotEndTheRecord)
{
    auto e = element(kSymbol, 0);
    e->attributes = {{"", "lost"}, {"a", "1"}};
    EXPECT_EQ(plainAttributes(*decode(payloadOf(writeRecord(*e)))), (Attributes{{"a", "1"}}));
}

TEST(CurrentRecord, DecodesDefensively)
{
    // ndata is limited to 11, data words count only below it, a later entry
    // replaces an earlier one, entries of other value types are skipped.
    const auto e = decode(hexBytes(hexOf("TiNo20") + hexOf("\x05" "data3" "\x01\x01" "9")
        + hexOf("\x05" "ndata" "\x01\x02" "15")
        + hexOf("\x06" "data10" "\x01\x01" "7") + hexOf("\x04" "type" "\x01\x04" "4242")
            + hexOf("\x04" "type" "\x01\x04" "4241")
        + hexOf("\x01" "k" "\x02\x01" "v") + "00"));
    EXPECT_EQ(e->type, 0x1091);
    EXPECT_EQ(e->ndata, 11);
    EXPECT_EQ(e->data[3], 9);
    EXPECT_EQ(e->data[10], 7);
    EXPECT_EQ(e->channel, -1);
    EXPECT_EQ(e->attributes.count("k"), 0u);

    const auto few = decode(hexBytes(hexOf("TiNo20") + hexOf("\x05" "data3" "\x01\x01" "9")
        + hexOf("\x05" "ndata" "\x01\x01" "2")
        + hexOf("\x04" "chan" "\x01\x01" "3") + "00"));
    EXPECT_EQ(few->data[3], 0);
    EXPECT_EQ(few->channel, 2);
    // Without "type" the record is a sequence number.
    EXPECT_EQ(few->type, 0);
}

TEST(CurrentRecord, LengthsAreCutToTheBytesPresent)
{
    const auto e = decode(hexBytes(hexOf("TiNo20") + hexOf("\x03" "str" "\x01") + "8F FF FF 7F 'abc'"));
    EXPECT_EQ(e->text, "abc");
    const auto keyOnly = decode(hexBytes(hexOf("TiNo20") + "8F FF FF 7F 'key'"));
    EXPECT_TRUE(keyOnly->attributes.empty());
}

TEST(CurrentRecord, OldStemBendsBecomeAttributes)
{
    const auto e = decode(hexBytes(hexOf("TiNo20") + hexOf("\x05" "data8" "\x01\x03" "300")
        + hexOf("\x05" "data9" "\x01\x03" "-50") + hexOf("\x05" "ndata" "\x01\x02" "11")
        + hexOf("\x04" "type" "\x01\x04" "4256") + "00"));
    EXPECT_EQ(e->ndata, 6);
    int x = 0, y = 0, strength = 0;
    ASSERT_TRUE(e->GetStemBend(0, x, y, strength));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, -50);
    EXPECT_EQ(strength, 1000);
    EXPECT_EQ(e->attributes.at("stem.bend1"), "1");
}

class OlderRecordTest : public ::testing::TestWithParam<const char*> {};

TEST_P(OlderRecordTest, ReadsTypeTextWordsAndRichText)
{
    const auto e = decode(hexBytes(std::string("'") + GetParam()
        + "' 07  00 00 00 05 'Title'  00 00 00 02 00 00 00 01 FF FF FF FF  00 00 00 04 61 25 00 62"));
    EXPECT_EQ(summary(*e), "0 1007 1,-1 'Title'");
    EXPECT_EQ(e->attributes.at("rtf"), "a%E% b");
}

TEST_P(OlderRecordTest, CutsLengthsToWhatRemains)
{
    const auto e = decode(hexBytes(std::string("'") + GetParam() + "' 09  FF FF FF FF 'Bach'"));
    EXPECT_EQ(summary(*e), "0 1009 'Bach'");
    const auto words = decode(hexBytes(std::string("'") + GetParam()
        + "' 01 00 00 00 00  7F FF FF FF 00 00 00 2A 00 00"));
    EXPECT_EQ(summary(*words), "0 1001 42");
}

INSTANTIATE_TEST_SUITE_P(Signatures, OlderRecordTest, ::testing::Values("TiNo10", "TiNo11"));

TEST(ForeignRecord, KeepsTheBytesAndWritesThemBack)
{
    for (const char* hex : {"", "00 00 41 01", "'XYZabc' 01 02"}) {
        const Bytes payload = hexBytes(hex);
        const auto e = decode(payload);
        EXPECT_EQ(e->type, 0x10FF);
        EXPECT_EQ(e->ndata, 0);
        EXPECT_EQ(payloadOf(writeRecord(*e)), payload);
    }
}

} // namespace
