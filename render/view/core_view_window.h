// The score view's window: the page view showing the pages of the headless
// core view (render/core_view.h), which owns and builds the draw objects.
// The window paints them, prints (always at zoom 100, one layout per job on
// the printer's own paper, the screen's layout restored afterwards), writes
// PDF files through the same path, selects voice connections at a pixel and
// shows the in-place editor of a text block.
#pragma once

#include "platform/qt_canvas.h"
#include "render/core_view.h"
#include "render/page_painter.h"
#include "render/view/multi_page_view.h"

#include <QImage>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMIDIevent;
class CMultiPagePreviewView;
class CRichTextEditor;
class QPrinter;

class CCoreViewWindow : public CMultiPageView {
public:
    // `doc`, `settings` and `metrics` must outlive the window. Reads "Zoom"
    // (0) and "FlickerFix" (1) of "Settings"; the core view reads its own.
    CCoreViewWindow(CTirvonDoc& doc, platform::Settings& settings, const platform::TextMetrics& metrics,
        QWidget* parent = nullptr);
    ~CCoreViewWindow() override;

    CTirvonCoreView& Core();
    CTirvonDoc& GetDocument() const { return doc_; }

    // First showing: the area handler, the whole layout, the focus.
    void OnInitialUpdate();
    void OnUpdate(ViewHint hint);
    // The paper a re-layout takes: the printer chosen in the print setup,
    // or the default printer's paper (A4 without a printer) while the
    // source is empty or gives none.
    void SetPaperSource(std::function<std::optional<platform::PaperSize>()> source) { paper_ = std::move(source); }
    // The paper, measure and page layout, current page and the draw objects.
    void Rebuild();

    void DrawPage(platform::Canvas& canvas, int page) override;

    // Prints every page on the printer's own paper (or into the PDF file its
    // output names), then lays the screen out again. False when the printer
    // could not start.
    bool PrintDocument(QPrinter& printer);
    // The name a print job and a PDF carry: the score's title, else the document's title.
    QString PrintTitle() const;
    // The same path into a PDF file of the default printer's paper.
    bool ExportPdf(const std::filesystem::path& file);
    // The print preview of the document as it will be printed on the default
    // printer's paper (A4 without a printer), opening on the current page;
    // its Print button calls `print`, its Close button `close`.
    std::unique_ptr<CMultiPagePreviewView> CreatePrintPreview(std::function<void()> print,
        std::function<void()> close);
    // One page at `zoom` percent and `dpi` as printed, without desk or frame;
    // as a picture (CanvasTarget::Picture) also without screen-only marks.
    QImage RenderPageImage(
        int page, int zoom, int dpi = 96, platform::CanvasTarget target = platform::CanvasTarget::Image);

    // Selects the voice-connection line within 5 pixels of the viewport
    // point; false when there is none.
    bool SelectVoiceConnectionAt(QPoint point);

    // In-place editing of a text block over `rect` (viewport pixels); an
    // edit already open stays as it is.
    void BeginRichEdit(CMIDIevent& element, const QRect& rect);
    // False when no edit is open.
    bool EndRichEdit();
    // Told true when an in-place edit begins and false when it ends (the
    // frame shows its rich-editing bar meanwhile); empty tells nobody.
    void SetRichEditBar(std::function<void(bool shown)> show) { showRichEditBar_ = std::move(show); }
    const CMIDIevent* GetRichEditedElement() const { return richEdited_; }
    CRichTextEditor* GetRichEditor() const { return editor_.get(); }

    // What a paint could not draw, each text once; a paint never shows a
    // message itself.
    const std::vector<std::string>& GetPaintDiagnostics() const { return diagnostics_; }

protected:
    // The selection's tracker rectangle is erased before the page moves.
    void scrollContentsBy(int dx, int dy) override;

private:
    class CWindowedCore;
    SPaintSettings PaintSettingsNow(double zoom);
    SPaintTextServices TextServices();
    void PaintPage(platform::Canvas& canvas, int page);
    void Report(std::string text);

    CTirvonDoc& doc_;
    platform::Settings& settings_;
    std::unique_ptr<CWindowedCore> core_;
    std::function<std::optional<platform::PaperSize>()> paper_;
    CMIDIevent* richEdited_ = nullptr;
    std::unique_ptr<CRichTextEditor> editor_;
    std::function<void(bool shown)> showRichEditBar_;
    std::vector<std::string> diagnostics_;
};
