/*
 * Drives the colour button, the bitmap button, the list helpers and the painter guard as a user or
 * dialog would, and checks the result through return values, pixels and column widths. The colour
 * dialog is modal and blocks the click that opens it, so each test queues its answer first and
 * checks the button after the click returns. Tests of the bitmap button need the strip registered
 * under its id before they load it. Focus and paint checks need a window that is really shown, so
 * they wait for it first.
 */
#include "shell/small_controls.h"

#include "gui_test_support.h"
#include "platform/qt_color_button.h"
#include "platform/toolkit_translation.h"

#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::CColorButton;
using shell::CMappedBitmapButton;

// Counts the paint events a widget gets.
class PaintCounter final : public QObject {
public:
    // The filter sees the widget's events before the widget does. Qt drops it when the counter is
    // destroyed.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // False passes the event on, so counting does not stop the widget from painting.
        return false;
    }
};

// Answers the colour dialog that the next click opens.
void whenColorDialogShows(const std::function<void(QColorDialog&)>& answer)
{
    // Must be called before the click: the dialog's own event loop is what runs this timer while
    // the click is still waiting. `answer` is captured by copy because the function has returned
    // by then.
    QTimer::singleShot(50, [answer] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // Without a colour dialog in front the cast gives null; the check then leaves the lambda
        // before the dereference.
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST(ColorButton, ShowsItsColourInsideTheButtonFrame)
{
    CColorButton button;
    EXPECT_EQ(button.Color(), 0u);
    button.SetColor(platform::MakeColor(200, 30, 40));
    button.resize(60, 24);
    const QImage image = button.grab().toImage();
    const QRect inside = CColorButton::ColorRect(button.rect());
    // For a button of 60 x 24 the frame takes 3 pixels at the left and top and 4 at the right and
    // bottom: 60 - 3 - 4 = 53 and 24 - 3 - 4 = 17.
    EXPECT_EQ(inside, QRect(3, 3, 53, 17));
    EXPECT_EQ(image.pixelColor(inside.center()), QColor(200, 30, 40));
    EXPECT_EQ(image.pixelColor(inside.topLeft()), QColor(200, 30, 40));
    // One pixel in from two opposite corners still lies in the frame, so the colour must not have
    // spread there.
    EXPECT_NE(image.pixelColor(1, 1), QColor(200, 30, 40));
    EXPECT_NE(image.pixelColor(button.width() - 2, button.height() - 2), QColor(200, 30, 40));
}

TEST(ColorButton, TheColourDialogStartsOnTheColourAndOkTakesTheChoice)
{
    CColorButton button;
    button.SetColor(platform::MakeColor(0, 0, 255));
    button.resize(60, 24);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QColor offered;
    whenColorDialogShows([&offered](QColorDialog& dialog) {
        offered = dialog.currentColor();
        dialog.setCurrentColor(QColor(10, 200, 20));
        dialog.accept();
    });
    // Returns after the dialog has closed, so `offered` and the new colour are set when the checks
    // run.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(offered, QColor(0, 0, 255));
    EXPECT_EQ(button.Color(), platform::MakeColor(10, 200, 20));
    // The middle of the 60 x 24 button, well inside the coloured area.
    EXPECT_EQ(button.grab().toImage().pixelColor(30, 12), QColor(10, 200, 20));
}

TEST(ColorButton, ACancelledDialogKeepsTheColourAndDoesNotRepaint)
{
    CColorButton button;
    button.SetColor(platform::MakeColor(1, 2, 3));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    whenColorDialogShows([](QColorDialog& dialog) {
        dialog.setCurrentColor(Qt::red);
        dialog.reject();
    });
    // Press and release are sent apart so that the painting of the pressed button is over before
    // the counter starts.
    QTest::mousePress(&button, Qt::LeftButton);
    QApplication::processEvents();
    const PaintCounter counter(button);
    // The release clicks; the dialog runs and is cancelled inside it.
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(button.Color(), platform::MakeColor(1, 2, 3));
    // The release itself paints the button raised; the cancel adds nothing.
    const int afterRelease = counter.paints;
    QApplication::processEvents();
    // Allows the one paint for the raised button, in case it was still waiting when the release
    // returned. A second one would mean that the cancel had asked for a repaint.
    EXPECT_LE(counter.paints - afterRelease, 1);
    // Grabbing paints the button too, so it has to come after the paints are counted.
    EXPECT_EQ(button.grab().toImage().pixelColor(button.width() / 2, button.height() / 2), QColor(1, 2, 3));
}

constexpr int kStripId = 9001;

// A 64 x 16 strip in the standard button greys: face light grey, a white and
// a dark grey edge, a black arrow; pressed, focused and disabled forms after it.
QImage buttonStrip()
{
    QImage strip(64, 16, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    QPainter painter(&strip);
    // Picture i starts at x = 16 * i: normal at 0, pressed at 16, focused at 32 and disabled at
    // 48.
    for (int i = 0; i < 4; ++i) {
        const int x = i * 16;
        const bool pressed = i == 1;
        // Light falls on the top and left edges of a raised button; the pressed picture swaps the
        // two colours and so looks sunken.
        painter.setPen(pressed ? QColor(128, 128, 128) : QColor(255, 255, 255));
        painter.drawLine(x, 0, x + 15, 0);
        painter.drawLine(x, 0, x, 15);
        painter.setPen(pressed ? QColor(255, 255, 255) : QColor(128, 128, 128));
        // Drawn after the top and left edges, so these lines own the corners where they meet, such
        // as the top right one.
        painter.drawLine(x + 15, 0, x + 15, 15);
        painter.drawLine(x, 15, x + 15, 15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(i == 3 ? QColor(128, 128, 128) : QColor(0, 0, 0));
        // The pressed arrow moves one pixel right and down. In picture 1, where x is 16, its
        // points are (22, 5), (28, 9) and (22, 13).
        const int shift = pressed ? 1 : 0;
        const QPoint arrow[] = {{x + 5 + shift, 4 + shift}, {x + 11 + shift, 8 + shift}, {x + 5 + shift, 12 + shift}};
        painter.drawPolygon(arrow, 3);
        if (i == 2) {
            // The outline of the rectangle runs from 2 to 13 in both directions, inside the edges
            // and around the arrow.
            painter.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(x + 2, 2, 11, 11);
        }
    }
    return strip;
}

class BitmapButton : public ::testing::Test {
protected:
    // Registering belongs to no button, so it is done before each test and any button can then
    // load the strip by its id.
    void SetUp() override { shell::RegisterBitmap(kStripId, buttonStrip()); }
};

TEST_F(BitmapButton, FourPicturesOfAStripAndAButtonOfOnePicture)
{
    CMappedBitmapButton button;
    EXPECT_EQ(button.BitmapId(), -1);
    // An id with no registered strip is refused, and the button can still load a proper one
    // afterwards.
    EXPECT_FALSE(button.LoadAndSize(4711));
    ASSERT_TRUE(button.LoadAndSize(kStripId));
    EXPECT_EQ(button.BitmapId(), kStripId);
    // A quarter of the strip's width: 64 / 4 = 16, at its full height of 16.
    EXPECT_EQ(button.PictureSize(), QSize(16, 16));
    EXPECT_EQ(button.size(), QSize(16, 16));
}

TEST_F(BitmapButton, ShowsThePictureOfItsState)
{
    QWidget window;
    // Both buttons are children of the window, which deletes them at the end of the test.
    auto* button = new CMappedBitmapButton(&window);
    auto* other = new QPushButton(&window);
    other->move(40, 0);
    ASSERT_TRUE(button->LoadAndSize(kStripId));
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget holds the focus only in an active window, so the focus changes below would not show
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Moves the focus away from the button, which could have received it when the window opened.
    other->setFocus();
    EXPECT_EQ(button->PictureIndex(), 0);
    button->setFocus();
    EXPECT_EQ(button->PictureIndex(), 2);
    button->setDown(true);
    // The button still has the focus here, so this also shows that pressed goes before focused.
    EXPECT_EQ(button->PictureIndex(), 1);
    button->setDown(false);
    // The focus leaves first, so that picture 3 comes from the disabled state alone.
    other->setFocus();
    button->setEnabled(false);
    EXPECT_EQ(button->PictureIndex(), 3);
    // The disabled picture is what is drawn: its arrow is the shadow grey.
    const QImage shown = button->grab().toImage();
    // Pixel (7, 8) lies inside the arrow, which at its middle row reaches from x = 5 to 11. The
    // strip's dark grey must appear as the palette's Dark colour; the active group is named
    // because the button itself is disabled.
    EXPECT_EQ(shown.pixel(7, 8), button->palette().color(QPalette::Active, QPalette::Dark).rgb());
}

TEST_F(BitmapButton, NewSystemColoursMapTheGreysAgain)
{
    CMappedBitmapButton button;
    ASSERT_TRUE(button.LoadAndSize(kStripId));
    const QColor face = button.palette().color(QPalette::Active, QPalette::Button);
    // Pixel (3, 12) lies between the left edge and the arrow, so it shows the face, whose light
    // grey must have become the palette's Button colour.
    EXPECT_EQ(button.grab().toImage().pixel(3, 12), face.rgb());
    QPalette changed = button.palette();
    changed.setColor(QPalette::Button, QColor(250, 220, 120));
    // The strip is not loaded again: the change of palette alone has to renew the mapped pictures.
    button.setPalette(changed);
    EXPECT_EQ(button.grab().toImage().pixelColor(3, 12), QColor(250, 220, 120));
}

TEST(ListHelpers, ColumnsAreAsWideAsTheirTitles)
{
    QTreeWidget list;
    const int first = shell::InsertColumnAutoWidth(list, QStringLiteral("Name"), 0);
    // Position 5 lies past the end of a list with one column, so the new column is appended and 1
    // is returned.
    const int second = shell::InsertColumnAutoWidth(list, QStringLiteral("Channel"), 5);
    // Inserting at 1 moves "Channel" on to column 2, which is why `second` and `middle` are both
    // 1.
    const int middle = shell::InsertColumnAutoWidth(list, QStringLiteral("Program number"), 1);
    EXPECT_EQ(std::vector<int>({first, second, middle}), std::vector<int>({0, 1, 1}));
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.headerItem()->text(1), "Program number");
    EXPECT_EQ(list.headerItem()->text(2), "Channel");
    const QFontMetrics metrics(list.font());
    // A column is as wide as its title in the list's font plus 15 pixels.
    EXPECT_EQ(list.columnWidth(1), metrics.horizontalAdvance(QStringLiteral("Program number")) + 15);
    EXPECT_EQ(list.columnWidth(2), metrics.horizontalAdvance(QStringLiteral("Channel")) + 15);
}

TEST(ListHelpers, ItemTextsWidenTheirColumnButNeverNarrowIt)
{
    QTreeWidget list;
    shell::InsertColumnAutoWidth(list, QStringLiteral("A"), 0);
    shell::InsertColumnAutoWidth(list, QStringLiteral("B"), 1);
    shell::SetListCheckBoxes(list, true);
    const QFontMetrics metrics(list.font());
    const QString wide = QStringLiteral("A rather long first entry");
    EXPECT_EQ(shell::SetListItemAutoWidth(list, 0, 0, wide, false), 0);
    // In this list with check boxes the first column gets 45 pixels beside its text; column 1
    // below gets 15.
    EXPECT_EQ(list.columnWidth(0), metrics.horizontalAdvance(wide) + 45);
    EXPECT_EQ(list.topLevelItem(0)->checkState(0), Qt::Unchecked);
    // Text for column 0 inserts a new row, so the long entry moves from row 0 to row 1. The short
    // text leaves the width as it was.
    EXPECT_EQ(shell::SetListItemAutoWidth(list, 0, 0, QStringLiteral("x"), true), 0);
    EXPECT_EQ(list.columnWidth(0), metrics.horizontalAdvance(wide) + 45);
    EXPECT_TRUE(list.topLevelItem(0)->isSelected());
    EXPECT_EQ(list.topLevelItem(1)->text(0), wide);
    // Later columns: the row's text, 15 pixels beside it, and 0 for no such row.
    EXPECT_EQ(shell::SetListItemAutoWidth(list, 1, 1, QStringLiteral("second column"), false), 1);
    EXPECT_EQ(list.topLevelItem(1)->text(1), "second column");
    EXPECT_EQ(list.columnWidth(1), metrics.horizontalAdvance(QStringLiteral("second column")) + 15);
    EXPECT_EQ(shell::SetListItemAutoWidth(list, 7, 1, QStringLiteral("none"), false), 0);
    // For column 0 a row past the end means appending: with two rows present, the new one becomes
    // row 2.
    EXPECT_EQ(shell::SetListItemAutoWidth(list, 99, 0, QStringLiteral("last"), false), 2);
}

TEST(DrawingStateGuard, RestoresThePainterAtTheEndOfTheScope)
{
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(Qt::red);
    {
        // The guard needs a name to live until the end of the block; a nameless one would restore
        // the painter at once.
        const shell::CDCStateGuard guard(painter);
        painter.setPen(Qt::blue);
        painter.translate(2, 2);
    }
    // Pen and transform are both checked, since the block changed both and one restore must bring
    // back the two of them.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_TRUE(painter.transform().isIdentity());
}

// The buttons in their states side by side, and the colour dialog they open.
void screenshotButtons(const char* language, const QString& name)
{
    // Stays alive for the whole function, so the dialog opened at its end still gets its texts in
    // this language.
    const shelltest::ScopedLanguage scoped(language);
    // The screenshots do not use the fixture, so the strip is registered here, before the buttons
    // load it.
    shell::RegisterBitmap(kStripId, buttonStrip());
    QWidget panel;
    auto* grid = new QGridLayout(&panel);
    // The columns show normal, pressed, focused and disabled. Column 2 has no branch here, because
    // focus has to wait until the window is active.
    for (int state = 0; state < 4; ++state) {
        auto* color = new CColorButton;
        color->SetColor(platform::MakeColor(40, 110, 220));
        color->setFixedSize(48, 24);
        auto* bitmap = new CMappedBitmapButton;
        bitmap->LoadAndSize(kStripId);
        grid->addWidget(color, 0, state);
        grid->addWidget(bitmap, 1, state, Qt::AlignCenter);
        if (state == 1) {
            color->setDown(true);
            bitmap->setDown(true);
        } else if (state == 3) {
            color->setEnabled(false);
            bitmap->setEnabled(false);
        }
    }
    panel.show();
    QApplication::setActiveWindow(&panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    grid->itemAtPosition(0, 2)->widget()->setFocus();
    EXPECT_TRUE(shelltest::saveScreenshot(panel, name + QStringLiteral("-buttons")));
    // One widget at a time can have the focus, so the focused bitmap button needs a picture of its
    // own.
    grid->itemAtPosition(1, 2)->widget()->setFocus();
    EXPECT_TRUE(shelltest::saveScreenshot(panel, name + QStringLiteral("-buttons-bitmap-focus")));
    whenColorDialogShows([name](QColorDialog& dialog) {
        EXPECT_TRUE(shelltest::saveScreenshot(dialog, name + QStringLiteral("-colour-dialog")));
        dialog.reject();
    });
    // Returns after the queued answer has saved the dialog's picture and rejected it, while the
    // panel and the language are still in place.
    QTest::mouseClick(grid->itemAtPosition(0, 0)->widget(), Qt::LeftButton);
}

TEST(SmallControlScreenshots, InEnglishAndDutch)
{
    screenshotButtons("ENU", QStringLiteral("controls-en"));
    screenshotButtons("NLD", QStringLiteral("controls-nl"));
}

TEST(ToolkitTranslation, MessageBoxButtonsSpeakTheInterfaceLanguage)
{
    ASSERT_TRUE(platform::installToolkitTranslation("NLD"));
    // The box is built after the translation is installed, so its buttons get their texts in
    // Dutch.
    QMessageBox dutch(QMessageBox::Question, QStringLiteral("Tirvonote"), QStringLiteral("?"),
        QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(dutch.button(QMessageBox::Yes)->text().remove('&'), "Ja");
    // False is the expected answer for English, which needs no translation. The call still removes
    // the Dutch one, as the next box shows, and leaves English for later tests.
    EXPECT_FALSE(platform::installToolkitTranslation("ENU"));
    QMessageBox english(QMessageBox::Question, QStringLiteral("Tirvonote"), QStringLiteral("?"),
        QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(english.button(QMessageBox::Yes)->text().remove('&'), "Yes");
}

} // namespace
