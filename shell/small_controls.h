// Small controls and helpers that several views share (the colour button of
// the dialogs is platform/qt_color_button.h): a push button drawn from a
// strip of four pictures whose greys follow the system colours, two helpers
// that size list columns to their texts, and a guard that restores a
// painter's state at the end of a scope.
#pragma once

#include "platform/draw_types.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QString>

#include <vector>

class QTreeWidget;

namespace shell {

// The program's bitmaps by resource id: strips of pictures that the code
// draws or loads once and registers at start-up.
void RegisterBitmap(int id, QImage bitmap);
// The bitmap of `id`; a null image when none is registered.
QImage FindBitmap(int id);

// Replaces the standard button greys of `bitmap` with the colours of the
// active group of `palette` (the pictures show the disabled state themselves):
// black with the button text, dark grey (128, 128, 128) with the shadow, light
// grey (192, 192, 192) with the button face and white with the highlight, so
// that the pictures match the buttons around them.
QImage MapButtonColors(const QImage& bitmap, const QPalette& palette);

// A button drawn from a bitmap of four pictures side by side: normal, pressed,
// focused, disabled. The greys follow the current palette and are mapped
// again when the palette changes.
class CMappedBitmapButton : public QAbstractButton {
public:
    static constexpr int kPictureCount = 4;

    explicit CMappedBitmapButton(QWidget* parent = nullptr);

    // Loads bitmap `id` (RegisterBitmap) with its greys mapped; false when there
    // is no such bitmap or it is narrower than four pixels.
    bool LoadBitmap(int id);
    // Loads the bitmap and sizes the button to one picture.
    bool LoadAndSize(int id);

    int BitmapId() const { return bitmapId_; }
    // The picture drawn now: 1 while pressed, else 2 with the focus, else 3
    // when disabled, else 0.
    int PictureIndex() const;
    QSize PictureSize() const;
    QSize sizeHint() const override { return PictureSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::vector<QImage> pictures_;
    int bitmapId_ = -1;
};

// Appends a column titled `title` at `column` (the end when beyond it), as
// wide as the title's text plus 15 pixels; returns the column's index.
int InsertColumnAutoWidth(QTreeWidget& list, const QString& title, int column,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// Gives a list items with check boxes in their first column.
void SetListCheckBoxes(QTreeWidget& list, bool on);

// Column 0: inserts a new item with `text` at row `item` (the end when beyond
// it) and returns its row. Other columns: sets the text of row `item` and
// returns 1, or 0 when there is no such row. A non-empty text widens the
// column, never narrows it, to the text's width plus 15 pixels (45 for the
// first column of a list with check boxes). With `select` the item is selected.
int SetListItemAutoWidth(QTreeWidget& list, int item, int column, const QString& text, bool select);

// Saves a painter's state and restores it at the end of the scope.
class CDCStateGuard {
public:
    explicit CDCStateGuard(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~CDCStateGuard() { painter_.restore(); }
    CDCStateGuard(const CDCStateGuard&) = delete;
    CDCStateGuard& operator=(const CDCStateGuard&) = delete;

private:
    QPainter& painter_;
};

} // namespace shell
