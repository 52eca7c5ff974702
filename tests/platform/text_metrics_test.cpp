// Measuring text: the Qt service over the installed fonts and the test
// double.
#include "platform/qt_canvas.h"
#include "platform/text_metrics.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Qt needs a QGuiApplication before fonts can be used, and a process may hold only one at a time.
// It is therefore made once for the suite and shared by its tests, while each test gets its own
// metrics and font.
class QtTextMetricsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    static void TearDownTestSuite() { app_.reset(); }

    platform::QtTextMetrics metrics;
    platform::FontSpec serif{"Liberation Serif", 400};

private:
    // QGuiApplication takes argc by reference and goes on using argv, so both must outlive it; as
    // static members they do.
    static inline int argc_ = 1;
    static inline char arg0_[] = "tn_platform_tests";
    static inline char* argv_[] = {arg0_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(QtTextMetricsTest, ExtentScalesWithTheFontHeightAndNotWithAnyDevice)
{
    const platform::TextExtent small = metrics.Measure(serif, "Allegro");
    platform::FontSpec large = serif;
    large.height = 800;
    const platform::TextExtent big = metrics.Measure(large, "Allegro");
    EXPECT_GT(small.width, 0);
    // Doubling the height from 400 to 800 should double the extent; the tolerance of 1 leaves room
    // for rounding.
    EXPECT_NEAR(big.width, 2 * small.width, 1);
    EXPECT_NEAR(big.height, 2 * small.height, 1);
    EXPECT_EQ(metrics.Measure(serif, "Allegro"), small) << "the same text measures the same every time";
    EXPECT_GT(metrics.Measure(serif, "Allegro moderato").width, small.width);
    EXPECT_EQ(metrics.Measure(serif, "").width, 0);
}

TEST_F(QtTextMetricsTest, KnowsWhichGlyphsAFontHas)
{
    const platform::FontSpec dejavu{"DejaVu Sans", 400};
    EXPECT_TRUE(metrics.HasGlyph(dejavu, U'\u266F'));
    EXPECT_TRUE(metrics.HasGlyph(dejavu, U'A'));
    EXPECT_FALSE(metrics.HasGlyph(dejavu, U'\U0010FFFD')) << "a private-use code point no font of ours holds";
}

TEST(FixedTextMetrics, CountsCodePointsAtAFixedWidth)
{
    platform::FixedTextMetrics metrics(50);
    const platform::FontSpec font{"Any", 200};
    // The constructor's 50 is a percentage of the font height: three code points at 200 give 3 *
    // 200 * 50 / 100 = 300. Counting bytes instead would make the next text 300 wide, not 100.
    EXPECT_EQ(metrics.Measure(font, "abc"), (platform::TextExtent{300, 200}));
    EXPECT_EQ(metrics.Measure(font, "\u266F"), (platform::TextExtent{100, 200})) << "one code point of three bytes";
    metrics.SetMissingGlyph(U'\u0332');
    EXPECT_FALSE(metrics.HasGlyph(font, U'\u0332'));
    EXPECT_TRUE(metrics.HasGlyph(font, U'\u0333'));
}

} // namespace
