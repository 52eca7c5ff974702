/*
 * Keeps the texts in a hash map that is filled from the compiled-in array and overlaid with
 * translations from a language file. Both sources are UTF-8 and are converted on the way in, so
 * lookups hand out stored texts as they are. loadLanguageFile takes the steps that can refuse a
 * file before it touches the first entry.
 */
#include "platform/string_table.h"

#include "platform/string_table_data.h"
#include "platform/text_encoding.h"
#include "platform/translation_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// The error_code overloads do not throw for file system errors; a directory, a missing file or an
// unreadable size all give false.
bool isLoadableSize(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size <= StringTable::kMaxLanguageFileSize;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

} // namespace

StringTable::StringTable()
{
    reset();
}

// The static empty string lets an unknown id return a reference too. A reference to a stored text
// holds until reset clears the map, though set and loadLanguageFile can change the text behind it.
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
    if (!isLoadableSize(path))
        return false;
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes)
        return false;
    const auto translations = CompiledTranslations::Read(*bytes);
    if (!translations)
        return false;
    // The message id of an id-based translation is its decimal string id.
    for (auto& [id, text] : texts_) {
        const std::optional<std::string> translation = translations->Find(std::to_string(id));
        if (translation)
            text = utf8ToCp1252(*translation);
    }
    return true;
}

// Texts added by set under other ids go as well. Should the array repeat an id, its last entry
// wins.
void StringTable::reset()
{
    texts_.clear();
    texts_.reserve(detail::kBuiltInStringCount);
    for (std::size_t i = 0; i < detail::kBuiltInStringCount; ++i) {
        const auto& entry = detail::kBuiltInStrings[i];
        texts_[entry.id] = utf8ToCp1252(entry.utf8);
    }
}

std::filesystem::path languageFilePath(const std::filesystem::path& folder, std::string_view abbreviation)
{
    return folder / (std::string(abbreviation) + ".qm");
}

LanguageLoad loadInterfaceLanguage(StringTable& table, const std::filesystem::path& folder,
    std::string_view abbreviation)
{
    const std::filesystem::path file = languageFilePath(folder, abbreviation);
    // With an error code, exists returns false when the check itself fails, so that case counts as
    // Missing too.
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return LanguageLoad::Missing;
    return table.loadLanguageFile(file) ? LanguageLoad::Loaded : LanguageLoad::Damaged;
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
