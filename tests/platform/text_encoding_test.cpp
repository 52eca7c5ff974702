/*
 * Checks the conversions between the Windows-1252 code page and UTF-8, along with the UTF-8
 * encoder and validator beside them. One test sends every byte value out and back, and another
 * holds the high block against a table kept apart from the converter. The parameterised cases then
 * cover each direction on its own, because the way back from UTF-8 has inputs the other lacks:
 * characters the code page cannot hold become a question mark, while malformed bytes pass through
 * unchanged.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextEncoding, EveryByteSurvivesTheRoundTripThroughUtf8)
{
    std::string all;
    // The counter is an int because an eight-bit one could never reach 256, and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const std::string utf8 = platform::cp1252ToUtf8(all);
    EXPECT_TRUE(platform::isValidUtf8(utf8));
    EXPECT_EQ(platform::utf8ToCp1252(utf8), all);
}

// The high block 0x80..0x9F as the published code page defines it, written
// here as UTF-8 text, apart from the converter's own table; the five bytes
// the code page leaves undefined stand for the C1 controls of their value.
TEST(TextEncoding, TheHighBlockMatchesThePublishedCodePage)
{
    const char* const published[32] = {"\u20AC", "\xC2\x81", "\u201A", "\u0192", "\u201E", "\u2026",
        "\u2020", "\u2021", "\u02C6", "\u2030", "\u0160", "\u2039", "\u0152", "\xC2\x8D",
        "\u017D", "\xC2\x8F", "\xC2\x90", "\u2018", "\u2019", "\u201C", "\u201D", "\u2022",
        "\u2013", "\u2014", "\u02DC", "\u2122", "\u0161", "\u203A", "\u0153", "\xC2\x9D",
        "\u017E", "\u0178"};
    // The table is indexed by the byte less 0x80, so 0x80 reads entry 0, the euro sign, and 0x9F
    // reads entry 31.
    for (int byte = 0x80; byte < 0xA0; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string expected = published[byte - 0x80];
        EXPECT_EQ(platform::cp1252ToUtf8(one), expected) << std::hex << byte;
        EXPECT_EQ(platform::utf8ToCp1252(expected), one) << std::hex << byte;
    }
}

TEST(TextEncoding, AppendsEachLengthOfUtf8)
{
    std::string out;
    // The four calls append to the same string and give one, two, three and four bytes. U+00E9,
    // for example, splits into the bits 11 and 101001, which become C3 A9.
    platform::appendUtf8(out, U'A');
    platform::appendUtf8(out, U'\u00E9');
    platform::appendUtf8(out, U'\u20AC');
    platform::appendUtf8(out, U'\U0001D11E'); // the G clef
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E");
}

// Shared by both directions, each of which reads one text as input and the other as the expected
// result. The name becomes part of the test's name, so it must be alphanumeric and unique within
// its suite.
struct EncodingCase {
    const char* name;
    std::string cp1252;
    std::string utf8;
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

class Cp1252ToUtf8 : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Cp1252ToUtf8, MapsTheCodePage)
{
    EXPECT_EQ(platform::cp1252ToUtf8(GetParam().cp1252), GetParam().utf8);
}

// The embedded NUL case gives its length of 3, since a string built from the bare literal would
// end after the "a".
INSTANTIATE_TEST_SUITE_P(Cases, Cp1252ToUtf8,
    ::testing::Values(EncodingCase{"Ascii", "Note C3", "Note C3"},
        EncodingCase{"Euro", "\x80", "\u20AC"},
        EncodingCase{"SmartQuotes", "\x93x\x94", "\u201Cx\u201D"},
        EncodingCase{"LastOfTheHighBlock", "\x9F", "\u0178"},
        // The five bytes the code page leaves undefined stand for the C1
        // controls of the same value, so they survive a round trip.
        EncodingCase{"Undefined81", "\x81", "\xC2\x81"},
        EncodingCase{"Undefined9D", "\x9D", "\xC2\x9D"},
        EncodingCase{"NoBreakSpace", "\xA0", "\xC2\xA0"},
        EncodingCase{"Latin1Letters", "caf\xE9 \xFF", "caf\u00E9 \u00FF"},
        EncodingCase{"EmbeddedNul", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

class Utf8ToCp1252 : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Utf8ToCp1252, MapsOrKeepsTheBytes)
{
    EXPECT_EQ(platform::utf8ToCp1252(GetParam().utf8), GetParam().cp1252);
}

// In the last case E9 announces a three-byte sequence, but E2 cannot continue it. E9 is therefore
// kept alone and decoding starts afresh at E2, where E2 82 AC gives the euro byte 80.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToCp1252,
    ::testing::Values(EncodingCase{"Euro", "\x80", "\u20AC"},
        EncodingCase{"TwoByteOutsideTheCodePage", "a?b", "a\u0100b"},
        EncodingCase{"ThreeByteOutsideTheCodePage", "?", "\u4E2D"},
        EncodingCase{"FourByte", "?!", "\U0001F3B5!"},
        // U+0080 is a C1 control the code page puts the euro sign in place of.
        EncodingCase{"C1ControlWithAGlyphByte", "?", "\xC2\x80"},
        EncodingCase{"Latin1BytesKept", "caf\xE9", "caf\xE9"},
        EncodingCase{"LoneContinuationByte", "\x80x", "\x80x"},
        EncodingCase{"TruncatedSequenceAtTheEnd", "x\xE2\x82", "x\xE2\x82"},
        EncodingCase{"TruncatedSequenceBeforeAscii", "\xE2\x82z", "\xE2\x82z"},
        EncodingCase{"Overlong", "\xC0\xAF", "\xC0\xAF"},
        EncodingCase{"Surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
        EncodingCase{"BeyondUnicode", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        EncodingCase{"ValidAfterMalformed", "\xE9\x80", "\xE9\u20AC"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEncoding, RecognisesWellFormedUtf8)
{
    EXPECT_TRUE(platform::isValidUtf8(""));
    EXPECT_TRUE(platform::isValidUtf8("caf\u00E9 \u20AC \U0001F3B5"));
    EXPECT_FALSE(platform::isValidUtf8("caf\xE9"));
    // C0 AF spells the slash, 2F, in two bytes where one is enough; such overlong forms are
    // malformed.
    EXPECT_FALSE(platform::isValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(platform::isValidUtf8("\xE2\x82"));
}

} // namespace
