#include "platform/string_table.h"

#include "platform/string_table_data.h"
#include "platform/text_encoding.h"

#include <QByteArray>
#include <QString>
#include <QTranslator>

#include <string>
#include <system_error>
#include <utility>

namespace platform {
namespace {

bool isLoadableSize(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size <= StringTable::kMaxLanguageFileSize;
}

// The translated text of `id`, or null when the file has none. The message id
// of an id-based translation is its decimal string id, with no context.
QString translationOf(const QTranslator& translator, unsigned id)
{
    const std::string key = std::to_string(id);
    return translator.translate(nullptr, key.c_str());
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
    if (!isLoadableSize(path))
        return false;
    QTranslator translator;
    if (!translator.load(QString::fromStdString(path.string())))
        return false;
    for (auto& [id, text] : texts_) {
        const QString translation = translationOf(translator, id);
        if (!translation.isNull())
            text = utf8ToCp1252(translation.toUtf8().toStdString());
    }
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

std::filesystem::path languageFilePath(const std::filesystem::path& folder, std::string_view abbreviation)
{
    return folder / (std::string(abbreviation) + ".qm");
}

LanguageLoad loadInterfaceLanguage(StringTable& table, const std::filesystem::path& folder,
    std::string_view abbreviation)
{
    const std::filesystem::path file = languageFilePath(folder, abbreviation);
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
