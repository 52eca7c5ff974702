#include "platform/numbers.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace platform {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The C locale as a locale object; made once, never freed (lives for the run).
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// Switches the calling thread to the C locale for the scope.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

} // namespace

long long atollCompat(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so LLONG_MIN is reachable.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value < (LLONG_MIN + digit) / 10)
            return negative ? LLONG_MIN : LLONG_MAX;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    return value == LLONG_MIN ? LLONG_MAX : -value;
}

int atoiCompat(std::string_view text)
{
    const long long value = atollCompat(text);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::optional<std::vector<int>> parseBoundedIntegers(std::string_view text, char separator, std::size_t count,
    int minimum, int maximum)
{
    std::vector<int> numbers;
    for (;;) {
        const std::size_t end = std::min(text.find(separator), text.size());
        std::string_view field = text.substr(0, end);
        while (!field.empty() && field.front() == ' ')
            field.remove_prefix(1);
        const std::string_view digits = field.starts_with('-') ? field.substr(1) : field;
        // Eleven digits exceed every int: no need to read further.
        if (digits.empty() || digits.size() > 11 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        const long long value = atollCompat(field);
        if (value < minimum || value > maximum || numbers.size() == count)
            return std::nullopt;
        numbers.push_back(static_cast<int>(value));
        if (end == text.size())
            break;
        text.remove_prefix(end + 1);
    }
    if (numbers.size() != count)
        return std::nullopt;
    return numbers;
}

double atofCompat(std::string_view text, std::size_t* consumed)
{
    // strtod_l needs a terminated string; it reads signs, exponents, "inf" and
    // out-of-range values (as HUGE_VAL or 0) exactly like strtod in the C locale.
    const std::string terminated(text);
    char* end = nullptr;
    const double value = strtod_l(terminated.c_str(), &end, cLocale());
    if (consumed != nullptr)
        *consumed = static_cast<std::size_t>(end - terminated.c_str());
    return value;
}

std::string cformat(const char* format, ...)
{
    CLocaleScope scope;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string result;
    if (length > 0) {
        result.resize(static_cast<std::size_t>(length));
        std::vsnprintf(result.data(), result.size() + 1, format, args);
    }
    va_end(args);
    return result;
}

} // namespace platform
