#include "model/bilingual.h"

#include "platform/language.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

std::string upperAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

// The value of the first piece that begins with `tag` (blanks before the tag
// allowed, as in "NL=bassen; EN=basses"), or none. Matching only at a piece's
// start keeps a tag-like text inside a value ("ZEVEN=7") from being taken
// for a tag.
std::optional<std::string_view> valueOfTag(std::string_view text, std::string_view tag)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::string_view piece = text.substr(start, end - start);
        piece.remove_prefix(std::min(piece.find_first_not_of(' '), piece.size()));
        if (piece.starts_with(tag))
            return piece.substr(tag.size());
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::string PickLanguageText(std::string_view text, std::string_view abbreviation)
{
    const std::string language = upperAscii(abbreviation);
    // An empty abbreviation would make the bare "=" a tag; it has no piece.
    std::array<std::string, 4> tags{"", "", "ENU=", "EN="};
    if (!language.empty())
        tags[0] = language + "=";
    if (language.size() >= 2)
        tags[1] = language.substr(0, 2) + "=";
    for (const std::string& tag : tags) {
        if (tag.empty())
            continue;
        if (const auto value = valueOfTag(text, tag))
            return std::string(*value);
    }
    return std::string(text);
}

std::string UILanguageForLocaleId(int localeId, std::string current)
{
    // English is the fallback of the lookup, so "ENU" stands for an unknown
    // id unless the id itself is English.
    constexpr int kPrimaryLanguageMask = 0x3FF;
    constexpr int kEnglish = 0x09;
    const std::string abbreviation = platform::abbreviationForLocaleId(localeId);
    if (abbreviation == "ENU" && (localeId & kPrimaryLanguageMask) != kEnglish)
        return current;
    return abbreviation;
}
