/*
 * Shows a colour as the face of a push button and replaces it through a modal dialog opened by the
 * button's own click. The colour lives in one field, which painting reads and an accepted dialog
 * overwrites.
 */
#include "platform/qt_color_button.h"

#include <QColorDialog>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {
namespace {

QColor toQColor(ColorRef color)
{
    return {RedOf(color), GreenOf(color), BlueOf(color)};
}

ColorRef toColorRef(const QColor& color)
{
    return MakeColor(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
        static_cast<std::uint8_t>(color.blue()));
}

} // namespace

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent)
{
    QObject::connect(this, &QPushButton::clicked, this, [this] { ChooseColor(); });
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    // Only the bevel is drawn, without label or focus frame; the colour then covers its inside. A
    // disabled button shows the palette's Mid colour while keeping its own for later.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    painter.fillRect(ColorRect(rect()), isEnabled() ? toQColor(color_) : palette().color(QPalette::Mid));
}

void CColorButton::ChooseColor()
{
    QColorDialog dialog(toQColor(color_), this);
    // The program's own dialog, the same on every desktop and answerable in tests.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    color_ = toColorRef(dialog.selectedColor());
    repaint();
}

} // namespace platform
