#include "shell/palette_items.h"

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

// Handler slots of the selection: 1 note, 5 note position, 6 stem, 8 bar, 10 tick.
// Element types: 0x1092 Symbol, 0x90 note, 0x01 text, 0x10A0 Stem, 0x1093 Slur,
// 0x1096 Ornament, 0x1094 Crescendo, 0x1095 Line, 0x100A Measure Break,
// 0x06 marker, 0x1099 Beatline, 0xB0 control change.
constexpr std::array kItemCodes = {
    ItemCodeRow{'s', 5, 0x1092}, ItemCodeRow{'h', 6, 0x1092}, ItemCodeRow{'S', 10, 0x1092},
    ItemCodeRow{'a', 1, 0x90}, ItemCodeRow{'n', 1, 0x90}, ItemCodeRow{'t', 5, 0x01},
    ItemCodeRow{'T', 10, 0x01}, ItemCodeRow{'H', 6, 0x01}, ItemCodeRow{'j', 6, 0x10A0},
    ItemCodeRow{'l', 6, 0x1093}, ItemCodeRow{'R', 5, 0x1096}, ItemCodeRow{'C', 8, 0x1094},
    ItemCodeRow{'L', 5, 0x1095}, ItemCodeRow{'b', 10, 0x100A}, ItemCodeRow{'m', 10, 0x06},
    ItemCodeRow{'e', 5, 0x1099}, ItemCodeRow{'c', 5, 0xB0},
};

constexpr std::array kCategories = {
    PaletteCategory{str::kPaletteNoteSymbols, 15}, PaletteCategory{str::kPaletteKeys, 10},
    PaletteCategory{str::kPalettePedal, 4}, PaletteCategory{str::kPaletteNotes, 9},
    PaletteCategory{str::kPaletteAccordion, 14}, PaletteCategory{str::kPaletteDynamics, 13},
    PaletteCategory{str::kPaletteTempi, 1}, PaletteCategory{str::kPaletteInstructions, 10},
    PaletteCategory{str::kPaletteOrnaments, 6}, PaletteCategory{str::kPaletteMeasureSymbols, 15},
    PaletteCategory{str::kPaletteLinesAndSlurs, 11}, PaletteCategory{str::kPaletteStemShape, 9},
};

PaletteEntry entryOf(std::string_view text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return {std::string(text), {}};
    return {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

} // namespace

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

std::optional<PaletteDrop> paletteDropOf(std::string_view code)
{
    const int row = itemCodeRow(code);
    if (row < 0)
        return std::nullopt;
    const ItemCodeRow& entry = kItemCodes[static_cast<std::size_t>(row)];
    return PaletteDrop{entry.handlerSlot, entry.elementType, std::string(code.substr(1))};
}

bool isSlurItem(std::string_view code)
{
    return code == "l0" || code == "l0.5" || code == "l1" || code == "l2";
}

std::span<const PaletteCategory> paletteCategories()
{
    return kCategories;
}

int pictureOfItem(int itemIndex, int pictureCount)
{
    return std::clamp(itemIndex, 0, std::max(pictureCount - 1, 0));
}

} // namespace shell
