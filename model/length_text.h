// Page lengths as the user reads and types them. Every length of the page
// (margins, text-box sizes, border widths, object offsets) is kept in page
// units of 0.01 mm; dialogs show it in mm, cm or inches and parse what the
// user types back into page units. Numbers are written and read in the C
// locale whatever the process locale is.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace platform {
class Settings;
}

// How lengths are shown to the user.
enum class MeasurementSystem { Metric, Inches };

// The user's locale measurement system (LC_MEASUREMENT of the current
// locale) as a "MetricMode" value: 0 metric, 1 U.S.
int LocaleMetricMode();

// The measurement system from "Settings"/"MetricMode": 1 means inches, any
// other value metric; without the key, the locale's measurement system.
// Read it once at start-up: a change of the setting applies at the next start.
MeasurementSystem ReadMeasurementSystem(const platform::Settings& settings);

// A length in page units (0.01 mm) as the user reads it in `system`, as
// CmmString::FormatLength writes it.
std::string LengthText(int32_t length, MeasurementSystem system);

// A length text: formats a length in page units into its text, and parses
// the text back into page units.
class CmmString {
public:
    CmmString() = default;
    explicit CmmString(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // Makes the text show `length` (0.01 mm) and returns `length` unchanged:
    // inches as "%.4g\"" of the length plus half a unit (away from zero; none
    // for 0) over 2540; metric as "%g cm" of length / 1000 when |length| > 999, else
    // "%g mm" of length / 100.
    int32_t FormatLength(int32_t length, MeasurementSystem system);

    // The length in 0.01 mm that the text gives. The text is turned to lower
    // case in place; the number at its start is read as a decimal number (none
    // gives 0); the first unit found, tested in the order "mm" (x 100), a
    // double quote, "inch" or "in" (x 2540), "cm" (x 1000), scales it; without
    // a unit the number is taken as 0.01 mm. The result is truncated towards
    // zero and limited to the int32 range (a text that is not a number, such as
    // "nan", gives 0).
    int32_t ParseLength();

private:
    std::string text_;
};
