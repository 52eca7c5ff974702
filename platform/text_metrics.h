// Measuring text in page units (0.01 mm) with a font descriptor. Layouts and
// builds measure through this one service with fixed fonts and no hinting,
// so a score gives the same sizes on every machine and device; the painter
// draws with the same descriptors.
#pragma once

#include "platform/draw_types.h"

#include <cstdint>
#include <string_view>

namespace platform {

// The extent of a text: its advance width and the font's line height.
struct TextExtent {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const TextExtent&) const = default;
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // The extent of UTF-8 `text` on one line in `font`; an empty text is
    // 0 wide and one line high.
    virtual TextExtent Measure(const FontSpec& font, std::string_view text) const = 0;
    // Whether the font has a glyph of its own for the code point (combining
    // marks included), without falling back to another font.
    virtual bool HasGlyph(const FontSpec& font, char32_t codePoint) const = 0;
};

// The deterministic double of the tests: every code point is `widthPercent`
// percent of the font height wide, a line is the font height high, and
// every glyph exists unless it was declared missing.
class FixedTextMetrics final : public TextMetrics {
public:
    explicit FixedTextMetrics(int widthPercent = 50)
        : widthPercent_(widthPercent)
    {
    }
    TextExtent Measure(const FontSpec& font, std::string_view text) const override;
    bool HasGlyph(const FontSpec& font, char32_t codePoint) const override;
    void SetMissingGlyph(char32_t codePoint) { missing_ = codePoint; }

private:
    int widthPercent_;
    char32_t missing_ = 0;
};

} // namespace platform
