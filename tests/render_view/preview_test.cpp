/*
 * Drives a page preview with clicks, toolbar buttons and direct calls, then checks the page and
 * zoom state its grid reports and the pages it really paints. The fixture gives the view three
 * callbacks: one draws a page and notes its number, the others count print and close requests. A
 * test first brings the view into a state and then takes a picture, which empties the set of noted
 * pages beforehand, so the set tells what that one picture shows.
 */
#include "view_test_support.h"

#include "render/view/preview_view.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <set>

namespace {

using view_test::InkShare;
using view_test::SavePicture;

// A preview of ten A4 pages, each with a frame and a band whose height
// grows with the page number, so pages can be told apart in the pictures.
class Preview : public ::testing::Test {
protected:
    // The callbacks write members that are initialised after the view, so the view is shown only
    // in the constructor's body. Pages count from 0, so the last of the ten is page 9.
    Preview()
        : view(platform::kA4Paper, 9, 0,
              [this](platform::Canvas& canvas, int page) {
                  painted.insert(page);
                  // One canvas that is not printing turns this false for the rest of the test, as
                  // Picture does not reset it.
                  printing = printing && canvas.IsPrinting();
                  canvas.SetPen({platform::PenStyle::Solid, 100, 0});
                  canvas.SetBrush({true, 0});
                  canvas.DrawRectangle({1500, 1500, 19500, 28200});
                  // The band ends at 5000 on page 0 and at 23000 on page 9, still inside the frame
                  // that ends at 28200.
                  canvas.FillRect({3000, 3000, 18000, 3000 + 2000 * (page + 1)}, 0x804020);
              },
              [this] { ++prints; }, [this] { ++closes; })
    {
        // The slots and the fixed click points depend on this size.
        view.resize(1000, 760);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QImage Picture(const std::string& name)
    {
        // Showing the view or an earlier step may have painted other pages already.
        painted.clear();
        const QImage image = view_test::Grab(view);
        SavePicture(image, name);
        return image;
    }
    // The slot is a cell of the grid on show, not a page number, and the point is in the
    // viewport's coordinates.
    QPoint SlotCentre(int slot) const { return view.SlotRect(slot).center(); }

    CMultiPagePreviewView view;
    std::set<int> painted;
    bool printing = true;
    int prints = 0;
    int closes = 0;
};

TEST_F(Preview, ShowsTwoPagesAsPrintedAtFirst)
{
    const QImage image = Picture("preview-two-pages");
    EXPECT_EQ(painted, (std::set<int>{0, 1}));
    EXPECT_TRUE(printing);
    // The picture covers the whole view with its toolbar, so the slot is shifted by the viewport's
    // place in it.
    const QRect first = view.SlotRect(0).translated(view.PageArea()->viewport()->mapTo(&view, QPoint(0, 0)));
    EXPECT_GT(InkShare(image, first), 0.05);
    EXPECT_FALSE(view.Button(CMultiPagePreviewView::IdPrevious)->isEnabled());
    EXPECT_FALSE(view.Button(CMultiPagePreviewView::IdZoomOut)->isEnabled());
}

TEST_F(Preview, ChoosesAGridOfSixAndPullsBackOnTheLastGroup)
{
    view.Grid().SetCurrentPage(6);
    view.ChoosePages(6);
    // Six pages from page 6 would run past page 9, so the group starts at 10 - 6 = 4.
    EXPECT_EQ(view.Grid().CurrentPage(), 4);
    Picture("preview-six-pages");
    EXPECT_EQ(painted, (std::set<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(view.Button(CMultiPagePreviewView::IdNext)->isEnabled());
}

TEST_F(Preview, TheLastGroupLeavesEmptyCellsBlank)
{
    view.ChoosePages(4);
    // Two steps of four go from page 0 to 8. Stepping does not pull back to a full group as
    // choosing a grid does, so two of the four cells stay empty.
    view.NextPages();
    view.NextPages();
    EXPECT_EQ(view.Grid().CurrentPage(), 8);
    Picture("preview-last-group");
    EXPECT_EQ(painted, (std::set<int>{8, 9}));
}

TEST_F(Preview, AClickZoomsInOnThePageAndSixClicksComeBack)
{
    // Slot 1 shows page 1 while the grid starts at page 0, so that page becomes the current one.
    QTest::mouseClick(view.PageArea()->viewport(), Qt::LeftButton, {}, SlotCentre(1));
    EXPECT_EQ(view.Grid().ZoomState(), 1);
    EXPECT_EQ(view.Grid().CurrentPage(), 1);
    Picture("preview-zoomed-once");
    EXPECT_EQ(painted, (std::set<int>{1}));
    // The first click gave state 1 and these four lead to 5, the last one. The sixth click goes
    // round to 0 and brings back the two pages.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(view.PageArea()->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(view.Grid().ZoomState(), 5);
    EXPECT_FALSE(view.Button(CMultiPagePreviewView::IdZoomIn)->isEnabled());
    Picture("preview-zoomed-fully");
    QTest::mouseClick(view.PageArea()->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(view.Grid().ZoomState(), 0);
    EXPECT_EQ(view.Grid().PageCount(), 2);
}

TEST_F(Preview, TheMagnifierShowsOverAPageThatAClickZoomsAndTheArrowElsewhere)
{
    const QCursor& magnifier = CMultiPagePreviewView::MagnifierCursor();
    ASSERT_EQ(magnifier.shape(), Qt::BitmapCursor);
    const QImage picture = magnifier.pixmap().toImage();
    SavePicture(picture.scaled(picture.size() * 4), "preview-magnifier-cursor");
    int black = 0;
    int white = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Each comparison adds 0 or 1. Faint pixels are left out, so only nearly solid black
            // or white counts.
            black += c.alpha() > 200 && c.value() < 60;
            white += c.alpha() > 200 && c.value() > 200;
        }
    EXPECT_GT(black, 40) << "the lens and handle are drawn";
    EXPECT_GT(white, 40) << "with an outline that shows on a dark desk";
    EXPECT_EQ(magnifier.hotSpot(), QPoint(12, 12)) << "the lens's centre";

    QWidget* port = view.PageArea()->viewport();
    QTest::mouseMove(port, SlotCentre(0));
    EXPECT_EQ(port->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseMove(port, QPoint(2, 2));
    EXPECT_EQ(port->cursor().shape(), Qt::ArrowCursor) << "beside the pages";
    QTest::mouseClick(port, Qt::LeftButton, {}, SlotCentre(0));
    // One click on the slot and four here reach the last state, where a further click would zoom
    // out.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_EQ(view.Grid().ZoomState(), tn_preview::ZoomStates - 1);
    QTest::mouseMove(port, QPoint(60, 60));
    EXPECT_EQ(port->cursor().shape(), Qt::ArrowCursor) << "no zoom step left";
}

TEST_F(Preview, TheScrollBarMovesByPagesOnTheWholeGrid)
{
    QScrollBar* bar = view.PageArea()->verticalScrollBar();
    // The bar's value is the first page shown, so with two pages it ends at 10 - 2 = 8. It moves
    // by single pages and can start a pair at 5.
    EXPECT_EQ(bar->maximum(), 8); // the last pair starts at page 9 of 10
    bar->setValue(5);
    EXPECT_EQ(view.Grid().CurrentPage(), 5);
    Picture("preview-scrolled");
    EXPECT_EQ(painted, (std::set<int>{5, 6}));
}

TEST_F(Preview, TheToolbarPrintsAndCloses)
{
    QTest::mouseClick(view.Button(CMultiPagePreviewView::IdPrint), Qt::LeftButton);
    QTest::mouseClick(view.Button(CMultiPagePreviewView::IdClose), Qt::LeftButton);
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(closes, 1);
    // Close only calls back, so the view still answers. Next moves by the two pages on show, from
    // 0 to 2.
    QTest::mouseClick(view.Button(CMultiPagePreviewView::IdNext), Qt::LeftButton);
    EXPECT_EQ(view.Grid().CurrentPage(), 2);
    QTest::mouseClick(view.Button(CMultiPagePreviewView::IdZoomIn), Qt::LeftButton);
    EXPECT_EQ(view.Grid().ZoomState(), 1);
}

TEST_F(Preview, AClickInFullScreenReturnsWithoutZooming)
{
    view.ToggleFullScreen();
    EXPECT_TRUE(view.IsFullScreen());
    // The same click would zoom in outside full screen; here it is used up by leaving it.
    QTest::mouseClick(view.PageArea()->viewport(), Qt::LeftButton, {}, SlotCentre(0));
    EXPECT_FALSE(view.IsFullScreen());
    EXPECT_EQ(view.Grid().ZoomState(), 0);
}

} // namespace
