// Long generated scores with column breaks, laid out in every way of filling
// the columns, with reserved text blocks and pages with margins of their own.
// The digests and the listing were taken from the layout as it was when every
// column break allocated every later measure again and completed the whole
// layout once more; the layout must stay exactly the same.
#include "generated_layouts.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using render_test::GeneratedLayoutFixture;
using render_test::SGeneratedLayout;

struct BreakLayoutCase {
    const char* name;
    SGeneratedLayout score;
    std::uint64_t digest;
};

class BreakLayout : public GeneratedLayoutFixture, public ::testing::WithParamInterface<BreakLayoutCase> { };

SGeneratedLayout breaks(int measures, int breakEvery, std::int32_t stretchMode)
{
    SGeneratedLayout g;
    g.measures = measures;
    g.breakEvery = breakEvery;
    g.stretchMode = stretchMode;
    return g;
}

SGeneratedLayout with(SGeneratedLayout g, void (*change)(SGeneratedLayout&))
{
    change(g);
    return g;
}

TEST_P(BreakLayout, StaysAsItWas)
{
    Generate(GetParam().score);
    const std::string text = LayoutText(BuildGenerated());
    EXPECT_EQ(Digest(text), GetParam().digest) << text.substr(0, 4000);
}

constexpr std::int32_t kNatural = CVisMeasCreator::StretchNone;
constexpr std::int32_t kColumn = CVisMeasCreator::StretchLastColumn;
constexpr std::int32_t kPage = CVisMeasCreator::StretchLastPage;

INSTANTIATE_TEST_SUITE_P(Scores, BreakLayout,
    ::testing::Values(BreakLayoutCase{"StretchedBreakEvery4", breaks(400, 4, kColumn), 12681915987304513588ull},
        BreakLayoutCase{"LastPageBreakEvery3", breaks(300, 3, kPage), 160362643466615900ull},
        BreakLayoutCase{"NaturalBreakEvery5", breaks(300, 5, kNatural), 13363063673123287453ull},
        BreakLayoutCase{"BreakOnEveryMeasure", breaks(120, 1, kColumn), 10864725922258968764ull},
        BreakLayoutCase{"RandomBreaksMeterChanges",
            with(breaks(400, -5, kColumn), [](SGeneratedLayout& g) { g.meters = 1; }), 7704819572550832383ull},
        BreakLayoutCase{"UpbeatRandomBreaksLastPage",
            with(breaks(300, -3, kPage), [](SGeneratedLayout& g) { g.meters = 2; }), 12614668200513373804ull},
        BreakLayoutCase{"NaturalRandomBreaksMeterChanges",
            with(breaks(300, -3, kNatural), [](SGeneratedLayout& g) { g.meters = 1; }), 13904884547415463779ull},
        BreakLayoutCase{"SetupsInTheScore",
            with(breaks(400, -4, kColumn), [](SGeneratedLayout& g) { g.setupsInTheScore = true; }),
            4333857769713150191ull},
        BreakLayoutCase{"BlockOnEveryPage",
            with(breaks(400, 4, kColumn), [](SGeneratedLayout& g) { g.textBlocks = 1; }), 3511897973884606224ull},
        BreakLayoutCase{"BlockOfItsOwnOnEachPage",
            with(breaks(400, 4, kColumn), [](SGeneratedLayout& g) { g.textBlocks = 2; }), 5147254438127898404ull},
        BreakLayoutCase{"BlocksOfEveryFilter",
            with(breaks(300, -3, kPage), [](SGeneratedLayout& g) { g.textBlocks = 3; }), 4458872574329261432ull},
        BreakLayoutCase{"RandomBlocksOwnMargins",
            with(breaks(300, -4, kColumn),
                [](SGeneratedLayout& g) {
                    g.textBlocks = 4;
                    g.ownMargins = 2;
                    g.seed = 7;
                }),
            9042555169444238233ull},
        BreakLayoutCase{"TitlePageMargins",
            with(breaks(400, 6, kColumn),
                [](SGeneratedLayout& g) {
                    g.ownMargins = 1;
                    g.textBlocks = 1;
                }),
            14201751160275889225ull},
        BreakLayoutCase{"WidePagesManyColumns",
            with(breaks(400, -2, kColumn), [](SGeneratedLayout& g) { g.pageWidth = 42000; }), 5275299019793698508ull},
        BreakLayoutCase{"SmallPagesOneColumn",
            with(breaks(200, 3, kPage),
                [](SGeneratedLayout& g) {
                    g.pageWidth = 6000;
                    g.pageHeight = 15000;
                }),
            14946676653345631795ull},
        BreakLayoutCase{"MeasuresTallerThanAPage",
            with(breaks(60, 2, kColumn), [](SGeneratedLayout& g) { g.sizePerQuarter = 9000; }),
            12820385198654283222ull},
        BreakLayoutCase{"NoRoomBesideTheBlocks",
            with(breaks(100, -4, kColumn),
                [](SGeneratedLayout& g) {
                    g.sizePerQuarter = 1500;
                    g.textBlocks = 5;
                }),
            13981551502699602984ull},
        BreakLayoutCase{"LongScoreBreakEvery4WithBlocks",
            with(breaks(2000, 4, kColumn), [](SGeneratedLayout& g) { g.textBlocks = 3; }), 3278647943622379803ull}),
    render_test::CaseName{});

// One score in full, so that a change shows where it lies.
TEST_F(GeneratedLayoutFixture, BreaksWithBlocksAndOwnMarginsGiveTheListing)
{
    SGeneratedLayout g = breaks(90, -3, kColumn);
    g.meters = 2;
    g.textBlocks = 3;
    g.ownMargins = 1;
    Generate(g);
    const std::string text = LayoutText(BuildGenerated()) + "\n";
    const std::filesystem::path file = std::filesystem::path(TN_RENDER_GOLDEN_DIR) / "measure_layout_breaks.txt";
    const char* update = std::getenv("TN_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(file, std::ios::binary) << text;
        GTEST_SKIP() << "wrote " << file;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream expected;
    expected << in.rdbuf();
    std::vector<std::string> want;
    std::vector<std::string> got;
    for (auto [from, into] : {std::pair {expected.str(), &want}, std::pair {text, &got}}) {
        std::istringstream lines(from);
        for (std::string line; std::getline(lines, line);)
            into->push_back(line);
    }
    EXPECT_EQ(got, want);
}

} // namespace
