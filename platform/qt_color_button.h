// A push button filled with a colour that lets the user choose another: the
// colour swatches of the program's dialogs.
#pragma once

#include "platform/draw_types.h"

#include <QPushButton>

namespace platform {

// A push button filled with a colour (0x00BBGGRR; black after construction).
// A click opens the colour dialog on the current colour; OK takes the chosen
// colour and repaints at once, Cancel changes nothing.
class CColorButton : public QPushButton {
public:
    explicit CColorButton(QWidget* parent = nullptr);

    ColorRef Color() const { return color_; }
    // Sets the colour without repainting, as the dialogs do before showing.
    void SetColor(ColorRef color) { color_ = color; }

    // The frame of a push button, and inside it (3 pixels in at the left and
    // top, 4 at the right and bottom) the colour.
    static QRect ColorRect(QRect item) { return item.adjusted(3, 3, -4, -4); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ChooseColor();

    ColorRef color_ = 0;
};

} // namespace platform
