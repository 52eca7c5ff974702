/*
 * Checks the conversion between lengths and their texts, in both directions, and the choice of
 * measurement system. A length is a whole number of hundredths of a millimetre, so 1500 is 1.5 cm
 * and 2540 is one inch. The format and parse cases are combined with each locale in the list, and
 * their shared fixture switches the process to that locale and back. The measurement system tests
 * switch a single locale category themselves, because there the locale is an input.
 */
#include "model/length_text.h"

#include "platform/settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <ostream>
#include <string>
#include <tuple>

namespace {

// Length texts must read and show the same whatever C library locale the
// process runs in; every case runs in "C" and in a Dutch locale (decimal comma).
const std::string kLocales[] = {"C", "nl_NL.UTF-8"};

// The parameter is a pair of locale name and case, as Combine delivers it. The base class depends
// on the template argument, so GetParam has to be reached through this.
template <typename Case>
class UnderLocale : public ::testing::TestWithParam<std::tuple<std::string, Case>> {
protected:
    // setlocale returns null when the system lacks the locale. The fatal check then skips the test
    // body, so a case does not pass by running in the wrong locale.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, std::get<0>(this->GetParam()).c_str()), nullptr); }
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    const Case& testCase() const { return std::get<1>(this->GetParam()); }
};

struct FormatCase {
    int32_t length;
    MeasurementSystem system;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.length << (c.system == MeasurementSystem::Inches ? " in inches" : " metric");
}

class FormatLength : public UnderLocale<FormatCase> {};

TEST_P(FormatLength, ShowsTheLengthInItsUnit)
{
    const FormatCase& c = testCase();
    CmmString text;
    EXPECT_EQ(text.FormatLength(c.length, c.system), c.length);
    EXPECT_EQ(text.text(), c.text);
}

constexpr auto kMetric = MeasurementSystem::Metric;
constexpr auto kInches = MeasurementSystem::Inches;

// Metric texts change unit at 1000 in either direction: 999 is shown as 9.99 mm and 1000 as 1 cm.
// Numbers have six significant digits, so INT32_MIN, which is -2147483.648 cm, comes out in
// exponent form.
INSTANTIATE_TEST_SUITE_P(Cases, FormatLength,
    ::testing::Combine(::testing::ValuesIn(kLocales),
        ::testing::Values(FormatCase{1500, kMetric, "1.5 cm"}, FormatCase{150, kMetric, "1.5 mm"},
            FormatCase{999, kMetric, "9.99 mm"},
            FormatCase{1000, kMetric, "1 cm"}, FormatCase{-2200, kMetric, "-2.2 cm"},
            FormatCase{-999, kMetric, "-9.99 mm"}, FormatCase{0, kMetric, "0 mm"},
            FormatCase{12345, kMetric, "12.345 cm"},
            FormatCase{INT32_MIN, kMetric, "-2.14748e+06 cm"},
            FormatCase{2540, kInches, "1\""}, FormatCase{1270, kInches, "0.5002\""},
            FormatCase{-2540, kInches, "-1\""}, FormatCase{-1270, kInches, "-0.5002\""},
            FormatCase{0, kInches, "0\""}, FormatCase{29700, kInches, "11.69\""})));

struct ParseCase {
    const char* text;
    int32_t length;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(std::string(c.text));
}

class ParseLength : public UnderLocale<ParseCase> {};

TEST_P(ParseLength, ReadsTheNumberAndItsUnit)
{
    CmmString text(testCase().text);
    EXPECT_EQ(text.ParseLength(), testCase().length) << testCase().text;
}

// A number without a unit is taken as hundredths of a millimetre and cut towards zero, so "1.239"
// gives 1 and "-1.9" gives -1. In "2,5 cm" the number ends at the comma, yet the unit behind it
// still counts, which gives 2 cm or 2000. Text without a number gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, ParseLength,
    ::testing::Combine(::testing::ValuesIn(kLocales),
        ::testing::Values(ParseCase{"15 mm", 1500}, ParseCase{"1.5cm", 1500},
            ParseCase{"0.6 in", 1524}, ParseCase{"0.6\"", 1524}, ParseCase{"0.6 inch", 1524},
            ParseCase{"2 CM", 2000}, ParseCase{"150", 150}, ParseCase{"9.99 mm", 999},
            ParseCase{"-2.2 cm", -2200}, ParseCase{"0.5002\"", 1270}, ParseCase{"  7mm", 700},
            ParseCase{"1.239", 1}, ParseCase{"-1.9", -1},
            // A comma is no decimal separator, whatever the locale.
            ParseCase{"2,5 cm", 2000},
            ParseCase{"mm", 0}, ParseCase{"abc", 0}, ParseCase{"", 0},
            // Out of range or not a number: limited, never undefined.
            ParseCase{"1e10 mm", INT32_MAX}, ParseCase{"-1e10mm", INT32_MIN},
            ParseCase{"nan mm", 0})));

// A caller that still needs the text as typed has to copy it before parsing.
TEST(ParseLengthText, LowersTheTextInPlace)
{
    CmmString text("2 CM");
    EXPECT_EQ(text.ParseLength(), 2000);
    EXPECT_EQ(text.text(), "2 cm");
}

struct MetricModeCase {
    const char* locale;
    int metricMode; // -100: no setting
    MeasurementSystem system;
};

void PrintTo(const MetricModeCase& c, std::ostream* os)
{
    *os << c.locale << " MetricMode " << c.metricMode;
}

class MeasurementSystemSetting : public ::testing::TestWithParam<MetricModeCase> {
protected:
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(MeasurementSystemSetting, OneMeansInchesAndTheLocaleIsTheDefault)
{
    const MetricModeCase& c = GetParam();
    ASSERT_NE(std::setlocale(LC_MEASUREMENT, c.locale), nullptr);
    platform::MemorySettings settings;
    // The value -100 stays out of the settings, so the default is tested. -1 cannot serve as that
    // mark because it is a case of its own.
    if (c.metricMode != -100)
        settings.setInt("Settings", "MetricMode", c.metricMode);
    EXPECT_EQ(ReadMeasurementSystem(settings), c.system);
}

// A stored value overrides the locale: 0 means metric even under en_US, and 1 means inches even
// under "C". Other stored values, such as 2 and -1, also mean metric.
INSTANTIATE_TEST_SUITE_P(Cases, MeasurementSystemSetting,
    ::testing::Values(MetricModeCase{"C", -100, kMetric}, MetricModeCase{"nl_NL.UTF-8", -100, kMetric},
        MetricModeCase{"en_US.UTF-8", -100, kInches}, MetricModeCase{"C", 1, kInches},
        MetricModeCase{"en_US.UTF-8", 0, kMetric}, MetricModeCase{"C", 2, kMetric},
        MetricModeCase{"C", -1, kMetric}));

} // namespace
