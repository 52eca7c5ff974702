// Numbers in text, always in the C locale: files and settings must read the
// same whatever the user's locale (a Dutch interface must not write "2,5").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads a number the way C's atoi does: leading white space, an optional sign,
// then digits up to the first non-digit; text without digits gives 0. Values
// beyond the int range saturate instead of being undefined.
int atoiCompat(std::string_view text);

// Same as atoiCompat for a 64-bit result.
long long atollCompat(std::string_view text);

// The numbers of a stored list such as "2,3,-1" or "10 20 400 300": exactly
// `count` decimal integers separated by `separator`, blanks allowed before each,
// every one within [minimum, maximum]; nullopt for anything else, so that a
// damaged or hostile setting is ignored instead of reaching arithmetic.
std::optional<std::vector<int>> parseBoundedIntegers(std::string_view text, char separator, std::size_t count,
    int minimum, int maximum);

// Window positions and sizes read from the settings lie within this many
// pixels of the origin, far beyond any screen, so that sums of them stay
// within int.
inline constexpr int kMaxStoredWindowCoordinate = 1000000;

// Reads a leading decimal floating-point number ("2.5", "-1e3") as strtod does
// in the C locale; 0.0 when there is none. When `consumed` is given it receives
// the number of characters read (0 when there was no number).
double atofCompat(std::string_view text, std::size_t* consumed = nullptr);

// printf-style formatting in the C locale, whatever locale the process runs in.
std::string cformat(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform
