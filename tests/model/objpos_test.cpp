/*
 * Tables of cases pin down how a position is packed into three 32-bit words and what is read back
 * from them. The first word has the reference kind and its sub option in the top byte and an
 * offset below; the other two hold 24-bit signed offsets with a percent flag above. One helper
 * fills the words directly and the other goes through Set, so the packing cases can compare the
 * two. The later tables feed positions from either helper to the decoding of kinds, the offsets,
 * the descriptions and the exchange with a dialog.
 */
#include "model/objpos.h"

#include "model/length_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

// Positions print as their three words in failure messages.
void PrintTo(const CObjPos& pos, std::ostream* out)
{
    *out << std::hex << "{ref 0x" << static_cast<std::uint32_t>(pos.ref) << ", x 0x"
         << static_cast<std::uint32_t>(pos.x) << ", y 0x" << static_cast<std::uint32_t>(pos.y) << "}" << std::dec;
}

namespace {

// Unsigned parameters let the tables spell words with the top bit set, such as 0xFF000000, which
// would be a narrowing error for a signed one inside braces.
CObjPos words(std::uint32_t ref, std::uint32_t x, std::uint32_t y)
{
    CObjPos pos;
    pos.ref = static_cast<std::int32_t>(ref);
    pos.x = static_cast<std::int32_t>(x);
    pos.y = static_cast<std::int32_t>(y);
    return pos;
}

CObjPos made(int kind, std::int32_t refOffset, int sub, std::int32_t x, std::int32_t y, bool percent)
{
    CObjPos pos;
    pos.Set(kind, refOffset, sub, x, y, percent);
    return pos;
}

// --- packing ---------------------------------------------------------------

struct SetCase {
    int kind;
    std::int32_t refOffset;
    int sub;
    std::int32_t x;
    std::int32_t y;
    bool percent;
    std::uint32_t ref, xWord, yWord;
};

class ObjPosSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(ObjPosSet, PacksKindOffsetsAndFlag)
{
    const SetCase& c = GetParam();
    EXPECT_EQ(made(c.kind, c.refOffset, c.sub, c.x, c.y, c.percent), words(c.ref, c.xWord, c.yWord));
}

// 9000000 is 0x895440: its low 23 bits are 0x095440 and the sign bit stays clear, so a smaller
// number is stored. -9000000 has the low bits 0x76ABC0 and gains the sign bit 0x800000, which
// gives 0xF6ABC0.
INSTANTIATE_TEST_SUITE_P(Cases, ObjPosSet,
    ::testing::Values(
        // note on key 60, y -150 as the 24-bit two's complement
        SetCase{CObjPos::KindNote, 60, 0, 0, -150, false, 0x0400003C, 0, 0x00FFFF6A},
        SetCase{CObjPos::KindStem, 0, 3, 5, 7, true, 0x1B000000, 0x01000005, 0x01000007},
        SetCase{CObjPos::KindPage, -1, 1, -8388608, 8388607, false, 0x21FFFFFF, 0x00800000, 0x007FFFFF},
        // beyond 24 bits: the low 23 bits and the sign
        SetCase{CObjPos::KindSystem, 0, 2, 9000000, -9000000, false, 0x0A000000, 0x00095440, 0x00F6ABC0},
        // an unknown kind packs 0xFF: from profile
        SetCase{5, 0, 0, 0, 0, false, 0xFF000000, 0, 0},
        SetCase{CObjPos::KindAuto, 0, 0, 0, 0, false, 0, 0, 0}));

struct KindBaseCase {
    int kind;
    int sub;
    int base;
};

class ObjPosKindBase : public ::testing::TestWithParam<KindBaseCase> {};

TEST_P(ObjPosKindBase, GivesTopByte)
{
    EXPECT_EQ(CObjPos::KindBase(GetParam().kind, GetParam().sub), GetParam().base);
}

// The kinds 0 to 4 start at 4, 8, 16, 24 and 32, and the sub option is added: kind 3 with 3 gives
// 27. An unknown kind gives -1, whose low byte is the 0xFF that Set packs for kind 5.
INSTANTIATE_TEST_SUITE_P(Cases, ObjPosKindBase,
    ::testing::Values(KindBaseCase{0, 0, 4}, KindBaseCase{0, 3, 7}, KindBaseCase{1, 2, 10},
        KindBaseCase{2, 1, 17}, KindBaseCase{3, 3, 27}, KindBaseCase{4, 1, 33},
        KindBaseCase{-1, 0xFF, 0xFF}, KindBaseCase{5, 0, -1}, KindBaseCase{-2, 0, -1}));

struct RefKindCase {
    std::uint32_t topByte;
    int kind;
    int sub;
};

class ObjPosRefKind : public ::testing::TestWithParam<RefKindCase> {};

TEST_P(ObjPosRefKind, DecodesTopByte)
{
    // The 0x123 fills offset bits, which must not leak into the kind or the sub option.
    const CObjPos pos = words(GetParam().topByte << 24 | 0x123, 0, 0);
    EXPECT_EQ(pos.GetRefKind(), GetParam().kind);
    EXPECT_EQ(pos.GetSubOption(), GetParam().sub);
    // The same word handed in explicitly decodes alike.
    EXPECT_EQ(CObjPos().GetRefKind(pos.ref & 0x7FFFFFFF), GetParam().topByte < 0x80 ? GetParam().kind : -1);
}

// The sub option is the distance from the kind's start: 0x1A - 0x18 = 2 for a stem. Notes own the
// bytes below their start 4 too, so 0x01 gives -3. From 0x40 on the kind is automatic and the
// whole byte comes back as the sub option.
INSTANTIATE_TEST_SUITE_P(Cases, ObjPosRefKind,
    ::testing::Values(RefKindCase{0x00, CObjPos::KindAuto, 0}, RefKindCase{0x01, CObjPos::KindNote, -3},
        RefKindCase{0x04, CObjPos::KindNote, 0}, RefKindCase{0x07, CObjPos::KindNote, 3},
        RefKindCase{0x08, CObjPos::KindSystem, 0}, RefKindCase{0x0F, CObjPos::KindSystem, 7},
        RefKindCase{0x10, CObjPos::KindStaff, 0}, RefKindCase{0x1A, CObjPos::KindStem, 2},
        RefKindCase{0x20, CObjPos::KindPage, 0}, RefKindCase{0x3F, CObjPos::KindPage, 31},
        RefKindCase{0x40, CObjPos::KindAuto, 0x40}, RefKindCase{0xFF, CObjPos::KindAuto, 0xFF}));

struct OffsetsCase {
    const char* what;
    CObjPos pos;
    std::int32_t grid;
    CObjPos::Offsets expected;
};

class ObjPosOffsets : public ::testing::TestWithParam<OffsetsCase> {};

TEST_P(ObjPosOffsets, ResolvesLengthsAndPercentages)
{
    EXPECT_EQ(GetParam().pos.GetOffsets(GetParam().grid), GetParam().expected) << GetParam().what;
}

// A percentage is taken of the grid: 0x01000032 is the flag and 50, so 400 gives 200. A negative
// word borrows the offset of the reference instead, here 2 % of 1000 = 20. 10000 % of 300000
// passes through 3000000000, more than 32 signed bits hold, though the result 30000000 fits.
INSTANTIATE_TEST_SUITE_P(Cases, ObjPosOffsets,
    ::testing::Values(
        OffsetsCase{"lengths ignore the grid", made(0, 60, 0, 0, -150, false), 400, {0, -150}},
        OffsetsCase{"50 % of 400", words(0, 0, 0x01000032), 400, {0, 200}},
        OffsetsCase{"negative x word takes the page reference as percent", words(0x20000002, 0xFFFFFFFF, 0), 1000,
            {20, 0}},
        OffsetsCase{"negative y word with an automatic reference is a length", words(0x00000007, 0, 0x80000000), 1000,
            {0, 7}},
        OffsetsCase{"percent rounds toward zero", words(0, 0x01FFFFCE, 0x01000032), 333, {-166, 166}},
        OffsetsCase{"24-bit sign extension", words(0, 0x00800000, 0x007FFFFF), 0, {-8388608, 8388607}},
        OffsetsCase{"grid x percent beyond 32 bits", words(0, 0x01002710, 0), 300000, {30000000, 0}},
        OffsetsCase{"result beyond int saturates", words(0, 0x017FFFFF, 0x01800000), 100000000, {INT_MAX, INT_MIN}}));

// --- descriptions ----------------------------------------------------------

struct DescriptionCase {
    CObjPos pos;
    // The value -1 asks for the position's own reference.
    std::int32_t word;
    const char* expected;
};

class ObjPosDescription : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(ObjPosDescription, NamesReferenceAndOffsets)
{
    EXPECT_EQ(GetParam().pos.GetDescription(MeasurementSystem::Metric, GetParam().word), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjPosDescription,
    ::testing::Values(
        DescriptionCase{CObjPos{}, -1, "From profile"},
        DescriptionCase{made(-1, 0, 0xFF, 200, -150, false), -1, "From profile, x +2 mm, y -1.5 mm"},
        DescriptionCase{made(-1, 0, 0, -25, 10, true), -1, "From profile, x -25 %, y +10 %"},
        DescriptionCase{made(-1, 0, 0, 1234567, 0, true), -1, "From profile, x +1.23457e+06 %"},
        DescriptionCase{made(0, 60, 0, 0, -150, false), -1, "Note C3, y -1.5 mm"},
        // the note's reference offset is its key, never added to x
        DescriptionCase{made(0, 61, 1, 50, 0, true), -1, "Note C#3, x +50 %"},
        DescriptionCase{made(0, 61, 1, 300, 0, false), -1, "Note C#3, x +3 mm"},
        DescriptionCase{made(1, 0, 1, 1500, 0, false), -1, "Right of System, x +1.5 cm"},
        DescriptionCase{made(1, 100, 0, 200, 0, false), -1, "Left of System, x +3 mm"},
        DescriptionCase{made(2, 0, 2, 0, 0, false), -1, "Outside of staff (stem side)"},
        DescriptionCase{made(2, 0, 3, 0, 0, false), -1, "Left of staff"},
        DescriptionCase{made(3, 0, 2, 0, -999, false), -1, "Innerside of Stem, y -9.99 mm"},
        DescriptionCase{made(3, 0, 3, 0, 0, false), -1, "Outerside of Stem"},
        DescriptionCase{made(4, 0, 0, 1000, 2000, false), -1, "page"},
        DescriptionCase{made(4, 0, 1, 1000, 2000, false), -1, "Starting at page 1, position 1 cm, 2 cm"},
        DescriptionCase{made(4, 4, 2, 0, 0, false), -1, "Every other page starting at 5,  position 0 mm, 0 mm"},
        DescriptionCase{made(4, 1, 3, -1500, 50, false), -1, "Starting at page 2, mirrored,  position -1.5 cm, 0.5 mm"},
        // an explicit word describes that word instead of the reference
        DescriptionCase{CObjPos{}, 0x09000000, "Right of System"}));

TEST(ObjPosDescription, ShowsLengthsInTheGivenMeasurementSystem)
{
    const std::string text = made(2, 0, 1, 2540, -1270, false).GetDescription(MeasurementSystem::Inches, -1);
    EXPECT_EQ(text, "Right of staff, x +1\", y -0.5002\"");
}

// --- dialog hand-over ------------------------------------------------------

TEST(ObjPosEdit, ResolvesNegativeWordsAndSharesTheXFlag)
{
    // x word negative: the page reference word (top byte 0x20) gives offset 2 and the percent flag.
    const CObjPos stored = words(0x20000002, 0xFFFFFFFF, 0x00000005);
    // The plain y word 5 comes out with the percent flag as well, because the flag of the resolved
    // x applies to both.
    EXPECT_EQ(stored.GetEditCopy(), words(0x20000002, 0x01000002, 0x01000005));

    CObjPos target = stored;
    target.SetFromEdit(words(0x08000000, 0x00000010, 0x01000020));
    // Here x has no flag, so y loses the one it came with.
    EXPECT_EQ(target, words(0x08000000, 0x00000010, 0x00000020));

    target.SetFromEdit(words(0x18000003, 0x01FFFFF6, 0xFFFFFFFF));
    // The negative y takes the new reference's offset 3, and its flag from x.
    EXPECT_EQ(target, words(0x18000003, 0x01FFFFF6, 0x01000003));
}

} // namespace
