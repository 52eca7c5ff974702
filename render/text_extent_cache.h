// Text metrics that remember every extent they measured, so that the texts
// of a score (its lyrics above all) are measured once, not on every build.
// The extent of a text in a font does not change while the metrics stay.
#pragma once

#include "platform/text_metrics.h"

#include <string>
#include <string_view>
#include <unordered_map>

class CTextExtentCache final : public platform::TextMetrics {
public:
    // This cache over `metrics`; other metrics than the last forget every
    // extent. `metrics` must outlive the use of the cache.
    const platform::TextMetrics& Wrapping(const platform::TextMetrics& metrics);

    platform::TextExtent Measure(const platform::FontSpec& font, std::string_view text) const override;
    bool HasGlyph(const platform::FontSpec& font, char32_t codePoint) const override;

private:
    // Forgotten as a whole beyond this many extents.
    static constexpr std::size_t MaxExtents = 100000;

    const platform::TextMetrics* metrics_ = nullptr;
    mutable std::unordered_map<std::string, platform::TextExtent> extents_;
    mutable std::string key_; // reused for each lookup
};
