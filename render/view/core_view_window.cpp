/*
 * Shows the pages of a headless core view in a scrolling window and sends the same pages to
 * printers, PDF files, images and the print preview, with PaintPage as the one drawing path behind
 * them. Window and core each hold a page size, a current page and a last page, and Rebuild is
 * where the two are brought together. Printing borrows the core for a layout on other paper, so it
 * ends with a Rebuild. The in-place text editor is a separate state, open between BeginRichEdit
 * and EndRichEdit, and paints are told which element it covers.
 */
#include "render/view/core_view_window.h"

#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "model/text_edit.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/text_encoding.h"
#include "render/page_mapping.h"
#include "render/score_layout.h"
#include "render/view/preview_view.h"
#include "render/view/rich_text_editor.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <climits>

// The core view repaints its window when it asks to.
class CCoreViewWindow::CWindowedCore final : public CTirvonCoreView {
public:
    CWindowedCore(CCoreViewWindow& window, CTirvonDoc& doc, platform::Settings& settings,
        const platform::TextMetrics& metrics)
        : CTirvonCoreView(doc, settings, metrics)
        , window_(window)
    {
    }

protected:
    void Invalidate() override { window_.viewport()->update(); }

private:
    CCoreViewWindow& window_;
};

CCoreViewWindow::CCoreViewWindow(CTirvonDoc& doc, platform::Settings& settings,
    const platform::TextMetrics& metrics, QWidget* parent)
    : CMultiPageView(parent)
    , doc_(doc)
    , settings_(settings)
    , core_(std::make_unique<CWindowedCore>(*this, doc, settings, metrics))
{
    SetDoubleBuffering(settings_.getInt("Settings", "FlickerFix", 1) != 0);
    // Negative values stay allowed because they mean fitting the whole page. No update is asked
    // for, since nothing has been laid out or shown yet.
    SetZoom(settings_.getIntInRange("Settings", "Zoom", tn_zoom::FitWidth, INT_MIN, tn_zoom::MaxTyped), false);
}

// Defined here because the unique_ptr members need the complete types of the core and the editor
// to delete them. Members go before the base class, so the editor widget is deleted before the
// viewport that is its parent.
CCoreViewWindow::~CCoreViewWindow() = default;

CTirvonCoreView& CCoreViewWindow::Core()
{
    return *core_;
}

void CCoreViewWindow::OnInitialUpdate()
{
    core_->GetSelection().SetActiveHandler(tn_handler::Area);
    Rebuild();
    setFocus();
}

void CCoreViewWindow::OnUpdate(ViewHint hint)
{
    core_->OnUpdate(hint);
    viewport()->update();
}

void CCoreViewWindow::Rebuild()
{
    // An unset source and a source that returns nothing are treated alike: the default printer
    // decides.
    const std::optional<platform::PaperSize> chosen = paper_ ? paper_() : std::nullopt;
    if (chosen)
        SetPageSize(chosen->width, chosen->height);
    else
        QueryPrinterPageSize();
    // The window's page size first carries the paper to the core, then is overwritten below with
    // the page size the core's layout arrived at. Reading it between the two gives the paper, not
    // the layout's page.
    core_->SetPrinterPageSize(GetPageWidth(), GetPageHeight());
    core_->SetCurrentPage(GetCurrentPage());
    core_->Rebuild();
    SetPageSize(core_->GetPageWidth(), core_->GetPageHeight());
    // The last page has to be set first, because SetCurrentPage clamps to it. With an old last
    // page of 2 and a new current page of 5, the other order would leave the window on page 2.
    SetLastPage(core_->GetLastPage());
    SetCurrentPage(core_->GetCurrentPage());
    UpdateScrollBars();
    viewport()->update();
}

SPaintSettings CCoreViewWindow::PaintSettingsNow(double zoom)
{
    // Filled anew for each paint, so a changed option or setting shows at the next repaint without
    // being passed on. ReadPaintSettings comes last and gets the partly filled structure.
    SPaintSettings paint;
    paint.colorizeVoices = core_->GetOptions().GetColorizeVoices();
    paint.lineGapMode = core_->GetOptions().GetLineGapMode();
    paint.activeHandler = core_->GetSelection().GetActiveSlot();
    paint.richEditedElement = richEdited_;
    paint.effectiveZoom = zoom;
    ReadPaintSettings(settings_, paint);
    return paint;
}

SPaintTextServices CCoreViewWindow::TextServices()
{
    SPaintTextServices services;
    // An element's own text wins over the object's label. A null label becomes an empty text, as a
    // std::string must not be built from a null pointer. The lambda holds this window, so the
    // services must not outlive it.
    services.expandPlaceholders = [this](const CTirvonDrawObject& object, int page) {
        const std::string text = object.element ? object.element->text : std::string(object.label ? object.label : "");
        return core_->ExpandTextPlaceholders(text, object.measure, page);
    };
    return services;
}

void CCoreViewWindow::Report(std::string text)
{
    // Without this check, a page that fails in the same way at each repaint would make the list
    // grow with each of them.
    if (std::find(diagnostics_.begin(), diagnostics_.end(), text) == diagnostics_.end())
        diagnostics_.push_back(std::move(text));
}

void CCoreViewWindow::PaintPage(platform::Canvas& canvas, int page)
{
    // The screen shows a page; printing and images take every page's build.
    const bool screen = canvas.Target() == platform::CanvasTarget::Screen;
    const CDrawObjectList& objects = screen ? core_->GetPageObjects(page) : core_->GetDrawObjects();
    // A score without measures draws no objects, but the tracker below is still drawn on the
    // screen.
    if (!ScoreLayoutOf(doc_).GetMeasures().IsEmpty()) {
        // Printing canvases get a fixed 100, so the zoom chosen for the screen does not change
        // what is printed.
        CPagePainter painter(doc_, objects, canvas, PaintSettingsNow(canvas.IsPrinting() ? 100 : GetEffectiveZoom()),
            TextServices());
        try {
            // When this throws, what was drawn before stays and the lyric markers are skipped,
            // while the tracker is still drawn. Other kinds of exception pass on to the caller.
            painter.PaintDrawObjects(page);
            std::vector<SLyricMarker> markers;
            // Only the system handler shows them.
            if (screen && core_->GetSelection().GetActiveSlot() == tn_handler::System)
                for (const SLyricProfileMarker& m : core_->GetLyricProfileMarkers(page))
                    markers.push_back({platform::cp1252ToUtf8(m.text), m.rect});
            painter.PaintLyricProfileMarkers(markers);
        } catch (const platform::InvalidArgumentError& error) {
            // A damaged band reference ends this paint; it is reported once,
            // never from inside the paint.
            Report(error.what());
        }
    }
    if (canvas.Target() == platform::CanvasTarget::Screen)
        core_->GetSelection().DrawTrackerRect(canvas);
}

void CCoreViewWindow::scrollContentsBy(int dx, int dy)
{
    core_->GetSelection().ResetTracker(IViewSelection::TrackerErase, nullptr);
    CMultiPageView::scrollContentsBy(dx, dy);
}

void CCoreViewWindow::DrawPage(platform::Canvas& canvas, int page)
{
    PaintPage(canvas, page);
}

QString CCoreViewWindow::PrintTitle() const
{
    // The score's own title, on one line; a score without one is named by its document.
    std::string title = doc_.GetTitleTexts().title;
    // A "\r\n" turns into two spaces here, and simplified() below folds them into one:
    // "Suite\r\nNo. 1" ends as "Suite No. 1".
    std::replace_if(title.begin(), title.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    // Runs after the replacement, so a title made only of line breaks counts as blank too, just
    // like an empty one.
    if (title.find_first_not_of(' ') == std::string::npos)
        title = doc_.GetTitle();
    return QString::fromStdString(platform::cp1252ToUtf8(title)).simplified();
}

bool CCoreViewWindow::PrintDocument(QPrinter& printer)
{
    // The job's name, which a PDF keeps as its title.
    if (printer.docName().isEmpty())
        printer.setDocName(PrintTitle());
    printer.setCreator(QStringLiteral("Tirvonote"));
    // One layout for the whole job, on the paper of the printer chosen.
    const platform::PaperSize paper = platform::PaperOf(printer);
    // Only the core moves to the printer's paper; the window keeps its screen page size until the
    // Rebuild below, which runs whether or not printing succeeded.
    core_->SetPrinterPageSize(paper.width, paper.height);
    core_->Rebuild();
    const bool printed = platform::PrintPages(printer, 0, std::max(core_->GetLastPage(), 0),
        [this](platform::Canvas& canvas, int page) { PaintPage(canvas, page); });
    // Back to the screen's layout.
    Rebuild();
    return printed;
}

bool CCoreViewWindow::ExportPdf(const std::filesystem::path& file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    const platform::PaperSize paper = platform::DefaultPrinterPaper();
    // Paper sizes are in 0.01 mm, so a width of 21000 becomes 210 mm.
    printer.setPageSize(QPageSize(QSizeF(paper.width / 100.0, paper.height / 100.0), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return PrintDocument(printer);
}

// The preview copies the page size, last page and current page now, but paints through this
// window, so it must be gone before the window is.
std::unique_ptr<CMultiPagePreviewView> CCoreViewWindow::CreatePrintPreview(std::function<void()> print,
    std::function<void()> close)
{
    // The screen's layout is the default printer's, so the pages shown are
    // those a print on it gives.
    return std::make_unique<CMultiPagePreviewView>(platform::PaperSize{GetPageWidth(), GetPageHeight()},
        GetLastPage(), GetCurrentPage(), [this](platform::Canvas& canvas, int page) { PaintPage(canvas, page); },
        std::move(print), std::move(close));
}

QImage CCoreViewWindow::RenderPageImage(int page, int zoom, int dpi, platform::CanvasTarget target)
{
    SPageMappingInput in;
    in.pageWidth = GetPageWidth();
    in.pageHeight = GetPageHeight();
    in.zoom = zoom;
    in.dpiX = in.dpiY = dpi;
    const SPageMapping m = MapPage(in);
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    QImage image(std::max(m.viewportWidth, 1), std::max(m.viewportHeight, 1), QImage::Format_RGB32);
    // A new QImage holds undefined pixels and PaintPage draws no sheet of its own, so the white
    // paper has to come from here.
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::QtCanvas canvas(painter, target, {m.ScaleX(), m.ScaleY(), 0, 0});
    PaintPage(canvas, page);
    return image;
}

bool CCoreViewWindow::SelectVoiceConnectionAt(QPoint point)
{
    // The window's page can be changed without the core being told, so it is handed over before
    // the search.
    core_->SetCurrentPage(GetCurrentPage());
    // The core gets a conversion into viewport pixels, so nearness can be judged on the screen at
    // whatever zoom and scroll position is current.
    const bool found = core_->SelectVoiceConnectionAt({point.x(), point.y()}, [this](SPagePoint p) {
        const QPoint device = PageToDevice(p.x, p.y);
        return SPagePoint{device.x(), device.y()};
    });
    if (found)
        setFocus();
    viewport()->update();
    return found;
}

void CCoreViewWindow::BeginRichEdit(CMIDIevent& element, const QRect& rect)
{
    if (richEdited_)
        return;
    // The cast gives null both for an element without such data and for data of another class; in
    // either case no edit begins.
    auto* edit = dynamic_cast<CED_TextEdit*>(element.GetExtraData(tn_type::RichText));
    if (!edit)
        return;
    // Set before the callback, which can therefore ask which element is edited, though
    // GetRichEditor is still null then. The pointer is not owned: the element must live until
    // EndRichEdit.
    richEdited_ = &element;
    if (showRichEditBar_)
        showRichEditBar_(true);
    editor_ = std::make_unique<CRichTextEditor>(*edit, viewport());
    // The effective zoom is a real percentage, whereas the stored zoom may be 0 or negative for
    // the fit modes.
    editor_->SetZoom(GetEffectiveZoom());
    editor_->setGeometry(rect);
    editor_->show();
    editor_->setFocus();
}

bool CCoreViewWindow::EndRichEdit()
{
    if (!richEdited_)
        return false;
    if (showRichEditBar_)
        showRichEditBar_(false);
    // The editor goes first and the element pointer after it, so the repaint asked for below no
    // longer reports an element under edit.
    editor_->hide();
    editor_.reset();
    richEdited_ = nullptr;
    setFocus();
    viewport()->update();
    return true;
}
