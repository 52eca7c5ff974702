/*
 * Turns the symbol palette's category strings and item codes into data the rest of the shell can
 * use. parsePaletteEntries() splits a category string into labels and codes; paletteDropOf() then
 * takes a code's first letter to a row of a fixed table and passes the remainder on as the drop
 * code. The category list and pictureOfItem() tie entries to their pictures. Everything here is
 * constant data or a function of its arguments.
 */
#include "shell/palette_items.h"

#include "model/element_types.h"
#include "shell/services_string_ids.h"

#include <algorithm>
#include <array>

namespace shell {
namespace {

struct ItemCodeRow {
    char letter;
    int handlerSlot;
    int elementType;
};

// The slots of the score view's selection whose handlers place palette items.
enum HandlerSlot : int {
    kNoteHandler = 1,
    kNotePositionHandler = 5,
    kStemHandler = 6,
    kBarHandler = 8,
    kTickHandler = 10,
};

// Letters are case-sensitive: 's' goes to the note position handler, 'S' to the tick handler.
// itemCodeRow() returns positions in this table, so reordering rows changes its results.
constexpr std::array kItemCodes = {
    ItemCodeRow{'s', kNotePositionHandler, tn_type::Symbol}, ItemCodeRow{'h', kStemHandler, tn_type::Symbol},
    ItemCodeRow{'S', kTickHandler, tn_type::Symbol}, ItemCodeRow{'a', kNoteHandler, tn_type::Note},
    ItemCodeRow{'n', kNoteHandler, tn_type::Note}, ItemCodeRow{'t', kNotePositionHandler, tn_type::Text},
    ItemCodeRow{'T', kTickHandler, tn_type::Text}, ItemCodeRow{'H', kStemHandler, tn_type::Text},
    ItemCodeRow{'j', kStemHandler, tn_type::Stem}, ItemCodeRow{'l', kStemHandler, tn_type::Slur},
    ItemCodeRow{'R', kNotePositionHandler, tn_type::Ornament}, ItemCodeRow{'C', kBarHandler, tn_type::Crescendo},
    ItemCodeRow{'L', kNotePositionHandler, tn_type::Line}, ItemCodeRow{'b', kTickHandler, tn_type::MeasureBreak},
    ItemCodeRow{'m', kTickHandler, tn_type::Marker}, ItemCodeRow{'e', kNotePositionHandler, tn_type::Beatline},
    ItemCodeRow{'c', kNotePositionHandler, tn_type::Controller},
};

// Each count must equal the number of pictures drawn for that category in palette_pictures.cpp,
// and the order must be the same there.
constexpr std::array kCategories = {
    PaletteCategory{str::PaletteNoteSymbols, 15}, PaletteCategory{str::PaletteKeys, 10},
    PaletteCategory{str::PalettePedal, 4}, PaletteCategory{str::PaletteNotes, 9},
    PaletteCategory{str::PaletteAccordion, 14}, PaletteCategory{str::PaletteDynamics, 13},
    PaletteCategory{str::PaletteTempi, 1}, PaletteCategory{str::PaletteInstructions, 10},
    PaletteCategory{str::PaletteOrnaments, 6}, PaletteCategory{str::PaletteMeasureSymbols, 15},
    PaletteCategory{str::PaletteLinesAndSlurs, 11}, PaletteCategory{str::PaletteStemShape, 9},
};

// Only the first dot separates, so "Slur.l0.5" gives the label "Slur" and the code "l0.5".
PaletteEntry entryOf(std::string_view text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return {std::string(text), {}};
    return {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

} // namespace

// For example, "Keys,Major.sx,rest" gives "Keys" without a code, then "Major" with "sx"; "rest"
// has no comma after it and is dropped.
std::vector<PaletteEntry> parsePaletteEntries(std::string_view categoryText)
{
    std::vector<PaletteEntry> entries;
    std::size_t start = 0;
    for (std::size_t comma = categoryText.find(','); comma != std::string_view::npos;
         comma = categoryText.find(',', start)) {
        // A string that begins with "," has no category, and so nothing.
        if (comma == 0)
            return {};
        entries.push_back(entryOf(categoryText.substr(start, comma - start)));
        start = comma + 1;
    }
    return entries;
}

int itemCodeRow(std::string_view code)
{
    if (code.empty())
        return -1;
    const auto it = std::find_if(kItemCodes.begin(), kItemCodes.end(),
        [letter = code.front()](const ItemCodeRow& row) { return row.letter == letter; });
    return it == kItemCodes.end() ? -1 : static_cast<int>(it - kItemCodes.begin());
}

// "S7" gives the tick handler, the Symbol type and the drop code "7". A found row implies a
// non-empty code, so substr(1) is valid; a single letter leaves an empty drop code.
std::optional<PaletteDrop> paletteDropOf(std::string_view code)
{
    const int row = itemCodeRow(code);
    if (row < 0)
        return std::nullopt;
    const ItemCodeRow& entry = kItemCodes[static_cast<std::size_t>(row)];
    return PaletteDrop{entry.handlerSlot, entry.elementType, std::string(code.substr(1))};
}

// Compares whole codes, so "lgrace" is not a slur item here although paletteDropOf() gives it the
// same handler and type.
bool isSlurItem(std::string_view code)
{
    return code == "l0" || code == "l0.5" || code == "l1" || code == "l2";
}

std::span<const PaletteCategory> paletteCategories()
{
    return kCategories;
}

// With 15 pictures, item 3 takes picture 3 and item 20 takes 14. The inner max keeps the upper
// bound from falling below 0, which std::clamp does not allow; a count of 0 yields 0.
int pictureOfItem(int itemIndex, int pictureCount)
{
    return std::clamp(itemIndex, 0, std::max(pictureCount - 1, 0));
}

} // namespace shell
