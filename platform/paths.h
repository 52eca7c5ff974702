// Where the program finds its files: the program folder, holding the data
// files that lie beside the program (fonts, GM.txt, language files, shipped
// templates), and the user data folder in the user's Documents folder
// (Templates/, the autosave file). Both can be overridden, for tests.
#pragma once

#include <filesystem>

namespace platform {

// The program folder: the executable's folder, or <prefix>/share/tirvonote for
// an executable installed in <prefix>/bin when that folder exists. Worked out on
// first use and kept; empty (and tried again on the next call) when the
// executable cannot be found.
std::filesystem::path programFolder();

// The program folder with `sub` appended ("GM.txt", "fonts/TirvonSymbols.ttf").
// `sub` is always taken below the folder, even when it starts with "/".
std::filesystem::path appPath(const std::filesystem::path& sub = {});

// The user's Documents folder (from the XDG user folders, else ~/Documents) with
// "Tirvonote" and `sub` appended ("Templates/"), taken below as for appPath.
// Empty when the Documents folder cannot be determined. Nothing is created.
std::filesystem::path documentsPath(const std::filesystem::path& sub = {});

// Make programFolder() and the Documents folder under documentsPath() give
// `folder`; an empty path ends the override.
void overrideProgramFolder(std::filesystem::path folder);
void overrideDocumentsFolder(std::filesystem::path folder);

} // namespace platform
