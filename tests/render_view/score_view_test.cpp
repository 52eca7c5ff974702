/*
 * Checks the score window from layout to output: on screen, in the print preview, on a printer, in
 * PDF and SVG files and while a text block is edited in place. Most tests fill the fixture's
 * document first, then build a view on it and call OnInitialUpdate before they ask for pages,
 * positions or pictures. Tests that read pixels or send input also show the window and wait until
 * it is exposed. Results are read from grabbed images, recorded drawing operations or the bytes of
 * the written files. Tests that print also check that the view's own layout comes back afterwards.
 */
#include "view_test_support.h"

#include "pdf_pages.h"

#include "document/tirvon_doc.h"
#include "model/text_edit.h"
#include "platform/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "render/view/core_view_window.h"
#include "render/view/preview_view.h"
#include "render/view/rich_text_editor.h"

#include <QScrollBar>
#include <QToolButton>
#include <QPrinter>
#include <QTest>
#include <QWheelEvent>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

using view_test::InkShare;
using view_test::SavePicture;

// A file that cannot be opened gives an empty string, so a search in it fails as an ordinary
// expectation.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using testdata::ReadPdfPages;
using testdata::SPdfPages;

// Adds Qt's text metrics to the score fixture. As a member they outlive every view that a test
// builds with them.
class ScoreView : public view_test::ScoreFixture {
protected:
    platform::QtTextMetrics qtMetrics;
};

// A view that counts its wheel zoom steps.
class CountingView final : public CCoreViewWindow {
public:
    using CCoreViewWindow::CCoreViewWindow;
    // Neither override calls the base class, so the zoom stays where the test put it and only the
    // steps are counted.
    void ZoomIn() override { ++zoomIns; }
    void ZoomOut() override { ++zoomOuts; }
    int zoomIns = 0;
    int zoomOuts = 0;
};

TEST_F(ScoreView, ShowsThePageOnTheDeskCentredAtHalfSize)
{
    FillScore();
    // This view takes its zoom from the settings instead of SetZoom, so the value is stored before
    // the view exists.
    settings.setInt("Settings", "Zoom", 50);
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.resize(900, 700);
    view.OnInitialUpdate();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage picture = view_test::Grab(view);
    SavePicture(picture, "score-view-zoom50");

    EXPECT_EQ(view.GetEffectiveZoom(), 50);
    const QWidget* port = view.viewport();
    const SPageMapping m = view.ScreenMapping();
    EXPECT_GT(m.centreX, 0);
    EXPECT_EQ(m.originY, 4 + m.centreY);
    // The mapping counts from the viewport's corner, but the picture shows the whole view with its
    // frame, so the origin is moved into the view's coordinates.
    const QPoint origin = port->mapTo(&view, QPoint(m.originX, m.originY));
    // Desk left of the sheet, white sheet, ink of the notes on it.
    EXPECT_EQ(picture.pixelColor(origin.x() - 2, origin.y() + 100), QColor(128, 128, 128));
    EXPECT_EQ(picture.pixelColor(origin.x() + 30, origin.y() + 30), QColor(Qt::white));
    // The height is limited to what the viewport shows, which keeps the rectangle inside the
    // picture. The two pixels taken off each side below leave the sheet's border out of the ink.
    const QRect sheet(origin, QSize(m.viewportWidth, std::min(m.viewportHeight, port->height() - 4)));
    EXPECT_GT(InkShare(picture, sheet.adjusted(2, 2, -2, -2)), 0.002);
}

TEST_F(ScoreView, TheWheelZoomsWithCtrlOrShiftAndScrollsWithout)
{
    FillScore();
    CountingView view(*doc, settings, qtMetrics);
    view.resize(600, 500);
    // At zoom 200 an A4 page is about 1587 by 2245 pixels, far more than the window, so there is
    // room to scroll.
    view.SetZoom(200, false);
    view.OnInitialUpdate();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QPoint at(100, 100);
    // One notch up, an angle of 120, with each modifier makes the two zoom steps in; the notch
    // down below makes the one step out. The scroll bar must not move for any of them.
    for (const auto modifiers : {Qt::ControlModifier, Qt::ShiftModifier}) {
        QWheelEvent up(at, view.viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, modifiers, Qt::NoScrollPhase,
            false);
        QApplication::sendEvent(view.viewport(), &up);
    }
    QWheelEvent down(at, view.viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::ControlModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &down);
    EXPECT_EQ(view.zoomIns, 2);
    EXPECT_EQ(view.zoomOuts, 1);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);

    QWheelEvent plain(at, view.viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &plain);
    // One notch scrolls by the system's lines per notch times the line step, but by no more than a
    // page step. With 3 lines of 20 pixels that is 60, unless the page step is smaller.
    const SScrollSizes sizes = ScrollSizesOf(view.ScreenMapping());
    EXPECT_EQ(view.verticalScrollBar()->value(),
        std::min(QApplication::wheelScrollLines() * sizes.lineStepY, sizes.pageStepY));
    SavePicture(view_test::Grab(view), "score-view-zoom200-scrolled");
}

TEST_F(ScoreView, KeepsItsPageAndScrollPositionInRange)
{
    FillScore(60);
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.resize(500, 400);
    view.SetZoom(100, false);
    view.OnInitialUpdate();
    // At least two pages are needed, or clamping to the first and to the last page would look the
    // same.
    ASSERT_GE(view.GetLastPage(), 1);
    view.SetCurrentPage(-1);
    EXPECT_EQ(view.GetCurrentPage(), 0);
    view.SetCurrentPage(99);
    EXPECT_EQ(view.GetCurrentPage(), view.GetLastPage());
    // Each coordinate is clamped on its own: -50 becomes 0 and 100000 becomes the scroll bar's
    // maximum.
    view.ScrollToPosition({-50, 100000});
    EXPECT_EQ(view.GetScrollPosition(), QPoint(0, view.verticalScrollBar()->maximum()));
    // The scrollable area is the one page at the zoom: 1122 pixels of A4.
    EXPECT_EQ(view.verticalScrollBar()->maximum() + view.viewport()->height(), 1122);
}

TEST_F(ScoreView, ScrollingErasesTheTrackerRectangle)
{
    FillScore();
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.resize(500, 400);
    view.SetZoom(100, false);
    view.OnInitialUpdate();
    // The cast to a reference throws if the core holds another kind of selection, so a change
    // there fails the test at once.
    auto& selection = dynamic_cast<CBasicViewSelection&>(view.Core().GetSelection());
    selection.SetTrackerRect({1000, 1000, 5000, 4000});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    SavePicture(view_test::Grab(view), "score-view-tracker");
    view.verticalScrollBar()->setValue(200);
    // An erased tracker has no width. Before the scroll its left was 1000 and its right 5000.
    EXPECT_EQ(selection.GetTrackerRect().left, selection.GetTrackerRect().right);
}

TEST_F(ScoreView, TheSelectionDrawsItsTrackerFrameOverTheScreensPagesOnly)
{
    FillScore();
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.OnInitialUpdate();
    auto& selection = dynamic_cast<CBasicViewSelection&>(view.Core().GetSelection());
    constexpr platform::ColorRef kHalftone = 0x808080;
    // Draws the first page into a recording canvas for the given target and keeps the fills in the
    // halftone colour. The frame is known by that colour alone, so nothing else on the page may be
    // filled with it.
    const auto frameFills = [&](platform::CanvasTarget target) {
        platform::RecordingCanvas canvas(target);
        view.DrawPage(canvas, 0);
        std::vector<platform::CanvasRect> fills;
        for (const platform::RecordedOp& op : canvas.OpsOf(platform::RecordedOp::Fill))
            if (op.color == kHalftone)
                fills.push_back(op.rect);
        return fills;
    };
    EXPECT_TRUE(frameFills(platform::CanvasTarget::Screen).empty()) << "no tracker, no frame";

    // The corners are given the wrong way round on purpose: the frame has to come out from 1000,
    // 1000 to 5000, 4000. The checks rely on the order of the bands, with the top first, the
    // bottom second and the right one last.
    selection.SetTrackerRect({5000, 4000, 1000, 1000});
    const std::vector<platform::CanvasRect> frame = frameFills(platform::CanvasTarget::Screen);
    ASSERT_EQ(frame.size(), 4u) << "four bands, of the normalised rectangle";
    EXPECT_EQ(frame[0].left, 1000);
    EXPECT_EQ(frame[0].top, 1000);
    EXPECT_EQ(frame[1].bottom, 4000);
    EXPECT_EQ(frame[3].right, 5000);
    EXPECT_TRUE(frameFills(platform::CanvasTarget::Printer).empty()) << "never on paper";

    // Top and bottom are equal here, so the bands have to reach 4 units beyond the line, to 1996
    // and 2004, to show anything.
    selection.SetTrackerRect({1000, 2000, 3000, 2000});
    const std::vector<platform::CanvasRect> flat = frameFills(platform::CanvasTarget::Screen);
    ASSERT_EQ(flat.size(), 4u) << "a flat tracker is seen";
    EXPECT_EQ(flat[0].top, 2000 - 4);
    EXPECT_EQ(flat[1].bottom, 2000 + 4);
}

TEST_F(ScoreView, PrintsEveryPageIntoAPdfAtZoom100LeavingTheViewAsItWas)
{
    FillScore(60);
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.resize(700, 600);
    // The view stands at a zoom other than the 100 used for printing, so the checks after the
    // export can tell whether its zoom and layout were put back.
    view.SetZoom(tn_zoom::FitPage, false);
    view.OnInitialUpdate();
    view.verticalScrollBar()->setValue(0);
    const int pages = view.GetLastPage() + 1;
    ASSERT_GE(pages, 2);
    const std::filesystem::path pdf = view_test::OutputFolder() / "score-view.pdf";
    ASSERT_TRUE(view.ExportPdf(pdf));

    const SPdfPages read = ReadPdfPages(pdf);
    EXPECT_EQ(read.count, pages);
    // A4 without a printer: 210 by 297 mm in points.
    if (!platform::HasConfiguredPrinter()) {
        EXPECT_NEAR(read.width, 595.3, 0.5);
        EXPECT_NEAR(read.height, 841.9, 0.5);
    }
    EXPECT_EQ(view.GetZoom(), tn_zoom::FitPage);
    EXPECT_EQ(view.GetLastPage() + 1, pages);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    // Two pictures at most, however long the score is.
    for (int page = 0; page < std::min(pages, 2); ++page)
        SavePicture(view.RenderPageImage(page, 100), "score-view-page-" + std::to_string(page + 1));
}

TEST_F(ScoreView, PrintingLaysOutOnceOnThePrintersPaperAndRestoresTheScreen)
{
    FillScore(60);
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.OnInitialUpdate();
    const int screenPages = view.GetLastPage() + 1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::filesystem::path pdf = view_test::OutputFolder() / "score-view-a5.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    // Paper other than the screen's default, so a layout that ignored the printer would show in
    // the page size and in the page count.
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    ASSERT_TRUE(view.PrintDocument(printer));

    const SPdfPages read = ReadPdfPages(pdf);
    // A point is 1/72 inch: 148 / 25.4 * 72 = 419.5 and 210 / 25.4 * 72 = 595.3.
    EXPECT_NEAR(read.width, 419.5, 0.5); // A5: 148 by 210 mm
    EXPECT_NEAR(read.height, 595.3, 0.5);
    // The same music needs more pages on the smaller paper, which shows that it was laid out anew
    // and not just scaled down.
    EXPECT_GT(read.count, screenPages);
    // Printing sets the page size of both the view and the document for a while, so both have to
    // be back on the default paper.
    EXPECT_EQ(view.GetPageWidth(), platform::DefaultPrinterPaper().width);
    EXPECT_EQ(doc->GetPageWidth(), platform::DefaultPrinterPaper().width);
    EXPECT_EQ(view.GetLastPage() + 1, screenPages);
}

TEST_F(ScoreView, AVoiceConnectionIsSelectedAtItsPixelsAndDrawnInBlue)
{
    // Set before the view is built, so that its first layout already holds the connections.
    settings.setInt("Settings", "VoiceConnections", 1);
    // Connections are drawn with three quarters of the lines' pen.
    Part(0).Add(AddMode::Insert, paint_test::profile("LINE", CED_Profile::AspectBorder, {{"bstyle", "40"}}));
    Add(1, build_test::note(0, 60, 480, 0, 1));
    Add(1, build_test::note(480, 67, 480, 0, 1));
    Add(1, build_test::note(0, 64, 480, 0, 2));
    Add(1, build_test::note(480, 62, 480, 0, 2));
    FillScore(2);
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.resize(800, 700);
    view.SetZoom(200, false);
    view.OnInitialUpdate();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const CTirvonDrawObject* link = nullptr;
    // The loop has no break: with several connections the last one in the list is taken.
    for (const CTirvonDrawObject* o : view.Core().GetDrawObjects())
        if (o->IsKind(tn_kind::VoiceLink))
            link = o;
    ASSERT_NE(link, nullptr);
    const QPoint a = view.PageToDevice(link->rect.left, link->rect.top);
    const QPoint b = view.PageToDevice(link->rect.right, link->rect.bottom);
    // Both diagonals of a rectangle share their centre, so a straight connection passes through
    // this point whether it rises or falls.
    const QPoint middle = (a + b) / 2;
    // The miss 40 pixels to the side is tried first, while nothing is selected yet; the hit then
    // makes the selection that the picture below shows.
    EXPECT_FALSE(view.SelectVoiceConnectionAt(middle + QPoint(40, 0)));
    ASSERT_TRUE(view.SelectVoiceConnectionAt(middle));
    const QImage picture = view_test::Grab(view);
    SavePicture(picture, "score-view-voice-connection");
    const QPoint at = view.viewport()->mapTo(&view, middle);
    bool blue = false;
    // One matching pixel among the 7 by 7 around the middle is enough, which allows for rounding
    // and for the blended edges of a thin line.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QColor c = picture.pixelColor(at + QPoint(dx, dy));
            blue = blue || (c.blue() > 180 && c.red() < 60 && c.green() > 60 && c.green() < 140);
        }
    EXPECT_TRUE(blue); // 0xE06000: blue 224, green 96
}

TEST_F(ScoreView, APaintThatMeetsADamagedBandReportsOnceAndShowsNoMessage)
{
    FillScore(2);
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.resize(600, 500);
    view.OnInitialUpdate();
    // A band the layout does not have, behind the draw objects' back.
    Part(1).band = 99;
    // The page is painted twice on purpose: the second paint meets the same damage and must not
    // add a second entry.
    view.RenderPageImage(0, 100);
    view.RenderPageImage(0, 100);
    EXPECT_EQ(view.GetPaintDiagnostics().size(), 1u);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ScoreView, ThePrintPreviewShowsThePagesAsPrinted)
{
    FillScore(60);
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.OnInitialUpdate();
    // The preview is expected to open at the page the view is on, so the view leaves the first
    // page before the preview is made.
    view.SetCurrentPage(1);
    int prints = 0;
    const auto preview = view.CreatePrintPreview([&] { ++prints; }, {});
    preview->resize(1000, 760);
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    EXPECT_EQ(preview->Grid().CurrentPage(), 1);
    EXPECT_EQ(preview->Grid().LastPage(), view.GetLastPage());
    const QImage picture = view_test::Grab(*preview);
    SavePicture(picture, "score-preview");
    // Slot rectangles count from the page area's viewport, while the picture is of the whole
    // preview; this offset joins the two. Taking 4 pixels off each side keeps the slot's border
    // out of the ink.
    const QPoint area = preview->PageArea()->viewport()->mapTo(preview.get(), QPoint(0, 0));
    EXPECT_GT(InkShare(picture, preview->SlotRect(0).translated(area).adjusted(4, 4, -4, -4)), 0.01);
    QTest::mouseClick(preview->Button(CMultiPagePreviewView::IdPrint), Qt::LeftButton);
    EXPECT_EQ(prints, 1);
}

TEST_F(ScoreView, PrintedTextIsRealText)
{
    auto text = build_test::element(tn_type::Text, 0, {0}, "Allegro moderato");
    Add(1, std::move(text));
    FillScore();
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.OnInitialUpdate();
    const std::filesystem::path pdf = view_test::OutputFolder() / "score-view-text.pdf";
    ASSERT_TRUE(view.ExportPdf(pdf));
    // Qt writes text as glyphs of an embedded font with a map back to
    // Unicode; paths would carry neither.
    const std::string bytes = ReadBytes(pdf);
    EXPECT_NE(bytes.find("/ToUnicode"), std::string::npos);
    EXPECT_NE(bytes.find("/FontDescriptor"), std::string::npos);
}

// The PDF's information names the score: Qt writes its title as UTF-16 with a byte-order mark.
std::string PdfTitleBytes(const std::string& title)
{
    // Each character gets a zero byte in front, so "C" gives FE FF 00 43 between the parentheses.
    // This holds for plain ASCII titles without parentheses or backslashes, which a PDF string
    // would escape.
    std::string bytes = "/Title (\xFE\xFF";
    for (const char c : title) {
        bytes += '\0';
        bytes += c;
    }
    return bytes + ")";
}

TEST_F(ScoreView, ThePdfCarriesTheScoresTitleElseTheDocumentsName)
{
    FillScore();
    // The score has no title element yet, so the export has to fall back on this name.
    doc->SetTitle("Etude.tnc");
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.OnInitialUpdate();
    const std::filesystem::path untitled = view_test::OutputFolder() / "score-view-named.pdf";
    ASSERT_TRUE(view.ExportPdf(untitled));
    EXPECT_NE(ReadBytes(untitled).find(PdfTitleBytes("Etude.tnc")), std::string::npos);

    Add(0, build_test::element(tn_type::Title, 0, {}, "Sonata in C"));
    // The new element is added behind the view's back, and the track is normalised before the
    // title is read. The second export then uses the same view.
    doc->NormalizeTrack(0);
    ASSERT_EQ(doc->GetTitleTexts().title, "Sonata in C");
    const std::filesystem::path titled = view_test::OutputFolder() / "score-view-titled.pdf";
    ASSERT_TRUE(view.ExportPdf(titled));
    const std::string bytes = ReadBytes(titled);
    EXPECT_NE(bytes.find(PdfTitleBytes("Sonata in C")), std::string::npos);
    EXPECT_NE(bytes.find("/Creator (\xFE\xFF\0T\0i\0r"), std::string::npos) << "made by Tirvonote";
}

TEST_F(ScoreView, TheSvgPictureIsThePageInPageUnits)
{
    FillScore();
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.OnInitialUpdate();
    const std::filesystem::path svg = view_test::OutputFolder() / "score-view.svg";
    // The page is drawn straight in page units, 100 to a millimetre, so 210 by 297 mm appear as a
    // viewBox of 21000 by 29700 without any pixel scaling.
    ASSERT_TRUE(platform::WriteSvg(svg, {view.GetPageWidth(), view.GetPageHeight()},
        [&](platform::Canvas& canvas) { view.DrawPage(canvas, 0); }));
    const std::string text = ReadBytes(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("viewBox=\"0 0 21000 29700\""), std::string::npos);
}

TEST(PrinterPaper, FallsBackToA4WithoutAPrinter)
{
    if (platform::HasConfiguredPrinter())
        GTEST_SKIP() << "a printer is configured";
    EXPECT_EQ(platform::DefaultPrinterPaper(), platform::kA4Paper);
    QPrinter printer;
    // Letter is set first, so that finding A4 afterwards proves that the call changed the paper.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    platform::UseA4WithoutPrinter(printer);
    EXPECT_EQ(platform::PaperOf(printer), platform::kA4Paper);
}

TEST_F(ScoreView, EditsATextBlockInPlaceOneAtATime)
{
    auto block = build_test::element(tn_type::RichText, 0, {4000, 1500, 0});
    // The plain pointer is taken before the element is moved into the part, because the unique
    // pointer is empty after that.
    CMIDIevent* first = block.get();
    Add(1, std::move(block));
    auto other = build_test::element(tn_type::RichText, 0, {4000, 1500, 0});
    CMIDIevent* second = other.get();
    Add(1, std::move(other));
    FillScore();
    CCoreViewWindow view(*doc, settings, qtMetrics);
    view.resize(800, 600);
    view.OnInitialUpdate();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.EndRichEdit());

    view.BeginRichEdit(*first, QRect(100, 80, 300, 90));
    ASSERT_NE(view.GetRichEditor(), nullptr);
    // A second edit does not replace the one that is open: the call changes nothing, and the first
    // element stays the edited one.
    view.BeginRichEdit(*second, QRect(10, 10, 50, 50));
    EXPECT_EQ(view.GetRichEditedElement(), first);
    QTest::keyClicks(view.GetRichEditor(), "Andante");
    // The typed text is already in the element's own model here, before the edit is ended.
    EXPECT_EQ(dynamic_cast<CED_TextEdit*>(first->GetExtraData(tn_type::RichText))->GetPlainText(), "Andante");
    SavePicture(view_test::Grab(view), "score-view-editing");
    EXPECT_TRUE(view.EndRichEdit());
    EXPECT_EQ(view.GetRichEditor(), nullptr);
    // With no editor open the call reports false, just as it did before the first edit.
    EXPECT_FALSE(view.EndRichEdit());
}

} // namespace
