// Message texts with numbered placeholders.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Replaces "%1" to "%9" in `pattern` with the matching argument (the first
// argument is %1). A placeholder without an argument becomes empty; any other
// "%" stays as it is, so a message may still carry printf directives.
std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace platform
