// The main window driven offscreen: its first-start layout, bars and their
// toggles, menus updated when shown, placement and docking layout kept in
// the settings, the document windows and the recorder bar's commands.
#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "shell/child_frame.h"
#include "shell/frame_resources.h"
#include "shell/frame_string_ids.h"
#include "shell/main_frame.h"
#include "document/string_ids.h"
#include "model/element_types.h"
#include "score_builders.h"
#include "shell_fixture.h"

#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using shell::CMainFrame;
using shell::SWindowPlacement;

// Tests call start() first, with a path when a score is to be open. The settings and scripted
// prompts belong to the fixture and not to app, so a test can drop app, start again and find what
// the first run stored.
struct MainFrameTest : shelltest::AppFixture {
    // Dereferences the main frame unchecked, so it holds only between start() and app.reset(). A
    // reference taken before a reset must not be used after it; the restart test calls frame()
    // anew for that reason.
    CMainFrame& frame() { return *app->MainFrame(); }

    // Finds a popup by its object name, "menu" followed by the string id. The menu bar is asked
    // each time because opening the first document or closing the last one puts another menu in
    // place. Returns null when the present menu has no such popup.
    QMenu* menuNamed(int stringId)
    {
        return frame().menuBar()->findChild<QMenu*>(QStringLiteral("menu%1").arg(stringId));
    }
    // The item of `commandId` in the menu, after the menu was updated as when it opens.
    QAction* shownItem(int menuStringId, int commandId)
    {
        QMenu* menu = menuNamed(menuStringId);
        if (menu == nullptr)
            return nullptr;
        // Emitting the signal runs the update handlers without putting a popup on the screen. It
        // must come before the items are read, or their checks and enabled states would be those
        // of an earlier moment.
        emit menu->aboutToShow();
        // Entries marked as recent files are passed over even when their data equals the id. An
        // item without data reads as 0, so 0 is no usable commandId here.
        for (QAction* item : menu->actions())
            if (item->data().toInt() == commandId && !item->property("recentFile").toBool())
                return item;
        return nullptr;
    }
};

TEST_F(MainFrameTest, FirstStartPutsTheBarsInTheirPlacesWithAScoreOpen)
{
    // The path goes in as a start argument, so the score is already open when the frame is first
    // looked at.
    start({QString::fromStdString(shelltest::fixtureScore().string())});
    CMainFrame& f = frame();
    // The width has to hold three bars side by side, since the test expects them in one row. The
    // events are processed so that the layout is settled before any geometry is read.
    f.resize(1180, 720);
    QApplication::processEvents();

    shell::CToolBarXP* file = f.Bar(cmd::BarFile);
    ASSERT_NE(file, nullptr);
    // The casts give the list one element type, without which it could not be deduced. The file
    // bar is also compared with itself, which costs nothing and keeps the loop uniform.
    for (shell::CToolBarXP* bar : {file, static_cast<shell::CToolBarXP*>(f.ViewsBar()),
             static_cast<shell::CToolBarXP*>(f.RecorderBar())}) {
        EXPECT_EQ(f.toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->geometry().top(), file->geometry().top()) << "one row: " << bar->windowTitle().toStdString();
    }
    // Equal tops alone would allow any order, so the left edges fix it: file, views, recorder.
    EXPECT_LT(file->geometry().left(), f.ViewsBar()->geometry().left());
    EXPECT_LT(f.ViewsBar()->geometry().left(), f.RecorderBar()->geometry().left());
    EXPECT_EQ(f.toolBarArea(f.Bar(cmd::BarEdit)), Qt::LeftToolBarArea);
    EXPECT_TRUE(f.Bar(cmd::BarEdit)->isVisible());
    EXPECT_FALSE(f.Bar(cmd::BarRich)->isVisible());
    EXPECT_FALSE(f.Bar(cmd::BarAdvanced)->isVisible());
    EXPECT_EQ(f.StatusBar()->paneIds(),
        (std::vector<int>{str::CapsPane, str::NumPane, str::ScrollPane, str::PagePane}));
    EXPECT_EQ(f.StatusBar()->pane(str::PagePane)->text(), "Page 1/1") << "the view sets the page pane";
    EXPECT_EQ(f.MenuBarId(), shell::kDocumentMenuId);
    ASSERT_NE(f.ActiveChild(), nullptr);
    EXPECT_TRUE(f.ActiveChild()->isMaximized()) << "\"MaxState\" is 1 by default";
    EXPECT_EQ(f.Bar(cmd::BarFile)->windowTitle(), "File toolbar");
    EXPECT_EQ(f.RecorderBar()->windowTitle(), "MIDI player and recorder");

    const QImage shot = shelltest::saveShot(f, "first_start");
    // A window that failed to paint would give a nearly uniform picture; counting colours catches
    // that without comparing against a stored image.
    EXPECT_GT(shelltest::distinctColours(shot), 20) << "the window drew its bars and the document";
}

TEST_F(MainFrameTest, TheLockKeyPanesShowTheNamesOfTheKeysThatAreOn)
{
    start();
    CMainFrame& f = frame();
    f.resize(900, 500);
    platform::LockKeys keys;
    // The reader returns the local by reference capture, so a row only has to assign keys and the
    // next UpdateBars sees the new state. The real keyboard has no influence on the result.
    f.SetLockKeyReader([&keys] { return keys; });
    struct Row {
        const char* name;
        platform::LockKeys keys;
        const char* caps;
        const char* num;
        const char* scroll;
    };
    // The three flags stand in the order caps, num, scroll: {true, false, false} must give "CAP"
    // and two empty panes. A key that is off leaves its pane empty instead of removing it.
    for (const Row& row : {Row{"all off", {}, "", "", ""}, Row{"caps", {true, false, false}, "CAP", "", ""},
             Row{"num and scroll", {false, true, true}, "", "NUM", "SCRL"},
             Row{"all on", {true, true, true}, "CAP", "NUM", "SCRL"}}) {
        keys = row.keys;
        // The loop runs no events, so this direct call is what brings the panes up to date.
        f.UpdateBars();
        EXPECT_EQ(f.StatusBar()->pane(str::CapsPane)->text(), row.caps) << row.name;
        EXPECT_EQ(f.StatusBar()->pane(str::NumPane)->text(), row.num) << row.name;
        EXPECT_EQ(f.StatusBar()->pane(str::ScrollPane)->text(), row.scroll) << row.name;
    }
    f.show();
    const QImage shot = shelltest::saveShot(*f.StatusBar(), "status_bar_lock_keys_on");
    EXPECT_GT(shelltest::distinctColours(shot), 2);
}

TEST_F(MainFrameTest, BarTogglesShowAndHideAndCheckTheirMenuItems)
{
    start();
    CMainFrame& f = frame();
    f.show();
    EXPECT_EQ(f.MenuBarId(), shell::kMainMenuId);
    // This is the View menu's item for the status bar. It is checked while that bar shows, and is
    // fetched again below after the bar was hidden, because only an update changes its check.
    QAction* edit = shownItem(str::MenuView, cmd::BarStatus);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isChecked());
    // The same command works both ways: the first call hides the bar and the second shows it. The
    // router's checked state is compared after each, so it has to follow the bar and not merely
    // flip once.
    EXPECT_TRUE(f.SendCommand(cmd::BarEdit));
    EXPECT_FALSE(f.Bar(cmd::BarEdit)->isVisible());
    EXPECT_FALSE(f.Router().update(cmd::BarEdit).checked());
    EXPECT_TRUE(f.SendCommand(cmd::BarEdit));
    EXPECT_TRUE(f.Router().update(cmd::BarEdit).checked());
    EXPECT_TRUE(f.SendCommand(cmd::BarStatus));
    EXPECT_FALSE(shownItem(str::MenuView, cmd::BarStatus)->isChecked());
    // No palette attached: its toggle finds no bar, is passed on and disabled.
    EXPECT_FALSE(f.SendCommand(cmd::BarSymbols));
    EXPECT_FALSE(f.Router().update(cmd::BarSymbols).enabled());
    // The bars' context menu is the toolbars menu with its checks.
    std::unique_ptr<QMenu> context(f.createPopupMenu());
    int checked = 0;
    for (QAction* item : context->actions())
        checked += item->isChecked() ? 1 : 0;
    // The edit bar is among the checked ones because its second toggle brought it back. The hidden
    // status bar and the bars not shown at first start add nothing to the count.
    EXPECT_EQ(context->actions().size(), 7);
    EXPECT_EQ(checked, 4) << "file, edit, views and recorder bars";
}

TEST_F(MainFrameTest, CommandsWithoutHandlersAreDisabledAndMenusFollowTheDocument)
{
    start();
    CMainFrame& f = frame();
    // New and Open work without a document. Save and the note tool need a document or view to
    // handle them, and a command without a handler must come out disabled.
    EXPECT_TRUE(f.Action(cmd::FileNew)->isEnabled());
    EXPECT_TRUE(f.Action(cmd::FileOpen)->isEnabled());
    EXPECT_FALSE(f.Action(cmd::FileSave)->isEnabled()) << "no document to save";
    EXPECT_FALSE(f.Action(cmd::ToolNoteEdit)->isEnabled()) << "no view handles it";
    // The boxes inside the bars are widgets and not plain command buttons, so their enabled state
    // is checked separately from the actions.
    EXPECT_FALSE(f.RecorderBar()->positionBox().isEnabled());
    EXPECT_FALSE(f.ViewsBar()->zoomBox().isEnabled());
    EXPECT_EQ(menuNamed(str::MenuEdit), nullptr) << "the menu without documents has no Edit popup";

    // The document is opened in the running program, which has to exchange the menu and enable the
    // commands without a restart. Menus found before this call are no longer the ones to test.
    ASSERT_NE(app->OpenDocumentFile(shelltest::fixtureScore()), nullptr);
    EXPECT_EQ(f.MenuBarId(), shell::kDocumentMenuId);
    QAction* save = shownItem(str::MenuFile, cmd::FileSave);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
    // The menu item and the frame's own action are checked separately, so that neither can lag
    // behind the other.
    EXPECT_TRUE(f.Action(cmd::FileSave)->isEnabled());
    EXPECT_TRUE(f.RecorderBar()->positionBox().isEnabled());
    EXPECT_TRUE(f.ViewsBar()->zoomBox().isEnabled());
    EXPECT_FALSE(f.Action(cmd::PlayRecord)->isEnabled()) << "recording is not offered";
    EXPECT_TRUE(f.Action(cmd::PlayStop)->isEnabled()) << "Stop is offered also while nothing plays";
    // The Play menu shows the keys that play and pause, and they are the items' keys.
    for (const auto& [command, keys] : {std::pair(cmd::PlayPlay, "F7"), std::pair(cmd::PlayPause, "Ctrl+F7")}) {
        QAction* item = shownItem(str::MenuPlay, command);
        ASSERT_NE(item, nullptr) << keys;
        // The part after the tab is only what the menu displays. The next check makes sure that
        // the key is really bound to the action, since a text alone would start nothing.
        EXPECT_TRUE(item->text().endsWith(QStringLiteral("\t") + QLatin1String(keys))) << item->text().toStdString();
        EXPECT_TRUE(f.Action(command)->shortcuts().contains(QKeySequence(QLatin1String(keys)))) << keys;
    }

    // The opened file heads the recent files of the File menu.
    QMenu* fileMenu = menuNamed(str::MenuFile);
    // The recent entries are read only after the menu was updated as on opening.
    emit fileMenu->aboutToShow();
    QStringList recent;
    for (QAction* item : fileMenu->actions())
        if (item->property("recentFile").toBool())
            recent << item->text();
    // The test begins with an empty list, so one opened file gives exactly one entry. The check
    // must stop the test on failure because recent[0] is read next. Only the end of the text is
    // compared, as other text may stand before the file name.
    ASSERT_EQ(recent.size(), 1);
    EXPECT_TRUE(recent[0].endsWith(QStringLiteral("two_hands.musicxml"))) << recent[0].toStdString();
}

TEST_F(MainFrameTest, AFileAlreadyOpenIsActivatedWhateverThePathsSpelling)
{
    start({QString::fromStdString(shelltest::fixtureScore().string())});
    // For a fixture in X/data this gives X/data/../data/./two_hands.musicxml: the same file under
    // a different string. The folder must be called "data", or the path would lead elsewhere.
    const std::filesystem::path roundabout
        = shelltest::fixtureScore().parent_path() / ".." / "data" / "." / "two_hands.musicxml";
    CTirvonDoc* first = app->Documents().Documents().front();
    // The same pointer has to come back, not an equal copy; the counts below then show that
    // neither a second document nor a second window was made.
    EXPECT_EQ(app->OpenDocumentFile(roundabout), first);
    EXPECT_EQ(app->Documents().Documents().size(), 1U);
    EXPECT_EQ(frame().MdiArea().subWindowList().size(), 1);
}

TEST_F(MainFrameTest, ClosingAModifiedDocumentAsksAndCancelKeepsEverything)
{
    start({QString::fromStdString(shelltest::fixtureScore().string())});
    CMainFrame& f = frame();
    f.show();
    // The flag is set by hand, with no edit, because the question is expected for a modified
    // document.
    app->Documents().Documents().front()->SetModifiedFlag(true);
    prompts.script({platform::PromptAnswer::Cancel});
    // close() returns false when the window refuses to close. Cancel therefore has to travel from
    // the prompt back to the close event, with the document and the frame left as they were.
    EXPECT_FALSE(f.close());
    ASSERT_EQ(prompts.messages().size(), 1U);
    EXPECT_EQ(prompts.messages()[0].text, "Save changes to two_hands.musicxml?");
    EXPECT_EQ(prompts.messages()[0].buttons, platform::PromptButtons::YesNoCancel);
    EXPECT_EQ(app->Documents().Documents().size(), 1U);
    EXPECT_TRUE(f.isVisible());

    prompts.script({platform::PromptAnswer::No});
    // The second attempt leaves through the exit command instead of close(). The document is still
    // modified, so the No scripted above is what lets it go unsaved.
    EXPECT_TRUE(f.SendCommand(cmd::AppExit));
    QApplication::processEvents();
    EXPECT_TRUE(app->Documents().Documents().empty());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(MainFrameTest, ClosingKeepsThePlacementTheLayoutAndTheDocumentWindowsState)
{
    start({QString::fromStdString(shelltest::fixtureScore().string())});
    CMainFrame& f = frame();
    f.show();
    // An unmistakable rectangle, so that finding it in the settings and again after the restart
    // cannot be a default. Likewise the edit bar and the document window are both put into a state
    // other than their first one.
    f.setGeometry(40, 50, 600, 400);
    f.SendCommand(cmd::BarEdit); // hidden now: the layout keeps that
    f.ActiveChild()->showNormal();
    QApplication::processEvents();
    // The settings below are written by closing, so nothing after this line would mean anything if
    // the frame refused to close.
    ASSERT_TRUE(f.close());
    // The fallback of -1 tells a missing entry from a stored 0, which stands for a document window
    // that is not maximised.
    EXPECT_EQ(settings.getInt("Settings", "MaxState", -1), 0);
    const auto placement = SWindowPlacement::FromText(settings.getString("Settings", "WindowPos", ""));
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->normal, QRect(40, 50, 600, 400));
    EXPECT_EQ(placement->showCommand, SWindowPlacement::kShowNormal);
    EXPECT_FALSE(settings.getString("ToolBarInfo", "State", "").empty()) << "one section, whatever its spelling";

    // Dropping app and starting again plays the next run of the program over the same settings.
    // From here on f refers to a frame that is gone, hence the calls of frame().
    app.reset();
    start({QString::fromStdString(shelltest::fixtureScore().string())});
    QApplication::processEvents();
    EXPECT_EQ(frame().geometry(), QRect(40, 50, 600, 400));
    EXPECT_FALSE(frame().ActiveChild()->isMaximized()) << "document windows open as last left";
    frame().show();
    QApplication::processEvents();
    EXPECT_FALSE(frame().Bar(cmd::BarEdit)->isVisible()) << "the saved layout was applied";

    // A saved layout naming a bar this frame lacks is ignored as a whole.
    frame().close();
    // Written after close(), because closing stores the current layout and would replace these
    // values. The edit bar was hidden in the layout stored before; seeing it below proves that the
    // default layout was used and no part of the saved one.
    settings.setString("ToolbarInfo", "Bars", "32804,40000");
    app.reset();
    start();
    frame().show();
    QApplication::processEvents();
    EXPECT_TRUE(frame().Bar(cmd::BarEdit)->isVisible());
}

TEST_F(MainFrameTest, AWindowClosedWhileMinimisedReopensAsItStoodBefore)
{
    start();
    CMainFrame& f = frame();
    f.showMaximized();
    QApplication::processEvents();
    // Both flags together describe a window minimised from the maximised state. With the minimised
    // flag alone, the knowledge that it was maximised would be lost before closing.
    f.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    QApplication::processEvents();
    ASSERT_TRUE(f.close());
    const auto placement = SWindowPlacement::FromText(settings.getString("Settings", "WindowPos", ""));
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->showCommand, SWindowPlacement::kShowMaximized) << "never stored minimised";
}

TEST(WindowPlacement, TheStoredTextGivesTenNumbersOrNothing)
{
    // The text holds ten numbers. The second is the show state, 3 for maximised here, and the last
    // four are the left, top, right and bottom edges of the restored window.
    const auto maximised = SWindowPlacement::FromText("2,3,-1,-1,-8,-8,100,100,900,700");
    ASSERT_TRUE(maximised.has_value());
    EXPECT_TRUE(maximised->OpensMaximized());
    // The stored edges become a position and a size: from 100,100,900,700 the width is 900 - 100 =
    // 800 and the height 700 - 100 = 600. Writing the placement out again must give the text
    // unchanged.
    EXPECT_EQ(maximised->normal, QRect(QPoint(100, 100), QSize(800, 600)));
    EXPECT_EQ(maximised->ToText(), "2,3,-1,-1,-8,-8,100,100,900,700");
    // Refused are a wrong count of numbers, text that is no number, a missing last number, values
    // too large for an int or out of range, a negative first number, and rectangles that are empty
    // or reversed. With edges -2147483648 and 2147483647 each number fits an int but the width
    // does not; with 500,400,100,100 the width would be -400.
    for (const char* bad : {"", "1,2,3", "2,3,-1,-1,-8,-8,100,100,900,700,5", "2,3,-1,-1,-8,-8,100,100,900,x",
             "2,3,-1,-1,-8,-8,100,100,900,", "0,1,0,0,0,0,-2147483648,0,2147483647,100",
             "0,1,0,0,0,0,-1000001,0,500,400", "-1,1,0,0,0,0,0,0,500,400", "0,1,0,0,0,0,0,0,99999999999999999999,1",
             "0,1,0,0,0,0,0,0,0,0", "0,1,0,0,0,0,500,400,100,100"})
        EXPECT_FALSE(SWindowPlacement::FromText(bad).has_value()) << '"' << bad << '"';
    // Closed while minimised: reopens normal, or maximised when it was so before.
    EXPECT_FALSE(SWindowPlacement::FromText("0,2,-1,-1,-1,-1,0,0,500,400")->OpensMaximized());
    // Only the first number differs from the line before: 2 there means that the minimised window
    // goes back to maximised, 0 that it goes back to normal.
    EXPECT_TRUE(SWindowPlacement::FromText("2,2,-1,-1,-1,-1,0,0,500,400")->OpensMaximized());
}

TEST(WindowPlacement, StoredRectanglesAreClampedOntoTheScreens)
{
    // Two screens side by side: the first covers x from 0 to 1280, the second from 1280 to 3200
    // and is a little taller.
    const std::vector<QRect> screens{QRect(0, 0, 1280, 1000), QRect(1280, 0, 1920, 1080)};
    struct Row {
        QRect stored;
        QRect expected;
    };
    // The size is kept where it fits and the position is moved. At 5000,3000 the window goes to
    // the first screen's far corner: 1280 - 800 = 480 and 1000 - 600 = 400. At x 3000 it would
    // reach 3800, past 3200, so it moves to 3200 - 800 = 2400 while y stays 100. The 1500 by 1200
    // window shrinks to the whole first screen.
    for (const Row& row : {Row{QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
             Row{QRect(5000, 3000, 800, 600), QRect(480, 400, 800, 600)},   // on no screen: onto the first
             Row{QRect(3000, 100, 800, 600), QRect(2400, 100, 800, 600)},   // mostly on the second
             Row{QRect(-300, -50, 1500, 1200), QRect(0, 0, 1280, 1000)}}) { // larger than its screen
        EXPECT_EQ(shell::ClampOntoScreens(row.stored, screens), row.expected);
    }
    // Without any screen to clamp onto, the rectangle comes back unchanged.
    EXPECT_EQ(shell::ClampOntoScreens(QRect(1, 2, 3, 4), {}), QRect(1, 2, 3, 4));
}

TEST_F(MainFrameTest, AStoredPlacementIsAppliedOnCreation)
{
    // The edges 100,50,500,350 make a window of 400 by 300 at 100,50. As it opens maximised, that
    // rectangle must show up as the normal geometry, the one it returns to when restored.
    settings.setString("Settings", "WindowPos", "2,3,-1,-1,-8,-8,100,50,500,350");
    start();
    EXPECT_TRUE(frame().windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(frame().normalGeometry(), QRect(100, 50, 400, 300));
}

TEST_F(MainFrameTest, TheZoomBoxReadsAndShowsZoomValues)
{
    start();
    shell::CZoomBox& zoom = frame().ViewsBar()->zoomBox();
    struct Row {
        int set;
        const char* shown;
        int read;
    };
    // Two values are not percentages: 0 stands for the page width and -1 for the full page. Each
    // value must survive the way through the displayed text and back.
    for (const Row& row : {Row{0, "Page Width", 0}, Row{-1, "Full Page", -1}, Row{150, "150 %", 150},
             Row{125, "125 %", 125}}) {
        zoom.SetZoom(row.set);
        EXPECT_EQ(zoom.currentText(), row.shown);
        EXPECT_EQ(zoom.GetZoom(), row.read);
    }
    // GetZoom reads whatever text is in the box. Spaces and the percent sign are ignored, and text
    // without a number gives 100 instead of an error.
    for (const auto& [typed, read] : {std::pair{"abc", 100}, std::pair{"70", 70}, std::pair{"  80 %", 80}}) {
        zoom.setEditText(QString::fromLatin1(typed));
        EXPECT_EQ(zoom.GetZoom(), read) << typed;
    }
}

TEST_F(MainFrameTest, DockedAtASideTheBarsSwapTheirControlsForButtons)
{
    start();
    CMainFrame& f = frame();
    f.show();
    shell::CViewBar& views = *f.ViewsBar();
    // Adding a bar that the window already has moves it. The bar turns vertical with its new area,
    // and only then exchanges the wide box for a button.
    f.addToolBar(Qt::LeftToolBarArea, &views);
    QApplication::processEvents();
    EXPECT_TRUE(views.isVertical());
    EXPECT_FALSE(views.zoomBox().isVisible());
    EXPECT_NE(views.button(cmd::ZoomBox), nullptr);
    EXPECT_TRUE(views.button(cmd::ZoomBox)->isVisible());
    // The button stands in for the zoom box and so follows the same command state: with no
    // document open there is nothing to zoom.
    EXPECT_FALSE(views.button(cmd::ZoomBox)->isEnabled()) << "no view takes the zoom";
    f.addToolBar(Qt::LeftToolBarArea, f.RecorderBar());
    QApplication::processEvents();
    EXPECT_FALSE(f.RecorderBar()->positionBox().isVisible());
    shelltest::saveShot(f, "bars_docked_left");

    // The way back must undo the exchange completely, with the box visible again and the button
    // hidden, not both side by side.
    f.addToolBar(Qt::TopToolBarArea, &views);
    QApplication::processEvents();
    EXPECT_FALSE(views.isVertical());
    EXPECT_TRUE(views.zoomBox().isVisible());
    EXPECT_FALSE(views.button(cmd::ZoomBox)->isVisible());
}

TEST_F(MainFrameTest, TheRecorderButtonsMoveThePlayPosition)
{
    start({QString::fromStdString(shelltest::fixtureScore().string())});
    CMainFrame& f = frame();
    // The box shows measure and beat, both counted from 1, so "1:1" is the start of the score.
    QLineEdit& box = f.RecorderBar()->positionBox();
    EXPECT_EQ(box.text(), "1:1");
    EXPECT_TRUE(f.SendCommand(cmd::PlayToEnd));
    EXPECT_EQ(box.text(), "3:1") << "the last measure of the fixture";
    EXPECT_TRUE(f.SendCommand(cmd::PlayMeasureBack));
    EXPECT_EQ(box.text(), "2:1");
    // From 2:1 the first step reaches 3:1 and the second has nowhere to go. The command still
    // reports that it was handled; only the position stays.
    EXPECT_TRUE(f.SendCommand(cmd::PlayMeasureForward));
    EXPECT_TRUE(f.SendCommand(cmd::PlayMeasureForward));
    EXPECT_EQ(box.text(), "3:1") << "kept within the score";
    EXPECT_TRUE(f.SendCommand(cmd::PlayToStart));
    EXPECT_EQ(box.text(), "1:1");
    f.SendCommand(cmd::BarRecorder);
    // The frame has not been shown by this test yet, so isVisible() could be false for any bar.
    // isVisibleTo asks whether the bar would show together with its frame.
    EXPECT_FALSE(f.RecorderBar()->isVisibleTo(&f));
    EXPECT_TRUE(f.SendCommand(cmd::PlayPlay)) << "no output device: the player says so";
    EXPECT_TRUE(f.RecorderBar()->isVisibleTo(&f)) << "playing shows the recorder bar";

    // Enter in the box hands its text to the player and gives up the focus.
    f.show();
    // A widget takes the keyboard focus only in a window that is shown, so show() has to come
    // first and the events be processed before the key is sent.
    box.setFocus();
    QApplication::processEvents();
    box.setText(QStringLiteral("2:3"));
    // Setting the text alone does not count as entering it; the Return key does.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.hasFocus());
}

TEST(FlatToolbar, ButtonsInTheirStates)
{
    // This test has no fixture to start the application, and Qt allows no widget before the
    // application object exists.
    shelltest::qtApp();
    QMainWindow window;
    auto* bar = new shell::CToolBarXP(QStringLiteral("States"), 1, &window);
    window.addToolBar(bar);
    // The vector owns the actions. Holding them by pointer keeps each QAction at its address while
    // the vector grows, which matters because the buttons refer to them.
    std::vector<std::unique_ptr<QAction>> actions;
    auto add = [&](int picture) {
        actions.push_back(std::make_unique<QAction>());
        QAction* action = actions.back().get();
        action->setData(picture);
        return bar->addButton(action);
    };
    // Pictures from the program's own, through a frame made only for them.
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    platform::ScriptedDialogRunner dialogs;
    shell::CRecentFileList recent(settings, 8);
    // The factory gives no document; none is opened here, and the manager only fills its place
    // among the frame's services.
    shell::CDocManager documents([] { return std::unique_ptr<CTirvonDoc>(); }, prompts, recent);
    shell::CMainFrame source(shell::SMainFrameServices{settings, prompts, dialogs, documents, recent, {}});
    source.OnCreate(true);
    // Only the icon is taken over. The button keeps its own action, so its checked and enabled
    // states can be set without touching the source frame.
    auto picture = [&](shell::FlatToolButton* button, int command) {
        button->defaultAction()->setIcon(source.Action(command)->icon());
    };
    // One button for each state to be seen in the picture. The open command appears twice, once
    // with its arrow at rest and once with its menu open.
    shell::FlatToolButton* normal = add(cmd::FileSave);
    shell::FlatToolButton* hot = add(cmd::PlayPlay);
    shell::FlatToolButton* pressed = add(cmd::PlayStop);
    bar->addFlatSeparator();
    shell::FlatToolButton* checked = add(cmd::GridBeat);
    shell::FlatToolButton* hotChecked = add(cmd::GridHalfBeat);
    shell::FlatToolButton* disabled = add(cmd::EditCut);
    shell::FlatToolButton* dropDown = add(cmd::FileOpen);
    shell::FlatToolButton* open = add(cmd::FileOpen);
    picture(normal, cmd::FileSave);
    picture(hot, cmd::PlayPlay);
    picture(pressed, cmd::PlayStop);
    picture(checked, cmd::GridBeat);
    picture(hotChecked, cmd::GridHalfBeat);
    picture(disabled, cmd::EditCut);
    picture(dropDown, cmd::FileOpen);
    picture(open, cmd::FileOpen);
    // An action must be checkable for its check to count, so both properties are set.
    for (auto* b : {checked, hotChecked}) {
        b->defaultAction()->setCheckable(true);
        b->defaultAction()->setChecked(true);
    }
    disabled->defaultAction()->setEnabled(false);
    int arrows = 0;
    dropDown->setDropDown([&] { ++arrows; });
    // An empty callback is enough to give this button its arrow part; it is never clicked.
    open->setDropDown([] {});
    window.resize(360, 60);
    window.show();
    QApplication::processEvents();
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    // No real pointer moves here, so the enter event is sent by hand to the buttons that should
    // look hot. The normal one gets none and serves as the comparison.
    for (auto* b : {hot, pressed, hotChecked, dropDown})
        QApplication::sendEvent(b, &enter);
    // Setting the states directly shows the pressed and the open look without a click that would
    // trigger a command or a menu that would have to be closed.
    pressed->setDown(true);
    open->setMenuOpen(true);
    EXPECT_TRUE(hot->isHot());
    EXPECT_FALSE(normal->isHot());
    EXPECT_GT(dropDown->sizeHint().width(), normal->sizeHint().width()) << "room for the arrow part";

    // A click on the arrow part calls the drop-down, not the command.
    int commands = 0;
    QObject::connect(dropDown->defaultAction(), &QAction::triggered, [&] { ++commands; });
    // Four pixels from the right edge lies in the arrow part, four from the left in the command
    // part. One click on each must leave both counters at 1: had either click set off both, one of
    // them would be 2.
    QTest::mouseClick(dropDown, Qt::LeftButton, {}, QPoint(dropDown->width() - 4, dropDown->height() / 2));
    QTest::mouseClick(dropDown, Qt::LeftButton, {}, QPoint(4, dropDown->height() / 2));
    EXPECT_EQ(arrows, 1);
    EXPECT_EQ(commands, 1);

    // Entered again after the clicks, so that the picture shows this button hot.
    QApplication::sendEvent(dropDown, &enter);
    const QImage shot = shelltest::saveShot(window, "flat_buttons_states");
    EXPECT_GT(shelltest::distinctColours(shot), 10);
    // The hot fill is not the face colour.
    const shell::FlatColors colors = shell::FlatColors::fromPalette(hot->palette());
    const QImage hotImage = hot->grab().toImage();
    // The point 2,2 lies close to the corner, inside the border and clear of the icon, where the
    // plain fill shows.
    EXPECT_EQ(QColor(hotImage.pixel(2, 2)), colors.hotFill);
    EXPECT_EQ(QColor(normal->grab().toImage().pixel(2, 2)), colors.face);
}

} // namespace

namespace {

TEST_F(MainFrameTest, TheScoreViewTakesThePageAndZoomCommandsAndKeepsTheZoomBoxInStep)
{
    start({QString::fromStdString(shelltest::fixtureScore().string())});
    CMainFrame& f = frame();
    shell::CZoomBox& box = f.ViewsBar()->zoomBox();
    EXPECT_FALSE(f.Router().update(cmd::NextPage).enabled()) << "the fixture has one page";
    EXPECT_FALSE(f.Router().update(cmd::PreviousPage).enabled());
    EXPECT_TRUE(f.Router().update(cmd::ZoomPageWidth).checked()) << "\"Zoom\" is 0 at first";

    // One command has to reach four places: the view, the zoom box, the stored setting and the
    // checks of the zoom items, of which the old one must also be cleared.
    EXPECT_TRUE(f.SendCommand(cmd::Zoom200));
    EXPECT_EQ(box.currentText(), "200 %");
    EXPECT_EQ(settings.getInt("Settings", "Zoom", 0), 200);
    EXPECT_TRUE(f.Router().update(cmd::Zoom200).checked());
    EXPECT_FALSE(f.Router().update(cmd::ZoomPageWidth).checked());

    // Typing changes only the text. The ZoomBox command then reads it, applies 150 and writes it
    // back in the box's own form, "150 %".
    box.setEditText(QStringLiteral("150"));
    EXPECT_TRUE(f.SendCommand(cmd::ZoomBox));
    EXPECT_EQ(settings.getInt("Settings", "Zoom", 0), 150);
    EXPECT_EQ(box.currentText(), "150 %");
    EXPECT_TRUE(f.SendCommand(cmd::ZoomFullPage));
    EXPECT_EQ(box.currentText(), "Full Page");
    shelltest::saveShot(f, "score_full_page");

    // Escape in the box, its list closed, gives the focus back to the score.
    f.show();
    box.setFocus();
    QApplication::processEvents();
    QTest::keyClick(&box, Qt::Key_Escape);
    // Compared with the widget inside the active document window, not with that window itself, as
    // it is the score that has to receive the next keys.
    EXPECT_EQ(QApplication::focusWidget(), f.ActiveChild()->widget());
}

} // namespace

namespace {

TEST_F(MainFrameTest, ClosingADocumentWindowAsksForItsDocumentAndTheMenuFollows)
{
    start({QString::fromStdString(shelltest::fixtureScore().string())});
    CMainFrame& f = frame();
    f.show();
    app->Documents().Documents().front()->SetModifiedFlag(true);
    // The answers are used in order, one for each question: Cancel for the first attempt to close,
    // No for the second.
    prompts.script({platform::PromptAnswer::Cancel, platform::PromptAnswer::No});
    // True says that the command was handled, not that the window closed; it is true for the
    // cancelled attempt as well.
    EXPECT_TRUE(f.SendCommand(cmd::FileClose));
    QApplication::processEvents();
    EXPECT_EQ(app->Documents().Documents().size(), 1U) << "Cancel keeps the window and its document";
    EXPECT_EQ(f.MdiArea().subWindowList().size(), 1);

    EXPECT_TRUE(f.SendCommand(cmd::FileClose));
    QApplication::processEvents();
    EXPECT_TRUE(app->Documents().Documents().empty());
    EXPECT_TRUE(f.MdiArea().subWindowList().isEmpty());
    // Closing the last document brings the short menu back and takes the handler of Save away.
    EXPECT_EQ(f.MenuBarId(), shell::kMainMenuId);
    EXPECT_FALSE(f.Action(cmd::FileSave)->isEnabled());
    EXPECT_EQ(prompts.messages().size(), 2U);
}

} // namespace

namespace {

// Two scores open, the second one active.
struct TwoDocumentsTest : MainFrameTest {
    // Both are filled by openTwo and only borrowed. A pointer must not be followed once its window
    // has been closed.
    shell::CChildFrame* first = nullptr;
    shell::CChildFrame* second = nullptr;

    // The assertions in here end only this helper and not the calling test. The two files have
    // different endings, so their titles can be told apart in the Window menu.
    void openTwo()
    {
        start({QString::fromStdString(shelltest::fixtureScore().string())});
        frame().resize(1000, 700);
        frame().show();
        first = frame().ActiveChild();
        ASSERT_NE(app->OpenDocumentFile(testdata::projectTestData() / "two_hands.tnc"), nullptr);
        QApplication::processEvents();
        second = frame().ActiveChild();
        ASSERT_NE(first, second);
    }

    // The document windows the Window menu lists when it opens: their texts, the checked one marked "*".
    QStringList windowEntries()
    {
        // The list is made anew when the menu opens, so the signal has to precede the reading.
        QMenu* menu = menuNamed(str::MenuWindow);
        emit menu->aboutToShow();
        QStringList entries;
        for (QAction* item : menu->actions())
            if (item->property("documentWindow").toBool() && !item->isSeparator())
                entries << item->text() + (item->isChecked() ? QStringLiteral("*") : QString());
        return entries;
    }

    // Counts document entries only: found goes up just for items that pass the first two
    // conditions, so index 0 is the entry "&1". Gives null past the end. The item should be used
    // at once, since the next update may replace it.
    QAction* windowEntry(int index)
    {
        QMenu* menu = menuNamed(str::MenuWindow);
        emit menu->aboutToShow();
        int found = 0;
        for (QAction* item : menu->actions())
            if (item->property("documentWindow").toBool() && !item->isSeparator() && found++ == index)
                return item;
        return nullptr;
    }
};

TEST_F(TwoDocumentsTest, TheWindowMenuListsTheDocumentsAndActivatesTheOneChosen)
{
    openTwo();
    EXPECT_EQ(windowEntries(),
        (QStringList{QStringLiteral("&1 two_hands.musicxml"), QStringLiteral("&2 two_hands.tnc*")}));
    QMenu* menu = menuNamed(str::MenuWindow);
    // popup() returns at once, where exec() would wait for a choice; the events processed next let
    // the menu paint before its picture is taken.
    menu->popup(frame().mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    shelltest::saveShot(*menu, "window_menu_two_documents");
    menu->hide();

    windowEntry(0)->trigger();
    EXPECT_EQ(frame().ActiveChild(), first);
    // Filtering on the star leaves the checked entries, so this also shows that exactly one window
    // is checked.
    EXPECT_EQ(windowEntries().filter(QStringLiteral("*")), QStringList{QStringLiteral("&1 two_hands.musicxml*")});
    // Listed again each time: a closed window goes from the list.
    EXPECT_TRUE(frame().SendCommand(cmd::FileClose));
    QApplication::processEvents();
    // The remaining document moves up from number 2 to number 1 and becomes the active one.
    EXPECT_EQ(windowEntries(), QStringList{QStringLiteral("&1 two_hands.tnc*")});
}

TEST_F(TwoDocumentsTest, TheBarsShowTheZoomPositionAndStatusOfTheActiveDocument)
{
    openTwo();
    shell::CZoomBox& zoom = frame().ViewsBar()->zoomBox();
    QLineEdit& position = frame().RecorderBar()->positionBox();
    ASSERT_TRUE(frame().SendCommand(cmd::Zoom200));
    // The text is set without pressing Enter, so it has not been handed to the player. It must
    // still be found again when this document becomes active once more.
    position.setText(QStringLiteral("3:2"));
    frame().StatusBar()->showMessage(QStringLiteral("text of the second score"));

    frame().MdiArea().setActiveSubWindow(first);
    QApplication::processEvents();
    // The box is compared with the first view's own zoom and not with a fixed number. The check
    // against 200 makes sure that the second view's zoom was not applied to both.
    EXPECT_EQ(zoom.GetZoom(), first->View()->Zoom().value());
    EXPECT_NE(zoom.GetZoom(), 200);
    EXPECT_EQ(position.text(), QStringLiteral("1:1")) << "nothing played in the first score";
    EXPECT_EQ(frame().StatusBar()->currentMessage(), QStringLiteral("Ready"));
    shelltest::saveShot(frame(), "bars_follow_the_active_document");

    // Going back must restore zoom, position and message of the second document, which shows that
    // they are kept for each document and not just reset on a change.
    frame().MdiArea().setActiveSubWindow(second);
    QApplication::processEvents();
    EXPECT_EQ(zoom.GetZoom(), 200);
    EXPECT_EQ(zoom.currentText(), QStringLiteral("200 %"));
    EXPECT_EQ(position.text(), QStringLiteral("3:2"));
    EXPECT_EQ(frame().StatusBar()->currentMessage(), QStringLiteral("text of the second score"));
}

TEST_F(TwoDocumentsTest, ADocumentOpenedBesideAMaximisedOneFillsTheAreaAsWell)
{
    openTwo();
    EXPECT_TRUE(second->isMaximized());
    // The flag alone could be set on a window of the wrong size, so the geometry is compared with
    // the whole visible area.
    EXPECT_EQ(second->geometry(), frame().MdiArea().viewport()->rect());
    second->showNormal();
    QApplication::processEvents();
    EXPECT_LT(second->width(), frame().MdiArea().viewport()->width()) << "restored, it has a size of its own";
}

TEST_F(TwoDocumentsTest, ClosingAMaximisedDocumentLeavesTheNextOneMaximised)
{
    openTwo();
    ASSERT_TRUE(second->isMaximized());
    EXPECT_TRUE(frame().SendCommand(cmd::FileClose));
    QApplication::processEvents();
    // The second window is closed at this point, so only first may be used from here on.
    ASSERT_EQ(frame().ActiveChild(), first);
    EXPECT_TRUE(first->isMaximized());
    EXPECT_EQ(first->geometry(), frame().MdiArea().viewport()->rect());
    shelltest::saveShot(frame(), "maximised_close_leaves_the_next_maximised");

    // Restored, the window keeps a size to work in, not the few pixels of a new frame.
    first->showNormal();
    QApplication::processEvents();
    // The least size accepted is three quarters of 640 by 480, that is 480 by 360.
    EXPECT_GE(first->width(), 640 * 3 / 4);
    EXPECT_GE(first->height(), 480 * 3 / 4);
}

TEST_F(MainFrameTest, TheRecentFilePlaceholderStandsOnlyWhileTheListIsEmpty)
{
    start();
    // Looks the menu up on each call, as the bar changes with the documents. False means either
    // that the item is hidden or that there is none; both count as not shown.
    const auto placeholderShown = [this] {
        QMenu* menu = menuNamed(str::MenuFile);
        emit menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (item->text() == QStringLiteral("Recent File"))
                return item->isVisible();
        return false;
    };
    EXPECT_TRUE(placeholderShown());
    ASSERT_NE(app->OpenDocumentFile(shelltest::fixtureScore()), nullptr);
    EXPECT_FALSE(placeholderShown()) << "the menu over the document";
    QMenu* menu = menuNamed(str::MenuFile);
    menu->popup(frame().mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    shelltest::saveShot(*menu, "file_menu_recent_files");
    menu->hide();
    EXPECT_TRUE(frame().SendCommand(cmd::FileClose));
    QApplication::processEvents();
    // Closing the document does not take the file off the recent list, so the placeholder must
    // stay hidden in the other menu too.
    EXPECT_FALSE(placeholderShown()) << "the menu without documents";
}

} // namespace

namespace {

TEST_F(MainFrameTest, AClosedDocumentsBackupGoesOnceNoOpenDocumentSharesIt)
{
    start();
    // Imported scores back up into one file of the user data folder.
    std::vector<CTirvonDoc*> docs;
    // Two copies under different names, because opening one file twice would give the same
    // document back.
    for (const char* name : {"a.musicxml", "b.musicxml"}) {
        std::filesystem::copy_file(shelltest::fixtureScore(), folder.path() / name);
        docs.push_back(app->OpenDocumentFile(folder.path() / name));
        ASSERT_NE(docs.back(), nullptr);
    }
    const std::filesystem::path backup = docs[0]->GetAutosavePath();
    ASSERT_EQ(backup, docs[1]->GetAutosavePath());
    // Each document gets a change of its own and then writes its backup. As the paths are equal,
    // both write to the same file.
    for (CTirvonDoc* doc : docs) {
        doc->BeginAction(str::InsertStep, "Note", "");
        doc->InsertEvent(1, testdata::element(tn_type::Note, 0, {60, 90}));
        ASSERT_TRUE(doc->AutoSave(CDocHistory::BackupInterval));
    }
    ASSERT_TRUE(std::filesystem::exists(backup));
    // Both documents are modified, so closing them asks whether to save. The default answer covers
    // every such question without a script.
    prompts.setDefaultAnswer(platform::PromptAnswer::No);
    app->Documents().CloseDocument(*docs[0]);
    EXPECT_TRUE(std::filesystem::exists(backup)) << "the other score still needs it";
    app->Documents().CloseDocument(*docs[1]);
    // This pair of checks fixes the rule: closing removes the backup only when no other open
    // document uses the same path.
    EXPECT_FALSE(std::filesystem::exists(backup)) << "gone with the last score that wrote it";
}

} // namespace

