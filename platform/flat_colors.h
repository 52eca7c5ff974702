// The tints of the flat toolbar look, derived from the user's colour scheme
// by moving a colour's lightness and saturation in HLS space. Colours are
// 0x00BBGGRR; packed HLS holds the hue in bits 0-7 (0..255 for 0..360
// degrees), the lightness in bits 8-15 and the saturation in bits 16-23.
#pragma once

#include <cstdint>

namespace platform {

using ColorRef = std::uint32_t;
using PackedHls = std::uint32_t;

constexpr ColorRef makeColorRef(int red, int green, int blue)
{
    return static_cast<ColorRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

PackedHls colorToHls(ColorRef color);
ColorRef colorFromHls(PackedHls hls);

// Moves the lightness, then the saturation, by a percentage: a positive one
// towards 255 (x + (255 - x) * p / 100), a negative one towards 0
// (x * (100 + p) / 100), integer arithmetic on the byte.
ColorRef transformColorHls(ColorRef color, int lightnessPercent, int saturationPercent);

} // namespace platform
