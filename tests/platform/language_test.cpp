/*
 * Checks how a language is reduced to a three-letter abbreviation from three sources: a numeric
 * locale id, a locale name and the environment. Each source has its own table of rows, run through
 * a parameterized test. A known region gives its own abbreviation, an unlisted region falls back
 * to its language, and what is not recognised ends as ENU.
 */
#include "platform/language.h"

#include "scoped_env.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::test::ScopedEnv;

struct LocaleIdCase {
    int localeId;
    const char* abbreviation;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// type it prints.
void PrintTo(const LocaleIdCase& c, std::ostream* os)
{
    *os << c.localeId;
}

class LocaleIds : public ::testing::TestWithParam<LocaleIdCase> {};

TEST_P(LocaleIds, GiveTheAbbreviation)
{
    EXPECT_EQ(platform::abbreviationForLocaleId(GetParam().localeId), GetParam().abbreviation);
}

// The low ten bits of an id hold the language and the rest the region. 1043 is 0x0413 and 0x0C13
// shares its low part 0x13, so both give NLD.
INSTANTIATE_TEST_SUITE_P(Cases, LocaleIds,
    ::testing::Values(LocaleIdCase{1043, "NLD"}, LocaleIdCase{1033, "ENU"}, LocaleIdCase{1031, "DEU"},
        LocaleIdCase{2057, "ENG"}, LocaleIdCase{2067, "NLB"}, LocaleIdCase{3082, "ESN"},
        LocaleIdCase{1034, "ESP"}, LocaleIdCase{2052, "CHS"},
        // Unlisted regions of listed languages, then unknown ids.
        LocaleIdCase{0x0C13, "NLD"}, LocaleIdCase{0x1C07, "DEU"}, LocaleIdCase{1054, "ENU"},
        LocaleIdCase{0, "ENU"}, LocaleIdCase{-1, "ENU"}));

struct LocaleNameCase {
    const char* name;
    const char* abbreviation;
};

void PrintTo(const LocaleNameCase& c, std::ostream* os)
{
    *os << '"' << c.name << '"';
}

class LocaleNames : public ::testing::TestWithParam<LocaleNameCase> {};

TEST_P(LocaleNames, GiveTheAbbreviation)
{
    EXPECT_EQ(platform::abbreviationForLocaleName(GetParam().name), GetParam().abbreviation);
}

// The rows drop a codeset after '.' and a modifier after '@', accept '-' for '_' and ignore case:
// nl_BE.UTF-8 is read as nl_BE and gives NLB.
INSTANTIATE_TEST_SUITE_P(Cases, LocaleNames,
    ::testing::Values(LocaleNameCase{"nl_NL", "NLD"}, LocaleNameCase{"de_DE", "DEU"},
        LocaleNameCase{"en_US", "ENU"}, LocaleNameCase{"en_GB", "ENG"},
        LocaleNameCase{"nl_BE.UTF-8", "NLB"}, LocaleNameCase{"de_DE@euro", "DEU"},
        LocaleNameCase{"en-GB", "ENG"}, LocaleNameCase{"nl_nl.utf8", "NLD"}, LocaleNameCase{"de", "DEU"},
        LocaleNameCase{"de_BE", "DEU"}, LocaleNameCase{"es_ES", "ESN"}, LocaleNameCase{"C", "ENU"},
        LocaleNameCase{"C.UTF-8", "ENU"}, LocaleNameCase{"POSIX", "ENU"}, LocaleNameCase{"", "ENU"},
        LocaleNameCase{"th_TH", "ENU"}));

struct EnvironmentCase {
    // An empty string and nullopt are different cases: a variable that is set but empty must be
    // passed over, so the second row takes DEU from LC_MESSAGES.
    std::optional<std::string> lcAll;
    std::optional<std::string> lcMessages;
    std::optional<std::string> lang;
    const char* abbreviation;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os)
{
    *os << c.lcAll.value_or("-") << ' ' << c.lcMessages.value_or("-") << ' ' << c.lang.value_or("-");
}

class SystemLocale : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(SystemLocale, FollowsTheCLibrarysOrderOfVariables)
{
    // The three objects are named so that they live until the end of the test; unnamed temporaries
    // would be gone before the call below.
    const ScopedEnv all("LC_ALL", GetParam().lcAll);
    const ScopedEnv messages("LC_MESSAGES", GetParam().lcMessages);
    const ScopedEnv lang("LANG", GetParam().lang);
    EXPECT_EQ(platform::systemLanguageAbbreviation(), GetParam().abbreviation);
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemLocale,
    ::testing::Values(EnvironmentCase{"en_GB.UTF-8", "de_DE.UTF-8", "nl_NL.UTF-8", "ENG"},
        EnvironmentCase{"", "de_DE.UTF-8", "nl_NL.UTF-8", "DEU"},
        EnvironmentCase{std::nullopt, std::nullopt, "nl_NL.UTF-8", "NLD"},
        EnvironmentCase{std::nullopt, std::nullopt, std::nullopt, "ENU"}));

} // namespace
