// The items of the symbol palette: the category strings of the string table
// ("Category,label.code,label.code,"), the table that turns an item's code into
// what a drop hands to the score view's selection, and the slur items.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One entry of a category string. Texts are Windows-1252, as in the string table.
struct PaletteEntry {
    std::string label;
    std::string code; // empty for a category and for an entry without "."

    bool operator==(const PaletteEntry&) const = default;
};

// The entries of a category string: only entries followed by "," count (text
// after the last "," is ignored); the label is the text before the first "."
// and the code the text after it. An entry without "." or with "." first has
// its whole text as label and no code. The first entry is the category.
std::vector<PaletteEntry> parsePaletteEntries(std::string_view categoryText);

// What a palette item inserts: the selection's handler slot and the element
// type, looked up by the code's first letter; the drop code is the rest.
struct PaletteDrop {
    int handlerSlot = 0;
    int elementType = 0;
    std::string dropCode;

    bool operator==(const PaletteDrop&) const = default;
};

// The row of the item-code table for the code's first letter, or -1 for none.
int itemCodeRow(std::string_view code);
// The drop of `code`; nullopt when its first letter is not in the table.
std::optional<PaletteDrop> paletteDropOf(std::string_view code);

// The four slur items ("l0", "l0.5", "l1", "l2"): never armed, always draggable.
bool isSlurItem(std::string_view code);
// The grace slur, inserted at once by a click like the slur items.
inline constexpr std::string_view kGraceSlurCode = "lgrace";
// The page break is offered by the category string but not shown.
inline constexpr std::string_view kHiddenPageBreakCode = "b2";

// A category of the palette: its string-table id and how many pictures its
// bitmap holds (18 by 18 pixels each).
struct PaletteCategory {
    int stringId;
    int pictureCount;
};

// The twelve categories in the order they are shown.
std::span<const PaletteCategory> paletteCategories();

// The picture of each entry after the category: the category and its first
// item share picture 0, each later item takes the next one, and items beyond
// the last picture repeat it. Hidden items use up their picture too.
int pictureOfItem(int itemIndex, int pictureCount);

} // namespace shell
