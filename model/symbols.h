// The notation's named symbols: key and mode signs, note heads and dots,
// articulations, bowings, accordion bass rows, ornaments, accidentals and
// octave marks. A Symbol element (0x1092) stores a symbol's name as its text;
// the painter looks the name up for the glyphs of the symbol font
// ("TirvonSymbols Normal"), their size and vertical offset, and the reading of
// older documents turns their numeric symbol ids into names.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// One row of the fixed symbol table.
struct SSymbolRow {
    // The identifier stored in Symbol elements; compared without regard to case.
    std::string_view name;
    // The old format's symbol number plus 1; -1 when the symbol had no number.
    int32_t legacyId;
    // Default side mode for placing the symbol: 0, 1 or 2 (2: two glyph forms).
    int32_t sideMode;
    // Character codes in the symbol font; 0 means none.
    char glyph1;
    char glyph2;
    // 1 for symbols that sit on a note (note signs, dots, stops, accordion
    // rows, key accidentals), else 0.
    int32_t noteAttached;
    // Glyph height in percent of its plain height.
    int32_t sizePercent;
    // Downward shift in percent of the scaled glyph height (negative: upward).
    int32_t verticalOffsetPercent;
};

// Access object for the symbol table; it holds no data, so it may be made
// anywhere it is needed.
class CTirvonSymbol {
public:
    static constexpr int kRowCount = 78;

    // All rows in table order.
    static std::span<const SSymbolRow> Rows();

    // The row whose name equals `name` without regard to case, or null.
    static const SSymbolRow* FindByName(std::string_view name);

    // The index of that row, or -1.
    static int IndexOfName(std::string_view name);

    // The name of the row whose legacy id is `oldNumber` + 1; `hasGlyph` tells
    // whether that row has a first glyph (false when nothing matches). Empty
    // when no row matches; a symbol without an old number is never given.
    static std::optional<std::string_view> NameFromLegacyId(int32_t oldNumber, bool& hasGlyph);

    // The display name of `row` (0 to kRowCount - 1) from the string table, in
    // the interface language; empty for rows without one and out-of-range rows.
    static std::string DisplayName(int row);
};
