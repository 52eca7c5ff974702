#include "platform/text_metrics.h"

#include <cstdlib>

namespace platform {

namespace {

    // The number of code points of UTF-8 text (continuation bytes not counted).
    std::int32_t CodePointCount(std::string_view text)
    {
        std::int32_t count = 0;
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++count;
        return count;
    }

} // namespace

TextExtent FixedTextMetrics::Measure(const FontSpec& font, std::string_view text) const
{
    const std::int32_t height = std::abs(font.height);
    return {CodePointCount(text) * height * widthPercent_ / 100, height};
}

bool FixedTextMetrics::HasGlyph(const FontSpec&, char32_t codePoint) const
{
    return codePoint != missing_;
}

} // namespace platform
