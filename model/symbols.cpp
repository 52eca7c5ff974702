/*
 * Keeps the fixed table of named symbols and looks rows up by name, by old symbol number or by
 * index. The searches run from the first row down, and a row's place in the table is the index
 * that callers get and pass back. Display names come from one string-table text whose comma-ended
 * pieces run parallel to the rows, so inserting, removing or moving a row requires the same change
 * in that text. The table is constant, so the calls need no order.
 */
#include "model/symbols.h"

#include "model/string_ids.h"
#include "platform/string_table.h"

#include <array>
#include <cstddef>

namespace {

// A row with this as its first glyph can still be found by name or old number; NameFromLegacyId
// then reports that it has no glyph.
constexpr char kNone = 0;

// name, legacy id, side mode, glyph 1, glyph 2, note-attached, size %, vertical offset %
constexpr std::array<SSymbolRow, CTirvonSymbol::kRowCount> kSymbols{{
    {"major", 1, 2, 0x6D, 0x4D, 0, 100, 0},
    {"minor", 2, 2, 0x6E, 0x4E, 0, 100, 0},
    {"aeolic", 3, 2, 0x65, 0x45, 0, 100, -20},
    {"doric", 4, 2, 0x64, 0x44, 0, 100, 0},
    {"ionic", 5, 2, 0x6A, 0x4A, 0, 100, 0},
    {"mixolydic", 6, 2, 0x78, 0x58, 0, 100, -20},
    {"phrygic", 7, 2, 0x73, 0x53, 0, 100, 0},
    {"lydic", 8, 2, 0x6C, 0x4C, 0, 200, -10},
    {"t-note", 13, 2, 0x70, 0x6F, 1, 120, 30},
    {"t-dot", 14, 0, 0x2E, kNone, 1, 100, 70},
    {"t-stop", 15, 1, 0x76, kNone, 1, 45, -60},
    {"t-small", 16, 2, 0x72, 0x71, 1, 120, 30},
    {"multiply", 17, 0, 0x25, kNone, 0, 100, 0},
    {"comma", 18, 0, 0x2C, kNone, 0, 300, -75},
    {"phrase", 19, 0, 0x2F, kNone, 0, 300, 0},
    {"toe", 23, 1, 0x5E, kNone, 0, 100, 0},
    {"heel", 24, 0, 0x63, kNone, 0, 100, -30},
    {"segno", 25, 0, 0x24, kNone, 0, 200, 0},
    {"coda", 26, 0, 0x26, kNone, 0, 110, 0},
    {"staccato", 20, 0, 0x5C, kNone, 0, 100, 0},
    {"l-accent", 27, 0, 0x56, kNone, 0, 130, -10},
    {"tenuto", 28, 0, 0x7C, kNone, 0, 1000, 0},
    {"stac-l", 29, 0, 0x7D, kNone, 0, 60, 0},
    {"stac-r", 30, 0, 0x7B, kNone, 0, 60, 0},
    {"marcato-l", 21, 0, 0x3C, kNone, 0, 130, 0},
    {"marcato-r", 22, 0, 0x3E, kNone, 0, 130, 0},
    {"fermato-l", 11, 0, 0x28, kNone, 0, 400, 0},
    {"fermato-r", 12, 0, 0x29, kNone, 0, 400, 0},
    {"portato-l", -1, 0, 0x5B, kNone, 0, 200, 0},
    {"portato-r", -1, 0, 0x5D, kNone, 0, 200, 0},
    {"repeat-start", -1, 0, 0x3B, kNone, 0, 50, 25},
    {"repeat-end", -1, 0, 0x3A, kNone, 0, 50, -25},
    {"stopped", -1, 0, 0x2B, kNone, 0, 100, 0},
    {"flageolet", -1, 0, 0x4F, kNone, 0, 100, 0},
    {"upbow-l", -1, 0, 0x3E, kNone, 0, 100, 0},
    {"upbow-r", -1, 0, 0x3C, kNone, 0, 100, 0},
    {"downbow-l", -1, 0, 0x21, kNone, 0, 300, 0},
    {"downbow-r", -1, 0, 0x3F, kNone, 0, 300, 0},
    {"acc-0", 31, 1, 0x30, kNone, 1, 100, 0},
    {"acc-1", 32, 1, 0x31, kNone, 1, 100, 0},
    {"acc-2", 33, 1, 0x32, kNone, 1, 100, 0},
    {"acc-3", 34, 1, 0x33, kNone, 1, 100, 0},
    {"acc-4", 35, 0, 0x34, kNone, 1, 100, 0},
    {"acc-5", 36, 0, 0x35, kNone, 1, 100, 0},
    {"acc-6", 37, 0, 0x36, kNone, 1, 100, 0},
    {"slideu-tr4", -1, 0, 0x41, kNone, 0, 100, 0},
    {"slideu-tr3", -1, 0, 0x61, kNone, 0, 100, 0},
    {"slided-tr4", -1, 0, 0x46, kNone, 0, 100, 0},
    {"slided-tr3", -1, 0, 0x66, kNone, 0, 100, 0},
    {"slideu-tr4-l", -1, 0, 0x47, kNone, 0, 100, 0},
    {"slided-tr4-l", -1, 0, 0x67, kNone, 0, 100, 0},
    {"slideu-tr4-m", -1, 0, 0x5F, kNone, 0, 100, 0},
    {"slided-tr4-m", -1, 0, 0x60, kNone, 0, 100, 0},
    {"pralltriller4", -1, 0, 0x48, kNone, 0, 100, 0},
    {"pralltriller3", -1, 0, 0x68, kNone, 0, 100, 0},
    {"pralltriller2", -1, 0, 0x49, kNone, 0, 100, 0},
    {"triller4-m", -1, 0, 0x4B, kNone, 0, 100, 0},
    {"triller3-m", -1, 0, 0x69, kNone, 0, 100, 0},
    {"mordent", -1, 0, 0x57, kNone, 0, 100, 0},
    {"tr-slide", -1, 0, 0x79, kNone, 0, 100, 0},
    {"sslide-tr3", -1, 0, 0x59, kNone, 0, 100, 0},
    {"turn", -1, 0, 0x62, kNone, 0, 100, 0},
    {"turninv", -1, 0, 0x5A, kNone, 0, 100, 0},
    {"turnslash", -1, 0, 0x6B, kNone, 0, 100, 0},
    {"turnup", -1, 0, 0x7A, kNone, 0, 100, 0},
    {"shake1", -1, 0, 0x22, kNone, 0, 100, 0},
    {"shake2", -1, 0, 0x3D, kNone, 0, 100, 0},
    {"shake3", -1, 0, 0x7E, kNone, 0, 100, 0},
    {"forefall", -1, 0, 0x23, kNone, 0, 100, 0},
    {"backfall", -1, 0, 0x27, kNone, 0, 100, 0},
    {"flat", -1, 0, 0x37, kNone, 0, 100, 0},
    {"natural", -1, 0, 0x38, kNone, 0, 100, 0},
    {"sharp", -1, 0, 0x39, kNone, 0, 100, 0},
    {"trill", -1, 0, 0x43, kNone, 0, 100, 0},
    {"key-sharp", -1, 2, 0x70, 0x6F, 1, 100, 0},
    {"key-flat", -1, 2, 0x70, 0x6F, 1, 100, 0},
    {"8va", 9, 0, kNone, kNone, 0, 100, 0},
    {"8va bassa", 10, 0, kNone, kNone, 0, 100, 0},
}};

// Symbol names are ASCII, so an ASCII case fold compares them fully.
char foldAscii(char c)
{
    // Bytes outside A to Z pass unchanged, so digits, "-" and spaces in names must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Equal lengths keep b[i] in range in the loop below, and stop "acc" from matching "acc-0".
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

// Piece `index` of a list whose pieces each end in ","; empty when the list
// has fewer pieces (a text after the last "," is a piece too).
std::string_view pieceOfList(std::string_view list, int index)
{
    std::size_t start = 0;
    // Each pass skips one piece: in "a,b,c," with index 2, start goes from 0 to 2 to 4, where "c"
    // begins.
    for (int i = 0; i < index; ++i) {
        const std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos)
            return {};
        start = comma + 1;
    }
    // With no further comma, find gives npos, and substr cuts the oversized length at the end of
    // the list. As start is at most the list's size, substr cannot throw; right after a final
    // comma it gives an empty piece.
    return list.substr(start, list.find(',', start) - start);
}

} // namespace

std::span<const SSymbolRow> CTirvonSymbol::Rows()
{
    // The span views static data, so it stays valid for the whole run.
    return kSymbols;
}

const SSymbolRow* CTirvonSymbol::FindByName(std::string_view name)
{
    const int index = IndexOfName(name);
    // The sign is tested before the cast, as -1 would become a huge index. The pointer leads into
    // the static table, so the caller must not free it.
    return index < 0 ? nullptr : &kSymbols[static_cast<std::size_t>(index)];
}

int CTirvonSymbol::IndexOfName(std::string_view name)
{
    // The first match wins, so names must stay unique regardless of case; a later duplicate could
    // never be found.
    for (std::size_t i = 0; i < kSymbols.size(); ++i) {
        if (equalsIgnoringCase(kSymbols[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string_view> CTirvonSymbol::NameFromLegacyId(int32_t oldNumber, bool& hasGlyph)
{
    // Set before the first return, so that each path without a match leaves it false.
    hasGlyph = false;
    // -1 marks "no old number"; an old number of -2 must not reach those rows.
    // 64-bit so that the largest old number cannot overflow.
    const int64_t legacyId = int64_t{oldNumber} + 1;
    // Old number -2 becomes -1 and stops here. Old number -1 becomes 0, which passes but equals no
    // row's id.
    if (legacyId < 0)
        return std::nullopt;
    // Ids do not follow row order ("staccato" with 20 comes after "coda" with 26), so the id
    // cannot serve as an index.
    for (const SSymbolRow& row : kSymbols) {
        if (row.legacyId == legacyId) {
            // Old number 0 becomes 1 and gives "major" with a glyph; old number 8 becomes 9 and
            // gives "8va" without one.
            hasGlyph = row.glyph1 != kNone;
            return row.name;
        }
    }
    return std::nullopt;
}

std::string CTirvonSymbol::DisplayName(int row)
{
    // A negative row has to be caught here: the loop in pieceOfList would not run for it and the
    // first symbol's name would come back.
    if (row < 0 || row >= kRowCount)
        return {};
    // The piece only views the loaded text, so it is copied into a string within the same
    // expression.
    return std::string(pieceOfList(platform::loadString(str::SymbolDisplayNames), row));
}
