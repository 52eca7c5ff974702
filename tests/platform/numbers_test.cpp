#include "platform/message_format.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>

namespace {

struct AtoiCase {
    const char* text;
    int expected;
};

class AtoiCompat : public ::testing::TestWithParam<AtoiCase> {};

TEST_P(AtoiCompat, ReadsLikeCAtoi)
{
    EXPECT_EQ(platform::atoiCompat(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AtoiCompat,
    ::testing::Values(AtoiCase{"42", 42}, AtoiCase{"  -17abc", -17}, AtoiCase{"+8", 8},
        AtoiCase{"abc", 0}, AtoiCase{"", 0}, AtoiCase{"- 3", 0}, AtoiCase{"12.9", 12},
        AtoiCase{"99999999999", INT_MAX}, AtoiCase{"-99999999999", INT_MIN},
        AtoiCase{"\t\n7", 7}));

TEST(CFormat, IgnoresTheProcessLocale)
{
    const char* dutch = std::setlocale(LC_ALL, "nl_NL.UTF-8");
    EXPECT_EQ(platform::cformat("%g|%d:%d.%d", 2.5, 1, 2, 3), "2.5|1:2.3");
    EXPECT_EQ(platform::atofCompat("2.5cm"), 2.5);
    if (dutch != nullptr)
        std::setlocale(LC_ALL, "C");
}

TEST(AtofCompat, ReportsWhatItRead)
{
    std::size_t consumed = 99;
    EXPECT_EQ(platform::atofCompat("  -1.25mm", &consumed), -1.25);
    EXPECT_EQ(consumed, 7u);
    EXPECT_EQ(platform::atofCompat("mm", &consumed), 0.0);
    EXPECT_EQ(consumed, 0u);
}

struct FormatCase {
    const char* pattern;
    const char* expected;
};

class FormatMessage : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatMessage, ReplacesNumberedPlaceholders)
{
    EXPECT_EQ(platform::formatMessage(GetParam().pattern, {"Note", "C3"}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatMessage,
    ::testing::Values(FormatCase{"Move %1 %2", "Move Note C3"}, FormatCase{"%2/%1", "C3/Note"},
        FormatCase{"%3!", "!"}, FormatCase{"100%", "100%"}, FormatCase{"%d %1", "%d Note"}));

} // namespace
