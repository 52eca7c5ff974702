/*
 * Draws one page on a desk and keeps the scroll bars in step with it. The stored page size and
 * zoom are combined with the viewport's size, resolution and scroll position in ScreenMapping, and
 * painting, point conversion and scroll ranges all take their figures from there, so they agree.
 * Most setters only store a value: after a change of page or page size the caller has to repaint
 * and call UpdateScrollBars.
 */
#include "render/view/multi_page_view.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

CMultiPageView::CMultiPageView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Every pixel is painted in paintEvent; nothing is erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // Gives the page a real size before the first mapping; the fields start at 0.
    QueryPrinterPageSize();
}

void CMultiPageView::SetCurrentPage(int page)
{
    // SetLastPage keeps the upper bound at 0 or more, so the bounds are in order even for an empty
    // document. With a last page of 3, page 7 becomes 3 and page -1 becomes 0.
    currentPage_ = std::clamp(page, 0, lastPage_);
}

int CMultiPageView::SetZoom(int zoom, bool update)
{
    zoom_ = zoom;
    if (update) {
        viewport()->update();
        UpdateScrollBars();
    }
    return zoom_;
}

void CMultiPageView::QueryPrinterPageSize()
{
    const platform::PaperSize paper = platform::DefaultPrinterPaper();
    SetPageSize(paper.width, paper.height);
}

void CMultiPageView::SetPageSize(std::int32_t width, std::int32_t height)
{
    // Each side falls back on its own: a width of 0 with a height of 10000 gives A4's width and
    // keeps the 10000.
    pageWidth_ = width > 0 ? width : platform::kA4Paper.width;
    pageHeight_ = height > 0 ? height : platform::kA4Paper.height;
}

SPageMapping CMultiPageView::ScreenMapping() const
{
    SPageMappingInput in;
    in.pageWidth = pageWidth_;
    in.pageHeight = pageHeight_;
    in.zoom = zoom_;
    in.clientWidth = viewport()->width();
    in.clientHeight = viewport()->height();
    in.dpiX = viewport()->logicalDpiX();
    in.dpiY = viewport()->logicalDpiY();
    in.scrollX = horizontalScrollBar()->value();
    in.scrollY = verticalScrollBar()->value();
    const SPageMapping mapping = MapPage(in);
    // Stored even though the method is const, so GetEffectiveZoom tells the zoom of the latest
    // mapping. After SetZoom without an update it still gives the old figure until something maps
    // again.
    effectiveZoom_ = mapping.effectiveZoom;
    return mapping;
}

SPagePoint CMultiPageView::DeviceToPage(QPoint point) const
{
    const SPageMapping m = ScreenMapping();
    return {m.ToPageX(point.x()), m.ToPageY(point.y())};
}

QPoint CMultiPageView::PageToDevice(std::int32_t x, std::int32_t y) const
{
    const SPageMapping m = ScreenMapping();
    return {m.ToDeviceX(x), m.ToDeviceY(y)};
}

void CMultiPageView::UpdateScrollBars()
{
    // Changing a range can show or hide a bar, which resizes the viewport and leads back here
    // through resizeEvent. The flag ends that recursion.
    if (updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    const SScrollSizes sizes = ScrollSizesOf(ScreenMapping());
    // The scrollable area is the one page; the inset and the shadow lie
    // outside it.
    horizontalScrollBar()->setRange(0, std::max(0, sizes.totalWidth - viewport()->width()));
    // A page 1000 pixels high in a viewport of 800 scrolls from 0 to 200; one that fits gets the
    // range 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, sizes.totalHeight - viewport()->height()));
    horizontalScrollBar()->setPageStep(std::max(1, sizes.pageStepX));
    verticalScrollBar()->setPageStep(std::max(1, sizes.pageStepY));
    horizontalScrollBar()->setSingleStep(std::max(1, sizes.lineStepX));
    verticalScrollBar()->setSingleStep(std::max(1, sizes.lineStepY));
    updatingScrollBars_ = false;
}

QPoint CMultiPageView::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CMultiPageView::ScrollToPosition(QPoint position)
{
    horizontalScrollBar()->setValue(std::clamp(position.x(), 0, horizontalScrollBar()->maximum()));
    verticalScrollBar()->setValue(std::clamp(position.y(), 0, verticalScrollBar()->maximum()));
}

void CMultiPageView::PaintSheet(platform::Canvas& canvas) const
{
    canvas.FillRect({0, 0, pageWidth_, pageHeight_}, 0xFFFFFF);
    canvas.SetPen({platform::PenStyle::Solid, 0, 0});
    canvas.SetBrush({true, 0});
    canvas.DrawRectangle({0, 0, pageWidth_, pageHeight_});
    // The two strips meet without overlapping. For a page of 21000 by 29700, the right one covers
    // x 21000 to 21250 and y 250 to 29700, and the bottom one covers x 250 to 21250 and y 29700 to
    // 29950, corner included.
    canvas.FillRect({pageWidth_, ShadowWidth, pageWidth_ + ShadowWidth, pageHeight_}, ShadowColor);
    canvas.FillRect({ShadowWidth, pageHeight_, pageWidth_ + ShadowWidth, pageHeight_ + ShadowWidth}, ShadowColor);
}

void CMultiPageView::paintEvent(QPaintEvent* event)
{
    // Qt paints widgets through a back buffer of the dirty region, so the
    // desk and the page never flicker whatever the buffering flag says.
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    painter.fillRect(event->rect(), QColor(128, 128, 128));
    const SPageMapping m = ScreenMapping();
    const platform::PageTransform transform{m.ScaleX(), m.ScaleY(), static_cast<double>(m.originX),
        static_cast<double>(m.originY)};
    platform::QtCanvas canvas(painter, platform::CanvasTarget::Screen, transform);
    PaintSheet(canvas);
    // Comes after the sheet, whose white fill would otherwise cover the page's contents.
    DrawPage(canvas, currentPage_);
}

void CMultiPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fit modes depend on the viewport's size, so a resize can change the zoom as well as the
    // ranges.
    UpdateScrollBars();
}

void CMultiPageView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // With these keys the wheel never scrolls, and the event is accepted even where the zoom hooks
    // are left empty.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        if (delta > 0)
            ZoomIn();
        else
            ZoomOut();
        event->accept();
        return;
    }
    // The wheel moves the page sideways only when there is nothing to scroll vertically. If
    // neither bar has a range, the event is ignored and so goes on to the parent widget.
    QScrollBar* bar = verticalScrollBar()->maximum() > 0 ? verticalScrollBar() : horizontalScrollBar();
    if (bar->maximum() <= 0) {
        event->ignore();
        return;
    }
    bar->setValue(bar->value() + WheelScrollAmount(delta, QApplication::wheelScrollLines(), bar->singleStep(),
                                     bar->pageStep()));
    event->accept();
}

void CMultiPageView::scrollContentsBy(int, int)
{
    // Each paint works out the page's place from the scroll bars, so the distances are not needed
    // and no pixels are moved.
    viewport()->update();
}
