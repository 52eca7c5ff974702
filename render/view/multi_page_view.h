// A view that shows one page of a document at a time: a white sheet with a
// frame and a shadow on a grey desk, scaled by a zoom percent (0 fits the
// width, -1 the whole page), with scroll bars over that one page. The mouse
// wheel with Shift or Ctrl zooms. What stands on the page is drawn by the
// derived view's DrawPage into a canvas in page units (0.01 mm).
#pragma once

#include "platform/canvas.h"
#include "platform/qt_canvas.h"
#include "render/page_geometry.h"
#include "render/page_mapping.h"

#include <QAbstractScrollArea>

#include <cstdint>

class CMultiPageView : public QAbstractScrollArea {
public:
    static constexpr platform::ColorRef DeskColor = 0x808080;
    static constexpr platform::ColorRef ShadowColor = 0x555555;
    static constexpr std::int32_t ShadowWidth = 250; // page units

    explicit CMultiPageView(QWidget* parent = nullptr);

    // Clamped to 0..last page; nothing is repainted here.
    void SetCurrentPage(int page);
    int GetCurrentPage() const { return currentPage_; }
    void SetLastPage(int page) { lastPage_ = page < 0 ? 0 : page; }
    int GetLastPage() const { return lastPage_; }
    // Stores the zoom (percent; 0 fit width, negative fit page); with
    // `update` repaints and recomputes the scroll bars. Returns the zoom.
    int SetZoom(int zoom, bool update);
    int GetZoom() const { return zoom_; }
    // The zoom the last mapping used, at least 1.
    int GetEffectiveZoom() const { return effectiveZoom_; }
    // The default printer's paper (A4 when none is configured) becomes the
    // page size.
    void QueryPrinterPageSize();
    void SetPageSize(std::int32_t width, std::int32_t height);
    std::int32_t GetPageWidth() const { return pageWidth_; }
    std::int32_t GetPageHeight() const { return pageHeight_; }
    void SetDoubleBuffering(bool on) { doubleBuffering_ = on; }
    bool GetDoubleBuffering() const { return doubleBuffering_; }

    void UpdateScrollBars();
    QPoint GetScrollPosition() const;
    void ScrollToPosition(QPoint position);

    // The mapping of the screen now: zoom, scroll and centring applied.
    SPageMapping ScreenMapping() const;
    // A pixel of the view's viewport in page units, and back.
    SPagePoint DeviceToPage(QPoint point) const;
    QPoint PageToDevice(std::int32_t x, std::int32_t y) const;

    // Wheel zoom steps; nothing here.
    virtual void ZoomIn() {}
    virtual void ZoomOut() {}
    // Draws one page; the canvas's page units start at the page's corner.
    virtual void DrawPage(platform::Canvas& canvas, int page) = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void PaintSheet(platform::Canvas& canvas) const;

    bool doubleBuffering_ = true;
    int currentPage_ = 0;
    int lastPage_ = 0;
    int zoom_ = 100;
    mutable int effectiveZoom_ = 100;
    std::int32_t pageWidth_ = 0;
    std::int32_t pageHeight_ = 0;
    bool updatingScrollBars_ = false;
};
