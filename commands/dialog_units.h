// Dialog units as the dialog layouts give them: a quarter of the average
// character width across, an eighth of the font height down, so a dialog
// keeps its proportions under any interface font.
#pragma once

#include <QWidget>

namespace commands {

inline int DialogUnitsAcross(const QWidget& widget, int units)
{
    return units * widget.fontMetrics().averageCharWidth() / 4;
}

inline int DialogUnitsDown(const QWidget& widget, int units)
{
    return units * widget.fontMetrics().height() / 8;
}

} // namespace commands
