// The pictures of the symbol palette, 18 by 18 pixels each, one list per
// category in the order of its items. They are drawn here, from the symbol
// font's glyphs, from short texts and from a few lines, on a transparent
// background.
#pragma once

#include <QImage>

#include <vector>

namespace shell {

inline constexpr int kPalettePictureSize = 18;

// The pictures of category `categoryIndex` (0 to 11, in the order of
// paletteCategories()); as many as the category's picture count.
std::vector<QImage> palettePictures(int categoryIndex);

} // namespace shell
