/*
 * Draws a push button from a strip of four pictures recoloured to the system palette, and fits the
 * columns of a tree list to their texts. Bitmaps sit by id in one shared table; a button takes its
 * strip from there, maps the greys, cuts it up and paints the picture for its state. A bitmap
 * therefore has to be registered before a button loads it. The list helpers keep their state per
 * list, in dynamic properties of the list itself.
 */
#include "shell/small_controls.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMap>
#include <QTreeWidget>

#include <algorithm>

namespace shell {
namespace {

// Pixels added to a text's width. kCheckBoxPadding is used instead of it, not on top: a text 60
// pixels wide needs 75, or 105 beside a check box.
constexpr int kTextPadding = 15;
// The check box of a list's first column takes this much more.
constexpr int kCheckBoxPadding = 45;
constexpr const char* kCheckBoxesProperty = "tnCheckBoxes";
constexpr const char* kColumnsProperty = "tnColumnsInserted";

// Created at the first call, so registering works even during static initialisation. A second
// bitmap for an id replaces the first.
QMap<int, QImage>& bitmaps()
{
    static QMap<int, QImage> registered;
    return registered;
}

int textWidth(const QTreeWidget& list, const QString& text)
{
    return QFontMetrics(list.font()).horizontalAdvance(text);
}

} // namespace

void RegisterBitmap(int id, QImage bitmap)
{
    bitmaps().insert(id, std::move(bitmap));
}

QImage FindBitmap(int id)
{
    return bitmaps().value(id);
}

QImage MapButtonColors(const QImage& bitmap, const QPalette& palette)
{
    // Only fully opaque pixels of exactly these colours match, since qRgb sets alpha to 255; other
    // shades and transparent pixels stay as they are.
    const std::pair<QRgb, QRgb> map[] = {
        {qRgb(0, 0, 0), palette.color(QPalette::Active, QPalette::ButtonText).rgb()},
        {qRgb(128, 128, 128), palette.color(QPalette::Active, QPalette::Dark).rgb()},
        {qRgb(192, 192, 192), palette.color(QPalette::Active, QPalette::Button).rgb()},
        {qRgb(255, 255, 255), palette.color(QPalette::Active, QPalette::Light).rgb()},
    };
    QImage mapped = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < mapped.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(mapped.scanLine(y));
        for (int x = 0; x < mapped.width(); ++x) {
            for (const auto& [from, to] : map) {
                if (line[x] == from) {
                    line[x] = to;
                    // Without this stop a black pixel turned into white button text would match
                    // the white entry next and end up in the Light colour.
                    break;
                }
            }
        }
    }
    return mapped;
}

CMappedBitmapButton::CMappedBitmapButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

bool CMappedBitmapButton::LoadBitmap(int id)
{
    // Emptied first, so a failed load leaves a button that paints nothing and has no size hint;
    // otherwise pictures_ holds exactly kPictureCount pictures.
    pictures_.clear();
    bitmapId_ = id;
    const QImage bitmap = FindBitmap(id);
    if (bitmap.isNull() || bitmap.width() < kPictureCount)
        return false;
    const QImage mapped = MapButtonColors(bitmap, palette());
    // Rounded down: a strip 70 pixels wide gives pictures of 17, and its last two columns are not
    // used.
    const int width = bitmap.width() / kPictureCount;
    for (int i = 0; i < kPictureCount; ++i)
        pictures_.push_back(mapped.copy(i * width, 0, width, bitmap.height()));
    updateGeometry();
    update();
    return true;
}

bool CMappedBitmapButton::LoadAndSize(int id)
{
    if (!LoadBitmap(id))
        return false;
    resize(PictureSize());
    return true;
}

int CMappedBitmapButton::PictureIndex() const
{
    if (isDown())
        return 1;
    if (hasFocus())
        return 2;
    if (!isEnabled())
        return 3;
    return 0;
}

QSize CMappedBitmapButton::PictureSize() const
{
    return pictures_.empty() ? QSize() : pictures_.front().size();
}

void CMappedBitmapButton::paintEvent(QPaintEvent*)
{
    if (pictures_.size() != kPictureCount)
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, pictures_[static_cast<std::size_t>(PictureIndex())]);
}

void CMappedBitmapButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // New system colours: map the greys of the pictures again.
    if (event->type() == QEvent::PaletteChange && pictures_.size() == kPictureCount) {
        // Starts from the registered bitmap again, because the mapped pictures no longer hold the
        // original greys to look for.
        LoadBitmap(bitmapId_);
        update();
    }
}

int InsertColumnAutoWidth(QTreeWidget& list, const QString& title, int column, Qt::Alignment alignment)
{
    // A tree always has a column; the first one inserted takes its place.
    const bool first = !list.property(kColumnsProperty).toBool();
    list.setProperty(kColumnsProperty, true);
    const int count = list.columnCount();
    const int at = first ? 0 : std::clamp(column, 0, count);
    if (!first) {
        list.setColumnCount(count + 1);
        QTreeWidgetItem* header = list.headerItem();
        // Goes from the right, so no column is overwritten before it is copied: inserting at 1
        // among 3 columns copies 2 to 3, then 1 to 2, and column 1 is cleared below.
        for (int c = count; c > at; --c) {
            header->setText(c, header->text(c - 1));
            header->setTextAlignment(c, Qt::Alignment(header->textAlignment(c - 1)));
            list.setColumnWidth(c, list.columnWidth(c - 1));
            for (int row = 0; row < list.topLevelItemCount(); ++row)
                list.topLevelItem(row)->setText(c, list.topLevelItem(row)->text(c - 1));
        }
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            list.topLevelItem(row)->setText(at, QString());
    }
    list.headerItem()->setText(at, title);
    list.headerItem()->setTextAlignment(at, alignment);
    list.setColumnWidth(at, textWidth(list, title) + kTextPadding);
    return at;
}

void SetListCheckBoxes(QTreeWidget& list, bool on)
{
    list.setProperty(kCheckBoxesProperty, on);
}

int SetListItemAutoWidth(QTreeWidget& list, int item, int column, const QString& text, bool select)
{
    if (!text.isEmpty() && column >= 0) {
        const bool checkBoxes = list.property(kCheckBoxesProperty).toBool();
        const int needed = textWidth(list, text) + (column == 0 && checkBoxes ? kCheckBoxPadding : kTextPadding);
        if (list.columnWidth(column) < needed)
            list.setColumnWidth(column, needed);
    }
    QTreeWidgetItem* row = nullptr;
    int result = 1;
    if (column == 0) {
        const int at = std::clamp(item, 0, list.topLevelItemCount());
        row = new QTreeWidgetItem(QStringList(text));
        if (list.property(kCheckBoxesProperty).toBool())
            row->setCheckState(0, Qt::Unchecked);
        list.insertTopLevelItem(at, row);
        // The row can be 0 here, so a caller can read 0 as failure only for the other columns.
        result = at;
    } else {
        row = list.topLevelItem(item);
        if (row == nullptr || column < 0)
            return 0;
        row->setText(column, text);
    }
    if (select)
        row->setSelected(true);
    return result;
}

} // namespace shell
