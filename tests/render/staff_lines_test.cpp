/*
 * Checks the exact coordinates of the lines drawn for staves, for notes outside a band, for dashed
 * strokes and for marked time ranges. The staff tests load a band setup into a layout generator,
 * ask for the lines in a rectangle and compare their x positions pen by pen. On a keyboard band
 * with slots of 64 an octave takes 14 slots, so the expected positions repeat every 896 units.
 * Ticks run down the page, so a later tick has a larger y. The dash and time range tests need no
 * band setup and call their functions directly.
 */
#include "platform/prompts.h"
#include "render/layout_generator.h"
#include "render/staff_lines.h"
#include "render/vis_measure.h"
#include "render_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using render_test::CaseName;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The distinct x positions of the lines drawn with a pen.
std::vector<std::int32_t> xs(const StaffLines& lines, StaffPen pen)
{
    // The set sorts the positions and merges the many dashes of one line into a single entry.
    std::set<std::int32_t> found;
    for (const SStaffLine& l : lines) {
        if (l.pen == pen)
            found.insert(l.line.from.x);
    }
    return {found.begin(), found.end()};
}

std::vector<SStaffLine> at(const StaffLines& lines, std::int32_t x)
{
    // Keeps the pieces in drawing order and for both pens, so a solid line gives one entry and a
    // dashed line one for each dash.
    std::vector<SStaffLine> found;
    for (const SStaffLine& l : lines) {
        if (l.line.from.x == x)
            found.push_back(l);
    }
    return found;
}

class StaffLineGeometry : public ::testing::Test {
protected:
    // Has to return void, because ASSERT_TRUE leaves the function with a plain return.
    void Use(const char* bands) { ASSERT_TRUE(layout.SetStaffSetup(bands, 100)); }

    // A measure from tick 0 to 1920 at y 1000 to 4000 in a column at x 0.
    static CVisMeasure Measure(std::uint16_t flags)
    {
        CVisMeasure m;
        // 1920 ticks share 3000 units of height, so tick 960 lies at y 2500.
        m.length = 1920;
        m.measureRect = {0, 1000, 3392, 4000};
        m.barLeftX = 64;
        m.barRightX = 3392;
        m.flags = flags;
        return m;
    }

    // Must stand before layout: members are initialised in the order of declaration, and layout's
    // initialiser uses it.
    platform::ScriptedPrompts prompts;
    CLayoutGenerator layout{prompts};
};

TEST_F(StaffLineGeometry, CBandHasPairsAndTriplesPerOctaveWithMiddleCDashed)
{
    const StaffLines lines = StaffLinesOf(layout, {0, 0, 3392, 3000});
    EXPECT_THAT(xs(lines, StaffPen::CD), ElementsAre(64, 192, 960, 1088, 1856, 1984, 2752, 2880));
    EXPECT_THAT(xs(lines, StaffPen::FGA),
        ElementsAre(448, 576, 704, 1344, 1472, 1600, 2240, 2368, 2496, 3136, 3264, 3392));
    // The band's last line is its default right.
    EXPECT_EQ(xs(lines, StaffPen::FGA).back(), layout.GetDefaultRight());
    EXPECT_THAT(at(lines, 64), ElementsAre(SStaffLine{{{64, 0}, {64, 3000}}, StaffPen::CD}));
    // Middle C: dashes of one slot width, the second line's offset by one
    // slot so that they alternate.
    const std::vector<SStaffLine> cSharp = at(lines, 1856);
    const std::vector<SStaffLine> dSharp = at(lines, 1984);
    // Each of the two lines is one slot short of the full height, 3000 - 64 = 2936. That holds 45
    // whole dash lengths of 64, and 45 alternating pieces that begin and end with a dash contain
    // 23 dashes.
    ASSERT_EQ(cSharp.size(), 23u);
    ASSERT_EQ(dSharp.size(), 23u);
    EXPECT_EQ(cSharp.front().line.from.y, 0);
    EXPECT_EQ(cSharp.back().line.to.y, 2936);
    EXPECT_EQ(dSharp.front().line.from.y, 64);
    EXPECT_EQ(dSharp.back().line.to.y, 3000);
}

TEST_F(StaffLineGeometry, FBandCountsItsGroupsFromTheF)
{
    // F (41) takes slot 0 at the rectangle's left, x 100. F# is one slot on at 164, and the next
    // C# is nine slots on at 100 + 9 * 64 = 676.
    Use("F,41,64,0,64");
    const StaffLines lines = StaffLinesOf(layout, {100, 0, 2000, 3000});
    EXPECT_THAT(xs(lines, StaffPen::FGA), ElementsAre(164, 292, 420, 1060, 1188, 1316));
    EXPECT_THAT(xs(lines, StaffPen::CD), ElementsAre(676, 804, 1572, 1700));
    // The pair at B3 (59) begins middle C's group and is dashed.
    EXPECT_GT(at(lines, 1572).size(), 1u);
}

TEST_F(StaffLineGeometry, GuitarBandHasFiveLines)
{
    Use("Bass,GTR,300,40");
    const StaffLines lines = StaffLinesOf(layout, {0, 0, 720, 3000});
    // The lines stand 160 apart and the pens take turns, with FGA on the outer ones.
    EXPECT_THAT(xs(lines, StaffPen::FGA), ElementsAre(40, 360, 680));
    EXPECT_THAT(xs(lines, StaffPen::CD), ElementsAre(200, 520));
}

// One note and the ledger lines expected for it. The values top and bottom are compared only when
// lines come back, so they are plain zeros in the empty cases.
struct LedgerCase {
    const char* name;
    int band;
    std::int32_t note;
    std::int32_t tick;
    std::uint16_t flags;
    std::vector<std::int32_t> cd;
    std::vector<std::int32_t> fga;
    std::int32_t top;
    std::int32_t bottom;
};

// StaffLineGeometry already derives from Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class LedgerLineCases : public StaffLineGeometry, public ::testing::WithParamInterface<LedgerCase> {};

// Two bands with a gap between them: a low one from C1 (its right edge at
// 1664) and the default manual from 3164, the column's right edge at 6620.
constexpr const char* kBandsWithAGap = "Low,24,47,1500,64:Manual,40,80,1000,64";

TEST_P(LedgerLineCases, DrawTheNotesHalfOctaveOutsideTheBand)
{
    const LedgerCase& c = GetParam();
    // A keyboard band gives its first key, last key, gap to the next band and slot width: 1664 +
    // 1500 puts the second band at 3164.
    Use(kBandsWithAGap);
    const StaffLines lines = LedgerLines(layout, Measure(c.flags), c.band, c.note, c.tick);
    EXPECT_EQ(xs(lines, StaffPen::CD), c.cd);
    EXPECT_EQ(xs(lines, StaffPen::FGA), c.fga);
    if (!lines.empty()) {
        EXPECT_EQ(lines.front().line.from.y, c.top);
        EXPECT_EQ(lines.front().line.to.y, c.bottom);
    }
}

// The second band starts with C (36) at 3164, so F# (30) lies seven slots to its left at 3164 -
// 448 = 2716. A ledger line reaches 192 to either side of the note's y: around 2500 that is 2308
// to 2692. At tick 0 of an area's first measure the upper half is cut off, which leaves 1000 to
// 1192.
INSTANTIATE_TEST_SUITE_P(BandsWithAGap, LedgerLineCases,
    ::testing::Values(LedgerCase{"InsideDrawsNothing", 1, 60, 960, 0, {}, {}, 0, 0},
        LedgerCase{"TopOfBandStillInside", 1, 83, 960, 0, {}, {}, 0, 0},
        LedgerCase{"FSharpBelow", 1, 30, 960, 0, {}, {2716, 2844, 2972}, 2308, 2692},
        LedgerCase{"CSharpBelowTakesBothGroups", 1, 25, 960, 0, {2332, 2460}, {2716, 2844, 2972}, 2308, 2692},
        LedgerCase{"DAbove", 0, 50, 960, 0, {1856, 1984}, {}, 2308, 2692},
        LedgerCase{"KeptInsideTheFirstMeasureOfAnArea", 1, 30, 0, tn_meas::FirstOfArea, {}, {2716, 2844, 2972},
            1000, 1192},
        LedgerCase{"KeptInsideTheLastMeasureOfAnArea", 1, 30, 1920, tn_meas::LastOfArea, {}, {2716, 2844, 2972},
            3808, 4000},
        // G#0 lies left of the column: it is drawn an octave higher, inside
        // the low band, and needs no ledger lines there.
        LedgerCase{"BeyondTheColumnFollowsWhereTheNoteIsDrawn", 0, 20, 960, 0, {}, {}, 0, 0}),
    CaseName{});

TEST_F(StaffLineGeometry, LedgerLinesOnlyOnKeyboards)
{
    Use("Bass,GTR,300,40");
    EXPECT_THAT(LedgerLines(layout, Measure(0), 0, 20, 0), IsEmpty());
}

TEST_F(StaffLineGeometry, NoteStaffLines)
{
    Use("Manual,40,80,1000,64:Bass,GTR,300,40");
    // Only the group around the note is returned: F# (66) gives the three FGA lines of its octave
    // and no CD line.
    const auto keyboard = NoteStaffLines(layout, {0, 0, 5000, 100}, 0, 66);
    ASSERT_TRUE(keyboard);
    EXPECT_THAT(xs(*keyboard, StaffPen::FGA), ElementsAre(2240, 2368, 2496));
    EXPECT_THAT(xs(*keyboard, StaffPen::CD), IsEmpty());
    const auto guitar = NoteStaffLines(layout, {0, 0, 5000, 100}, 1, 62);
    ASSERT_TRUE(guitar);
    // The manual ends at 3456 and is followed by its gap of 1000, so the guitar band begins at
    // 4456.
    EXPECT_THAT(xs(*guitar, StaffPen::FGA), ElementsAre(4456 + 80, 4456 + 240));
    EXPECT_THAT(xs(*guitar, StaffPen::CD), ElementsAre(4456 + 160));
    // A band index past the last one or below zero gives no value, which differs from an empty
    // list of lines.
    EXPECT_FALSE(NoteStaffLines(layout, {0, 0, 5000, 100}, 2, 60));
    EXPECT_FALSE(NoteStaffLines(layout, {0, 0, 5000, 100}, -1, 60));
}

struct DashCase {
    const char* name;
    SLineSegment line;
    std::int32_t dash;
    std::vector<SLineSegment> dashes;
};

class Dashes : public ::testing::TestWithParam<DashCase> {};

TEST_P(Dashes, CutIntoEqualDashesAndGaps)
{
    const DashCase& c = GetParam();
    EXPECT_EQ(DashedLine(c.line.from.x, c.line.from.y, c.line.to.x, c.line.to.y, c.dash), c.dashes);
}

// The length is divided by the dash and rounded down to an odd number of pieces, so that a dash
// stands at both ends. 1000 / 100 gives 10, hence 9 pieces of about 111 and 5 dashes.
INSTANTIATE_TEST_SUITE_P(Lines, Dashes,
    ::testing::Values(DashCase{"Vertical", {{0, 0}, {0, 300}}, 100, {{{0, 0}, {0, 100}}, {{0, 200}, {0, 300}}}},
        DashCase{"Horizontal", {{0, 5}, {1000, 5}}, 100,
            {{{0, 5}, {111, 5}}, {{222, 5}, {333, 5}}, {{444, 5}, {555, 5}}, {{666, 5}, {777, 5}},
                {{888, 5}, {1000, 5}}}},
        DashCase{"Slanted", {{0, 0}, {300, 400}}, 100,
            {{{0, 0}, {60, 80}}, {{120, 160}, {180, 240}}, {{240, 320}, {300, 400}}}},
        DashCase{"NoDashIsSolid", {{0, 0}, {0, 300}}, 0, {{{0, 0}, {0, 300}}}},
        DashCase{"ShorterThanADash", {{0, 0}, {0, 50}}, 100, {}},
        DashCase{"GivenBottomToTop", {{0, 300}, {0, 0}}, 100, {}}),
    CaseName{});

TEST(StyledLines, BarLineKindsChooseTheirDash)
{
    EXPECT_EQ(StyledLineDash(20), 0);
    EXPECT_EQ(StyledLineDash(21), 100);
    EXPECT_EQ(StyledLineDash(23), 100);
    EXPECT_EQ(StyledLineDash(24), 75);
    EXPECT_EQ(StyledLineDash(25), 0);
    // Kind 24 has a dash of 75: 300 / 75 is 4, lowered to 3 pieces, of which two are dashes.
    EXPECT_EQ(StyledLine(24, 0, 0, 300, 0).size(), 2u);
}

struct RangeCase {
    const char* name;
    std::int32_t from;
    std::int32_t to;
    bool printing;
    std::optional<SPageRect> rect;
};

class TimeRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(TimeRanges, FillThePartOfTheMeasureInTheRange)
{
    CVisMeasure m;
    // A start other than zero shows that the range is given in ticks of the score, not of the
    // measure.
    m.startTick = 1920;
    m.length = 1920;
    m.measureRect = {0, 1000, 3392, 4000};
    m.barLeftX = 64;
    m.barRightX = 3392;
    const RangeCase& c = GetParam();
    EXPECT_EQ(TimeRangeRect(m, c.from, c.to, c.printing), c.rect);
}

// Tick 2400 is a quarter into the measure, so y is 1000 + 750 = 1750. A range that only touches
// the measure's start or end gives nothing, nor does an empty or backward one.
INSTANTIATE_TEST_SUITE_P(Ranges, TimeRanges,
    ::testing::Values(RangeCase{"Inside", 2400, 3360, false, SPageRect{64, 1750, 3392, 3250}},
        RangeCase{"EndsInside", 0, 2400, false, SPageRect{64, 1000, 3392, 1750}},
        RangeCase{"Covers", 100, 9999, false, SPageRect{64, 1000, 3392, 4000}},
        RangeCase{"EndsAtTheStart", 0, 1920, false, std::nullopt},
        RangeCase{"StartsAtTheEnd", 3840, 5000, false, std::nullopt},
        RangeCase{"WhilePrinting", 2400, 3360, true, std::nullopt},
        RangeCase{"EmptyRange", 2400, 2400, false, std::nullopt},
        RangeCase{"ToTickZero", 2400, 0, false, std::nullopt}),
    CaseName{});

} // namespace
