/*
 * Paints toolbar buttons, separators, the status bar and combo boxes from a palette, in place of
 * most of the style's own drawing. Every paint event works out its colours afresh with
 * FlatColors::fromPalette, so there is no cached tint to refresh when the palette changes. Mouse
 * events set flags such as hot_ and ask for a repaint; the paint code then picks fills, frames and
 * picture offsets from those flags and the Qt widget state. A toolbar keeps its buttons in step
 * with their actions through syncButtons, and opens a drop-down menu by marking the button open
 * for as long as the menu runs.
 */
#include "shell/flat_controls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace shell {
namespace {

using platform::transformColorHls;

constexpr int kImageSize = 16;
constexpr int kArrowPart = 14; // the drop-down arrow part of a button, in pixels

// The round trip through ColorRef carries red, green and blue only, so a tint comes out opaque
// whatever the alpha of the base.
QColor tint(const QColor& base, int lightness, int saturation)
{
    return fromColorRef(transformColorHls(toColorRef(base), lightness, saturation));
}

// The picture as a one-colour silhouette.
QPixmap silhouette(const QPixmap& picture, const QColor& color)
{
    QPixmap result(picture.size());
    // The ratio must be set before the painter starts, so that the picture is copied pixel for
    // pixel on a scaled screen.
    result.setDevicePixelRatio(picture.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.drawPixmap(0, 0, picture);
    // SourceIn keeps the alpha already in the picture and replaces its colour, so the fill
    // recolours the drawn shape and leaves the transparent surroundings empty.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(result.rect(), color);
    return result;
}

} // namespace

platform::ColorRef toColorRef(const QColor& color)
{
    return platform::makeColorRef(color.red(), color.green(), color.blue());
}

// Red sits in the lowest byte, then green, then blue: 0x00332211 gives red 0x11, green 0x22 and
// blue 0x33.
QColor fromColorRef(platform::ColorRef color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
        static_cast<int>((color >> 16) & 0xFF));
}

FlatColors FlatColors::fromPalette(const QPalette& palette)
{
    const QColor face = palette.color(QPalette::Button);
    const QColor highlight = palette.color(QPalette::Highlight);
    FlatColors c;
    c.face = tint(face, 20, 0);
    c.separator = tint(face, -15, 0);
    c.hotFill = tint(highlight, 70, -57);
    c.checkedFill = tint(highlight, 80, -66);
    c.pressedFill = tint(highlight, 50, -50);
    c.pressedArrow = tint(highlight, 70, -66);
    c.hotShadow = tint(highlight, 50, -66);
    c.openShadow = tint(face, -20, 0);
    c.disabledImage = tint(face, -27, 0);
    c.frame = highlight;
    c.shadowFrame = palette.color(QPalette::Dark);
    c.openFrame = palette.color(QPalette::Shadow);
    c.buttonText = palette.color(QPalette::ButtonText);
    c.grayText = palette.color(QPalette::Disabled, QPalette::WindowText);
    c.window = palette.color(QPalette::Base);
    return c;
}

// The pixmap is sized in device pixels, so a 20 by 10 area at ratio 2 gets 40 by 20 pixels and
// stays sharp. The translation lets callers draw in widget coordinates: with an area starting at
// (10, 4), the point (12, 5) lands at (2, 1) in the buffer. The target painter is held by
// reference and must outlive this object.
BufferPainter::BufferPainter(QPainter& target, const QRect& area, qreal devicePixelRatio)
    : target_(target), area_(area), pixmap_(area.size() * devicePixelRatio)
{
    pixmap_.setDevicePixelRatio(devicePixelRatio);
    pixmap_.fill(Qt::transparent);
    painter_.begin(&pixmap_);
    // The buffer uses the target's coordinates.
    painter_.translate(-area.topLeft());
}

BufferPainter::~BufferPainter()
{
    // Painting on the pixmap has to end before the pixmap is drawn to the target.
    painter_.end();
    target_.drawPixmap(area_.topLeft(), pixmap_);
}

FlatToolButton::FlatToolButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(kImageSize, kImageSize));
}

// A non-empty handler is what makes the button a drop-down one, and an empty one turns it back.
// The size hint depends on it, so the layout has to be told.
void FlatToolButton::setDropDown(std::function<void()> onArrow)
{
    onArrow_ = std::move(onArrow);
    updateGeometry();
}

void FlatToolButton::setMenuOpen(bool open)
{
    menuOpen_ = open;
    // Painted at once rather than queued, so the new look is on screen before the caller goes on.
    repaint();
}

QSize FlatToolButton::sizeHint() const
{
    // A plain button asks for 23 by 22 pixels, a drop-down one for 37 by 22.
    return QSize(kImageSize + 7 + (isDropDown() ? kArrowPart : 0), kImageSize + 6);
}

bool FlatToolButton::inArrowPart(const QPoint& point) const
{
    return isDropDown() && point.x() >= width() - 13;
}

void FlatToolButton::enterEvent(QEnterEvent* event)
{
    hot_ = true;
    update();
    QToolButton::enterEvent(event);
}

void FlatToolButton::leaveEvent(QEvent* event)
{
    hot_ = false;
    update();
    QToolButton::leaveEvent(event);
}

// A left press on the arrow part never reaches QToolButton, so the button does not go down and its
// command does not fire. The handler runs inside this event and may block while a menu is open.
// The button must still exist when it returns, because its fields are written afterwards.
void FlatToolButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && inArrowPart(event->position().toPoint())) {
        arrowPressed_ = true;
        repaint();
        // The call goes through a copy, so the handler may itself call setDropDown without
        // destroying the function that is running.
        auto onArrow = onArrow_;
        onArrow();
        arrowPressed_ = false;
        update();
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void FlatToolButton::paintEvent(QPaintEvent* event)
{
    QPainter target(this);
    // Declared after the target painter and so destroyed before it, which is when the buffer is
    // copied to the window.
    BufferPainter buffer(target, event->rect(), devicePixelRatioF());
    QPainter& p = buffer.painter();
    const FlatColors colors = FlatColors::fromPalette(palette());
    p.fillRect(rect(), colors.face);
    paintFace(p, colors);
}

// Draws the frame and fill, then the arrow, then the picture. An open menu takes precedence over
// hot and checked: it gets an outline without a fill, and hot is forced on so that the picture
// floats even when the mouse has moved into the menu.
void FlatToolButton::paintFace(QPainter& p, const FlatColors& colors)
{
    const bool enabled = isEnabled();
    bool hot = hot_ && enabled;
    bool pressed = false;
    QRect r = rect();
    QRect main = r;
    if (isDropDown())
        main.setRight(r.right() - 13);
    if (menuOpen_) {
        p.setPen(colors.openFrame);
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
        hot = true;
    } else if (hot || isChecked()) {
        // A press on the arrow is kept apart from a press on the button, so it does not sink the
        // picture.
        pressed = (isDown() && !arrowPressed_) || (isChecked() && hot && isDown());
        QColor fill = colors.hotFill;
        // Checked and hot together look like pressed; checked alone gets its own tint, and what
        // remains is plain hot.
        if (pressed || (hot && isChecked()))
            fill = colors.pressedFill;
        else if (!hot && isChecked())
            fill = colors.checkedFill;
        const QRect framed = isDropDown() ? main : r;
        // A one-pixel outline covers one column and row more than its rectangle, hence the -1: for
        // a button 23 wide, the outline runs from column 0 to 22.
        p.fillRect(framed.adjusted(0, 0, -1, -1), fill);
        p.setPen(colors.frame);
        p.setBrush(Qt::NoBrush);
        p.drawRect(framed.adjusted(0, 0, -1, -1));
        if (isDropDown()) {
            // The arrow frame starts on the last column of the main frame, so one line divides the
            // two. In a button 37 wide that is column 23.
            const QRect arrow(main.right(), r.top(), r.right() - main.right(), r.height());
            if (arrowPressed_)
                p.fillRect(arrow.adjusted(0, 0, -1, -1), colors.pressedArrow);
            p.drawRect(arrow.adjusted(0, 0, -1, -1));
        }
    }
    QRect imageArea = r;
    if (isDropDown()) {
        const int middle = (r.top() + r.bottom()) / 2;
        const QColor arrowColor = hot && !menuOpen_ ? QColor(Qt::black) : enabled ? colors.buttonText : colors.grayText;
        drawArrowTriangle(p, r.right() - 7, middle + 1, 3, true, arrowColor);
        // Leaves the picture the width of a plain button: 37 wide gives an area of 23, so the
        // picture sits at the same offset with or without an arrow.
        imageArea.setRight(r.right() - kArrowPart);
    }
    paintPicture(p, colors, imageArea, hot, pressed);
}

// In a 23 by 22 area the resting corner is (3, 3). A hot picture moves up to (2, 2) with its
// shadow at (4, 4), and a pressed one sinks to (4, 4) without a shadow. A disabled button shows
// only the silhouette, at (4, 4).
void FlatToolButton::paintPicture(QPainter& p, const FlatColors& colors, QRect imageArea, bool hot, bool pressed)
{
    if (icon().isNull())
        return;
    const QPixmap picture = icon().pixmap(QSize(kImageSize, kImageSize), devicePixelRatioF());
    const QPoint corner(imageArea.left() + (imageArea.width() - kImageSize) / 2,
        imageArea.top() + (imageArea.height() - kImageSize) / 2);
    if (!isEnabled()) {
        p.drawPixmap(corner + QPoint(1, 1), silhouette(picture, colors.disabledImage));
        return;
    }
    if (hot && !pressed) {
        p.drawPixmap(corner + QPoint(1, 1), silhouette(picture, menuOpen_ ? colors.openShadow : colors.hotShadow));
        p.drawPixmap(corner - QPoint(1, 1), picture);
        return;
    }
    p.drawPixmap(corner + (pressed ? QPoint(1, 1) : QPoint(0, 0)), picture);
}

// The bar is also the Qt parent, so bar_ stays valid for the separator's life.
FlatSeparator::FlatSeparator(QToolBar* bar) : QWidget(bar), bar_(bar) {}

QSize FlatSeparator::sizeHint() const
{
    return bar_->orientation() == Qt::Horizontal ? QSize(8, kImageSize + 6) : QSize(kImageSize + 6, 8);
}

void FlatSeparator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const FlatColors colors = FlatColors::fromPalette(palette());
    p.fillRect(rect(), colors.face);
    p.setPen(colors.separator);
    if (bar_->orientation() == Qt::Horizontal) {
        // With a size of 8 by 22 the line stands at x = 3 from y = 2 to y = 19, two pixels clear
        // at both ends.
        const int x = width() / 2 - 1;
        p.drawLine(x, 2, x, height() - 3);
    } else {
        const int y = height() / 2 - 1;
        p.drawLine(2, y, width() - 3, y);
    }
}

CToolBarXP::CToolBarXP(const QString& title, int controlId, QWidget* parent)
    : QToolBar(title, parent), controlId_(controlId)
{
    // QMainWindow saves and restores toolbar positions by object name, so the control id must be
    // unique among a window's bars.
    setObjectName(QStringLiteral("bar%1").arg(controlId));
    setMovable(true);
    setFloatable(true);
    setIconSize(QSize(kImageSize, kImageSize));
    setContentsMargins(1, 3, 6, 4);
    connect(this, &QToolBar::orientationChanged, this,
        [this](Qt::Orientation orientation) { applyForm(orientation == Qt::Vertical); });
}

FlatToolButton* CToolBarXP::addButton(QAction* action)
{
    auto* button = new FlatToolButton(this);
    button->setDefaultAction(action);
    // The action returned by addWidget is the button's place in the bar. Visibility has to be set
    // on that action, since the toolbar layout manages the widget itself.
    places_.emplace_back(button, addWidget(button));
    buttons_.push_back(button);
    return button;
}

void CToolBarXP::addFlatSeparator()
{
    addWidget(new FlatSeparator(this));
}

void CToolBarXP::addControl(QWidget* control, int controlId)
{
    controls_.emplace_back(controlId, addWidget(control));
}

// The command id is read from the action's data. Data that is not a number reads as 0, and the
// first match wins.
FlatToolButton* CToolBarXP::button(int commandId) const
{
    for (FlatToolButton* b : buttons_)
        if (b->defaultAction() != nullptr && b->defaultAction()->data().toInt() == commandId)
            return b;
    return nullptr;
}

// Visibility goes first, because showing or hiding a place can change a button's enabled state,
// which the second loop then sets from the action. Adopted buttons are in buttons_ but not in
// places_, so only their enabled state is followed here.
void CToolBarXP::syncButtons()
{
    for (auto& [b, place] : places_)
        if (b->defaultAction() != nullptr && place->isVisible() != b->defaultAction()->isVisible())
            place->setVisible(b->defaultAction()->isVisible());
    for (FlatToolButton* b : buttons_)
        if (QAction* action = b->defaultAction())
            b->setEnabled(action->isEnabled());
}

void CToolBarXP::trackDropDownMenu(int commandId, QMenu& menu)
{
    FlatToolButton* b = button(commandId);
    if (b == nullptr)
        return;
    b->setMenuOpen(true);
    // exec returns once the menu has closed, so the button looks open for exactly that time. The
    // menu's corner is placed at the button's lower left.
    menu.exec(b->mapToGlobal(QPoint(0, b->height())));
    b->setMenuOpen(false);
}

void CToolBarXP::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), FlatColors::fromPalette(palette()).face);
}

void CToolBarXP::applyForm(bool vertical)
{
    for (auto& [id, action] : controls_)
        action->setVisible(!vertical);
    syncButtons();
}

CStatusBarXP::CStatusBarXP(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("bar59393"));
    setMinimumHeight(20);
    setSizeGripEnabled(true);
}

// Replaces the whole set of panes. Pointers handed out earlier by pane() dangle after this call.
void CStatusBarXP::setIndicators(const std::vector<std::pair<int, QString>>& panes)
{
    for (auto& [id, label] : panes_) {
        // removeWidget only takes the label out of the bar and hides it; it does not delete it.
        removeWidget(label);
        delete label;
    }
    panes_.clear();
    for (const auto& [id, text] : panes) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("pane%1").arg(id));
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(2, 0, 2, 0);
        addPermanentWidget(label);
        panes_.emplace_back(id, label);
    }
}

QLabel* CStatusBarXP::pane(int id) const
{
    for (const auto& [paneId, label] : panes_)
        if (paneId == id)
            return label;
    return nullptr;
}

std::vector<int> CStatusBarXP::paneIds() const
{
    std::vector<int> ids;
    for (const auto& pane : panes_)
        ids.push_back(pane.first);
    return ids;
}

void CStatusBarXP::paintEvent(QPaintEvent* event)
{
    QStatusBar::paintEvent(event);
    QPainter p(this);
    p.setPen(FlatColors::fromPalette(palette()).shadowFrame);
    p.setBrush(Qt::NoBrush);
    // The bar itself draws the frames, one pixel outside the label at the left and right: a label
    // over columns 100 to 139 gets its side lines at 99 and 140.
    for (const auto& [id, label] : panes_)
        if (label->isVisible())
            p.drawRect(label->geometry().adjusted(-1, 0, 0, -1));
}

CComboBoxXP::CComboBoxXP(QWidget* parent) : QComboBox(parent)
{
    setMaxVisibleItems(7);
}

// Looks at the direct parent only, so a combo box inside another container on a bar does not count
// as docked.
bool CComboBoxXP::onToolBar() const
{
    return qobject_cast<QToolBar*>(parentWidget()) != nullptr;
}

void CComboBoxXP::enterEvent(QEnterEvent* event)
{
    hot_ = true;
    update();
    QComboBox::enterEvent(event);
}

void CComboBoxXP::leaveEvent(QEvent* event)
{
    hot_ = false;
    update();
    QComboBox::leaveEvent(event);
}

bool CComboBoxXP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QComboBox::eventFilter(watched, event);
}

void CComboBoxXP::keyPressEvent(QKeyEvent* event)
{
    // Escape with the list closed hands the focus back to the active document. The key is consumed
    // even when there is no document to take it.
    if (onToolBar() && event->key() == Qt::Key_Escape && !view()->isVisible()) {
        // Back to the document window.
        auto* frame = qobject_cast<QMainWindow*>(window());
        auto* area = frame != nullptr ? qobject_cast<QMdiArea*>(frame->centralWidget()) : nullptr;
        if (area != nullptr && area->activeSubWindow() != nullptr && area->activeSubWindow()->widget() != nullptr)
            area->activeSubWindow()->widget()->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CComboBoxXP::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    const FlatColors colors = FlatColors::fromPalette(palette());
    const bool enabled = isEnabled();
    const bool focused = hasFocus() || (lineEdit() != nullptr && lineEdit()->hasFocus());
    const bool dropped = view()->isVisible();
    const bool docked = onToolBar();
    const QRect r = rect();
    const int buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The button keeps one pixel inside the frame: in a box 100 wide with a button of 17, it
    // covers columns 82 to 98 and the frame takes column 99.
    const QRect buttonArea(r.right() - buttonWidth, r.top() + 1, buttonWidth, r.height() - 2);

    painter.fillRect(r, enabled ? colors.window : colors.face);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.rect = r.adjusted(2, 2, -buttonWidth - 2, -2);
    // An editable box shows its text through its line edit, so drawing the label too would paint
    // it twice.
    if (lineEdit() == nullptr)
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);

    // Focus lights the box only on a toolbar; elsewhere it takes the mouse or an open list.
    const bool lit = dropped || (focused && docked) || hot_;
    QColor buttonFill = colors.face;
    if (enabled && dropped)
        buttonFill = colors.pressedFill;
    else if (enabled && lit)
        buttonFill = colors.hotFill;
    painter.fillRect(buttonArea, buttonFill);
    painter.setPen(lit && enabled ? colors.frame : colors.shadowFrame);
    painter.drawLine(buttonArea.topLeft(), buttonArea.bottomLeft());
    const QColor arrow = dropped ? QColor(0xF0, 0xF0, 0xF0) : !enabled ? colors.grayText
                                                                        : lit ? QColor(Qt::black) : colors.buttonText;
    drawArrowTriangle(painter, buttonArea.center().x(), buttonArea.center().y() + 2, 4, true, arrow);

    // An idle box on a toolbar gets a frame in the field's own colour, so the frame seems absent
    // until the box lights up.
    painter.setPen(lit ? colors.frame : docked ? colors.window : colors.shadowFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

// With x = 10, y = 12, three rows and the apex down, it draws column 10 on row 12, columns 9 to 11
// on row 11 and columns 8 to 12 on row 10.
void drawArrowTriangle(QPainter& painter, int x, int y, int rows, bool apexDown, const QColor& color)
{
    painter.setPen(color);
    for (int i = 0; i < rows; ++i) {
        const int rowY = apexDown ? y - i : y + i;
        painter.drawLine(x - i, rowY, x + i, rowY);
    }
}

} // namespace shell
