// The flat look of the main frame's toolbars, status bar and toolbar combo
// boxes: a light face, hot buttons framed in the highlight colour and filled
// with a pale tint of it, pictures floating above a soft shadow when hot,
// one-pixel frames in place of sunken edges, a flat drop-down button. All
// tints come from the palette through one HLS transform, so the look
// follows the colour scheme. Toolbar buttons paint through an off-screen
// buffer copied to the window once.
#pragma once

#include "platform/flat_colors.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <vector>

namespace shell {

// The tints of the flat look, worked out from a palette.
struct FlatColors {
    QColor face;          // toolbar face and background
    QColor separator;
    QColor hotFill;
    QColor checkedFill;
    QColor pressedFill;   // pressed, or hot and checked
    QColor pressedArrow;  // the pressed arrow part of a drop-down button
    QColor hotShadow;     // the picture's shadow under a hot button
    QColor openShadow;    // the picture's shadow while the button's menu is open
    QColor disabledImage; // the silhouette of a disabled button
    QColor frame;         // hot and checked frames
    QColor shadowFrame;   // pane and field frames
    QColor openFrame;     // the frame of a button whose menu is open
    QColor buttonText;
    QColor grayText;
    QColor window;

    static FlatColors fromPalette(const QPalette& palette);
};

platform::ColorRef toColorRef(const QColor& color);
QColor fromColorRef(platform::ColorRef color);

// Painting into an off-screen picture of the target's area, copied to the
// target once at the end of the scope.
class BufferPainter {
public:
    BufferPainter(QPainter& target, const QRect& area, qreal devicePixelRatio);
    ~BufferPainter();
    BufferPainter(const BufferPainter&) = delete;
    BufferPainter& operator=(const BufferPainter&) = delete;

    QPainter& painter() { return painter_; }

private:
    QPainter& target_;
    QRect area_;
    QPixmap pixmap_;
    QPainter painter_;
};

// One button of a flat toolbar. A drop-down button has an arrow part 14
// pixels wide at its right edge; clicking it calls the drop-down handler
// instead of the command.
class FlatToolButton final : public QToolButton {
public:
    explicit FlatToolButton(QWidget* parent = nullptr);

    void setDropDown(std::function<void()> onArrow);
    bool isDropDown() const { return static_cast<bool>(onArrow_); }
    // The button paints as open while its menu shows.
    void setMenuOpen(bool open);
    bool isMenuOpen() const { return menuOpen_; }
    bool isHot() const { return hot_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool inArrowPart(const QPoint& point) const;
    void paintFace(QPainter& p, const FlatColors& colors);
    void paintPicture(QPainter& p, const FlatColors& colors, QRect imageArea, bool hot, bool pressed);

    std::function<void()> onArrow_;
    bool hot_ = false;
    bool menuOpen_ = false;
    bool arrowPressed_ = false;
};

// A separator line in the separator colour, across the bar's direction.
class FlatSeparator final : public QWidget {
public:
    explicit FlatSeparator(QToolBar* bar);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolBar* bar_;
};

// A flat toolbar: buttons for command ids, separators, and embedded
// controls that show only while the bar lies horizontally.
class CToolBarXP : public QToolBar {
public:
    CToolBarXP(const QString& title, int controlId, QWidget* parent);

    int controlId() const { return controlId_; }

    // A button for `action`; its picture and tip come with the action.
    FlatToolButton* addButton(QAction* action);
    void addFlatSeparator();
    // An embedded control on its own place in the button order.
    void addControl(QWidget* control, int controlId);

    FlatToolButton* button(int commandId) const;
    const std::vector<FlatToolButton*>& buttons() const { return buttons_; }

    // Shows `menu` below the button of `commandId`, which paints as open meanwhile.
    void trackDropDownMenu(int commandId, QMenu& menu);

    bool isVerticalForm() const { return orientation() == Qt::Vertical; }

    // Each button takes its action's state again: the bar's own bookkeeping
    // of its widgets enables them when it shows or hides one.
    void syncButtons();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Called when the bar turns; the recorder and views bars swap their control.
    virtual void applyForm(bool vertical);
    // A button placed by the bar itself (a control's stand-in), found by button().
    void adoptButton(FlatToolButton* button) { buttons_.push_back(button); }

private:
    int controlId_;
    std::vector<FlatToolButton*> buttons_;
    // The bar's place of each ordinary button, hidden when its command is removed.
    std::vector<std::pair<FlatToolButton*, QAction*>> places_;
    std::vector<std::pair<int, QAction*>> controls_;
};

// The status bar: panes with one-pixel frames, at least 20 pixels high.
class CStatusBarXP final : public QStatusBar {
public:
    explicit CStatusBarXP(QWidget* parent);

    // The panes after the message pane, by id, sized by their texts.
    void setIndicators(const std::vector<std::pair<int, QString>>& panes);
    QLabel* pane(int id) const;
    std::vector<int> paneIds() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::pair<int, QLabel*>> panes_;
};

// A combo box in the flat look: a one-pixel frame that lights up while the
// box is hot, focused on a docked bar or open, and a flat arrow button.
class CComboBoxXP : public QComboBox {
public:
    explicit CComboBoxXP(QWidget* parent);

    bool isHot() const { return hot_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onToolBar() const;
    bool hot_ = false;
};

// The down arrow of flat buttons: rows 0..rows-1 as lines from x - i to
// x + i + 1, at y - i (apex down at y) or y + i (apex up at y).
void drawArrowTriangle(QPainter& painter, int x, int y, int rows, bool apexDown, const QColor& color);

} // namespace shell
