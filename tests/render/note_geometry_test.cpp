/*
 * Checks the horizontal geometry of notes: key numbers become slots, slots become x positions
 * within a band, and points on the page are turned back into keys. The NoteGeometry fixture sets
 * up one row of three bands, two keyboards with a guitar between them, and the parameterised
 * suites share it, so their expected coordinates all follow from that setup string.
 * CalcNotePosition goes from key to position and NoteAtPoint goes the other way; both write
 * results back through their arguments as well as returning them.
 */
#include "platform/errors.h"
#include "platform/prompts.h"
#include "render/layout_generator.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using render_test::CaseName;
using render_test::messageTexts;

struct SlotCase {
    const char* name;
    std::int64_t note;
    std::int64_t slot;
};

class KeySlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(KeySlots, FourteenSlotsPerOctaveWithGapsAfterEAndB)
{
    EXPECT_EQ(KeySlot(GetParam().note), GetParam().slot);
}

// F skips slot 5 and the next C skips slot 13, so 59 is 4 * 14 + 12 = 68. Below zero the octave
// rounds down: -1 is B of octave -1, -14 + 12 = -2.
INSTANTIATE_TEST_SUITE_P(Keys, KeySlots,
    ::testing::Values(SlotCase{"C", 0, 0}, SlotCase{"Csharp", 1, 1}, SlotCase{"E", 4, 4}, SlotCase{"F", 5, 6},
        SlotCase{"Asharp", 10, 11}, SlotCase{"B", 11, 12}, SlotCase{"NextC", 12, 14}, SlotCase{"B3", 59, 68},
        SlotCase{"MiddleC", 60, 70}, SlotCase{"BelowZeroIsB", -1, -2}),
    CaseName{});

TEST(KeySlots, FoldingGoesDownToTheHalfOctavesCOrF)
{
    // Keys 0 to 4 of an octave fold to its C and keys 5 to 11 to its F: 40 is 36 + 4 and gives 36,
    // while 80 is 72 + 8 and gives 77.
    EXPECT_EQ(FoldToHalfOctave(40), 36);
    EXPECT_EQ(FoldToHalfOctave(80), 77);
    EXPECT_EQ(FoldToHalfOctave(64), 60);
    EXPECT_EQ(FoldToHalfOctave(65), 65);
    EXPECT_EQ(FoldToHalfOctave(71), 65);
}

// Bands: 0 the default keyboard (C 36, slot 64), 1 a guitar (slot 40 from x
// 3456 + 1000), 2 a keyboard on F 41.
class NoteGeometry : public ::testing::Test {
protected:
    // The first band asks for key 40 but starts at the folded C 36. A failed ASSERT here keeps the
    // test body from running on a layout without its bands.
    void SetUp() override { ASSERT_TRUE(layout.SetStaffSetup("Manual,40,80,1000,64:Bass,GTR,300,40:F,41,64,0,64",
        100)); }

    // Has to stay declared before `layout`, which is constructed from it; members are initialised
    // in declaration order.
    platform::ScriptedPrompts prompts;
    CLayoutGenerator layout{prompts};
};

struct PositionCase {
    const char* name;
    std::int32_t note;
    int band;
    int mode; // -1: none given
    std::int32_t x;
    std::int32_t head;
    int modeAfter;
};

class NotePositions : public NoteGeometry, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(NotePositions, KeyXAndHeadSide)
{
    const PositionCase& c = GetParam();
    int mode = c.mode;
    std::int32_t size = 0;
    // `mode` is read and written. With no mode given, nullptr is passed and the local must keep
    // its -1.
    const SNotePosition p = layout.CalcNotePosition(c.note, c.band, &size, c.mode < 0 ? nullptr : &mode);
    EXPECT_EQ(p, (SNotePosition{c.x, c.head}));
    EXPECT_EQ(mode, c.modeAfter);
    EXPECT_EQ(size, layout.GetBand(c.band).size);
}

// x is the slot distance from the band's low key times 64: middle C is (70 - 42) * 64 = 1792. The
// head lies one slot size below the tick line (positive) or above it. Mode 2 picks the side from
// the key's colour and writes back 1 for black or 0 for white; mode 3 centres the head and writes
// the same values.
INSTANTIATE_TEST_SUITE_P(Keyboard, NotePositions,
    ::testing::Values(PositionCase{"LowC", 36, 0, -1, 0, 64, -1},
        PositionCase{"BlackKeyHeadAbove", 37, 0, -1, 64, -64, -1},
        PositionCase{"FAfterTheGap", 41, 0, -1, 384, 64, -1}, PositionCase{"MiddleC", 60, 0, -1, 1792, 64, -1},
        PositionCase{"Mode0Below", 37, 0, 0, 64, 64, 0}, PositionCase{"Mode1Above", 36, 0, 1, 0, -64, 1},
        PositionCase{"Mode2BlackBecomes1", 37, 0, 2, 64, -64, 1},
        PositionCase{"Mode2WhiteBecomes0", 36, 0, 2, 0, 64, 0},
        PositionCase{"Mode3CentredBlack", 37, 0, 3, 64, 0, 1}, PositionCase{"Mode3CentredWhite", 38, 0, 3, 128, 0, 0},
        PositionCase{"FBandStartsAtF", 41, 2, -1, 4456 + 720 + 300, 64, -1}),
    CaseName{});

// Guitar notes ignore slots and colour: each semitone above 60 adds twice the size, so 69 is 9 *
// 80 = 720 from the band's start.
INSTANTIATE_TEST_SUITE_P(Guitar, NotePositions,
    ::testing::Values(PositionCase{"Low", 60, 1, -1, 4456, 40, -1}, PositionCase{"Next", 61, 1, -1, 4456 + 80, 40, -1},
        PositionCase{"High", 69, 1, -1, 4456 + 720, 40, -1}),
    CaseName{});

struct BeyondCase {
    const char* name;
    std::int32_t note;
    int band;
    int moved;
    std::int32_t x;
    std::int32_t head;
};

class NotesBeyondTheColumn : public NoteGeometry, public ::testing::WithParamInterface<BeyondCase> {};

// The column runs from x 0 (the default band's low C) to 7332 (the F band's
// right edge): a key beyond it is drawn whole octaves nearer, inside.
TEST_P(NotesBeyondTheColumn, AreDrawnWholeOctavesNearerInside)
{
    const BeyondCase& c = GetParam();
    EXPECT_EQ(layout.GetOctavesMoved(c.note, c.band), c.moved);
    EXPECT_EQ(layout.CalcNotePosition(c.note, c.band), (SNotePosition{c.x, c.head}));
}

// Key 30 rises to 42, seven slots from C 36, so x is 448. Key 100 in the F band needs three
// octaves: at 76 it would still be at 8036, past 7332, while 64 is at 7140. Key 35 is left of its
// own band but inside the column, so it stays.
INSTANTIATE_TEST_SUITE_P(Keyboard, NotesBeyondTheColumn,
    ::testing::Values(BeyondCase{"LeftOfTheColumnAnOctaveUp", 30, 0, 1, 448, -64},
        BeyondCase{"FarLeftTwoOctavesUp", 20, 0, 2, 576, -64},
        BeyondCase{"RightOfTheColumnOctavesDown", 100, 2, -3, 7140, 64},
        BeyondCase{"InsideTheColumnStaysAtItsKey", 35, 2, 0, 4964, 64},
        BeyondCase{"GuitarBandsAreLeftAsTheyAre", 20, 1, 0, 4456 - 3200, 40}),
    CaseName{});

TEST(OctaveSignTexts, NameTheIntervalAndBassaBelow)
{
    EXPECT_EQ(OctaveSign(0), "");
    // The sign tells how to read the drawn note, so it runs opposite to the move: a note drawn an
    // octave higher (1) sounds "8va bassa".
    EXPECT_EQ(OctaveSign(1), "8va bassa");
    EXPECT_EQ(OctaveSign(2), "15ma bassa");
    EXPECT_EQ(OctaveSign(-1), "8va");
    EXPECT_EQ(OctaveSign(-3), "22ma");
}

TEST_F(NoteGeometry, NoteRectIsASquareAroundTheHead)
{
    // The half side is twice the band's size: 128 around the centre (1792, 64), and 80 in the
    // guitar band.
    EXPECT_EQ(layout.GetNoteRect(60, 0), (SPageRect{1664, -64, 1920, 192}));
    EXPECT_EQ(layout.GetNoteRect(61, 1), (SPageRect{4456 + 80 - 80, 40 - 80, 4456 + 80 + 80, 40 + 80}));
    // A negative band counts as band 0.
    EXPECT_EQ(layout.GetNoteRect(60, -1), layout.GetNoteRect(60, 0));
}

TEST_F(NoteGeometry, ABandPastTheEndSaysTooLargeAndGivesTheOrigin)
{
    EXPECT_EQ(layout.CalcNotePosition(60, -1), (SNotePosition{0, 0}));
    EXPECT_TRUE(prompts.messages().empty());
    // Band 3 is one past the last and is reported; band -1 gives the same origin silently.
    EXPECT_EQ(layout.CalcNotePosition(60, 3), (SNotePosition{0, 0}));
    EXPECT_EQ(messageTexts(prompts), std::vector<std::string>{"te groot"});
}

struct HitCase {
    const char* name;
    int band;
    std::int32_t x;
    bool gaps;
    std::int32_t note;
    std::int32_t yAfter; // from y 1000
};

class NotesAtPoints : public NoteGeometry, public ::testing::WithParamInterface<HitCase> {};

// The point is passed by reference, and its y is moved along with the lookup, so both results are
// checked.
TEST_P(NotesAtPoints, FindTheKeyUnderThePoint)
{
    const HitCase& c = GetParam();
    SPagePoint point{c.x, 1000};
    EXPECT_EQ(layout.NoteAtPoint(point, c.band, c.gaps), c.note);
    EXPECT_EQ(point.y, c.yAfter);
}

constexpr std::int32_t kFBand = 4456 + 720 + 300;

// x is rounded to the nearest slot, so 31 is still C. A white key moves y up by half a slot (32);
// a black key, a gap or a miss moves it down by one and a half (96). When gaps are allowed, the
// empty slot yields the key above it, F for slot 5 and C for slot 13.
INSTANTIATE_TEST_SUITE_P(CBand, NotesAtPoints,
    ::testing::Values(HitCase{"LowC", 0, 0, false, 36, 968}, HitCase{"HalfASlotRightStillC", 0, 31, false, 36, 968},
        HitCase{"BlackKeyMovesDown", 0, 64, false, 37, 1096}, HitCase{"F", 0, 384, false, 41, 968},
        HitCase{"GapEF", 0, 320, false, -1, 1096}, HitCase{"GapEFAllowed", 0, 320, true, 41, 1096},
        HitCase{"GapBC", 0, 832, false, -1, 1096}, HitCase{"GapBCAllowed", 0, 832, true, 48, 1096},
        HitCase{"SecondOctave", 0, 896, false, 48, 968}, HitCase{"LeftOfTheBand", 0, -64, false, -1, 1096}),
    CaseName{});

// Counted from F the gaps shift: B is slot 6, the empty slot 7 at 448, C slot 8 and the next gap
// slot 13 at 832.
INSTANTIATE_TEST_SUITE_P(FBand, NotesAtPoints,
    ::testing::Values(HitCase{"LowF", 2, kFBand, false, 41, 968}, HitCase{"B", 2, kFBand + 384, false, 47, 968},
        HitCase{"GapBC", 2, kFBand + 448, false, -1, 1096}, HitCase{"GapBCAllowed", 2, kFBand + 448, true, 48, 1096},
        HitCase{"C", 2, kFBand + 512, false, 48, 968}, HitCase{"E", 2, kFBand + 768, false, 52, 968},
        HitCase{"GapEFAllowed", 2, kFBand + 832, true, 53, 1096}),
    CaseName{});

INSTANTIATE_TEST_SUITE_P(Guitar, NotesAtPoints,
    ::testing::Values(HitCase{"Low", 1, 4456, false, 60, 1000}, HitCase{"Next", 1, 4456 + 80, false, 61, 1000},
        HitCase{"BetweenRoundsTowardLow", 1, 4456 + 100, false, 61, 1000},
        HitCase{"High", 1, 4456 + 720, false, 69, 1000}),
    CaseName{});

TEST_F(NoteGeometry, BandsOutsideTheTable)
{
    SPagePoint point{0, 0};
    EXPECT_EQ(layout.NoteAtPoint(point, -1, false), -1);
    // Unlike CalcNotePosition, which reports a band past the end and returns the origin, this
    // lookup throws.
    EXPECT_THROW(layout.NoteAtPoint(point, 3, false), platform::InvalidArgumentError);
}

TEST_F(NoteGeometry, FindBandAtX)
{
    EXPECT_EQ(layout.FindBandAtX({0, 0}), 0);
    // Bands are half-open: 3455 is the last x of band 0, and 3456 already belongs to the gap.
    EXPECT_EQ(layout.FindBandAtX({3455, 0}), 0);
    EXPECT_EQ(layout.FindBandAtX({3456, 0}), -1); // the gap after band 0
    EXPECT_EQ(layout.FindBandAtX({4456, 0}), 1);
    EXPECT_EQ(layout.FindBandAtX({kFBand, 0}), 2);
    EXPECT_EQ(layout.FindBandAtX({-1, 0}), -1);
}

} // namespace
