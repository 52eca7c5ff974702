// Windows-1252 <-> UTF-8. Score texts are Windows-1252 bytes, as the files
// hold them; they become Unicode only where they meet the screen, a dialog,
// the clipboard's plain text or a file name.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string cp1252ToUtf8(std::string_view text);

// Characters that Windows-1252 cannot hold become '?'; malformed UTF-8 bytes
// are taken as Windows-1252 bytes of their own (so Latin-1 text survives).
std::string utf8ToCp1252(std::string_view text);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);

// Appends the code point `cp` (at most U+10FFFF) as UTF-8, one to four bytes.
void appendUtf8(std::string& out, char32_t cp);

} // namespace platform
