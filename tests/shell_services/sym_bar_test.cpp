/*
 * Puts the palette in a dock beside a fake score view and checks what arrives there: drops, slur
 * requests and hovers. FakeHost tells the palette which view is active, the view passes its
 * presses, moves and releases to the palette, and the palette answers by calling the view or by
 * telling it that a drag is on. The tree helpers work on palette_, which is null until makePalette
 * has run; settings and strings that shape the palette are set before that call.
 */
#include "shell/sym_bar.h"

#include "gui_test_support.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "shell/palette_items.h"
#include "shell/palette_pictures.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::CSymBar;

// One symbol inserted in the view. Equality over the four fields lets a test compare a whole list
// of drops, or the outputs of GetCurrentSymbol with an empty point.
struct Drop {
    int handlerSlot;
    int elementType;
    std::string dropCode;
    QPoint point;
    bool operator==(const Drop&) const = default;
};

// GoogleTest finds this by its name when a comparison fails. The type is in hex, as the expected
// values are written.
void PrintTo(const Drop& d, std::ostream* os)
{
    *os << "{" << d.handlerSlot << ", 0x" << std::hex << d.elementType << std::dec << ", \"" << d.dropCode << "\", ("
        << d.point.x() << "," << d.point.y() << ")}";
}

// A score view as the palette sees it: it forwards its mouse input to the
// palette the way the real view does, and records what its selection is asked.
class FakeScoreView final : public QWidget, public shell::PaletteDropTarget {
public:
    void HoverItem(int, QPoint, int, const std::string&) override { ++hovers; }
    void DropItem(int, QPoint point, int handlerSlot, int elementType, const std::string& dropCode) override
    {
        drops.push_back({handlerSlot, elementType, dropCode, point});
    }
    bool AddSlurToSelection(int placement) override
    {
        slurPlacements.push_back(placement);
        return true;
    }

    CSymBar* palette = nullptr;
    std::vector<Drop> drops;
    std::vector<int> slurPlacements;
    // Counts hovers of both kinds: HoverItem calls from the palette for an armed symbol, and moves
    // during a drag, which mouseMoveEvent counts itself.
    int hovers = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton)
            palette->Disarm();
        else
            palette->InsertArmedSymbol(this, 0, event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // EndDrag gives 0 when no drag was on, so the release of an ordinary click adds nothing
        // here; that click was handled on the press. After a drag the symbol is still current and
        // can be read for the drop.
        if (palette->EndDrag() == 0)
            return;
        int slot = 0;
        int type = 0;
        std::string code;
        palette->GetCurrentSymbol(slot, type, code);
        DropItem(0, event->position().toPoint(), slot, type, code);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint point = event->position().toPoint();
        // Non-zero means a drag is on and the move belongs to it. The image is suspended while the
        // view does its own hover work and then brought back; with no drag the move goes to the
        // armed symbol.
        if (palette->MoveDragImage(0, point) != 0) {
            palette->SuspendDragImage(true);
            ++hovers;
            palette->SuspendDragImage(false);
        } else {
            palette->TrackArmedSymbol(this, 0, point);
        }
    }
};

class FakeHost final : public shell::PaletteHost {
public:
    std::optional<shell::ActiveScoreView> activeScoreView() override
    {
        if (view == nullptr)
            return std::nullopt;
        return shell::ActiveScoreView{view, view};
    }
    FakeScoreView* view = nullptr;
};

// The palette docked at the left of a main window beside a score view.
class Palette : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_.resize(900, 700);
        // Without tracking, Qt sends moves only while a button is held, and an armed symbol could
        // not follow the bare pointer.
        view_->setMouseTracking(true);
        window_.setCentralWidget(view_);
        host_.view = view_;
    }

    CSymBar& makePalette()
    {
        palette_ = new CSymBar(settings_, host_);
        view_->palette = palette_;
        dock_ = new QDockWidget(palette_->windowTitle(), &window_);
        dock_->setWidget(palette_);
        window_.addDockWidget(Qt::LeftDockWidgetArea, dock_);
        window_.show();
        QApplication::setActiveWindow(&window_);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
        return *palette_;
    }

    QTreeWidgetItem* item(const char* category, const char* label)
    {
        for (QTreeWidgetItem* root : palette_->Tree().findItems(QString::fromUtf8(category), Qt::MatchExactly)) {
            for (int i = 0; i < root->childCount(); ++i) {
                if (root->child(i)->text(0) == QString::fromUtf8(label))
                    return root->child(i);
            }
        }
        ADD_FAILURE() << "no item " << category << " / " << label;
        return nullptr;
    }

    QPoint centreOf(QTreeWidgetItem* target)
    {
        // An item in a closed category has no rectangle on screen, so the category is opened and
        // the item scrolled into view before its place is asked. The result is in viewport
        // coordinates, which is why the helpers send their mouse events to the viewport.
        target->parent()->setExpanded(true);
        palette_->Tree().scrollToItem(target);
        // The tree lays out its opened items on its next round.
        QApplication::processEvents();
        return palette_->Tree().visualItemRect(target).center();
    }

    void select(QTreeWidgetItem* target)
    {
        QTest::mouseClick(palette_->Tree().viewport(), Qt::LeftButton, {}, centreOf(target));
    }

    // Presses on the item and moves far enough for the tree to start a drag.
    void beginDrag(QTreeWidgetItem* target)
    {
        QWidget* tree = palette_->Tree().viewport();
        const QPoint start = centreOf(target);
        // The button stays down on return, so a test that needs the release sends it itself: to
        // the view after a drag began, to the tree when none did.
        QTest::mousePress(tree, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 3; ++step)
            QTest::mouseMove(tree, start + QPoint(step * 10, 0));
    }

    // Members are destroyed in reverse order: window_ goes first and takes the docked palette with
    // it, so the settings and the host outlast the palette that was built on them.
    platform::MemorySettings settings_;
    FakeHost host_;
    QMainWindow window_;
    FakeScoreView* view_ = new FakeScoreView;
    CSymBar* palette_ = nullptr;
    QDockWidget* dock_ = nullptr;
};

TEST_F(Palette, ShowsTheTwelveCategoriesWithoutThePageBreak)
{
    CSymBar& palette = makePalette();
    QTreeWidget& tree = palette.Tree();
    std::vector<std::string> names;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        names.push_back(tree.topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"Note symbols", "Keys", "Pedal", "Notes", "Accordion", "ppp/fff",
        "Tempi", "Instructions", "Ornaments", "Measure symbols", "Lines and slurs", "Stem shape"}));
    const QTreeWidgetItem* measures = tree.topLevelItem(9);
    ASSERT_EQ(measures->childCount(), 14);
    EXPECT_EQ(measures->child(13)->text(0), "Staff break");
    EXPECT_EQ(palette.windowTitle(), "Symbols");
    // The first category is chosen and open; no item is current yet.
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    EXPECT_FALSE(palette.HasCurrentItem());
}

QImage pictureOf(const QTreeWidgetItem* item)
{
    return item->icon(0).pixmap(shell::kPalettePictureSize, shell::kPalettePictureSize).toImage();
}

TEST_F(Palette, ItemsBeyondTheLastPictureRepeatIt)
{
    makePalette();
    const QTreeWidget& tree = palette_->Tree();
    const QTreeWidgetItem* tempi = tree.topLevelItem(6);
    for (int i = 1; i < tempi->childCount(); ++i)
        EXPECT_EQ(pictureOf(tempi->child(i)), pictureOf(tempi->child(0))) << i;
    const QTreeWidgetItem* instructions = tree.topLevelItem(7);
    ASSERT_EQ(instructions->childCount(), 11);
    // Item 10 repeats item 9, while item 9 still differs from item 8, so the repeating begins
    // after the tenth picture and not earlier.
    EXPECT_EQ(pictureOf(instructions->child(10)), pictureOf(instructions->child(9)));
    EXPECT_NE(pictureOf(instructions->child(9)), pictureOf(instructions->child(8)));
    // The category shares the picture of its first item; the others differ.
    const QTreeWidgetItem* measures = tree.topLevelItem(9);
    EXPECT_EQ(pictureOf(measures), pictureOf(measures->child(0)));
    for (int i = 1; i < measures->childCount(); ++i)
        EXPECT_NE(pictureOf(measures->child(i)), pictureOf(measures->child(i - 1))) << i;
}

TEST(PalettePictures, EveryPictureHasInkInsideItsFrame)
{
    const auto categories = shell::paletteCategories();
    // Cells of 40 pixels, 16 across and one row for each category; a picture is drawn 36 wide with
    // 2 free around it. Category 2, picture 3 lands at (3 * 40 + 2, 2 * 40 + 2) = (122, 82).
    QImage sheet(40 * 16, 40 * static_cast<int>(categories.size()), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t c = 0; c < categories.size(); ++c) {
        const auto pictures = shell::palettePictures(static_cast<int>(c));
        EXPECT_EQ(static_cast<int>(pictures.size()), categories[c].pictureCount) << c;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const QImage& picture = pictures[i];
            int ink = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x)
                    ink += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
            }
            EXPECT_GT(ink, 2) << "category " << c << " picture " << i;
            painter.drawImage(QRect(static_cast<int>(i) * 40 + 2, static_cast<int>(c) * 40 + 2, 36, 36), picture);
        }
    }
    painter.end();
    QLabel label;
    label.setPixmap(QPixmap::fromImage(sheet));
    label.resize(sheet.size());
    EXPECT_TRUE(shelltest::saveScreenshot(label, QStringLiteral("palette-pictures")));
}

TEST_F(Palette, PersistentModeInsertsAtEveryClickUntilARightClick)
{
    CSymBar& palette = makePalette();
    palette.SetPersistentMode(true);
    // The default given here is the opposite of the expected value, so the check fails if nothing
    // was stored. The same holds for the 0 expected at the end.
    EXPECT_EQ(settings_.getInt("Settings", "PersistentObjectsPalette", 0), 1);
    select(item("Note symbols", "Staccato"));
    EXPECT_TRUE(palette.IsArmed());
    for (const QPoint point : {QPoint(100, 100), QPoint(120, 140), QPoint(300, 50)})
        QTest::mouseClick(view_, Qt::LeftButton, {}, point);
    EXPECT_EQ(view_->drops, (std::vector<Drop>{{6, 0x1092, "staccato", {100, 100}}, {6, 0x1092, "staccato", {120, 140}},
                                {6, 0x1092, "staccato", {300, 50}}}));
    QTest::mouseMove(view_, QPoint(200, 200));
    // With no drag running, only HoverItem adds to this count, so the expected 4 covers the three
    // clicks as well as the one move.
    EXPECT_EQ(view_->hovers, 4);
    QTest::mouseClick(view_, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseClick(view_, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(view_->drops.size(), 3u);
    palette.SetPersistentMode(false);
    EXPECT_EQ(settings_.getInt("Settings", "PersistentObjectsPalette", 1), 0);
}

TEST_F(Palette, WhileArmedOnlySlursAreDragged)
{
    CSymBar& palette = makePalette();
    palette.SetPersistentMode(true);
    select(item("Note symbols", "Staccato"));
    beginDrag(item("Note symbols", "Staccato"));
    EXPECT_FALSE(palette.IsDragging());
    QTest::mouseRelease(palette.Tree().viewport(), Qt::LeftButton);

    beginDrag(item("Lines and slurs", "Slur (1 beat)"));
    ASSERT_TRUE(palette.IsDragging());
    EXPECT_FALSE(palette.IsArmed());
    // QTest sends events straight to the widget named, so the grab that brings real moves and
    // releases to the view is checked by itself.
    EXPECT_EQ(QWidget::mouseGrabber(), view_);
    QTest::mouseMove(view_, QPoint(150, 160));
    QTest::mouseRelease(view_, Qt::LeftButton, {}, QPoint(150, 160));
    EXPECT_FALSE(palette.IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(view_->drops, (std::vector<Drop>{{6, 0x1093, "1", {150, 160}}}));
}

TEST_F(Palette, ADragShowsItsImageInTheViewAndDropsWhereReleased)
{
    CSymBar& palette = makePalette();
    beginDrag(item("Pedal", "Pedal down"));
    ASSERT_TRUE(palette.IsDragging());
    QTest::mouseMove(view_, QPoint(200, 220));
    const auto* image = view_->findChild<QLabel*>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVisible());
    // The image sits 10 right of and 10 above the pointer: (200, 220) gives (210, 210).
    EXPECT_EQ(image->pos(), QPoint(210, 210));
    EXPECT_GE(view_->hovers, 1);
    EXPECT_TRUE(shelltest::saveScreenshot(window_, QStringLiteral("palette-drag")));
    QTest::mouseRelease(view_, Qt::LeftButton, {}, QPoint(200, 220));
    // The image is deleted on release and not just hidden, since a hidden label would still be
    // found.
    EXPECT_EQ(view_->findChild<QLabel*>(), nullptr);
    EXPECT_EQ(view_->drops, (std::vector<Drop>{{5, 0xB0, "*64", {200, 220}}}));
    // Not dragging any more: the view's moves and releases go elsewhere.
    EXPECT_EQ(palette.MoveDragImage(0, QPoint(1, 1)), 0);
    EXPECT_EQ(palette.EndDrag(), 0);
}

TEST_F(Palette, WithoutAScoreViewNothingIsDraggedAndTheTreeIsDisabled)
{
    CSymBar& palette = makePalette();
    palette.UpdateEnabled();
    EXPECT_TRUE(palette.Tree().isEnabled());
    host_.view = nullptr;
    palette.UpdateEnabled();
    EXPECT_FALSE(palette.Tree().isEnabled());
    // Enabled again by hand so that the presses reach the tree; what stops the drag is then the
    // lack of a view and not a disabled widget.
    palette.Tree().setEnabled(true);
    beginDrag(item("Keys", "Major"));
    EXPECT_FALSE(palette.IsDragging());
    int slot = -1;
    int type = -1;
    std::string code;
    // The return value is 0 here, yet slot, type and code are filled from the item that the press
    // made current.
    EXPECT_EQ(palette.GetCurrentSymbol(slot, type, code), 0);
    EXPECT_EQ(Drop(slot, type, code, {}), Drop(5, 0x1092, "major", {}));
}

TEST_F(Palette, GraceSlurIsInsertedByAClickAndExplainsItself)
{
    makePalette();
    QTreeWidgetItem* graceSlur = item("Ornaments", "Grace slur");
    EXPECT_EQ(graceSlur->toolTip(0), "select grace and note and klick");
    EXPECT_TRUE(item("Ornaments", "Trill (upper second)")->toolTip(0).isEmpty());
    select(graceSlur);
    EXPECT_EQ(view_->slurPlacements, std::vector<int>{-1});
    select(item("Lines and slurs", "Slur (2 beats)"));
    EXPECT_EQ(view_->slurPlacements, (std::vector<int>{-1, -1}));
    select(item("Keys", "Minor"));
    EXPECT_EQ(view_->slurPlacements.size(), 2u);
}

TEST_F(Palette, AnUnknownCodeLetterLeavesNoCurrentItem)
{
    // Set before the palette is built from it. The first part names the category; the entries
    // after it are a label, a dot, a code letter and the code, so "Toe.stoe" is label Toe, letter
    // s, code toe.
    platform::strings().set(41455, "Pedal,Odd.xodd,Toe.stoe,");
    makePalette();
    std::string code = "kept";
    int slot = -1;
    int type = -1;
    select(item("Pedal", "Toe"));
    select(item("Pedal", "Odd"));
    palette_->GetCurrentSymbol(slot, type, code);
    // The string table is shared by the tests, so it is put back before the checks.
    platform::strings().reset();
    EXPECT_FALSE(palette_->HasCurrentItem());
    // Slot and type go from -1 to 0, while code keeps the text it came in with.
    EXPECT_EQ(Drop(slot, type, code, {}), Drop(0, 0, "kept", {}));
}

TEST_F(Palette, SizesFromTheProfileAreKeptWithinTheirLimits)
{
    settings_.setInt("Settings", "ObjectPaletteWidth", 5000);
    settings_.setInt("Settings", "ObjectPaletteHeight", 50);
    const CSymBar palette(settings_, host_);
    EXPECT_EQ(palette.DockedSize(), QSize(800, 120));
}

TEST_F(Palette, TheTreeLeavesTheResizeEdgesFreeOnlyWhileDockedAtASide)
{
    CSymBar& palette = makePalette();
    const QRect docked = palette.Tree().geometry();
    // 2 pixels stay free on all sides, and 7 more at the right and the bottom for the resize
    // edges. At a width of 192 the tree is 192 - 4 - 7 = 181 wide.
    EXPECT_EQ(docked, QRect(2, 2, palette.width() - 4 - 7, palette.height() - 7 - 4));
    window_.addDockWidget(Qt::RightDockWidgetArea, dock_);
    QApplication::processEvents();
    // Docked at the right, the resize edge moves to the left: 2 + 7 = 9.
    EXPECT_EQ(palette.Tree().geometry().left(), 9);
    EXPECT_EQ(palette.ResizeHitTest(QPoint(3, palette.height() / 2)), 1);
    dock_->setFloating(true);
    QApplication::processEvents();
    EXPECT_EQ(palette.Tree().geometry(), QRect(2, 2, palette.width() - 4, palette.height() - 4));
    EXPECT_EQ(palette.ResizeHitTest(QPoint(palette.width() - 3, palette.height() - 3)), 0);
}

TEST_F(Palette, ResizingTheDockedBarStopsAtItsLimitsAndIsKeptOnRelease)
{
    CSymBar& palette = makePalette();
    const QPoint edge(palette.width() - 3, palette.height() / 2);
    EXPECT_EQ(palette.ResizeHitTest(edge), 1);
    EXPECT_EQ(palette.ResizeHitTest(QPoint(palette.width() - 3, palette.height() - 2)), 3);
    EXPECT_EQ(palette.ResizeHitTest(QPoint(palette.width() / 2, palette.height() / 2)), 0);

    QTest::mousePress(&palette, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&palette, edge + QPoint(60, 0));
    // 192 is the docked width to begin with; the next move would ask for 192 - 300 = -108 and is
    // held at 120.
    EXPECT_EQ(palette.DockedSize().width(), 192 + 60);
    QTest::mouseMove(&palette, edge - QPoint(300, 0));
    EXPECT_EQ(palette.DockedSize().width(), 120);
    QTest::mouseRelease(&palette, Qt::LeftButton, {}, edge - QPoint(300, 0));
    EXPECT_EQ(settings_.getInt("Settings", "ObjectPaletteWidth", 0), 120);

    // Dragging the bottom edge far down stops at the frame's height less 80.
    const QPoint bottom(palette.width() / 2, palette.height() - 2);
    QTest::mousePress(&palette, Qt::LeftButton, {}, bottom);
    QTest::mouseMove(&palette, bottom + QPoint(0, 2000));
    EXPECT_EQ(palette.DockedSize().height(), window_.height() - 80);
    // Losing the window before the release keeps the earlier size in the profile.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // The rest has a meaning only when the window has really lost its active state: the later move
    // and release must then change neither the height reached nor the stored 500.
    ASSERT_FALSE(palette.isActiveWindow());
    QTest::mouseMove(&palette, bottom + QPoint(0, 10));
    QTest::mouseRelease(&palette, Qt::LeftButton, {}, bottom + QPoint(0, 10));
    EXPECT_EQ(palette.DockedSize().height(), window_.height() - 80);
    EXPECT_EQ(settings_.getInt("Settings", "ObjectPaletteHeight", 0), 500);
}

// Works outside the fixture so that one test can run it for two languages. The language is set
// before the palette is built, and a failed ASSERT leaves just this call, so the other language is
// still drawn.
void screenshotPalette(const char* language, const QString& name)
{
    const shelltest::ScopedLanguage scoped(language);
    platform::MemorySettings settings;
    FakeHost host;
    QMainWindow window;
    auto* view = new FakeScoreView;
    host.view = view;
    window.setCentralWidget(view);
    auto* palette = new CSymBar(settings, host);
    view->palette = palette;
    auto* dock = new QDockWidget(palette->windowTitle(), &window);
    dock->setWidget(palette);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(420, 620);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The categories, then the first one open.
    palette->Tree().collapseAll();
    EXPECT_TRUE(shelltest::saveScreenshot(*dock, name + QStringLiteral("-categories")));
    palette->Tree().topLevelItem(0)->setExpanded(true);
    palette->Tree().setCurrentItem(palette->Tree().topLevelItem(0)->child(0));
    EXPECT_TRUE(shelltest::saveScreenshot(*dock, name + QStringLiteral("-note-symbols")));
    // Choosing a category opens it alone.
    palette->Tree().setCurrentItem(palette->Tree().topLevelItem(9));
    palette->Tree().setCurrentItem(palette->Tree().topLevelItem(9)->child(0));
    EXPECT_FALSE(palette->Tree().topLevelItem(0)->isExpanded());
    EXPECT_TRUE(shelltest::saveScreenshot(*dock, name + QStringLiteral("-measure-symbols")));
}

TEST(PaletteScreenshots, InEnglishAndDutch)
{
    screenshotPalette("ENU", QStringLiteral("palette-en"));
    screenshotPalette("NLD", QStringLiteral("palette-nl"));
}

} // namespace
