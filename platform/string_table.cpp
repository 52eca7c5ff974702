#include "platform/string_table.h"

#include "platform/byte_io.h"
#include "platform/string_table_data.h"
#include "platform/text_encoding.h"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Entries = std::vector<std::pair<unsigned, std::string>>;

std::optional<unsigned> parseId(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    unsigned long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > std::numeric_limits<unsigned>::max())
            return std::nullopt;
    }
    return static_cast<unsigned>(value);
}

// Resolves the escapes \n, \t and \\; nullopt for any other escape or a lone
// backslash at the end.
std::optional<std::string> unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Parses an entry line "<id><TAB><text>"; nullopt when it is malformed.
std::optional<std::pair<unsigned, std::string>> parseEntry(std::string_view line)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return std::nullopt;
    const std::optional<unsigned> id = parseId(line.substr(0, tab));
    std::optional<std::string> text = unescape(line.substr(tab + 1));
    if (!id || !text)
        return std::nullopt;
    return std::pair{*id, utf8ToCp1252(*text)};
}

std::optional<Entries> parseLanguageFile(std::string_view content)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (content.starts_with(kByteOrderMark))
        content.remove_prefix(kByteOrderMark.size());
    if (!isValidUtf8(content))
        return std::nullopt;
    Entries entries;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        auto entry = parseEntry(line);
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::uintmax_t limit)
{
    try {
        FileSource source(path);
        if (source.size() > limit)
            return std::nullopt;
        const std::vector<std::uint8_t> bytes = source.readAll();
        return std::string(bytes.begin(), bytes.end());
    } catch (const FileError&) {
        return std::nullopt;
    }
}

} // namespace

StringTable::StringTable()
{
    reset();
}

const std::string& StringTable::text(unsigned id) const
{
    static const std::string empty;
    const auto it = texts_.find(id);
    return it == texts_.end() ? empty : it->second;
}

bool StringTable::contains(unsigned id) const
{
    return texts_.count(id) != 0;
}

void StringTable::set(unsigned id, std::string text)
{
    texts_[id] = std::move(text);
}

bool StringTable::loadLanguageFile(const std::filesystem::path& path)
{
    const std::optional<std::string> content = readSmallFile(path, kMaxLanguageFileSize);
    if (!content)
        return false;
    std::optional<Entries> entries = parseLanguageFile(*content);
    if (!entries)
        return false;
    for (auto& [id, text] : *entries)
        texts_[id] = std::move(text);
    return true;
}

void StringTable::reset()
{
    texts_.clear();
    texts_.reserve(detail::kBuiltInStringCount);
    for (std::size_t i = 0; i < detail::kBuiltInStringCount; ++i) {
        const auto& entry = detail::kBuiltInStrings[i];
        texts_[entry.id] = utf8ToCp1252(entry.utf8);
    }
}

StringTable& strings()
{
    static StringTable table;
    return table;
}

const std::string& loadString(unsigned id)
{
    return strings().text(id);
}

} // namespace platform
