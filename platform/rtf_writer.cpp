/*
 * Turns a document into one RTF string in two passes. The first gathers the distinct fonts and
 * colours of the text runs; the second writes them as header tables, then the paragraphs, whose
 * runs name fonts and colours by position in those tables. The tables must therefore be complete
 * before any text goes out.
 */
#include "platform/rtf_writer.h"

#include "platform/numbers.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace platform::rtf {
namespace {

using FontKey = std::tuple<std::string, std::uint8_t, std::uint8_t>; // face, charset, pitch and family

FontKey fontKey(const CharFormat& format)
{
    return {format.face, format.charset, format.pitchAndFamily};
}

template <typename T>
std::size_t indexOf(const std::vector<T>& table, const T& value)
{
    // A value that is missing yields table.size(), which addOnce takes as its signal to append.
    return static_cast<std::size_t>(std::find(table.begin(), table.end(), value) - table.begin());
}

template <typename T>
void addOnce(std::vector<T>& table, const T& value)
{
    if (indexOf(table, value) == table.size())
        table.push_back(value);
}

const char* familyWord(std::uint8_t pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return "\\froman";
    case 0x20: return "\\fswiss";
    case 0x30: return "\\fmodern";
    case 0x40: return "\\fscript";
    case 0x50: return "\\fdecor";
    default: return "\\fnil";
    }
}

// `special` are further bytes that go out as \'hh (";" ends a font table
// entry, and the font table ignores \tab and \line, so a tab or line break
// in a font name goes out as its byte).
void appendText(std::string& out, std::string_view text, std::string_view special = {})
{
    for (const char c : text) {
        // Through a signed char, 0xE9 would reach the %02x below as a negative number; as a byte
        // it comes out as \'e9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}')
            (out += '\\') += c;
        else if (special.find(c) != std::string_view::npos)
            out += cformat("\\'%02x", byte);
        else if (c == '\t')
            out += "\\tab ";
        else if (c == '\v')
            out += "\\line ";
        else if (byte < 0x20 || byte >= 0x80)
            out += cformat("\\'%02x", byte);
        else
            out += c;
    }
}

struct Tables {
    std::vector<FontKey> fonts;
    std::vector<std::uint32_t> colours; // index 0 of the written table is the automatic colour
};

Tables collectTables(const Document& document)
{
    Tables tables;
    for (const Paragraph& paragraph : document.paragraphs) {
        for (const Run& run : paragraph.runs) {
            if (run.isObject())
                continue;
            addOnce(tables.fonts, fontKey(run.format));
            if (run.format.colour != 0)
                addOnce(tables.colours, run.format.colour);
        }
    }
    // The header names font 0 as the default, so a document without text still needs one entry.
    if (tables.fonts.empty())
        tables.fonts.push_back(fontKey(CharFormat{}));
    return tables;
}

void appendHeader(std::string& out, const Tables& tables)
{
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (std::size_t i = 0; i < tables.fonts.size(); ++i) {
        const auto& [face, charset, pitchAndFamily] = tables.fonts[i];
        out += cformat("{\\f%zu%s", i, familyWord(pitchAndFamily));
        if ((pitchAndFamily & 0x03) != 0)
            out += cformat("\\fprq%d", pitchAndFamily & 0x03);
        out += cformat("\\fcharset%d ", charset);
        appendText(out, face, ";\t\v");
        out += ";}";
    }
    out += '}';
    if (!tables.colours.empty()) {
        // The lone ";" is the empty entry 0, so the first collected colour is number 1 and
        // appendFormat adds 1 to the index.
        out += "{\\colortbl ;";
        // The red part is the lowest byte: 0x336699 gives \red153\green102\blue51.
        for (const std::uint32_t colour : tables.colours)
            out += cformat("\\red%u\\green%u\\blue%u;", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        out += '}';
    }
    out += '\n';
}

// Half-points, the unit RTF gives sizes in, rounded; at least 1.
int halfPoints(int sizeTwips)
{
    // A half-point is 10 twips, so 245 twips become 250 / 10 = 25, while zero or a negative size
    // ends up as 1.
    return std::max((std::min(sizeTwips, kMaxSizeTwips) + 5) / 10, 1);
}

void appendFormat(std::string& out, const CharFormat& format, const Tables& tables)
{
    // \plain clears the earlier run's effects and colour, so only what is switched on needs
    // writing.
    out += cformat("\\plain\\f%zu\\fs%d", indexOf(tables.fonts, fontKey(format)), halfPoints(format.sizeTwips));
    if ((format.effects & Bold) != 0)
        out += "\\b";
    if ((format.effects & Italic) != 0)
        out += "\\i";
    if ((format.effects & Underline) != 0)
        out += "\\ul";
    if (format.colour != 0)
        out += cformat("\\cf%zu", indexOf(tables.colours, format.colour) + 1);
    // Ends the last control word; without it, text "7" after \fs24 would read as \fs247.
    out += ' ';
}

void appendParagraph(std::string& out, const Paragraph& paragraph, const Tables& tables)
{
    out += "\\pard";
    if (paragraph.alignment == Alignment::Centre)
        out += "\\qc";
    else if (paragraph.alignment == Alignment::Right)
        out += "\\qr";
    out += ' ';
    // Null at each paragraph's start, so its first text run writes its format in full; later runs
    // write one only when it changes. Object runs leave it as it is.
    const CharFormat* current = nullptr;
    for (const Run& run : paragraph.runs) {
        if (run.isObject()) {
            out += run.object;
            continue;
        }
        if (current == nullptr || !(*current == run.format))
            appendFormat(out, run.format, tables);
        current = &run.format;
        appendText(out, run.text);
    }
}

} // namespace

std::string writeRtf(const Document& document)
{
    const Tables tables = collectTables(document);
    std::string out;
    appendHeader(out, tables);
    for (const Paragraph& paragraph : document.paragraphs) {
        // \par stands between paragraphs, so none follows the last; the address tells the first
        // from an equal one.
        if (&paragraph != &document.paragraphs.front())
            out += "\\par\n";
        appendParagraph(out, paragraph, tables);
    }
    out += "}";
    return out;
}

} // namespace platform::rtf
