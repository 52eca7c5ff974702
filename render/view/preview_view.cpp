/*
 * Shows a print preview: a row of buttons above an area that holds either a grid of whole pages or
 * one zoomed page. The grid object keeps the state, such as current page, zoom and full screen;
 * commands change it and then call Refresh, which brings buttons, scroll bars and picture into
 * line. Painting, hit testing and scroll ranges share SlotRect, so a page is clicked where it is
 * drawn. What stands on the pages comes from the paint function given to the constructor, and
 * printing and closing are left to its two callbacks.
 */
#include "render/view/preview_view.h"

#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "render/paint_string_ids.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The string table is in code page 1252, while QString::fromStdString expects UTF-8, hence the
// conversion between them.
QString Text(int id)
{
    return QString::fromStdString(platform::cp1252ToUtf8(platform::loadString(static_cast<unsigned>(id))));
}

// One entry of the menu of page counts: the number handed to ChoosePages and the string that names
// it.
struct SPagesItem {
    int count;
    int textId;
};

// A lens with a plus sign and a handle, black on a white outline so that it
// shows on the page and on the grey desk alike. The hot spot is the lens's
// centre.
QCursor MakeMagnifierCursor()
{
    constexpr int kSize = 32;
    constexpr QPointF kCentre(12.5, 12.5);
    constexpr double kRadius = 8.0;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The handle starts at (19, 19), about 9.2 pixels from the centre and so just outside the
    // circle's radius of 8.
    const QLineF handle(kCentre + QPointF(6.5, 6.5), QPointF(27.5, 27.5));
    // White goes first with pens 2 pixels wider, then black on top, which leaves a white rim of 1
    // pixel on both sides of each line. The circle is drawn 4 wide and then 2, the handle 6 and
    // then 4.
    for (const auto& [colour, grow] : {std::pair{QColor(Qt::white), 2.0}, std::pair{QColor(Qt::black), 0.0}}) {
        painter.setPen(QPen(colour, 2.0 + grow, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(kCentre, kRadius, kRadius);
        painter.setPen(QPen(colour, 4.0 + grow, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(handle);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    // The black ring reaches from radius 7 to 9, so a face of radius 7 fills the lens without
    // covering it. It is slightly transparent, and the page shows through a little.
    painter.drawEllipse(kCentre, kRadius - 1.0, kRadius - 1.0);
    painter.setPen(QPen(Qt::black, 2.0));
    painter.drawLine(kCentre - QPointF(4, 0), kCentre + QPointF(4, 0));
    painter.drawLine(kCentre - QPointF(0, 4), kCentre + QPointF(0, 4));
    // Ended by hand because the pixmap must not be under painting when the cursor is made from it.
    painter.end();
    return QCursor(picture, static_cast<int>(kCentre.x()), static_cast<int>(kCentre.y()));
}

constexpr SPagesItem kPagesMenu[] = {{1, str::PreviewSinglePage}, {2, str::PreviewTwoPages},
    {3, str::PreviewThreePages}, {4, str::PreviewFourPages}, {6, str::PreviewSixPages}, {9, str::PreviewNinePages}};

} // namespace

// The scrolled area the pages stand in.
class CMultiPagePreviewView::CPageArea final : public QAbstractScrollArea {
public:
    explicit CPageArea(CMultiPagePreviewView& owner)
        : QAbstractScrollArea(&owner)
        , owner_(owner)
    {
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, move events would arrive only while a button is held, and the cursor
        // would not follow the page under it.
        viewport()->setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        owner_.PaintPages(painter);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            owner_.ClickAt(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override { owner_.UpdateCursor(event->position().toPoint()); }
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        owner_.UpdateScrollBars();
    }
    void scrollContentsBy(int, int) override
    {
        // In zoom state 0 the vertical bar counts pages, so moving it turns to another page. In
        // the zoomed states the bars are pixel offsets and a repaint is enough.
        if (owner_.grid_.ZoomState() == 0) {
            owner_.grid_.Scroll(PreviewScroll::ThumbPosition, verticalScrollBar()->value());
            owner_.Refresh();
        }
        viewport()->update();
    }

private:
    CMultiPagePreviewView& owner_;
};

CMultiPagePreviewView::CMultiPagePreviewView(platform::PaperSize paper, int lastPage, int currentPage,
    platform::PagePainter paint, std::function<void()> print, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , paper_(paper)
    , grid_(lastPage, currentPage)
    , paint_(std::move(paint))
    , print_(std::move(print))
    , close_(std::move(close))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    struct ButtonTexts {
        int id;
        int label;
        int tip;
    };
    const ButtonTexts buttons[] = {{IdPrint, str::PreviewPrint, str::PreviewPrintTip},
        {IdPrevious, str::PreviewPrevious, str::PreviewPreviousTip}, {IdNext, str::PreviewNext, str::PreviewNextTip},
        {IdChoosePages, str::PreviewChoosePages, str::PreviewChoosePagesTip},
        {IdZoomIn, str::PreviewZoomIn, str::PreviewZoomInTip}, {IdZoomOut, str::PreviewZoomOut, str::PreviewZoomOutTip},
        {IdFullScreen, str::PreviewFullScreen, str::PreviewFullScreenTip},
        {IdClose, str::PreviewClose, str::PreviewCloseTip}};
    // The map has to be complete before the connections and Refresh below, which look buttons up
    // with []; a missing id would give them a null pointer. The map only points at the buttons,
    // which this widget owns as their parent.
    for (const auto& [id, textId, tipId] : buttons) {
        auto* button = new QToolButton(this);
        button->setText(Text(textId));
        button->setToolTip(Text(tipId));
        button->setAutoRaise(true);
        bar->addWidget(button);
        buttons_[id] = button;
    }
    bar->addStretch();
    layout->addLayout(bar);
    area_ = new CPageArea(*this);
    layout->addWidget(area_, 1);

    connect(buttons_[IdPrint], &QToolButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a callback the button does nothing.
        if (print_)
            print_();
    });
    connect(buttons_[IdPrevious], &QToolButton::clicked, this, [this] { PreviousPages(); });
    connect(buttons_[IdNext], &QToolButton::clicked, this, [this] { NextPages(); });
    connect(buttons_[IdChoosePages], &QToolButton::clicked, this, [this] { OpenPagesMenu(); });
    connect(buttons_[IdZoomIn], &QToolButton::clicked, this, [this] { ZoomIn(); });
    connect(buttons_[IdZoomOut], &QToolButton::clicked, this, [this] { ZoomOut(); });
    connect(buttons_[IdFullScreen], &QToolButton::clicked, this, [this] { ToggleFullScreen(); });
    connect(buttons_[IdClose], &QToolButton::clicked, this, [this] {
        if (close_)
            close_();
    });
    // Has to come last, since it uses the buttons, the page area and the grid.
    Refresh();
}

QAbstractScrollArea* CMultiPagePreviewView::PageArea() const
{
    return area_;
}

QToolButton* CMultiPagePreviewView::Button(int id) const
{
    // Looks up without inserting, so an unknown id gives null and leaves the map as it is.
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

void CMultiPagePreviewView::Refresh()
{
    buttons_[IdZoomIn]->setEnabled(grid_.CanZoomIn());
    buttons_[IdZoomOut]->setEnabled(grid_.CanZoomOut());
    buttons_[IdPrevious]->setEnabled(grid_.CurrentPage() > 0);
    // Pages count from 0, and a further group must have at least one page. With a last page of 4
    // and two pages shown, page 2 still allows Next (2 + 2 = 4), but page 3 does not (3 + 2 = 5).
    buttons_[IdNext]->setEnabled(grid_.CurrentPage() + grid_.PageCount() <= grid_.LastPage());
    UpdateScrollBars();
    area_->viewport()->update();
}

void CMultiPagePreviewView::UpdateScrollBars()
{
    QScrollBar* v = area_->verticalScrollBar();
    QScrollBar* h = area_->horizontalScrollBar();
    // Keeps the changes below from reaching scrollContentsBy, which would move the grid and call
    // Refresh, and so this method, again.
    const QSignalBlocker blockV(v);
    const QSignalBlocker blockH(h);
    if (grid_.ZoomState() == 0) {
        area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_->setVerticalScrollBarPolicy(grid_.LastPage() > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Here the range, the steps and the value are page numbers, so one step of the bar is one
        // page.
        v->setRange(0, grid_.ScrollMaximum());
        v->setPageStep(1);
        v->setSingleStep(1);
        v->setValue(grid_.CurrentPage());
        return;
    }
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QRect page = SlotRect(0);
    const QSize viewport = area_->viewport()->size();
    // The page's size plus 16 pixels, less what is visible: a page 1000 wide in a viewport of 600
    // scrolls from 0 to 416. A page that fits gives 0.
    h->setRange(0, std::max(0, page.width() + 16 - viewport.width()));
    v->setRange(0, std::max(0, page.height() + 16 - viewport.height()));
    h->setPageStep(viewport.width());
    v->setPageStep(viewport.height());
    h->setSingleStep(16);
    v->setSingleStep(16);
}

QRect CMultiPagePreviewView::SlotRect(int slot) const
{
    const int dpiX = area_->logicalDpiX();
    const int dpiY = area_->logicalDpiY();
    // Converts 0.01 mm to pixels, an inch being 2540 such units. A width of 21000 at 96 dpi gives
    // 793.7, cut to 793. The product is taken in 64 bits so that large paper or a high resolution
    // cannot overflow it.
    const auto width = static_cast<std::int32_t>(static_cast<std::int64_t>(paper_.width) * dpiX / 2540);
    const auto height = static_cast<std::int32_t>(static_cast<std::int64_t>(paper_.height) * dpiY / 2540);
    // Measures the whole area, not its viewport, whose size changes when a scroll bar comes or
    // goes. The bar's thickness is passed along separately. Scrolling is not included, so callers
    // shift the result themselves.
    const QSize client = area_->size();
    const int bar = area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const SPageRect r = grid_.PageRect(slot, client.width(), client.height(), bar, width, height);
    // A QRect made from two points includes both, so the far edges are moved in by one: left 10
    // and right 110 give a width of 100.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

void CMultiPagePreviewView::PaintPages(QPainter& painter)
{
    painter.fillRect(area_->viewport()->rect(), QColor(128, 128, 128));
    // Only the zoomed states have pixel offsets in the bars. In state 0 the vertical value is a
    // page number and would push the pages out of place.
    const QPoint scroll = grid_.ZoomState() > 0
        ? QPoint(area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value())
        : QPoint(0, 0);
    for (int slot = 0; slot < grid_.PagesDrawn(); ++slot) {
        const QRect frame = SlotRect(slot).translated(-scroll);
        // The sheet inside its one-pixel frame, with a shadow right and below.
        painter.fillRect(frame.translated(3, 3), QColor(0x55, 0x55, 0x55));
        painter.fillRect(frame, Qt::white);
        painter.setPen(Qt::black);
        // With a pen 1 pixel wide, drawRect reaches one pixel beyond the rectangle's size, so it
        // is given one less to stay inside the frame.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        const QRect sheet = frame.adjusted(1, 1, -2, -2);
        // Without a paint function the sheets stay blank. A sheet squeezed to nothing is skipped
        // too, as its scale would be zero or negative.
        if (!paint_ || sheet.width() <= 0 || sheet.height() <= 0)
            continue;
        painter.save();
        painter.setClipRect(sheet);
        {
            // Fits the whole paper into the sheet, with a scale of its own for each direction
            // because both sides are rounded to pixels. A sheet 97 pixels wide for paper of 21000
            // gives about 0.0046 pixels a unit.
            const platform::PageTransform transform{static_cast<double>(sheet.width()) / paper_.width,
                static_cast<double>(sheet.height()) / paper_.height, static_cast<double>(sheet.left()),
                static_cast<double>(sheet.top())};
            // Painted as for a printer, so the score window draws from the objects of all pages
            // and leaves out the tracker and other marks it keeps for the screen.
            platform::QtCanvas canvas(painter, platform::CanvasTarget::Printer, transform);
            paint_(canvas, grid_.CurrentPage() + slot);
        }
        painter.restore();
    }
}

void CMultiPagePreviewView::NextPages()
{
    grid_.NextPages();
    Refresh();
}

void CMultiPagePreviewView::PreviousPages()
{
    grid_.PreviousPages();
    Refresh();
}

void CMultiPagePreviewView::ZoomIn()
{
    grid_.ZoomIn();
    Refresh();
}

void CMultiPagePreviewView::ZoomOut()
{
    grid_.ZoomOut();
    Refresh();
}

void CMultiPagePreviewView::ChoosePages(int count)
{
    if (grid_.ChoosePages(count))
        Refresh();
}

void CMultiPagePreviewView::OpenPagesMenu()
{
    QMenu menu(this);
    for (const SPagesItem& item : kPagesMenu) {
        QAction* action = menu.addAction(Text(item.textId));
        action->setCheckable(true);
        action->setChecked(item.count == grid_.GridPageCount());
        // The count travels with the action, since position and count differ: the entry at index 4
        // stands for 6 pages.
        action->setData(item.count);
    }
    const QToolButton* button = buttons_[IdChoosePages];
    // Opens just below the button and waits. Dismissing the menu gives null and keeps the present
    // count.
    if (QAction* chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height()))))
        ChoosePages(chosen->data().toInt());
}

void CMultiPagePreviewView::ToggleFullScreen()
{
    if (!grid_.FullScreen()) {
        // Remembered before the widget is cut loose, because showFullScreen works on a top-level
        // window and so the parent has to go. It stays null if there was none.
        savedParent_ = parentWidget();
        grid_.SetFullScreen(true);
        setParent(nullptr);
        showFullScreen();
    } else {
        // Cleared before the window changes, so that a deactivation during the switch does not
        // toggle a second time in event().
        grid_.SetFullScreen(false);
        setParent(savedParent_);
        savedParent_ = nullptr;
        showNormal();
        // setParent hides a widget, so it has to be shown again after returning to its parent.
        show();
    }
    Refresh();
}

bool CMultiPagePreviewView::event(QEvent* event)
{
    // Full screen ends as soon as another window becomes active; the event still goes on to
    // QWidget.
    if (event->type() == QEvent::WindowDeactivate && grid_.FullScreen())
        ToggleFullScreen();
    return QWidget::event(event);
}

const QCursor& CMultiPagePreviewView::MagnifierCursor()
{
    // Built at the first call and then kept, because a QPixmap can only be made once the
    // application object exists.
    static const QCursor cursor = MakeMagnifierCursor();
    return cursor;
}

void CMultiPagePreviewView::UpdateCursor(QPoint point)
{
    const QPoint scroll = grid_.ZoomState() > 0
        ? QPoint(area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value())
        : QPoint(0, 0);
    bool overPage = false;
    for (int slot = 0; slot < grid_.PagesDrawn() && !overPage; ++slot)
        overPage = SlotRect(slot).translated(-scroll).contains(point);
    // The lens promises a closer view, so the last zoom state shows the plain arrow even over a
    // page.
    const bool zooms = overPage && grid_.ZoomState() < tn_preview::ZoomStates - 1;
    area_->viewport()->setCursor(zooms ? MagnifierCursor() : QCursor(Qt::ArrowCursor));
}

void CMultiPagePreviewView::ClickAt(QPoint point)
{
    // In full screen a click anywhere only leaves that mode; it neither picks nor zooms a page.
    if (grid_.FullScreen()) {
        ToggleFullScreen();
        return;
    }
    const QPoint scroll = grid_.ZoomState() > 0
        ? QPoint(area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value())
        : QPoint(0, 0);
    for (int slot = 0; slot < grid_.PagesDrawn(); ++slot) {
        const QRect frame = SlotRect(slot).translated(-scroll);
        if (!frame.contains(point))
            continue;
        // The click as a fraction of the page, taken before ClickPage changes the zoom and with it
        // the rectangle. A click 50 pixels into a page 200 wide gives 0.25.
        const QPointF relative(static_cast<double>(point.x() - frame.left()) / std::max(frame.width(), 1),
            static_cast<double>(point.y() - frame.top()) / std::max(frame.height(), 1));
        grid_.ClickPage(slot);
        // Has to run before the bars are moved, since it sets the ranges of the new zoom and
        // setValue is limited to them.
        Refresh();
        if (grid_.ZoomState() > 0) {
            // Centre the zoomed page on the point clicked.
            const QRect zoomed = SlotRect(0);
            // With the page's left at 8, a width of 1000 and a viewport of 600, a click at 0.75
            // asks for 8 + 750 - 300 = 458, which the bar limits to its maximum of 416. A click at
            // 0.25 asks for -42 and gets 0.
            area_->horizontalScrollBar()->setValue(
                static_cast<int>(zoomed.left() + relative.x() * zoomed.width() - area_->viewport()->width() / 2));
            area_->verticalScrollBar()->setValue(
                static_cast<int>(zoomed.top() + relative.y() * zoomed.height() - area_->viewport()->height() / 2));
        }
        return;
    }
}
