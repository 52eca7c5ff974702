// The chord-name form of a text: sharp and flat signs, and the bass letter
// behind a slash underlined once or twice.
#pragma once

#include "platform/draw_types.h"

#include <string>
#include <string_view>

namespace platform {
class TextMetrics;
}

struct SChordText {
    std::string text; // UTF-8
    int underline = 0; // 1 single, 2 double: the painter draws the line itself
    int underlineIndex = -1; // the code point it goes under
};

// `text` is Windows-1252. With metrics and a font that has the combining low
// line (single or double), the mark is put into the text instead of handed
// out.
SChordText FormatChordText(std::string_view text, const platform::TextMetrics* metrics, const platform::FontSpec* font);
