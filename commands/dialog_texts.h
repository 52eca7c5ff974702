// Texts as the dialogs show them: string-table texts and the program's own
// Windows-1252 texts turned into the toolkit's, and a text of titles split
// at its colons.
#pragma once

#include "platform/string_table.h"
#include "platform/text_encoding.h"

#include <QString>

#include <string>
#include <vector>

namespace commands {

inline QString DialogText(int id)
{
    return QString::fromStdString(platform::cp1252ToUtf8(platform::loadString(static_cast<unsigned>(id))));
}

inline QString ShownText(const std::string& cp1252)
{
    return QString::fromStdString(platform::cp1252ToUtf8(cp1252));
}

// "Description:Staffs:Code" as {"Description", "Staffs", "Code"}.
inline std::vector<std::string> SplitAtColons(const std::string& titles)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type colon = titles.find(':', start);
        parts.push_back(titles.substr(start, colon - start));
        if (colon == std::string::npos)
            return parts;
        start = colon + 1;
    }
}

} // namespace commands
