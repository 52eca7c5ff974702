/*
 * Checks how a staff setup text becomes a table of bands with positions, fonts and a main band,
 * and what remains when the text holds no usable band. The text is split at ":" into bands and at
 * "," into fields; SetStaffSetup turns these into bands placed from left to right. The tests
 * flatten the resulting table with describeAll, so that one comparison covers name, kind, note
 * range, gap, size and position together. Tests that need a generator make a new one, which starts
 * with the default band, so no setup passes from one test to the next.
 */
#include "platform/errors.h"
#include "platform/prompts.h"
#include "render/layout_fonts.h"
#include "render/layout_generator.h"
#include "render_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using render_test::CaseName;
using ::testing::ElementsAre;

// A band as "kind low-high gap size left..right line", for comparing tables.
std::string describe(const SBarLayoutInfo& b)
{
    // The sign of the size is kept: guitar and accordion bands carry theirs negative, so a 40 in
    // the setup text shows here as -40.
    return b.name + " " + std::to_string(b.kind) + " " + std::to_string(b.lowNote) + "-" + std::to_string(b.highNote)
        + " gap " + std::to_string(b.gap) + " size " + std::to_string(b.size) + " x " + std::to_string(b.leftX) + ".."
        + std::to_string(b.rightX) + " line " + std::to_string(b.lastLineOffset);
}

std::vector<std::string> describeAll(const CLayoutGenerator& layout)
{
    std::vector<std::string> bands;
    for (int i = 0; i < layout.GetBandCount(); ++i)
        bands.push_back(describe(layout.GetBand(i)));
    return bands;
}

class BandLayout : public ::testing::Test {
protected:
    // Declared before layout, whose initializer already needs it: members are made in this order
    // and destroyed in the reverse one.
    platform::ScriptedPrompts prompts;
    CLayoutGenerator layout{prompts};
};

TEST_F(BandLayout, StartsWithTheDefaultKeyboardBand)
{
    EXPECT_EQ(layout.GetStaffSetup(), "Manual,40,80,1000,64");
    // Low and high each fold down to the start of their half octave, at C or F: 40 gives 36 and 80
    // gives 77. That range is 54 sizes wide, 54 * 64 = 3456, and its last line lies one size
    // before the end, at 53 * 64 = 3392.
    EXPECT_THAT(describeAll(layout), ElementsAre("Manual 0 36-77 gap 1000 size 64 x 0..3456 line 3392"));
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t gap = 0;
    // The width comes back without the gap of 1000; left lies one size in from the edge.
    EXPECT_EQ(layout.ComputeLayout(&left, &right, &gap), 3456);
    EXPECT_EQ(left, 64);
    EXPECT_EQ(right, 3392);
    EXPECT_EQ(gap, 1000);
    // The band font is 10.5 sizes high, 64 * 10.5 = 672, and the symbol font 13 sizes, 64 * 13 =
    // 832.
    EXPECT_EQ(layout.GetBand(0).font.height, 672);
    EXPECT_EQ(layout.GetBand(0).font.faceName, "TirvonSymbols Normal");
    EXPECT_EQ(layout.GetSymbolFont().height, 832);
    // Eighths of the width: 3456 / 8 = 432, so the four values lie at three, five, one and seven
    // eighths.
    EXPECT_EQ(layout.GetBand(0).inner, (std::array<std::int32_t, 4>{1296, 2160, 432, 3024}));
    EXPECT_TRUE(prompts.messages().empty());
}

struct SetupCase {
    const char* name;
    const char* text;
    bool accepted;
    std::vector<std::string> bands;
    int mainBand;
};

class BandTexts : public ::testing::TestWithParam<SetupCase> {};

TEST_P(BandTexts, ReadBandsOrFallBackToTheDefault)
{
    const SetupCase& c = GetParam();
    platform::ScriptedPrompts prompts;
    CLayoutGenerator layout{prompts};
    EXPECT_EQ(layout.SetStaffSetup(c.text, 100), c.accepted);
    EXPECT_EQ(describeAll(layout), c.bands);
    EXPECT_EQ(layout.GetMainBand(), c.mainBand);
    // An accepted text comes back unchanged, with its malformed bands still in it; a rejected one
    // is replaced by the default text.
    EXPECT_EQ(layout.GetStaffSetup(), c.accepted ? std::string(c.text) : std::string(CLayoutGenerator::DefaultBands));
}

const std::string kDefaultBand = "Manual 0 36-77 gap 1000 size 64 x 0..3456 line 3392";

// A band starts where the one before it ends, plus that one's gap: 1664 + 500 = 2164 for the
// second keyboard. The widest band is the main one, and of two equal widths the first. GTR and ACC
// stand in place of the two notes, so these bands have four fields; they show as 60-69 and are 18
// sizes wide, 18 * 40 = 720.
INSTANTIATE_TEST_SUITE_P(Valid, BandTexts,
    ::testing::Values(
        SetupCase{"TwoKeyboards", "Left,C2,B3,500,64:Right,C4,B5,500,64", true,
            {"Left 0 48-65 gap 500 size 64 x 0..1664 line 1600",
                "Right 0 72-89 gap 500 size 64 x 2164..3828 line 1600"},
            0},
        SetupCase{"WiderSecondBandIsMain", "A,60,72,0,50:B,36,84,100,50", true,
            {"A 0 60-72 gap 0 size 50 x 0..1050 line 850", "B 0 36-84 gap 100 size 50 x 1050..4200 line 2950"}, 1},
        SetupCase{"Guitar", "Bass,GTR,300,40", true, {"Bass 1 60-69 gap 300 size -40 x 0..720 line 720"}, 0},
        SetupCase{"AccordionBesideKeyboard", "K,C3,B4,200,60:Acc,ACC,100,30", true,
            {"K 0 60-77 gap 200 size 60 x 0..1560 line 1500", "Acc 2 60-69 gap 100 size -30 x 1760..2300 line 540"}, 0},
        SetupCase{"NotesFoldToTheirHalfOctave", "K,62,70,0,64", true, {"K 0 60-65 gap 0 size 64 x 0..768 line 704"}, 0},
        SetupCase{"SmallSizeBecomes64", "K,60,72,0,1", true, {"K 0 60-72 gap 0 size 64 x 0..1344 line 1088"}, 0},
        SetupCase{"MalformedBandsAreSkipped", "Bad,60,72:K,60,72,0,64:G,GTR,10", true,
            {"K 0 60-72 gap 0 size 64 x 0..1344 line 1088"}, 0}),
    CaseName{});

// One well-formed band is enough for a text to be accepted, so these hold none. The kind is
// matched with its case: "gtr" is read as a keyboard band, which needs five fields and has only
// four here.
INSTANTIATE_TEST_SUITE_P(Invalid, BandTexts,
    ::testing::Values(SetupCase{"Empty", "", false, {kDefaultBand}, 0},
        SetupCase{"FourFieldsWithoutStringKind", "Bass,gtr,300,40", false, {kDefaultBand}, 0},
        SetupCase{"OneField", "Manual", false, {kDefaultBand}, 0},
        // A rest beginning with "," is not split further, so an empty
        // field swallows the rest of the band.
        SetupCase{"EmptyField", "K,60,,72,0,64", false, {kDefaultBand}, 0},
        SetupCase{"LeadingSeparator", ",K,60,72,0,64", false, {kDefaultBand}, 0}),
    CaseName{});

TEST_F(BandLayout, ScaleSizesOnlyTheBandFonts)
{
    ASSERT_TRUE(layout.SetStaffSetup("K,60,72,0,40", 150));
    // 40 * 1.5 * 10.5 = 630: the scale of 150 goes into the font height alone, while the size
    // stays 40 and the width 840.
    EXPECT_EQ(layout.GetBand(0).font.height, 630);
    EXPECT_EQ(layout.GetBand(0).size, 40);
    EXPECT_EQ(layout.GetTotalWidth(), 21 * 40);
    // The same text again keeps the fonts, whatever the scale.
    EXPECT_TRUE(layout.SetStaffSetup("K,60,72,0,40", 50));
    EXPECT_EQ(layout.GetBand(0).font.height, 630);
}

TEST_F(BandLayout, SymbolFontFollowsTheLargestKeyboardSlot)
{
    ASSERT_TRUE(layout.SetStaffSetup("A,60,72,0,40:B,60,72,0,70:G,GTR,0,90", 100));
    EXPECT_EQ(layout.GetSymbolFont().height, 70 * 13);
    // String bands never count; below a slot of 10 the font is made at 50.
    ASSERT_TRUE(layout.SetStaffSetup("G,GTR,0,90", 100));
    EXPECT_EQ(layout.GetSymbolFont().height, 650);
}

TEST(BandLayoutFonts, AMissingSymbolFontIsReportedOnce)
{
    platform::ScriptedPrompts prompts;
    CFixedLayoutFonts fonts(false);
    CLayoutGenerator layout{prompts, &fonts};
    // The constructor already makes the default band and its fonts, so the message is there before
    // any setup is given, and the band exists all the same.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_THAT(prompts.messages()[0].text, ::testing::HasSubstr("TirvonSymbols Normal"));
    EXPECT_EQ(layout.GetBandCount(), 1);
}

TEST_F(BandLayout, BandInfoNamesTheSpecialBands)
{
    ASSERT_TRUE(layout.SetStaffSetup("Bass,GTR,300,40", 100));
    std::string name;
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t gap = 0;
    std::int32_t size = 0;
    std::int32_t kind = 0;
    EXPECT_TRUE(layout.GetBandInfo(-2, &name));
    EXPECT_EQ(name, "(Automatic)");
    EXPECT_TRUE(layout.GetBandInfo(-1, &name));
    EXPECT_EQ(name, "(Unassigned)");
    // The size comes back with its sign, -40, where GetBandSize gives 40 for a band of the same
    // setup.
    EXPECT_TRUE(layout.GetBandInfo(0, &name, &low, &high, &gap, &size, &kind));
    EXPECT_EQ(name + " " + std::to_string(low) + " " + std::to_string(high) + " " + std::to_string(gap) + " "
            + std::to_string(size) + " " + std::to_string(kind),
        "Bass 60 69 300 -40 1");
    EXPECT_FALSE(layout.GetBandInfo(1, &name));
    EXPECT_FALSE(layout.GetBandInfo(-3, &name));
}

TEST_F(BandLayout, BandExtentsAndSizes)
{
    ASSERT_TRUE(layout.SetStaffSetup("Left,C2,B3,500,64:Bass,GTR,300,40", 100));
    EXPECT_EQ(layout.GetBandLeft(1), 2164);
    EXPECT_EQ(layout.GetBandRight(1), 2884);
    // Index -1 asks for the setup as a whole: its left lies one size in, as in ComputeLayout, and
    // its right is the end of the last band. The gap of 300 after that band is not counted in the
    // width.
    EXPECT_EQ(layout.GetBandLeft(-1), 64);
    EXPECT_EQ(layout.GetBandRight(-1), 2164 + 720);
    EXPECT_EQ(layout.GetBandSize(1), 40);
    EXPECT_EQ(layout.GetBandSize(-1), 64);
    EXPECT_EQ(layout.GetTotalWidth(), 2884);
    EXPECT_EQ(layout.GetLastGap(), 300);
    // With two bands, 2 is the first index out of range; these methods throw for it, where
    // GetBandInfo returns false.
    EXPECT_THROW(layout.GetBandLeft(2), platform::InvalidArgumentError);
    EXPECT_THROW(layout.GetBandRight(2), platform::InvalidArgumentError);
    EXPECT_THROW(layout.GetBandSize(2), platform::InvalidArgumentError);
}

TEST(BandText, SplitsOnlyAtSeparatorsAfterTheFirstCharacter)
{
    EXPECT_THAT(SplitBandText("a,b,c", ','), ElementsAre("a", "b", "c"));
    // The search skips the first character of each rest, so after "a" the rest ",b" stays whole. A
    // separator at the very end leaves an empty last field.
    EXPECT_THAT(SplitBandText("a,,b", ','), ElementsAre("a", ",b"));
    EXPECT_THAT(SplitBandText(",a,b", ','), ElementsAre(",a,b"));
    EXPECT_THAT(SplitBandText("a,b,", ','), ElementsAre("a", "b", ""));
}

TEST(BandText, DamagedNumbersStayInRange)
{
    platform::ScriptedPrompts prompts;
    CLayoutGenerator layout{prompts};
    ASSERT_TRUE(layout.SetStaffSetup("K,-5,99999999999,99999999999,99999999999", 100));
    const SBarLayoutInfo& band = layout.GetBand(0);
    EXPECT_EQ(band.lowNote, 0);
    // The high note is limited to 127 and then folds down to the F at 125. With the size held at
    // 10000 the band is 152 * 10000 wide, which fits in 32 bits, so right stays beyond left.
    EXPECT_EQ(band.highNote, 125);
    EXPECT_EQ(band.size, 10000);
    EXPECT_GT(band.rightX, band.leftX);
}

} // namespace
