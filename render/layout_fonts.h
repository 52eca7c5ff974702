// What the layout asks of the drawing device about fonts. The view layer
// implements it over the real device; the layout itself never draws.
#pragma once

#include "model/profile.h"

namespace platform {
class TextMetrics;
}

class CLayoutFonts {
public:
    virtual ~CLayoutFonts() = default;

    // True when the device can make a font of this description (for the
    // symbol font: its face is installed and loads).
    virtual bool CanMakeFont(const SLogFont& font) const = 0;
    // The device's text measuring, for the layout's own measuring of texts
    // (the title block when a score is opened); null when the device offers
    // none, and the layout then measures nothing.
    virtual const platform::TextMetrics* GetTextMetrics() const { return nullptr; }
};

// A device whose fonts can always, or never, be made, with the given text
// measuring (may be null; not owned, must outlive it); for tests and for
// layouts made without a device.
class CFixedLayoutFonts final : public CLayoutFonts {
public:
    explicit CFixedLayoutFonts(bool available = true, const platform::TextMetrics* metrics = nullptr)
        : available_(available)
        , metrics_(metrics)
    {
    }
    bool CanMakeFont(const SLogFont&) const override { return available_; }
    const platform::TextMetrics* GetTextMetrics() const override { return metrics_; }
    void SetAvailable(bool available) { available_ = available; }

private:
    bool available_;
    const platform::TextMetrics* metrics_;
};
