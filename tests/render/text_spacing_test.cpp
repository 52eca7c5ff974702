// Texts set apart: what moves where when texts share a spot, overlap a note
// head or reach beyond the printable area, in small cases on one page.
#include "render/draw_object.h"
#include "render/text_spacing.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Left, top, right and bottom: a text 1000 wide must start at 19500 or before to stay inside.
constexpr SPageRect kPrintable{500, 500, 20500, 29200};

// One movable text. Direction 1 lets it give way to the right and -1 to the left. The default
// laneRight sets no limit, so only the page's edge stops it.
struct SText {
    SPageRect rect;
    int direction = 1;
    bool clearOfHeads = true;
    std::int32_t laneRight = INT32_MAX;
};

struct SpacingCase {
    const char* name;
    std::vector<SText> texts;
    std::vector<SPageRect> heads;
    // In the order of the texts, which matters: earlier texts keep their place and later ones give
    // way.
    std::vector<SPageRect> expected; // each text's rectangle afterwards
    std::vector<SPageRect> fixedTexts = {}; // texts that stay where they are
};

class TextSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(TextSpacing, MovesOnlyWhatOverlapsAndKeepsInside)
{
    const SpacingCase& c = GetParam();
    // The objects are held by pointer so that the raw addresses stored in texts stay valid while
    // this vector grows.
    std::vector<std::unique_ptr<CTirvonDrawObject>> objects;
    std::vector<STextToSetApart> texts;
    for (const SText& text : c.texts) {
        objects.push_back(std::make_unique<CTirvonDrawObject>());
        objects.back()->page = 0;
        objects.back()->rect = text.rect;
        // The anchor starts at the top left corner. Finding it there again at the end proves that
        // it moved by the same amount as the rectangle.
        objects.back()->anchor = {text.rect.left, text.rect.top};
        texts.push_back({objects.back().get(), text.direction, text.clearOfHeads, INT32_MIN, text.laneRight});
    }
    std::vector<SPageBox> heads;
    // Heads and fixed texts carry page 0 like the objects, since boxes are given together with
    // their page.
    for (const SPageRect& head : c.heads)
        heads.push_back({0, head});
    std::vector<SPageBox> fixed;
    for (const SPageRect& text : c.fixedTexts)
        fixed.push_back({0, text});
    SetTextsApart(texts, heads, fixed, kPrintable);
    ASSERT_EQ(objects.size(), c.expected.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->rect, c.expected[i]) << "text " << i;
        EXPECT_EQ(objects[i]->anchor, (SPagePoint{c.expected[i].left, c.expected[i].top})) << "anchor of text " << i;
    }
}

// Kept between a moved text and what it passed sideways. A text moved below keeps no such distance
// and starts right at the other's bottom, 1400 in these cases.
constexpr std::int32_t kGap = kTextGap;

// The names become part of the test names, so GoogleTest needs them unique and made of letters,
// digits or underscores. When the lane ends at 2000, a text 800 wide cannot stand right of one
// that ends at 1500, since it would reach 2300 and more; it returns to its own x and goes below.
// The third text of one spot does the same once the second has used up the lane to 2200. At the
// page's edge a text is pushed back by what sticks out: 20000 to 21000 becomes 19500 to 20500.
INSTANTIATE_TEST_SUITE_P(Cases, TextSpacing,
    ::testing::Values(
        SpacingCase{"ApartTextsStay", {{{1000, 1000, 1500, 1400}}, {{1000, 2000, 1500, 2400}}}, {},
            {{1000, 1000, 1500, 1400}, {1000, 2000, 1500, 2400}}},
        SpacingCase{"SecondOfOneSpotMovesRightPastTheFirst",
            {{{1000, 1000, 1500, 1400}}, {{1000, 1000, 1800, 1400}}}, {},
            {{1000, 1000, 1500, 1400}, {1500 + kGap, 1000, 2300 + kGap, 1400}}},
        SpacingCase{"ThirdPassesBoth",
            {{{1000, 1000, 1500, 1400}}, {{1000, 1000, 1500, 1400}}, {{1200, 1100, 1400, 1300}}}, {},
            {{1000, 1000, 1500, 1400}, {1500 + kGap, 1000, 2000 + kGap, 1400},
                {2000 + 2 * kGap, 1100, 2200 + 2 * kGap, 1300}}},
        SpacingCase{"LeftOfTheStaffMovesLeft", {{{3000, 1000, 3500, 1400}, -1}, {{3200, 1000, 3600, 1400}, -1}},
            {}, {{3000, 1000, 3500, 1400}, {3000 - kGap - 400, 1000, 3000 - kGap, 1400}}},
        SpacingCase{"OffTheNoteHead", {{{1000, 1000, 1500, 1400}}}, {{{1400, 1100, 1600, 1300}}},
            {{1600 + kGap, 1000, 2100 + kGap, 1400}}},
        SpacingCase{"NoRoomInTheLaneGoesBelow",
            {{{1000, 1000, 1500, 1400}}, {{1000, 1000, 1800, 1400}, 1, true, 2000}}, {},
            {{1000, 1000, 1500, 1400}, {1000, 1400, 1800, 1800}}},
        SpacingCase{"ThirdOfOneSpotGoesBelowTheFirst",
            {{{1000, 1000, 1500, 1400}, 1, true, 2200}, {{1000, 1000, 1500, 1400}, 1, true, 2200},
                {{1000, 1000, 1500, 1400}, 1, true, 2200}},
            {}, {{1000, 1000, 1500, 1400}, {1500 + kGap, 1000, 2000 + kGap, 1400}, {1000, 1400, 1500, 1800}}},
        SpacingCase{"AtAKeyStaysOverItsHead", {{{1000, 1000, 1500, 1400}, 1, false}}, {{{1400, 1100, 1600, 1300}}},
            {{1000, 1000, 1500, 1400}}},
        SpacingCase{"ClearOfATextOnThePage", {{{1000, 1000, 1500, 1400}}}, {}, {{1700 + kGap, 1000, 2200 + kGap, 1400}},
            {{900, 1300, 1700, 1600}}},
        SpacingCase{"BeyondTheRightEdgeMovesInside", {{{20000, 1000, 21000, 1400}}}, {},
            {{19500, 1000, 20500, 1400}}},
        SpacingCase{"BeyondTheTopAndLeftMovesInside", {{{0, 100, 800, 400}, -1}}, {}, {{500, 500, 1300, 800}}},
        SpacingCase{"NoRoomAsideGoesBelow", {{{19000, 1000, 20500, 1400}}, {{19000, 1200, 20500, 1600}}}, {},
            {{19000, 1000, 20500, 1400}, {19000, 1400, 20500, 1800}}}),
    [](const ::testing::TestParamInfo<SpacingCase>& info) { return std::string(info.param.name); });

} // namespace
