/*
 * Checks the About picture by grabbing it into an image and looking for title blue or dark ink in
 * rows worked out from font heights. The splash and About windows are driven with clicks and keys,
 * and elapsed times are compared with a full fade. Splash tests let the event loop run through
 * waitFor; the modal About box test arms a timer first, since ShowAboutBox keeps control until the
 * box closes.
 */
#include "shell/splash_about.h"

#include "gui_test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using shell::CAboutCtrl;
using shell::CAboutDlg;

// Length of a full fade. The tests subtract 100 ms from it, because their clocks may start a
// little off the fade itself.
constexpr int kFadeMs = CAboutDlg::kFadeSteps * CAboutDlg::kFadeStepMs;

int cellHeight(int height, bool bold)
{
    // The same rule as the About text: the largest font whose line fits.
    QFont font(QStringLiteral("Arial"));
    font.setBold(bold);
    // Goes down from the height itself, since a font's line is usually taller than its pixel size.
    // The result may be less than the height asked for, so rows are added up from results and not
    // from 20 or 14.
    for (int pixels = height; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= height)
            break;
    }
    return QFontMetrics(font).height();
}

// Which rows of the text area of `image` hold any ink of the given kind.
bool rowsHave(const QImage& image, int top, int bottom, const std::function<bool(QColor)>& ink)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = CAboutCtrl::kTextMargin; x < image.width() - CAboutCtrl::kTextMargin; ++x) {
            if (ink(image.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

bool isTitleBlue(QColor c)
{
    // Blue above 180 here and below 90 in isDark keep the two tests apart: no pixel can count as
    // both.
    return c.blue() > 180 && c.red() < 120 && c.green() > 100 && c.green() < 190;
}

bool isDark(QColor c)
{
    return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}

TEST(AboutText, TitleHeadingEmptyAndBodyLinesEachKeepTheirPlace)
{
    CAboutCtrl picture;
    picture.SetText("\t\tTitle line\n\rHeading line\n\nBody line");
    // Renders the widget without showing it. Pixel positions are used as widget positions, which
    // holds at a device pixel ratio of 1.
    const QImage image = picture.grab().toImage();
    const int title = cellHeight(20, true);
    const int heading = cellHeight(14, true);
    const int body = cellHeight(14, false);
    const int top = CAboutCtrl::kTextTop;
    EXPECT_TRUE(rowsHave(image, top, top + title, isTitleBlue));
    EXPECT_FALSE(rowsHave(image, top, top + title, isDark));
    EXPECT_TRUE(rowsHave(image, top + title, top + title + heading, isDark));
    EXPECT_FALSE(rowsHave(image, top + title, image.height(), isTitleBlue));
    // The empty line moves the body down by one body line.
    EXPECT_FALSE(rowsHave(image, top + title + heading, top + title + heading + body, isDark));
    EXPECT_TRUE(rowsHave(image, top + title + heading + body, top + title + heading + 2 * body, isDark));
    // The tabs are not drawn: the title starts at the left margin.
    bool inkNearMargin = false;
    for (int y = top; y < top + title; ++y) {
        for (int x = CAboutCtrl::kTextMargin; x < CAboutCtrl::kTextMargin + 4; ++x)
            inkNearMargin = inkNearMargin || isTitleBlue(image.pixelColor(x, y));
    }
    EXPECT_TRUE(inkNearMargin);
}

TEST(AboutText, CarriesTheVersion)
{
    const CAboutDlg about("v2.0.24", 0);
    EXPECT_TRUE(about.findChild<CAboutCtrl*>() != nullptr);
    const std::string& text = const_cast<CAboutDlg&>(about).Picture().Text();
    EXPECT_TRUE(text.starts_with("\tTirvonote v2.0.24\n\r")) << text;
}

TEST(Splash, ClosesByItselfWithAFadeThatLeavesTheProgramRunning)
{
    shell::SplashScreen splash;
    splash.ShowSplash("v2.0.24", 150);
    ASSERT_TRUE(splash.IsShown());
    EXPECT_TRUE(splash.Dialog()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(splash.Dialog()->isModal());
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&ticks] { ++ticks; });
    other.start(10);
    ASSERT_TRUE(shelltest::waitFor([&splash] { return splash.Dialog()->IsFading(); }, 2000));
    // Ticks from the 150 ms before the fade are left out, so a fade that blocked the event loop
    // could not pass on them.
    const int ticksAtFadeStart = ticks;
    QElapsedTimer fade;
    fade.start();
    ASSERT_TRUE(shelltest::waitFor([&splash] { return !splash.IsShown(); }, 3000));
    EXPECT_GE(fade.elapsed(), kFadeMs - 100);
    // Other timers went on while the splash faded.
    EXPECT_GT(ticks - ticksAtFadeStart, 20);
}

TEST(Splash, ClickAndEnterCloseWithTheFadeEscapeAtOnce)
{
    for (const char* how : {"click", "enter", "escape"}) {
        shell::SplashScreen splash;
        // With a minute to run, the splash cannot time out during the test, so what closes it is
        // the click or key.
        splash.ShowSplash("v2.0.24", 60000);
        CAboutDlg& dialog = *splash.Dialog();
        const std::string way = how;
        if (way == "click")
            QTest::mouseClick(&dialog.Picture(), Qt::LeftButton, {}, QPoint(100, 100));
        else
            QTest::keyClick(&dialog, way == "enter" ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_EQ(dialog.IsFading(), way != "escape") << how;
        EXPECT_EQ(splash.IsShown(), way != "escape") << how;
        EXPECT_TRUE(shelltest::waitFor([&splash] { return !splash.IsShown(); }, 3000)) << how;
    }
}

TEST(Splash, NeverCoversAMessageBoxShownDuringStartUp)
{
    shell::SplashScreen splash;
    splash.ShowSplash("v2.0.24");
    ASSERT_TRUE(splash.IsShown());
    QMessageBox question(QMessageBox::Question, QStringLiteral("Tirvonote"), QStringLiteral("Continue?"),
        QMessageBox::Yes | QMessageBox::No);
    // show() returns at once, where exec() would wait for an answer, so the splash must already be
    // gone when the box has just been shown.
    question.show();
    EXPECT_FALSE(splash.IsShown());
    question.close();
    // Closed by the program before a dialog: no fade, gone at once.
    splash.ShowSplash("v2.0.24");
    splash.CloseSplash();
    EXPECT_FALSE(splash.IsShown());
}

TEST(AboutBox, StaysUntilClosedThenFadesOut)
{
    bool stillOpen = false;
    bool fadingAfterEnter = false;
    // Runs inside the event loop of ShowAboutBox, so it has to be set up before that call. A
    // failed ASSERT leaves the lambda alone, and both flags then stay false.
    QTimer::singleShot(600, [&] {
        auto* about = dynamic_cast<CAboutDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        stillOpen = about->isVisible() && !about->IsFading();
        EXPECT_TRUE(shelltest::saveScreenshot(*about, QStringLiteral("about-en")));
        QTest::keyClick(about, Qt::Key_Enter);
        fadingAfterEnter = about->IsFading();
    });
    QElapsedTimer clock;
    clock.start();
    shell::ShowAboutBox("v2.0.24", nullptr);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(fadingAfterEnter);
    EXPECT_GE(clock.elapsed(), 600 + kFadeMs - 100);
}

TEST(AboutBox, InDutch)
{
    // Set before the dialog is built, as its text is read right after construction; declared
    // first, it also outlasts the dialog.
    const shelltest::ScopedLanguage dutch("NLD");
    CAboutDlg about("v2.0.24", 0);
    EXPECT_TRUE(about.Picture().Text().starts_with("\tTirvonote v2.0.24\n\rNotatieprogramma"));
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_TRUE(shelltest::saveScreenshot(about, QStringLiteral("about-nl")));
}

} // namespace
