/*
 * Checks the conversions between text and numbers and the filling of message patterns. The Compat
 * functions are lenient: they read the number a text starts with and ignore the rest.
 * parseBoundedIntegers is strict and gives either the whole list or nothing. One test switches the
 * process to a locale with a decimal comma to show that reading and formatting do not depend on
 * it.
 */
#include "platform/message_format.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

struct AtoiCase {
    const char* text;
    int expected;
};

void PrintTo(const AtoiCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class AtoiCompat : public ::testing::TestWithParam<AtoiCase> {};

TEST_P(AtoiCompat, ReadsLikeCAtoi)
{
    EXPECT_EQ(platform::atoiCompat(GetParam().text), GetParam().expected);
}

// A sign must be followed directly by a digit, so "- 3" gives 0. Values outside the range of int
// stop at INT_MAX or INT_MIN, where the C function leaves the result undefined.
INSTANTIATE_TEST_SUITE_P(Cases, AtoiCompat,
    ::testing::Values(AtoiCase{"42", 42}, AtoiCase{"  -17abc", -17}, AtoiCase{"+8", 8},
        AtoiCase{"abc", 0}, AtoiCase{"", 0}, AtoiCase{"- 3", 0}, AtoiCase{"12.9", 12},
        AtoiCase{"99999999999", INT_MAX}, AtoiCase{"-99999999999", INT_MIN},
        AtoiCase{"\t\n7", 7}));

// Without the Dutch locale the test would prove nothing, so it fails: the
// README's packages (locales-all) install it.
TEST(CFormat, IgnoresTheProcessLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "nl_NL.UTF-8"), nullptr) << "the locale nl_NL.UTF-8 is not installed";
    // Copied into a string because a later setlocale call may overwrite what localeconv points to,
    // and the check comes after the locale is reset.
    const std::string dutchDecimal = std::localeconv()->decimal_point;
    EXPECT_EQ(platform::cformat("%g|%d:%d.%d", 2.5, 1, 2, 3), "2.5|1:2.3");
    EXPECT_EQ(platform::atofCompat("2.5cm"), 2.5);
    // The locale belongs to the whole process, so it is put back before the test ends; later tests
    // would otherwise run with a decimal comma.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(dutchDecimal, ",") << "the locale in force did not use a decimal comma";
}

TEST(AtofCompat, ReportsWhatItRead)
{
    // 99 is a value no row can produce, so the checks also prove that the count is written when
    // nothing was read.
    std::size_t consumed = 99;
    EXPECT_EQ(platform::atofCompat("  -1.25mm", &consumed), -1.25);
    // Two blanks and the five characters of "-1.25" make 7: skipped blanks count as consumed.
    EXPECT_EQ(consumed, 7u);
    EXPECT_EQ(platform::atofCompat("mm", &consumed), 0.0);
    EXPECT_EQ(consumed, 0u);
}

struct FormatCase {
    const char* pattern;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << '"' << c.pattern << '"';
}

class FormatMessage : public ::testing::TestWithParam<FormatCase> {};

// The arguments are the same for each row: %1 is "Note" and %2 is "C3". A number beyond the
// arguments becomes empty text, while a percent sign without a digit after it is copied as it
// stands.
TEST_P(FormatMessage, ReplacesNumberedPlaceholders)
{
    EXPECT_EQ(platform::formatMessage(GetParam().pattern, {"Note", "C3"}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatMessage,
    ::testing::Values(FormatCase{"Move %1 %2", "Move Note C3"}, FormatCase{"%2/%1", "C3/Note"},
        FormatCase{"%3!", "!"}, FormatCase{"100%", "100%"}, FormatCase{"%d %1", "%d Note"}));

} // namespace

namespace {

struct AtofCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    const char* text;
    double expected;
    std::size_t consumed;
};

void PrintTo(const AtofCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtofCompatTable : public ::testing::TestWithParam<AtofCase> {};

TEST_P(AtofCompatTable, ReadsLikeStrtodInTheCLocale)
{
    std::size_t consumed = 99;
    EXPECT_EQ(platform::atofCompat(GetParam().text, &consumed), GetParam().expected);
    EXPECT_EQ(consumed, GetParam().consumed);
}

// An exponent needs digits to count: "1e" gives 1.0 with one character consumed, while "1e3x"
// takes three. "1e400" overflows to HUGE_VAL but still consumes its five characters.
INSTANTIATE_TEST_SUITE_P(Cases, AtofCompatTable,
    ::testing::Values(AtofCase{"PlusSign", "+2.5", 2.5, 4}, AtofCase{"TwoSigns", "+-5", 0.0, 0},
        AtofCase{"Exponent", "1e3x", 1000.0, 3}, AtofCase{"ExponentWithoutDigits", "1e", 1.0, 1},
        AtofCase{"LeadingPoint", ".5", 0.5, 2}, AtofCase{"Empty", "", 0.0, 0},
        AtofCase{"TooLarge", "1e400", HUGE_VAL, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// LLONG_MIN has no positive counterpart in the type, so reading the digits as a positive number
// and negating it would not reach it. The last two texts lie outside the range and must stop at
// its ends.
TEST(AtollCompat, ReachesBothEndsOfTheRange)
{
    EXPECT_EQ(platform::atollCompat("-9223372036854775808"), LLONG_MIN);
    EXPECT_EQ(platform::atollCompat("9223372036854775807"), LLONG_MAX);
    EXPECT_EQ(platform::atollCompat("9223372036854775808"), LLONG_MAX);
    EXPECT_EQ(platform::atollCompat("-92233720368547758090"), LLONG_MIN);
}

struct BoundedListCase {
    const char* name;
    const char* text;
    char separator;
    std::size_t count;
    // nullopt means the text was refused as a whole; values read before the bad field are not
    // handed out.
    std::optional<std::vector<int>> expected;
};

class BoundedIntegers : public ::testing::TestWithParam<BoundedListCase> {};

TEST_P(BoundedIntegers, GiveExactlyTheCountWithinTheRangeOrNothing)
{
    const BoundedListCase& row = GetParam();
    EXPECT_EQ(platform::parseBoundedIntegers(row.text, row.separator, row.count, -1000, 1000), row.expected);
}

// Both bounds belong to the range: -1000 passes and -1001 does not. Blanks before a number are
// allowed, but a plus sign, an empty field, trailing letters or a separator after the last number
// refuse the list.
INSTANTIATE_TEST_SUITE_P(Cases, BoundedIntegers,
    ::testing::Values(BoundedListCase{"Commas", "2,3,-1", ',', 3, std::vector<int>{2, 3, -1}},
        BoundedListCase{"BlanksBeforeEach", " 10,  20, -30", ',', 3, std::vector<int>{10, 20, -30}},
        BoundedListCase{"BlankSeparated", "10 20 -30", ' ', 3, std::vector<int>{10, 20, -30}},
        BoundedListCase{"BothEndsOfTheRange", "-1000,1000", ',', 2, std::vector<int>{-1000, 1000}},
        BoundedListCase{"PastTheRange", "-1001,0", ',', 2, std::nullopt},
        BoundedListCase{"IntMax", "0,2147483647", ',', 2, std::nullopt},
        BoundedListCase{"BeyondEveryInteger", "0,99999999999999999999999", ',', 2, std::nullopt},
        BoundedListCase{"TooFew", "1,2", ',', 3, std::nullopt},
        BoundedListCase{"TooMany", "1,2,3,4", ',', 3, std::nullopt},
        BoundedListCase{"EmptyField", "1,,3", ',', 3, std::nullopt},
        BoundedListCase{"TrailingSeparator", "1,2,", ',', 2, std::nullopt},
        BoundedListCase{"Letters", "1,2x", ',', 2, std::nullopt},
        BoundedListCase{"LoneMinus", "1,-", ',', 2, std::nullopt},
        BoundedListCase{"Plus", "+1,2", ',', 2, std::nullopt},
        BoundedListCase{"Empty", "", ',', 1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
