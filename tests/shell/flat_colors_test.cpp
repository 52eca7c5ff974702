// The HLS transform behind the flat look's tints.
#include "platform/flat_colors.h"

#include <gtest/gtest.h>

namespace {

using platform::colorFromHls;
using platform::colorToHls;
using platform::ColorRef;
using platform::makeColorRef;
using platform::transformColorHls;

struct TintRow {
    const char* name;
    ColorRef base;
    int lightness;
    int saturation;
    ColorRef expected;
};

class FlatTints : public ::testing::TestWithParam<TintRow> {};

TEST_P(FlatTints, FollowTheBaseColour)
{
    const TintRow& row = GetParam();
    EXPECT_EQ(transformColorHls(row.base, row.lightness, row.saturation), row.expected) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Recipes, FlatTints,
    ::testing::Values(
        // Lightness 255 moved by 20 percent stays 255: a white face stays white.
        TintRow{"white face", makeColorRef(255, 255, 255), 20, 0, makeColorRef(255, 255, 255)},
        // A grey has no saturation to move and keeps its hue.
        TintRow{"grey face lighter", makeColorRef(200, 200, 200), 20, 0, makeColorRef(211, 211, 211)},
        TintRow{"grey separator", makeColorRef(200, 200, 200), -15, 0, makeColorRef(170, 170, 170)},
        TintRow{"black stays black", makeColorRef(0, 0, 0), -27, 0, makeColorRef(0, 0, 0)},
        TintRow{"unchanged but for truncation", makeColorRef(0, 120, 215), 0, 0, makeColorRef(0, 120, 214)},
        // The hot fill of a blue highlight: pale, still blue.
        TintRow{"hot fill", makeColorRef(0, 120, 215), 70, -57, makeColorRef(190, 212, 229)}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(HlsConversion, PacksHueLightnessAndSaturation)
{
    // Pure red: hue 0, lightness one half, full saturation.
    EXPECT_EQ(colorToHls(makeColorRef(255, 0, 0)), 0xFF7F00U);
    EXPECT_EQ(colorToHls(makeColorRef(128, 128, 128)) & 0xFF00FFU, 0U) << "a grey has hue and saturation 0";
    // Blue is the maximum first when blue and green tie (cyan sits at 180 degrees).
    EXPECT_EQ(colorToHls(makeColorRef(0, 255, 255)) & 0xFF, 127U);
    EXPECT_EQ(colorFromHls(0x008000U), makeColorRef(128, 128, 128));
}

} // namespace
