#include "platform/string_table.h"

#include "platform/string_table_data.h"
#include "platform/text_encoding.h"

namespace platform {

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
