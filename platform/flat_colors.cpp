/*
 * Converts colours to packed hue, lightness and saturation bytes and back, and tints a colour on
 * the way between. transformColorHls unpacks the three bytes that colorToHls gives, moves two of
 * them with movedByte and hands the repacked word to colorFromHls. The float work is cut down to
 * bytes at each conversion, so a round trip can come back slightly off the colour it started from.
 */
#include "platform/flat_colors.h"

#include <algorithm>

namespace platform {
namespace {

int red(ColorRef c) { return static_cast<int>(c & 0xFF); }
int green(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

int toByte(float value)
{
    // The cast drops the fraction, so 0.5 gives 127, not 128.
    return std::clamp(static_cast<int>(value * 255.0F), 0, 255);
}

// One channel of the double-hexcone back-conversion.
float hueToChannel(float m1, float m2, float hue)
{
    // Callers pass a hue of 0..360 shifted by at most 120 degrees, so one turn either way brings
    // it into range.
    if (hue > 360.0F)
        hue -= 360.0F;
    if (hue < 0.0F)
        hue += 360.0F;
    if (hue < 60.0F)
        return m1 + (m2 - m1) * hue / 60.0F;
    if (hue < 180.0F)
        return m2;
    if (hue < 240.0F)
        return m1 + (m2 - m1) * (240.0F - hue) / 60.0F;
    return m1;
}

int movedByte(int value, int percent)
{
    // With percentages from -100 to 100 the result stays a byte, which the repacking relies on:
    // 200 moved by 50 gives 200 + 2750 / 100 = 227, and by -50 gives 100.
    if (percent > 0)
        return value + (255 - value) * percent / 100;
    if (percent < 0)
        return value * (100 + percent) / 100;
    return value;
}

} // namespace

PackedHls colorToHls(ColorRef color)
{
    const int r = red(color);
    const int g = green(color);
    const int b = blue(color);
    const int maxC = std::max({r, g, b});
    const int minC = std::min({r, g, b});
    const float lightness = static_cast<float>(maxC + minC) / 510.0F;
    float saturation = 0.0F;
    float hue = 0.0F;
    if (maxC != minC) {
        const float delta = static_cast<float>(maxC - minC);
        // Unequal channels keep both divisors above zero: the sum is then neither 0 nor 510.
        saturation = lightness <= 0.5F ? delta / static_cast<float>(maxC + minC)
                                       : delta / static_cast<float>(510 - maxC - minC);
        const float rc = static_cast<float>(maxC - r) / delta;
        const float gc = static_cast<float>(maxC - g) / delta;
        const float bc = static_cast<float>(maxC - b) / delta;
        // Blue first, then green, then red when several are the maximum.
        if (b == maxC)
            hue = 4.0F + gc - rc;
        else if (g == maxC)
            hue = 2.0F + rc - bc;
        else
            hue = bc - gc;
        hue *= 60.0F;
        // A red maximum with more blue than green gives a negative hue, so -30 becomes 330.
        if (hue < 0.0F)
            hue += 360.0F;
        if (hue > 360.0F)
            hue -= 360.0F;
    }
    const int hueByte = std::clamp(static_cast<int>(hue * 255.0F / 360.0F), 0, 255);
    return static_cast<PackedHls>(hueByte | (toByte(lightness) << 8) | (toByte(saturation) << 16));
}

ColorRef colorFromHls(PackedHls hls)
{
    const float hue = static_cast<float>(hls & 0xFF) * 360.0F / 255.0F;
    const float lightness = static_cast<float>((hls >> 8) & 0xFF) / 255.0F;
    const float saturation = static_cast<float>((hls >> 16) & 0xFF) / 255.0F;
    // Without saturation the hue has no meaning, and the lightness byte is used as it is, with no
    // float rounding.
    if (saturation == 0.0F) {
        const int grey = static_cast<int>((hls >> 8) & 0xFF);
        return makeColorRef(grey, grey, grey);
    }
    const float m2 = lightness <= 0.5F ? lightness * (1.0F + saturation)
                                       : lightness + saturation - lightness * saturation;
    const float m1 = 2.0F * lightness - m2;
    return makeColorRef(toByte(hueToChannel(m1, m2, hue + 120.0F)), toByte(hueToChannel(m1, m2, hue)),
        toByte(hueToChannel(m1, m2, hue - 120.0F)));
}

ColorRef transformColorHls(ColorRef color, int lightnessPercent, int saturationPercent)
{
    const PackedHls hls = colorToHls(color);
    const int hue = static_cast<int>(hls & 0xFF);
    const int lightness = movedByte(static_cast<int>((hls >> 8) & 0xFF), lightnessPercent);
    const int saturation = movedByte(static_cast<int>((hls >> 16) & 0xFF), saturationPercent);
    return colorFromHls(static_cast<PackedHls>(hue | (lightness << 8) | (saturation << 16)));
}

} // namespace platform
