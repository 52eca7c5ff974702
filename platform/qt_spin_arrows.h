// The up and down arrows beside an edit of the program's dialogs: each press
// steps the edit's value. What is typed into the edit may lie outside the
// arrows' range; the dialog's checks decide what is accepted.
#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

namespace platform {

class SpinArrows final : public QWidget {
public:
    // Each press calls `step` with +1 (up) or -1 (down).
    SpinArrows(QLineEdit& buddy, std::function<void(int step)> step, QWidget* parent);
    // Steps the number in `buddy` by one within min..max.
    SpinArrows(QLineEdit& buddy, int min, int max, QWidget* parent);
};

} // namespace platform
