#include "model/length_text.h"

#include "platform/numbers.h"
#include "platform/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <langinfo.h>
#include <limits>
#include <string_view>

namespace {

constexpr double kUnitsPerInch = 2540.0;
constexpr double kUnitsPerCm = 1000.0;
constexpr double kUnitsPerMm = 100.0;

// glibc's LC_MEASUREMENT value for U.S. measures (1 is metric).
constexpr char kLocaleMeasurementUs = 2;

struct LengthUnit {
    std::string_view text;
    double unitsPer;
};

// Tested in this order; the first unit found anywhere in the text decides.
constexpr std::array<LengthUnit, 4> kUnits{{
    {"mm", kUnitsPerMm},
    {"\"", kUnitsPerInch},
    {"in", kUnitsPerInch}, // "inch" too
    {"cm", kUnitsPerCm},
}};

// Lower-casing follows the C locale: only ASCII letters change.
void lowerAsciiInPlace(std::string& text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

double unitsPerNumber(std::string_view text)
{
    for (const LengthUnit& unit : kUnits) {
        if (text.find(unit.text) != std::string_view::npos)
            return unit.unitsPer;
    }
    return 1.0;
}

int32_t truncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::clamp(value, low, high)));
}

} // namespace

int LocaleMetricMode()
{
    const char* value = nl_langinfo(_NL_MEASUREMENT_MEASUREMENT);
    return (value != nullptr && value[0] == kLocaleMeasurementUs) ? 1 : 0;
}

MeasurementSystem ReadMeasurementSystem(const platform::Settings& settings)
{
    const int mode = settings.getInt("Settings", "MetricMode", LocaleMetricMode());
    return mode == 1 ? MeasurementSystem::Inches : MeasurementSystem::Metric;
}

std::string LengthText(int32_t length, MeasurementSystem system)
{
    CmmString text;
    text.FormatLength(length, system);
    return text.text();
}

int32_t CmmString::FormatLength(int32_t length, MeasurementSystem system)
{
    const double units = length;
    if (system == MeasurementSystem::Inches) {
        // Half a unit is added before dividing, as inch texts have always
        // shown (1270 reads 0.5002"); away from zero, so that a negative
        // length shows the same digits as its positive, and none for 0, which
        // reads 0".
        const double halfUnit = length > 0 ? 0.5 : (length < 0 ? -0.5 : 0.0);
        text_ = platform::cformat("%.4g\"", (units + halfUnit) / kUnitsPerInch);
    } else if (std::abs(int64_t{length}) > 999) {
        text_ = platform::cformat("%g cm", units / kUnitsPerCm);
    } else {
        text_ = platform::cformat("%g mm", units / kUnitsPerMm);
    }
    return length;
}

int32_t CmmString::ParseLength()
{
    lowerAsciiInPlace(text_);
    const double number = platform::atofCompat(text_);
    return truncateToInt32(number * unitsPerNumber(text_));
}
