// Plain descriptors of what a drawing device draws with: colours, pens,
// brushes and fonts. They carry no device object; the device (the screen,
// an image, the printer, PDF, SVG or the recording double of the tests)
// turns them into its own objects when it draws, and text is measured from
// the same font descriptor, so a layout and its painting agree.
//
// Lengths are page units of 0.01 mm unless a field says otherwise.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A colour as the files store it: 0x00BBGGRR.
using ColorRef = std::uint32_t;

constexpr ColorRef MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return ColorRef{red} | (ColorRef{green} << 8) | (ColorRef{blue} << 16);
}
constexpr std::uint8_t RedOf(ColorRef c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(ColorRef c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(ColorRef c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

enum class PenStyle { Solid, Dash, Dot, DashDot, Null };

// A pen of `width` page units; width 0 draws the thinnest line the device has.
struct PenSpec {
    PenStyle style = PenStyle::Solid;
    std::int32_t width = 0;
    ColorRef color = 0;
    // A dash pattern of its own in page units (both above 0), drawn with
    // flat ends; otherwise the style's pattern.
    std::int32_t dashOn = 0;
    std::int32_t dashOff = 0;

    bool operator==(const PenSpec&) const = default;
};

// A solid fill in a colour, or the null brush that fills nothing.
struct BrushSpec {
    bool null = false;
    ColorRef color = 0;

    bool operator==(const BrushSpec&) const = default;
};

// A font by face and character height. The face is UTF-8 and is resolved by
// the device's font matching (Debian's metric-compatible faces stand in for
// the faces that scores name); the symbol font is named by its family.
struct FontSpec {
    std::string face;                // UTF-8 family name
    std::int32_t height = 0;         // character height (em), page units
    std::int32_t weight = 400;       // 100..900; 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::int32_t escapement = 0;     // text angle in tenths of a degree, counter-clockwise

    bool operator==(const FontSpec&) const = default;
};

} // namespace platform
