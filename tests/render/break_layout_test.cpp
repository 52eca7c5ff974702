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
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using render_test::GeneratedLayoutFixture;
using render_test::SGeneratedLayout;

// One row: the score to generate and the digest of its layout text. The digest tells only whether
// something changed, not what.
struct BreakLayoutCase{
    const char* name;
    SGeneratedLayout score;
    std::uint64_t digest;
};

// The fixture brings its own ::testing::Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class BreakLayout : public GeneratedLayoutFixture, public ::testing::WithParamInterface<BreakLayoutCase> {};

// Sets the three values that each row chooses for itself and leaves the other fields as a new
// SGeneratedLayout has them. The rows named for random breaks pass a negative breakEvery.
SGeneratedLayout breaks(int measures, int breakEvery, std::int32_t stretchMode)
{
    SGeneratedLayout g;
    g.measures = measures;
    g.breakEvery = breakEvery;
    g.stretchMode = stretchMode;
    return g;
}

// Changes its own copy of the score and returns it, so that a row can be written as one
// expression. The change is a plain function pointer, to which a lambda converts only if it
// captures nothing.
SGeneratedLayout with(SGeneratedLayout g, void (*change)(SGeneratedLayout&))
{
    change(g);
    return g;
}

TEST_P(BreakLayout, StaysAsItWas)
{
    Generate(GetParam().score);
    const std::string text = LayoutText(BuildGenerated());
    // A failure prints at most the first 4000 characters, since the text of a score with 2000
    // measures would flood the output.
    EXPECT_EQ(render_test::layoutDigest(text), GetParam().digest) << text.substr(0, 4000);
}

constexpr std::int32_t kNatural = CVisMeasCreator::StretchNone;
constexpr std::int32_t kColumn = CVisMeasCreator::StretchLastColumn;
constexpr std::int32_t kPage = CVisMeasCreator::StretchLastPage;

// These digests stand in the source and are changed by hand: TN_UPDATE_GOLDEN rewrites only the
// listing of the last test, so an intended change of the layout means taking each failing digest
// again. The row names go into the test names, which GoogleTest requires to be unique within the
// suite.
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
                    // Fields that a row does not set keep their defaults, so changing a default in
                    // SGeneratedLayout can alter the digests of rows that do not mention it.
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
                    // With a single column to a page, a column break has to go on to another page
                    // instead of a column beside it.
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
        BreakLayoutCase{"RoomOnlyOnTheFirstPages",
            with(breaks(36, 2, kColumn),
                [](SGeneratedLayout& g) {
                    // A break after every second one of 36 measures makes about 18 columns, enough
                    // to go on past the first pages, where the blocks and margins leave room.
                    g.sizePerQuarter = 375;
                    g.textBlocks = 6;
                    g.ownMargins = 3;
                }),
            4230313850101210660ull},
        BreakLayoutCase{"BlocksOfTheirOwnOnLowPages",
            with(breaks(150, -3, kPage),
                [](SGeneratedLayout& g) {
                    g.sizePerQuarter = 300;
                    g.pageHeight = 9000;
                    g.blockPages = 20;
                }),
            18200631032167960313ull},
        BreakLayoutCase{"BlocksAndMarginsOfTheirOwn",
            with(breaks(150, 5, kColumn),
                [](SGeneratedLayout& g) {
                    g.sizePerQuarter = 500;
                    g.pageHeight = 15000;
                    g.blockPages = 20;
                    g.marginPages = 11;
                }),
            16160999589403928312ull},
        BreakLayoutCase{"BlocksOfTheirOwnOnNarrowPages",
            with(breaks(75, -3, kColumn),
                [](SGeneratedLayout& g) {
                    g.sizePerQuarter = 500;
                    g.pageWidth = 4000;
                    g.pageHeight = 15000;
                    g.blockPages = 36;
                }),
            16396007660374624917ull},
        BreakLayoutCase{"LongScoreBreakEvery4WithBlocks",
            with(breaks(2000, 4, kColumn), [](SGeneratedLayout& g) { g.textBlocks = 3; }), 3278647943622379803ull}),
    render_test::CaseName{});

// Measure lists given straight to the layout, with measures of no length
// (whose start tick a lookup answers with another measure), stretch modes
// changed on the way, pages of their own and rectangles at random.
struct DirectLayoutCase{
    // Fixes the whole random sequence, and with it the page, margins, rectangles and measures of
    // the case.
    int seed;
    std::uint64_t digest;
};

// GoogleTest finds this through the namespace of its argument and prints a failing row with it,
// instead of the bytes of the struct.
void PrintTo(const DirectLayoutCase& row, std::ostream* out)
{
    *out << "seed " << row.seed;
}

class DirectBreakLayout : public ::testing::TestWithParam<DirectLayoutCase> {};

// Drives the layout with random calls and returns the result as text. The number and order of the
// draws from r are part of each case: a draw added, dropped or moved shifts the ones after it, and
// the stored digests then no longer fit.
std::string layOutDirectly(int seed)
{
    // Widened before the multiplication; seed 0 gives 5, seed 1 gives 36 and seed 50 gives 1555.
    render_test::CLayoutRandom r(static_cast<std::uint64_t>(seed) * 31 + 5);
    platform::ScriptedPrompts prompts;
    // Declared before m, which is given its address below, so that it is still there when m is
    // destroyed.
    CLayoutGenerator bands{prompts};
    CVisMeasCreator m{prompts};
    m.ClearMeasures();
    // Drawn in a statement of its own, as are most values below: C++ leaves open in which order
    // the arguments of a call are evaluated, so two draws in one call could change places with
    // another compiler.
    const std::int32_t height = r.Below(3) == 0 ? 9000 : 29700;
    m.SetPageSize(r.Below(3) == 0 ? 8000 : 21000, height);
    m.SetBandLayout(&bands);
    CVisMeasCreator::PageMarginMap map;
    if (r.Below(3) == 0) {
        // Together these can come near 8000 + 5000 = 13000, more than a page of 9000 has, so a
        // page may be left with no room for measures.
        const std::int32_t top = r.Between(100, 8000);
        const std::int32_t bottom = r.Between(100, 5000);
        map[r.Below(4)] = {1500, top, 1500, bottom};
    }
    m.Reset({1500, 2200, 1500, 2200}, map);
    for (int i = r.Below(4); i > 0; --i) {
        // The ranges suit the large page whichever size was chosen above, so a rectangle can lie
        // outside a small page. It can also be inverted: left may be 15000 where right is 3000 +
        // 2000 = 5000.
        const std::int32_t left = r.Below(21000);
        const std::int32_t top = r.Below(29700);
        const std::int32_t right = r.Below(21000) + 2000;
        const std::int32_t bottom = r.Below(29700) + 500;
        m.AddPageRect(r.Between(-3, 5), {left, top, right, bottom});
    }
    const int count = r.Between(1, 80);
    for (int i = 0; i < count; ++i) {
        // About one measure in ten changes the units and the stretch mode first, so that one score
        // can mix several modes.
        if (r.Below(10) == 0) {
            const std::int32_t mode = r.Between(-1, 3);
            m.SetUnits(r.Between(0, 2000), 100, mode);
        }
        // About one measure in five has no length. The second draw is made only for the others, so
        // the number of draws depends on the values drawn.
        const std::int32_t length = r.Below(5) == 0 ? 0 : r.Between(1, 3000);
        const std::uint16_t flags = r.Below(3) == 0 ? tn_meas::ColumnBreak : 0;
        const std::int32_t upbeat = r.Below(6) == 0 ? r.Between(1, 900) : 0;
        // Gives 1, 2, 4 or 8.
        const int denominator = 1 << r.Below(4);
        m.AddMeasure(r.Between(0, 9), denominator, 0, length, flags, -1, upbeat);
    }
    // Finish completes the layout, so it has to run before pages, rectangles and areas are read
    // below.
    std::string text = std::to_string(m.Finish());
    for (int i = 0; i < m.GetMeasureCount(); ++i) {
        const CVisMeasure& v = m.GetMeasure(i);
        text += " " + std::to_string(v.page) + "," + std::to_string(v.measureRect.top) + ","
            + std::to_string(v.measureRect.bottom) + "," + std::to_string(v.measureRect.left) + ","
            + std::to_string(v.flags);
    }
    for (const auto& a : m.GetAreas())
        text += "|" + std::to_string(a->page) + "," + std::to_string(a->top) + "," + std::to_string(a->bottom) + ","
            + std::to_string(a->endMeasure);
    // Messages count too: a report that appears, vanishes or changes its wording alters the digest
    // even where the positions agree.
    for (const platform::PromptMessage& message : prompts.messages())
        text += "!" + message.text;
    return text;
}

TEST_P(DirectBreakLayout, StaysAsItWas)
{
    const std::string text = layOutDirectly(GetParam().seed);
    // With at most 80 measures the text is short enough to be printed whole.
    EXPECT_EQ(render_test::layoutDigest(text), GetParam().digest) << text;
}

INSTANTIATE_TEST_SUITE_P(Seeds, DirectBreakLayout,
    ::testing::Values(DirectLayoutCase{0, 17362977049299529898ull}, DirectLayoutCase{1, 7723032386606336098ull},
        DirectLayoutCase{2, 9666698759983578277ull}, DirectLayoutCase{50, 17281121045672992943ull},
        DirectLayoutCase{56, 18402820212318262021ull}, DirectLayoutCase{93, 3805435277316852228ull},
        DirectLayoutCase{99, 16846899868486405070ull}, DirectLayoutCase{165, 17030296875047909548ull}),
    [](const ::testing::TestParamInfo<DirectLayoutCase>& info) { return "Seed" + std::to_string(info.param.seed); });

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
    // Only the exact value "1" rewrites the listing; unset, or set to something else, the test
    // compares. The output stream is a temporary and closes at the end of its statement. The test
    // then skips, so that a run which only wrote the file does not count as a pass.
    const char* update = std::getenv("TN_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(file, std::ios::binary) << text;
        GTEST_SKIP() << "wrote " << file;
    }
    // Binary, as in the writing, so that line ends are read as they are stored; a carriage return
    // in the file would stay on its line and make it differ.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream expected;
    expected << in.rdbuf();
    std::vector<std::string> want;
    std::vector<std::string> got;
    // Both texts are cut into lines in the same way, each pair naming a text and the list it
    // fills. The newline at the end gives no extra empty line.
    for (auto [from, into] : {std::pair{expected.str(), &want}, std::pair{text, &got}}) {
        std::istringstream lines(from);
        for (std::string line; std::getline(lines, line);)
            into->push_back(line);
    }
    EXPECT_EQ(got, want);
}

} // namespace
