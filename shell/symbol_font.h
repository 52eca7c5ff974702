// The symbol font "TirvonSymbols Normal" for this process: loaded from the
// program folder's fonts/TirvonSymbols.ttf into the process's own font table
// (no other program sees it, nothing is left behind at exit).
#pragma once

#include <QFont>

#include <filesystem>

namespace shell {

inline constexpr const char* kSymbolFontFamily = "TirvonSymbols Normal";

// Loads the font file once per process; true when the family is available
// afterwards (also when it was loaded before). Needs a Qt GUI application.
bool loadSymbolFont(const std::filesystem::path& file);

// The symbol font at a pixel size, for drawing its glyphs on the screen.
QFont symbolFont(int pixelSize);

} // namespace shell
