// A string-table text as a dialog shows it.
#pragma once

#include "platform/string_table.h"
#include "platform/text_encoding.h"

#include <QString>

namespace commands {

inline QString DialogText(int id)
{
    return QString::fromStdString(platform::cp1252ToUtf8(platform::loadString(static_cast<unsigned>(id))));
}

} // namespace commands
