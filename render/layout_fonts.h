// What the layout asks of the drawing device about fonts. The view layer
// implements it over the real device; the layout itself never draws.
#pragma once

#include "model/profile.h"

class CLayoutFonts {
public:
    virtual ~CLayoutFonts() = default;

    // True when the device can make a font of this description (for the
    // symbol font: its face is installed and loads).
    virtual bool CanMakeFont(const SLogFont& font) const = 0;
};

// A device whose fonts can always, or never, be made; for tests and for
// layouts made without a device.
class CFixedLayoutFonts final : public CLayoutFonts {
public:
    explicit CFixedLayoutFonts(bool available = true)
        : available_(available)
    {
    }
    bool CanMakeFont(const SLogFont&) const override { return available_; }
    void SetAvailable(bool available) { available_ = available; }

private:
    bool available_;
};
