/*
 * Stacks two auto-repeating arrow buttons that call a step function with +1 or -1. The range
 * constructor delegates to the general one with a step that rewrites the edit's text.
 */
#include "platform/qt_spin_arrows.h"

#include "platform/numbers.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

SpinArrows::SpinArrows(QLineEdit& buddy, std::function<void(int step)> step, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const auto& [arrow, direction] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFixedSize(16, buddy.sizeHint().height() / 2);
        column->addWidget(button);
        // Each button keeps its own copy of step, which therefore outlives the constructor's
        // argument.
        connect(button, &QToolButton::clicked, this, [step, direction = direction] { step(direction); });
    }
}

SpinArrows::SpinArrows(QLineEdit& buddy, int min, int max, QWidget* parent)
    : SpinArrows(
          buddy,
          [&buddy, min, max](int step) {
              // The edit is captured by reference and must outlive the arrows. With a range of 1
              // to 99, a typed 250 steps up to 251 and is clamped to 99, while 2.5 becomes 3.5.
              const double value = atofCompat(buddy.text().toStdString()) + step;
              buddy.setText(QString::fromStdString(cformat("%g", std::clamp<double>(value, min, max))));
          },
          parent)
{
}

} // namespace platform
