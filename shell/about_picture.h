// The picture of the About box and the splash, 402 by 293 pixels: drawn here
// (a keyboard with notes falling from it in the vertical notation), so that
// it needs no bitmap file. The lower part is left calm for the text.
#pragma once

#include <QPixmap>

namespace shell {

inline constexpr int kAboutPictureWidth = 402;
inline constexpr int kAboutPictureHeight = 293;

QPixmap aboutPicture();

} // namespace shell
