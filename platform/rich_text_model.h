// The formatted text of a text block: paragraphs of runs that share one
// character format, and opaque embedded objects kept as the RTF groups they
// came in. Text is Windows-1252. Positions count the bytes of the runs' text
// and one for each paragraph break, so they index the plain text; an
// embedded object takes no position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::rtf {

// Character effect bits.
enum Effect : std::uint8_t {
    Bold = 1,
    Italic = 2,
    Underline = 4,
};

// Paragraph alignment; the values are those the editing commands use.
enum class Alignment : std::uint8_t {
    Left = 1,
    Right = 2,
    Centre = 3,
};

inline constexpr int kDefaultSizeTwips = 240; // 12 point, the RTF default
inline constexpr int kMaxSizeTwips = 32760;    // 1638 point; larger sizes are written as this

struct CharFormat {
    std::uint8_t effects = 0;        // Effect bits
    std::string face;                // font face name; empty: the default face
    std::uint8_t charset = 0;        // font character set (0 ANSI, 2 symbol)
    std::uint8_t pitchAndFamily = 0; // pitch in bits 0-1, family in bits 4-7
    int sizeTwips = kDefaultSizeTwips; // character height, 1/1440 inch
    std::uint32_t colour = 0;        // 0x00BBGGRR; 0 is the automatic colour

    bool operator==(const CharFormat&) const = default;
};

// Text in one format, or an embedded object: a whole "{\object ...}" or
// "{\pict ...}" group, never interpreted, written back byte for byte; an
// object's own format is the default one.
struct Run {
    CharFormat format;
    std::string text;   // may hold '\t' (tab) and '\v' (line break)
    std::string object; // raw RTF group; when set, text is empty

    bool isObject() const { return !object.empty(); }
    bool operator==(const Run&) const = default;
};

struct Paragraph {
    Alignment alignment = Alignment::Left;
    std::vector<Run> runs;

    bool operator==(const Paragraph&) const = default;
};

// Always at least one paragraph.
struct Document {
    std::vector<Paragraph> paragraphs{1};

    bool operator==(const Document&) const = default;
};

// Positions [start, end); start <= end after clamping to the text length.
struct TextRange {
    std::size_t start = 0;
    std::size_t end = 0;

    bool empty() const { return start >= end; }
    bool operator==(const TextRange&) const = default;
};

// The text with paragraphs separated by "\n"; line breaks are "\n" too, so
// the length equals textLength(). Objects leave nothing.
std::string plainText(const Document& document);
std::size_t textLength(const Document& document);
// No text and no embedded object.
bool isEmpty(const Document& document);

// Drops empty text runs and joins neighbouring text runs of one format.
void normalise(Paragraph& paragraph);

// Replaces the whole content: one paragraph per line of `text` ("\r\n",
// "\r" or "\n" end a line; '\v' stays a line break), all in `format` and
// with the first paragraph's alignment. Embedded objects are dropped.
void setPlainText(Document& document, std::string_view text, const CharFormat& format);

// Changes the format of the text in `range`; objects keep theirs.
void setEffect(Document& document, TextRange range, Effect effect, bool on);
void setFace(Document& document, TextRange range, const std::string& face, std::uint8_t charset,
    std::uint8_t pitchAndFamily);
void setSizeTwips(Document& document, TextRange range, int sizeTwips);
void setColour(Document& document, TextRange range, std::uint32_t colour);
// Every paragraph that `range` touches; an empty range touches the one it
// stands in.
void setAlignment(Document& document, TextRange range, Alignment alignment);

// The format text typed at `position` would take: that of the character
// before it in the same paragraph, else of the paragraph's first character;
// none in a paragraph without text.
std::optional<CharFormat> formatAt(const Document& document, std::size_t position);
// The effect bits every character of `range` has; for a range without
// characters those of formatAt(range.start), 0 when there is none.
std::uint8_t commonEffects(const Document& document, TextRange range);
// The alignment every paragraph `range` touches has; none when they differ.
std::optional<Alignment> commonAlignment(const Document& document, TextRange range);

// A copy of `range`: the text, the paragraphs it touches with their
// alignment, and the objects at positions in [start, end) (and at the very
// end when the range reaches it).
Document extract(const Document& document, TextRange range);
// Replaces `range` (with the objects extract would give) by `inserted`;
// returns the positions the inserted text takes. The paragraph the range
// starts in keeps its alignment.
TextRange replace(Document& document, TextRange range, const Document& inserted);

} // namespace platform::rtf
