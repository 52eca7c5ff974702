/*
 * Expands placeholders in one left-to-right pass over the pattern; inserted arguments are not
 * scanned again, so a "%1" inside an argument stays literal.
 */
#include "platform/message_format.h"

namespace platform {

std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            result += c;
            continue;
        }
        const char next = pattern[i + 1];
        // One digit is read, so "%12" gives the first argument followed by "2".
        if (next >= '1' && next <= '9') {
            const auto index = static_cast<std::size_t>(next - '1');
            if (index < args.size())
                result += *(args.begin() + index);
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace platform
