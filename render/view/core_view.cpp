/*
 * Keeps three stages in step: the measure layout for a page size, the draw objects built from it,
 * and the painting of those objects. A full rebuild runs the first two in that order, while an
 * edit noticed by the change counter renews only the draw objects. Screen, printer and image
 * output share one page-painting routine and differ by their canvas. Printing borrows the
 * document's page size and layout for the job and then restores the screen's. The selection and
 * the in-place editor are view state that painting reads.
 */
#include "render/view/core_view.h"

#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "render/score_layout.h"
#include "render/view/rich_text_editor.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <limits>

CTirvonCoreView::CTirvonCoreView(CTirvonDoc& doc, platform::Settings& settings, DrawObjectBuild build,
    QWidget* parent)
    : CMultiPageView(parent)
    , doc_(doc)
    , settings_(settings)
    , build_(std::move(build))
    , ownSelection_(std::make_unique<CBasicViewSelection>(doc))
    , selection_(ownSelection_.get())
{
    // Nothing is laid out or built here; that waits for the first full rebuild.
    const int zoom = settings_.getInt("Settings", "Zoom", 0);
    viewCodes_ = settings_.getInt("Settings", "ViewCodes", 0) != 0;
    SetDoubleBuffering(settings_.getInt("Settings", "FlickerFix", 1) != 0);
    colorizeVoices_ = settings_.getInt("Settings", "ColorizeVoices", 2);
    SetZoom(zoom, false);
}

CTirvonCoreView::~CTirvonCoreView()
{
    settings_.setInt("Settings", "GroupDot", groupDot_ ? 1 : 0);
    settings_.setInt("Settings", "ColorizeVoices", colorizeVoices_);
}

void CTirvonCoreView::SetSelection(IViewSelection* selection)
{
    // Null falls back to the view's own selection, so the pointer is never null. A selection
    // passed in is not owned and must live as long as it is set.
    selection_ = selection ? selection : ownSelection_.get();
}

void CTirvonCoreView::OnInitialUpdate()
{
    selection_->SetActiveHandler(tn_handler::Area);
    Rebuild();
    setFocus();
}

void CTirvonCoreView::OnUpdate(int hint)
{
    // The measure layout is not redone here; a change of page size needs a full rebuild.
    if (hint == 1) {
        RebuildDrawObjects();
        selection_->UpdateAllViews();
    }
    viewport()->update();
}

void CTirvonCoreView::Rebuild()
{
    QueryPrinterPageSize();
    // The page size has to reach the document before the measures are laid out on it.
    doc_.SetPageSize(GetPageWidth(), GetPageHeight());
    const int lastPage = ScoreLayoutOf(doc_).LayOutMeasures();
    // A negative result still leaves page 0. The current page is set again only after the new last
    // page is known.
    SetLastPage(std::max(lastPage, 0));
    SetCurrentPage(GetCurrentPage());
    RebuildDrawObjects();
    UpdateScrollBars();
    viewport()->update();
}

void CTirvonCoreView::RebuildDrawObjects()
{
    objects_.Reset();
    if (build_)
        build_(doc_, objects_);
    // The index is made after sorting, since sorting changes the order it has to describe.
    objects_.Sort();
    objects_.RebuildIndex();
    // Taken after the build, so a counter change made by the build itself does not make the
    // objects stale at once.
    builtCounter_ = doc_.GetChangeCounter();
}

void CTirvonCoreView::EnsureDrawObjectsFresh()
{
    if (builtCounter_ != doc_.GetChangeCounter())
        RebuildDrawObjects();
}

SPaintSettings CTirvonCoreView::PaintSettingsNow(double zoom) const
{
    SPaintSettings paint;
    paint.colorizeVoices = colorizeVoices_;
    paint.lineGapMode = lineGapMode_;
    paint.activeHandler = selection_->GetActiveSlot();
    paint.richEditedElement = richEdited_;
    paint.effectiveZoom = zoom;
    ReadPaintSettings(settings_, paint);
    return paint;
}

void CTirvonCoreView::Report(std::string text)
{
    // The same page is painted again and again, so without this test one damaged reference would
    // add an entry at each paint.
    if (std::find(diagnostics_.begin(), diagnostics_.end(), text) == diagnostics_.end())
        diagnostics_.push_back(std::move(text));
}

void CTirvonCoreView::PaintPage(platform::Canvas& canvas, int page)
{
    // Must come before the painter walks the list, which an edit may have outdated.
    EnsureDrawObjectsFresh();
    const double zoom = canvas.IsPrinting() ? 100 : GetEffectiveZoom();
    if (!ScoreLayoutOf(doc_).GetMeasures().IsEmpty()) {
        CPagePainter painter(doc_, objects_, canvas, PaintSettingsNow(zoom), textServices_);
        try {
            painter.PaintDrawObjects(page);
            if (lyricMarkers_)
                painter.PaintLyricProfileMarkers(lyricMarkers_(page));
        } catch (const platform::InvalidArgumentError& error) {
            // A damaged band reference ends this paint; it is reported once,
            // never from inside the paint.
            Report(error.what());
        }
    }
    // The selection rectangle belongs to the live screen only; printed pages and rendered images
    // end here.
    if (canvas.IsPrinting() || canvas.Target() != platform::CanvasTarget::Screen)
        return;
    // Equal left and right edges mean that there is no tracker. It is drawn even when the score
    // has no measures.
    const SPageRect tracker = selection_->GetTrackerRect();
    if (tracker.left != tracker.right) {
        platform::CanvasStateGuard guard(canvas);
        canvas.SetPen({platform::PenStyle::Dot, 0, 0});
        canvas.SetBrush({true, 0});
        canvas.DrawRectangle({tracker.left, tracker.top, tracker.right, tracker.bottom});
    }
}

void CTirvonCoreView::DrawPage(platform::Canvas& canvas, int page)
{
    PaintPage(canvas, page);
}

bool CTirvonCoreView::PrintDocument(QPrinter& printer)
{
    // One layout for the whole job, on the paper of the printer chosen.
    const platform::PaperSize paper = platform::PaperOf(printer);
    doc_.SetPageSize(paper.width, paper.height);
    // Page indexes start at 0, so a last page of 2 prints three pages.
    const int lastPage = std::max(ScoreLayoutOf(doc_).LayOutMeasures(), 0);
    RebuildDrawObjects();
    // The result is kept so that the screen's layout is restored after a failed start as well.
    const bool printed = platform::PrintPages(printer, 0, lastPage,
        [this](platform::Canvas& canvas, int page) { PaintPage(canvas, page); });
    // Back to the screen's layout.
    Rebuild();
    return printed;
}

bool CTirvonCoreView::ExportPdf(const std::filesystem::path& file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    const platform::PaperSize paper = platform::DefaultPrinterPaper();
    // Paper sizes are in 0.01 mm and Qt is given millimetres: 21000 becomes 210. The size must be
    // set before printing starts, because the print path reads the paper back from the printer.
    printer.setPageSize(QPageSize(QSizeF(paper.width / 100.0, paper.height / 100.0), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return PrintDocument(printer);
}

QImage CTirvonCoreView::RenderPageImage(int page, int zoom, int dpi)
{
    SPageMappingInput in;
    in.pageWidth = GetPageWidth();
    in.pageHeight = GetPageHeight();
    in.zoom = zoom;
    in.dpiX = in.dpiY = dpi;
    const SPageMapping m = MapPage(in);
    // At least one pixel each way, as a QImage of zero size is null and cannot be painted on. Its
    // pixels start uninitialised, hence the white fill.
    QImage image(std::max(m.viewportWidth, 1), std::max(m.viewportHeight, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::QtCanvas canvas(painter, platform::CanvasTarget::Image, {m.ScaleX(), m.ScaleY(), 0, 0});
    PaintPage(canvas, page);
    return image;
}

namespace {

double SquaredDistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    // `length` holds the squared length, which saves a square root. For a segment from (0,0) to
    // (10,0) and the point (13,4), t is 130/100, clamped to 1, so the nearest point is the end
    // (10,0) and the result is 9 + 16 = 25.
    const QPointF d = b - a;
    const double length = d.x() * d.x() + d.y() * d.y();
    double t = 0;
    // A segment of no length would divide by zero; t stays 0 and the distance to `a` counts.
    if (length > 0)
        t = std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / length, 0.0, 1.0);
    const QPointF q = a + t * d - p;
    return q.x() * q.x() + q.y() * q.y();
}

} // namespace

bool CTirvonCoreView::SelectVoiceConnectionAt(QPoint point)
{
    EnsureDrawObjectsFresh();
    CTirvonDrawObject* found = nullptr;
    // The square of 5 pixels, compared strictly: a line exactly 5 pixels away is not hit. Among
    // equally near lines the first in the list wins.
    double best = 25;
    bool changed = false;
    for (CTirvonDrawObject* o : objects_) {
        if (!o->IsKind(tn_kind::VoiceLink))
            continue;
        if (o->page == GetCurrentPage()) {
            // Measured in device pixels, so the reach is the same at every zoom. The rectangle's
            // corners serve as the line's two ends.
            const double d = SquaredDistanceToSegment(QPointF(point), QPointF(PageToDevice(o->rect.left, o->rect.top)),
                QPointF(PageToDevice(o->rect.right, o->rect.bottom)));
            if (d < best) {
                best = d;
                found = o;
            }
        }
        // Marks are cleared on all pages, even when the point hits nothing.
        if (o->subIndex != 0) {
            o->subIndex = 0;
            changed = true;
        }
    }
    if (changed)
        viewport()->update();
    // A miss leaves the document's selection as it was.
    if (!found)
        return false;
    doc_.ClearSelection();
    found->subIndex = 1;
    setFocus();
    viewport()->update();
    return true;
}

void CTirvonCoreView::BeginRichEdit(CMIDIevent& element, const QRect& rect)
{
    // One editor at a time: a second call is ignored until the first edit ends.
    if (richEdited_)
        return;
    auto* edit = dynamic_cast<CED_TextEdit*>(element.GetExtraData(tn_type::RichText));
    if (!edit)
        return;
    // Not owned: the element and its text data must outlive the edit, since the editor works on
    // that data by reference.
    richEdited_ = &element;
    // The viewport is the Qt parent, but the view's pointer deletes the editor first, which also
    // takes it off the parent's list of children.
    editor_ = std::make_unique<CRichTextEditor>(*edit, viewport());
    editor_->SetZoom(GetEffectiveZoom());
    editor_->setGeometry(rect);
    editor_->show();
    editor_->setFocus();
}

bool CTirvonCoreView::EndRichEdit()
{
    if (!richEdited_)
        return false;
    editor_->hide();
    editor_.reset();
    // Cleared before the repaint, so the next paint is no longer told that this element is being
    // edited.
    richEdited_ = nullptr;
    setFocus();
    viewport()->update();
    return true;
}
