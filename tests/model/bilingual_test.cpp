/*
 * Checks how one piece is picked out of a text such as NL=...;EN=... for a three-letter interface
 * language. The suites share one comparison and differ in the rule they probe: choice of language,
 * precedence of tags, where a tag may stand, and what is returned when nothing matches. The last
 * test gets its language from a numeric locale id first.
 */
#include "model/bilingual.h"

#include "platform/language.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct PickCase {
    const char* text;
    const char* language;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a parameter, quoting the
// text so that special bytes stay readable.
void PrintTo(const PickCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(std::string(c.text)) << " in " << c.language;
}

class PickLanguage : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickLanguage, TakesThePieceOfTheInterfaceLanguage)
{
    const PickCase& c = GetParam();
    EXPECT_EQ(PickLanguageText(c.text, c.language), c.expected) << c.text << " in " << c.language;
}

// German has no piece in the third row and falls back to English. Tags match whatever the case of
// the language, and the byte 0xE4 comes through unconverted.
INSTANTIATE_TEST_SUITE_P(Languages, PickLanguage,
    ::testing::Values(PickCase{"NL=bassen;EN=basses", "NLD", "bassen"},
        PickCase{"NL=bassen;EN=basses", "ENU", "basses"},
        PickCase{"NL=bassen;EN=basses", "DEU", "basses"},
        PickCase{"EN=basses;NL=bassen", "NLD", "bassen"},
        PickCase{"DE=B\xE4sse;EN=basses", "DEU", "B\xE4sse"},
        PickCase{"NL=bassen;EN=basses", "nld", "bassen"}));

// A three-letter tag beats the two-letter one even when it comes later. The English fallback
// follows this too, so German gets the ENU piece.
INSTANTIATE_TEST_SUITE_P(TagOrder, PickLanguage,
    ::testing::Values(PickCase{"NL=zeven;NLD=zeven!;EN=seven", "NLD", "zeven!"},
        PickCase{"EN=seven;ENU=seven (US)", "ENU", "seven (US)"},
        PickCase{"EN=seven;ENU=seven (US)", "DEU", "seven (US)"},
        PickCase{"EN=seven;ENG=seven (UK)", "ENG", "seven (UK)"}));

// A tag counts at the start of the text or after a semicolon, with a blank allowed between. The
// EN= inside OPEN= therefore is no tag, and with no match the whole text is returned.
INSTANTIATE_TEST_SUITE_P(TagOnlyAtPieceStart, PickLanguage,
    ::testing::Values(PickCase{"NL=ZEVEN=7;EN=seven", "ENU", "seven"},
        PickCase{"NL=ZEVEN=7;EN=seven", "NLD", "ZEVEN=7"},
        PickCase{"XNL=fout;EN=goed", "NLD", "goed"},
        PickCase{"OPEN=x;DE=offen", "ENU", "OPEN=x;DE=offen"},
        PickCase{"NL=bassen; EN=basses", "ENU", "basses"}));

// An empty piece that matches is still the answer, so NL=; gives nothing rather than the English.
// An empty language does not match the piece with an empty tag.
INSTANTIATE_TEST_SUITE_P(Fallbacks, PickLanguage,
    ::testing::Values(PickCase{"bassen", "NLD", "bassen"},
        PickCase{"FR=basses;DE=B\xE4sse", "ENU", "FR=basses;DE=B\xE4sse"},
        PickCase{"", "ENU", ""}, PickCase{"NL=;EN=basses", "NLD", ""},
        PickCase{"NL=bassen;EN=basses;", "ENU", "basses"},
        PickCase{"=leeg;EN=basses", "", "basses"},
        PickCase{"a=b", "", "a=b"}));

TEST(PickLanguage, UsesTheInterfaceLanguageGiven)
{
    EXPECT_EQ(PickLanguageText("NL=bassen;EN=basses", "NLD"), "bassen");
    EXPECT_EQ(PickLanguageText("NL=bassen;EN=basses", "DEU"), "basses");
}

TEST(PickLanguage, TakesTheLanguageOfALocaleId)
{
    const std::string dutch = UILanguageForLocaleId(1043, "ENU");
    EXPECT_EQ(dutch, "NLD");
    EXPECT_EQ(PickLanguageText("NL=bassen;EN=basses", dutch), "bassen");
    // The current language is passed in as the fallback and returned when the id is not
    // recognised.
    EXPECT_EQ(UILanguageForLocaleId(0x0C7F, dutch), "NLD"); // no known language: unchanged
    EXPECT_EQ(UILanguageForLocaleId(1033, dutch), "ENU");
}

} // namespace
