// The compiled-in English texts, generated from resources/strings/*.inc.
#pragma once

#include <cstddef>

namespace platform::detail {

struct BuiltInString {
    unsigned id;
    const char* utf8;
};

extern const BuiltInString kBuiltInStrings[];
extern const std::size_t kBuiltInStringCount;

} // namespace platform::detail
