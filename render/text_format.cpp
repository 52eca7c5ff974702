/*
 * Rewrites a chord name character by character into UTF-8 and notes where the bass letter lands.
 * Then the underline goes into the text as a combining mark if the font has the glyph, or else out
 * to the caller as a kind and a code point index.
 */
#include "render/text_format.h"

#include "platform/text_encoding.h"
#include "platform/text_metrics.h"

namespace {

bool IsChordLetter(char c)
{
    return c >= 'A' && c <= 'G';
}

bool IsChordLetterAnyCase(char c)
{
    return IsChordLetter(c) || (c >= 'a' && c <= 'g');
}

} // namespace

SChordText FormatChordText(std::string_view text, const platform::TextMetrics* metrics, const platform::FontSpec* font)
{
    const bool slashChord = text.starts_with("/");
    const std::size_t slash = text.find('/');
    const std::size_t bass = slash != std::string_view::npos && slash + 1 < text.size() ? slash + 1 : text.npos;
    bool letterSeen = false;
    int underline = 0;
    int count = 0; // code points written
    int bassIndex = -1; // the code point of the bass letter
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "/G_" loses its "_" and underlines the G, "/G=" does so twice. Ahead of the first chord
        // letter, or without a leading slash, both characters stay text.
        if (slashChord && letterSeen && (c == '_' || c == '=')) {
            underline = c == '_' ? 1 : 2;
            continue;
        }
        if (IsChordLetter(c))
            letterSeen = true;
        if (i == bass)
            bassIndex = count;
        // A "b" is a flat just behind a letter from A to G of either case, so "Bb" keeps its first
        // letter.
        if (c == '#')
            out += "\u266F";
        else if (c == 'b' && i > 0 && IsChordLetterAnyCase(text[i - 1]))
            out += "\u266D";
        else
            out += platform::cp1252ToUtf8(text.substr(i, 1));
        ++count;
    }
    SChordText result;
    if (underline != 0 && bassIndex >= 0) {
        const char32_t mark = underline == 1 ? U'\u0332' : U'\u0333';
        if (metrics != nullptr && font != nullptr && metrics->HasGlyph(*font, mark)) {
            // Insert the combining mark behind the bass letter's code point.
            std::size_t at = 0;
            // UTF-8 continuation bytes are skipped in the count; a bass letter at the end leaves
            // `at` at the end of the text.
            for (int seen = 0; at < out.size(); ++at) {
                if ((static_cast<unsigned char>(out[at]) & 0xC0) != 0x80 && seen++ == bassIndex + 1)
                    break;
            }
            out.insert(at, underline == 1 ? "\u0332" : "\u0333");
        } else {
            result.underline = underline;
            result.underlineIndex = bassIndex;
        }
    }
    result.text = std::move(out);
    return result;
}
