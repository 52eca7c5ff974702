// The application with its real start-up services attached through its hooks:
// the splash at start, the palette docked in the main frame and enabled over a
// score, the About box and the version check on their commands, and the
// interface language of the setting, which turns menus, bars, palette, status
// panes and dialogs Dutch.
#include "../shell/shell_fixture.h"
#include "platform/app_commands.h"
#include "platform/string_table.h"
#include "platform/toolkit_translation.h"
#include "playback/string_ids.h"
#include "shell/child_frame.h"
#include "shell/frame_string_ids.h"
#include "shell/language_dialog.h"
#include "shell/main_frame.h"
#include "shell/service_hooks.h"
#include "shell/splash_about.h"
#include "shell/sym_bar.h"
#include "shell/version_check.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using shell::CMainFrame;

// Starts the whole application with CServiceHooks attached, drives it by commands and key presses,
// and reads back the frame, the splash, the palette and the boxes recorded by the prompts. SetUp
// builds the hooks over the fixture's settings, and startWithHooks hands their hook table to the
// start. A test changes settings between those two steps, so the services have to read them at the
// start and not in their constructor. Application and hooks share the settings and prompts, and
// the string table is shared by the whole process, so TearDown resets it.
struct AppWiringTest : shelltest::AppFixture {
    std::unique_ptr<shell::CServiceHooks> hooks;

    void SetUp() override
    {
        AppFixture::SetUp();
        // A box that a test has not scripted is answered with Ok, so it cannot stop the run
        // waiting for a user.
        prompts.setDefaultAnswer(platform::PromptAnswer::Ok);
        hooks = std::make_unique<shell::CServiceHooks>(settings, prompts, TN_PROGRAM_DIR);
    }

    void TearDown() override
    {
        // The application goes while the hooks still exist, because the hook table it was started
        // with came from them.
        AppFixture::TearDown();
        hooks.reset();
        // The language the hooks loaded goes with the test.
        platform::strings().reset();
        // The toolkit's translation outlives the fixture as the string table does; without this a
        // Dutch test would hand Dutch buttons to the next test in the process.
        platform::installToolkitTranslation("ENU");
    }

    // Needs the hooks in place. The services are a local copy, so the pointer given to start is
    // good only during this call. The returned frame belongs to the running application and must
    // not be used once app is reset.
    CMainFrame& startWithHooks(const QStringList& arguments = {})
    {
        shell::SAppServices s = services();
        s.hooks = hooks->Hooks();
        start(arguments, &s);
        return *app->MainFrame();
    }

    // The titles keep their mnemonic marks and the order of the menu bar, so an expected list has
    // to carry both.
    static QStringList menuTitles(CMainFrame& frame)
    {
        QStringList titles;
        for (QAction* popup : frame.menuBar()->actions())
            titles << popup->text();
        return titles;
    }

    // Finds the menu by its object name and the item by the command number in its data, so the
    // lookup works in any language. A missing menu or item gives an empty text, which fails the
    // comparison instead of crashing. An item without data reads as 0, so commandId must not be 0.
    static QString itemText(CMainFrame& frame, int menuStringId, int commandId)
    {
        auto* menu = frame.menuBar()->findChild<QMenu*>(QStringLiteral("menu%1").arg(menuStringId));
        if (menu == nullptr)
            return {};
        for (QAction* item : menu->actions())
            if (item->data().toInt() == commandId)
                return item->text();
        return {};
    }
};

TEST_F(AppWiringTest, StartShowsTheSplashAndDocksThePaletteRightEnabledOnlyOverAScoreAsTheLayoutLeftIt)
{
    CMainFrame& frame = startWithHooks();
    EXPECT_TRUE(hooks->Splash().IsShown());
    hooks->Splash().CloseSplash();

    shell::CSymBar* palette = hooks->Palette();
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(frame.PaletteDock(), nullptr);
    EXPECT_EQ(frame.PaletteDock()->widget(), palette);
    EXPECT_EQ(frame.dockWidgetArea(frame.PaletteDock()), Qt::RightDockWidgetArea);
    EXPECT_FALSE(palette->Tree().isEnabled()) << "no document is open";
    // The command that shows or hides the palette is available without a document, unlike the
    // symbols inside it.
    EXPECT_TRUE(frame.Router().update(cmd::BarSymbols).enabled());

    ASSERT_NE(app->OpenDocumentFile(shelltest::fixtureScore()), nullptr);
    // Enabling happens in the event loop and not inside OpenDocumentFile, so the test lets events
    // run for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([palette] { return palette->Tree().isEnabled(); }, 2000))
        << "the idle-time update enables the palette over the score";
    EXPECT_TRUE(frame.SendCommand(cmd::BarSymbols));
    EXPECT_FALSE(frame.PaletteDock()->isVisible()) << "the toggle hides the palette";

    // The next start keeps it hidden, as the saved layout has it.
    frame.close();
    // The first application ends before its hooks are replaced, the same order as in TearDown.
    // From here on frame and palette refer to objects of the old run; only the settings carry the
    // hidden state to the next start.
    app.reset();
    hooks = std::make_unique<shell::CServiceHooks>(settings, prompts, TN_PROGRAM_DIR);
    CMainFrame& again = startWithHooks();
    hooks->Splash().CloseSplash();
    ASSERT_EQ(again.PaletteDock()->widget(), hooks->Palette());
    EXPECT_FALSE(again.PaletteDock()->isVisible());
}

TEST_F(AppWiringTest, ClosingTheMainWindowEndsTheRunWhileTheSplashStillShows)
{
    CMainFrame& frame = startWithHooks();
    // Without an open splash the run would end anyway and the test would prove nothing.
    ASSERT_TRUE(hooks->Splash().IsShown());
    // As in the program's event loop: the run ends when the last window closes,
    // before the splash's own timer would close it.
    QTimer::singleShot(0, &frame, [&frame] { frame.close(); });
    // Tells the two endings apart: closing the last window ends exec with 0, while a run held open
    // by the splash is stopped here with 1. Half the splash time is early enough that the splash
    // cannot have closed by itself.
    QTimer::singleShot(shell::CAboutDlg::kSplashCloseTime / 2, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0) << "the splash must not keep the program running after File > Exit";
}

TEST_F(AppWiringTest, HelpOpensTheAboutBoxAndTheVersionCheckAnswersThroughThePrompts)
{
    CMainFrame& frame = startWithHooks();
    hooks->Splash().CloseSplash();
    frame.show();
    ASSERT_TRUE(frame.Action(cmd::AppAbout)->isEnabled());
    ASSERT_TRUE(frame.Action(cmd::CheckForUpdate)->isEnabled());

    bool aboutShown = false;
    // Queued before the command is sent, because SendCommand does not return while the modal box
    // is open; the timer fires inside the box's own event loop. Escape then closes the box and
    // lets SendCommand return. If another widget is modal, aboutShown stays false.
    QTimer::singleShot(0, [&aboutShown] {
        auto* about = dynamic_cast<shell::CAboutDlg*>(QApplication::activeModalWidget());
        aboutShown = about != nullptr && about->Picture().Text().find("v2.0.24") != std::string::npos;
        if (about != nullptr)
            QTest::keyClick(about, Qt::Key_Escape);
    });
    EXPECT_TRUE(frame.SendCommand(cmd::AppAbout));
    EXPECT_TRUE(aboutShown) << "the About box showed the version modally";

    // No service address is set: one box says so and how to set one.
    EXPECT_TRUE(frame.SendCommand(cmd::CheckForUpdate));
    ASSERT_NE(hooks->Check(), nullptr);
    // The check can still be running when the command returns, so events are processed in steps of
    // 10 ms, for at most 500 steps or about five seconds.
    for (int i = 0; i < 500 && hooks->Check()->running(); ++i)
        QTest::qWait(10);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.starts_with(
        "Tirvonote cannot look for a new version: no address of the version service is set."))
        << prompts.messages()[0].text;
    EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Information);
}

TEST_F(AppWiringTest, OnTheFirstStartTheSplashComesFirstAndTheDeviceQuestionWhenItHasGone)
{
    // With no devices stored, the start has a question to ask. Its answer is scripted before the
    // start, although the box is expected only after the splash.
    settings.remove("MidiDevices", "Input");
    settings.remove("MidiDevices", "Output");
    prompts.script({platform::PromptAnswer::No});
    startWithHooks();
    ASSERT_TRUE(hooks->Splash().IsShown());
    EXPECT_TRUE(prompts.messages().empty()) << "no question while the splash shows";
    shelltest::saveShot(*hooks->Splash().Dialog(), "first_start_splash");

    QTest::keyClick(hooks->Splash().Dialog(), Qt::Key_Escape);
    // Lets anything the closing splash has queued run before the boxes are counted.
    QApplication::processEvents();
    EXPECT_FALSE(hooks->Splash().IsShown());
    ASSERT_EQ(prompts.messages().size(), 1u) << "the question once the splash has gone";
    EXPECT_EQ(prompts.messages()[0].text, platform::loadString(str::NoDeviceChosen));
    EXPECT_EQ(prompts.messages()[0].buttons, platform::PromptButtons::YesNo);
}

TEST_F(AppWiringTest, DutchSettingTurnsMenusBarsPaletteAndStatusPanesDutch)
{
    // 1043 is the Windows language number for Dutch, stored as text. It has to be set before the
    // start, which builds the menus and bars.
    settings.setString("Settings", "Language", "1043");
    CMainFrame& frame = startWithHooks({QString::fromStdString(shelltest::fixtureScore().string())});
    hooks->Splash().CloseSplash();
    frame.resize(1180, 720);
    frame.show();
    QApplication::processEvents();

    EXPECT_EQ(menuTitles(frame), (QStringList{QStringLiteral("&Bestand"), QStringLiteral("Be&werken"),
                                     QStringLiteral("Beel&d"), QStringLiteral("&Opmaak"), QStringLiteral("&Afspelen"),
                                     QStringLiteral("&Instellingen"), QStringLiteral("&Venster"),
                                     QStringLiteral("&Help")}));
    EXPECT_EQ(itemText(frame, str::MenuFile, cmd::FileOpen), QStringLiteral("&Openen...\tCtrl+O"));
    EXPECT_EQ(itemText(frame, str::MenuHelp, cmd::AppAbout), QStringLiteral("&Info over Tirvonote..."));
    EXPECT_EQ(frame.Action(cmd::FileOpen)->toolTip(), QStringLiteral("Openen"));
    EXPECT_EQ(frame.Bar(cmd::BarFile)->windowTitle(), QStringLiteral("Werkbalk Bestand"));
    EXPECT_EQ(frame.RecorderBar()->windowTitle(), QStringLiteral("MIDI-speler en -recorder"));
    EXPECT_EQ(frame.PaletteDock()->windowTitle(), QStringLiteral("Symbolen"));
    shell::CSymBar* palette = hooks->Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->Tree().topLevelItem(0)->text(0), QStringLiteral("Nootsymbolen"));
    EXPECT_TRUE(QTest::qWaitFor([palette] { return palette->Tree().isEnabled(); }, 2000));
    // Brings the panes up to date now, so the page text does not depend on when the idle-time
    // update last ran.
    frame.UpdateBars();
    EXPECT_EQ(frame.StatusBar()->pane(str::PagePane)->text(), QStringLiteral("Pagina 1/1"));

    const QImage shot = shelltest::saveShot(frame, "first_start_dutch");
    // An empty or half-drawn window would show just a few colours.
    EXPECT_GT(shelltest::distinctColours(shot), 20) << "the window drew its bars, palette and document";
}

TEST_F(AppWiringTest, DutchSettingTurnsTheOptionsDialogAndItsButtonsDutch)
{
    settings.setString("Settings", "Language", "1043");
    CMainFrame& frame = startWithHooks();
    hooks->Splash().CloseSplash();

    QString title, label, cancel;
    // Runs while the dialog is open. The texts are copied out because the dialog may be gone once
    // SendCommand returns; a missing label or button box leaves its text empty and fails the
    // checks below.
    dialogs.script([&](platform::DialogBase& dialog) {
        title = dialog.windowTitle();
        if (auto* text = dialog.findChild<QLabel*>())
            label = text->text();
        // The mnemonic mark is taken out, so the word is compared wherever the mark sits.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            cancel = buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
        shelltest::saveShot(dialog, "options_dutch");
    });
    EXPECT_TRUE(frame.SendCommand(cmd::LanguageOptions));
    // Exactly one dialog ran and it was the expected one, so the texts below come from it.
    ASSERT_EQ(dialogs.dialogsRun(), std::vector<int>{shell::CLanguageRestartDialog::kDialogId});
    EXPECT_EQ(title, QStringLiteral("Opties"));
    EXPECT_EQ(label, QStringLiteral("Taal na herstart:"));
    EXPECT_EQ(cancel, QStringLiteral("Annuleren")) << "the toolkit's buttons follow the language";
}

} // namespace
