// The three-letter abbreviations that name a user-interface language: they
// pick the language file and the pieces of bilingual texts. The interface
// language of a run is chosen once at start-up by the composition and handed
// on to whatever needs it; it is kept nowhere process-wide.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Abbreviations are in upper case: "ENU" for English (United States), "NLD"
// for Dutch, "DEU" for German.

// The abbreviation of a Windows locale id, the decimal value kept in the
// "Settings"/"Language" setting: 1033 "ENU", 2057 "ENG", 1043 "NLD", 1031 "DEU".
// An unknown region of a known language gives that language's main form
// (0x0C13, Dutch of no listed region, gives "NLD"); anything else gives "ENU".
std::string abbreviationForLocaleId(int localeId);

// The abbreviation of a C library locale name such as "nl_NL", "nl_NL.UTF-8",
// "de_DE@euro", "en-GB" or "nl": language and region as listed, else the
// language's main form, else "ENU" (also for "C", "POSIX" and "").
std::string abbreviationForLocaleName(std::string_view name);

// The abbreviation of the locale the C library uses for messages: the first
// set one of LC_ALL, LC_MESSAGES and LANG; "ENU" when none is set or known.
std::string systemLanguageAbbreviation();

} // namespace platform
