// Text measured with Qt's font engine in page units: every font is measured
// at one large fixed pixel size with hinting off and the result scaled to
// the font's height, so the numbers do not depend on the screen, its
// resolution or the zoom. Needs a QGuiApplication.
#pragma once

#include "platform/text_metrics.h"

namespace platform {

class QtTextMetrics final : public TextMetrics {
public:
    // The pixel size every font is measured at.
    static constexpr int ReferencePixels = 1000;

    TextExtent Measure(const FontSpec& font, std::string_view text) const override;
    bool HasGlyph(const FontSpec& font, char32_t codePoint) const override;
};

} // namespace platform
