// Letter case of the program's narrow texts (template codes, file names,
// profile names, extensions), folded byte by byte as the C library folds
// them, so every comparison without case agrees with every other.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace platform {

inline char upperByte(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

inline char lowerByte(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

inline std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), upperByte);
    return text;
}

inline std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), lowerByte);
    return text;
}

inline bool equalNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return lowerByte(x) == lowerByte(y); });
}

inline bool endsWithNoCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && equalNoCase(text.substr(text.size() - end.size()), end);
}

} // namespace platform
