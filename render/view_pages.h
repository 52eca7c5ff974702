// The pages of one view: the paper a full re-layout lays the score out on
// (the printer's, A4 until the view is told), the page size and the last
// page of the last re-layout, and the page shown, which stays within them.
// Sizes in page units (0.01 mm); pages count from 0.
#pragma once

#include "render/page_geometry.h"

#include <cstdint>

class CViewPages {
public:
    // A4 paper and page, one page.
    CViewPages();

    // The paper the next full re-layout takes.
    void SetPrinterPageSize(std::int32_t width, std::int32_t height)
    {
        printerWidth_ = width;
        printerHeight_ = height;
    }
    // A full re-layout begins: the printer's paper becomes the page.
    void TakePrinterPageSize()
    {
        pageWidth_ = printerWidth_;
        pageHeight_ = printerHeight_;
    }
    std::int32_t GetPageWidth() const { return pageWidth_; }
    std::int32_t GetPageHeight() const { return pageHeight_; }
    SPagePoint GetPageSize() const { return {pageWidth_, pageHeight_}; }

    // The re-layout ended on `page`; the current page is kept within it.
    void SetLastPage(int page)
    {
        lastPage_ = page;
        SetCurrentPage(currentPage_);
    }
    int GetLastPage() const { return lastPage_; }
    int GetCurrentPage() const { return currentPage_; }
    // Clamped to 0..last page.
    void SetCurrentPage(int page) { currentPage_ = page < 0 ? 0 : (page > lastPage_ ? lastPage_ : page); }

private:
    std::int32_t printerWidth_;
    std::int32_t printerHeight_;
    std::int32_t pageWidth_;
    std::int32_t pageHeight_;
    int lastPage_ = 0;
    int currentPage_ = 0;
};
