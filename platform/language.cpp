/*
 * Maps Windows locale ids and C library locale names to three-letter abbreviations through one
 * table. Both lookups can scan it twice, first for an exact row and then for the first row of the
 * same language, and end at kFallback. The system lookup picks an environment variable and goes
 * through the name lookup.
 */
#include "platform/language.h"

#include <array>
#include <cstdlib>

namespace platform {
namespace {

struct LanguageRow {
    int localeId;
    std::string_view localeName; // language_REGION as the C library names it
    std::string_view abbreviation;
};

// The common interface languages. Each language's main form comes first: it
// answers for a region that is not listed. Two Spanish ids share one locale
// name; the modern sort order (ESN) comes first, as it is the usual one.
constexpr std::array kLanguages = {
    LanguageRow{1033, "en_US", "ENU"}, LanguageRow{2057, "en_GB", "ENG"},
    LanguageRow{3081, "en_AU", "ENA"}, LanguageRow{4105, "en_CA", "ENC"},
    LanguageRow{5129, "en_NZ", "ENZ"}, LanguageRow{6153, "en_IE", "ENI"},
    LanguageRow{7177, "en_ZA", "ENS"}, LanguageRow{1043, "nl_NL", "NLD"},
    LanguageRow{2067, "nl_BE", "NLB"}, LanguageRow{1031, "de_DE", "DEU"},
    LanguageRow{2055, "de_CH", "DES"}, LanguageRow{3079, "de_AT", "DEA"},
    LanguageRow{4103, "de_LU", "DEL"}, LanguageRow{1036, "fr_FR", "FRA"},
    LanguageRow{2060, "fr_BE", "FRB"}, LanguageRow{3084, "fr_CA", "FRC"},
    LanguageRow{4108, "fr_CH", "FRS"}, LanguageRow{5132, "fr_LU", "FRL"},
    LanguageRow{3082, "es_ES", "ESN"}, LanguageRow{1034, "es_ES", "ESP"},
    LanguageRow{2058, "es_MX", "ESM"}, LanguageRow{1040, "it_IT", "ITA"},
    LanguageRow{2064, "it_CH", "ITS"}, LanguageRow{2070, "pt_PT", "PTG"},
    LanguageRow{1046, "pt_BR", "PTB"}, LanguageRow{1030, "da_DK", "DAN"},
    LanguageRow{1053, "sv_SE", "SVE"}, LanguageRow{1044, "nb_NO", "NOR"},
    LanguageRow{2068, "nn_NO", "NON"}, LanguageRow{1035, "fi_FI", "FIN"},
    LanguageRow{1045, "pl_PL", "PLK"}, LanguageRow{1029, "cs_CZ", "CSY"},
    LanguageRow{1038, "hu_HU", "HUN"}, LanguageRow{1049, "ru_RU", "RUS"},
    LanguageRow{1055, "tr_TR", "TRK"}, LanguageRow{1032, "el_GR", "ELL"},
    LanguageRow{1041, "ja_JP", "JPN"}, LanguageRow{1042, "ko_KR", "KOR"},
    LanguageRow{2052, "zh_CN", "CHS"}, LanguageRow{1028, "zh_TW", "CHT"},
};

constexpr std::string_view kFallback = "ENU";

// The primary language of a Windows locale id: its low ten bits.
constexpr int primaryLanguage(int localeId)
{
    // For example 11273 (0x2C09) gives 9, as does 1033, so that unlisted id is answered by the
    // en_US row.
    return localeId & 0x3FF;
}

char lower(char c)
{
    // Plain ASCII arithmetic, so the result does not depend on the C locale in force.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "nl_nl.UTF-8@euro" -> "nl_NL"; "en-GB" -> "en_GB"; "de" -> "de".
std::string normalisedLocaleName(std::string_view name)
{
    // Without a dot or at sign find_first_of gives npos, and substr then keeps the whole name.
    name = name.substr(0, name.find_first_of(".@"));
    std::string result;
    bool region = false;
    for (const char c : name) {
        if (c == '_' || c == '-') {
            region = true;
            result += '_';
        } else {
            result += region ? upper(c) : lower(c);
        }
    }
    return result;
}

} // namespace

std::string abbreviationForLocaleId(int localeId)
{
    for (const LanguageRow& row : kLanguages) {
        if (row.localeId == localeId)
            return std::string(row.abbreviation);
    }
    // A negative id could share its low bits with a real language: -1005 masks to 19, which is
    // Dutch.
    if (localeId > 0) {
        for (const LanguageRow& row : kLanguages) {
            if (primaryLanguage(row.localeId) == primaryLanguage(localeId))
                return std::string(row.abbreviation);
        }
    }
    return std::string(kFallback);
}

std::string abbreviationForLocaleName(std::string_view name)
{
    const std::string normalised = normalisedLocaleName(name);
    for (const LanguageRow& row : kLanguages) {
        // es_ES stands in two rows; the scan stops at the first, so the name gives "ESN".
        if (row.localeName == normalised)
            return std::string(row.abbreviation);
    }
    // A view into normalised, which must stay alive through the loop. For "en-in" it is "en", and
    // the first such row gives "ENU"; for an empty name it is empty and matches no row.
    const std::string_view language = std::string_view(normalised).substr(0, normalised.find('_'));
    for (const LanguageRow& row : kLanguages) {
        if (row.localeName.substr(0, row.localeName.find('_')) == language)
            return std::string(row.abbreviation);
    }
    return std::string(kFallback);
}

std::string systemLanguageAbbreviation()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first filled one decides even when its locale is
        // unknown: LC_ALL=C with LANG=nl_NL gives "ENU".
        if (value != nullptr && *value != '\0')
            return abbreviationForLocaleName(value);
    }
    return std::string(kFallback);
}

} // namespace platform
