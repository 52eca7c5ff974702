// The recent-file list, the document template's names, the save prompt,
// the start-up's symbol font, and the diagnostic log's place.
#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "shell/child_frame.h"
#include "shell/doc_manager.h"
#include "shell/frame_string_ids.h"
#include "shell/main_frame.h"
#include "shell_fixture.h"

#include <QFontDatabase>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using shell::CRecentFileList;

TEST(RecentFiles, RoundTripThroughTheSettingsNewestFirstOnceEachAndAtMostTheirNumber)
{
    testdata::TempFolder folder;
    for (const char* name : {"a.tnc", "b.tnc", "c.tnc"})
        testdata::writeFile(folder.path() / name, "x");
    platform::MemorySettings settings;
    // Room for two files, so adding a third distinct one pushes out the oldest.
    CRecentFileList list(settings, 2);
    list.Add(folder.path() / "a.tnc");
    list.Add(folder.path() / "b.tnc");
    // The folder "sub" is not created here, so the path must be reduced to a.tnc without it being
    // on disk.
    list.Add(folder.path() / "sub" / ".." / "a.tnc"); // the same file: to the top, not twice
    // Read straight from the settings: each Add stores the list at once, with no separate save.
    EXPECT_EQ(settings.getString(CRecentFileList::kSection, "File1", ""), (folder.path() / "a.tnc").string());
    EXPECT_EQ(settings.getString(CRecentFileList::kSection, "File2", ""), (folder.path() / "b.tnc").string());
    list.Add(folder.path() / "c.tnc");
    // A second list over the same settings knows just what was stored. After a, b, a, c with room
    // for two, that is c, then a.
    CRecentFileList read(settings, 2);
    read.ReadList();
    EXPECT_EQ(read.Files(), (std::vector<std::filesystem::path>{folder.path() / "c.tnc", folder.path() / "a.tnc"}));
    read.Remove(0);
    // An index past the end is ignored, and a.tnc stays in the list.
    read.Remove(5);
    CRecentFileList again(settings, 2);
    again.ReadList();
    EXPECT_EQ(again.Files(), (std::vector<std::filesystem::path>{folder.path() / "a.tnc"}));
    // A shorter list must also delete the keys it no longer uses, or the old second file would
    // come back on the next read.
    EXPECT_FALSE(settings.contains(CRecentFileList::kSection, "File2"));
}

TEST(DocumentTemplate, ReadsItsSevenNames)
{
    // The names are separated by line breaks, so the leading one makes the first name empty.
    // Spaces are kept, as in "Tirvon " with its trailing blank.
    const auto names = shell::CDocTemplate::FromString(
        "\nTirvon \nTirvonote Document\nTirvonote files (*.tnc)\n.tnc\nTirvon.Document\nTirvon Document");
    EXPECT_EQ(names.windowTitle, "");
    EXPECT_EQ(names.docName, "Tirvon ");
    EXPECT_EQ(names.filterExtension, ".tnc");
    EXPECT_EQ(names.fileTypeName, "Tirvon Document");
    EXPECT_EQ(shell::CDocTemplate::FromString("only").fileTypeId, "") << "missing names are empty";
}

struct StartUpTest : shelltest::AppFixture {};

TEST_F(StartUpTest, TheSavePromptSavesDiscardsOrCancels)
{
    // The score's path on the command line opens it, which gives Documents() a first entry to use.
    start({QString::fromStdString(shelltest::fixtureScore().string())});
    CTirvonDoc& doc = *app->Documents().Documents().front();
    doc.SetModifiedFlag(true);
    // The answers are used in order: the first SaveModified call gets Cancel, the second No.
    prompts.script({platform::PromptAnswer::Cancel, platform::PromptAnswer::No});
    // The result says whether the caller may go on: false for Cancel, true for No.
    EXPECT_FALSE(app->Documents().SaveModified(doc));
    EXPECT_TRUE(app->Documents().SaveModified(doc));
    EXPECT_TRUE(doc.IsModified()) << "No discards nothing in memory; the document is closed after";
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(app->Documents().SaveModified(doc)) << "an unmodified document is not asked about";
    EXPECT_EQ(prompts.messages().size(), 2U);
}

TEST_F(StartUpTest, TheSymbolFontIsRegisteredForThisProcessOrTheUserDecides)
{
    start();
    // The family may be listed under either name, so one of them is enough.
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("TirvonSymbols"))
        || QFontDatabase::families().contains(QStringLiteral("TirvonSymbols Normal")));
    EXPECT_TRUE(prompts.messages().empty());
    // The first application is ended before another is built in its place.
    app.reset();

    // Without the font file the user is asked; No ends the start.
    platform::overrideProgramFolder(folder.path());
    // The test folder, now standing in for the program folder, holds no font file, so the question
    // must come.
    prompts.script({platform::PromptAnswer::No});
    app = std::make_unique<shell::CTirvonApp>(services());
    EXPECT_FALSE(app->InitInstance({QStringLiteral("tirvonote")}));
    // The override is global. It is lifted before the ASSERT below, which could leave the test
    // early and pass the wrong folder on to later tests.
    platform::overrideProgramFolder({});
    ASSERT_EQ(prompts.messages().size(), 1U);
    EXPECT_EQ(prompts.messages()[0].buttons, platform::PromptButtons::YesNo);
    EXPECT_NE(prompts.messages()[0].text.find("\"TirvonSymbols\" Font"), std::string::npos);
}

TEST_F(StartUpTest, TheCloseLogGoesToTheUsersStateFolder)
{
    const std::filesystem::path state = folder.path() / "state";
    // Set before the application starts and removed after the window has closed, so both ends of
    // the close are logged under this folder.
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    start();
    app->MainFrame()->show();
    app->MainFrame()->close();
    unsetenv("XDG_STATE_HOME");
    const std::string log = testdata::readFile(state / "tirvonote" / "ElementList-close.log");
    EXPECT_NE(log.find("main.close.begin"), std::string::npos);
    EXPECT_NE(log.find("main.close.end detail=0"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(platform::appPath("ElementList-close.log")));
}

TEST_F(StartUpTest, EscapeDisarmsAnArmedPaletteAndGoesNoFurther)
{
    start({QString::fromStdString(shelltest::fixtureScore().string())});
    shell::CMainFrame& frame = *app->MainFrame();
    auto* palette = new QWidget;
    // Gives the palette a real area, since the click further down lands at its centre.
    palette->setMinimumSize(120, 200);
    frame.AttachPalette(palette);
    bool armed = true;
    // The first function tells whether the palette is armed, the second disarms it; the frame
    // itself keeps no flag the test would have to match.
    frame.SetPaletteArming([&] { return armed; }, [&] { armed = false; });
    frame.show();
    QApplication::processEvents();
    ASSERT_TRUE(palette->isVisible());
    QWidget* view = frame.ActiveChild()->widget();
    view->setFocus();
    // The key is sent to the view, not to the palette or the frame, so the frame has to notice it
    // on its way there.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(armed);
    armed = true;
    QTest::mouseClick(palette, Qt::LeftButton);
    EXPECT_TRUE(armed) << "a press on the palette keeps it armed";
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_TRUE(armed) << "and one on the active view";
    // A press outside both the palette and the active view disarms.
    QTest::mouseClick(frame.StatusBar(), Qt::LeftButton);
    EXPECT_FALSE(armed);
    EXPECT_TRUE(frame.Router().update(cmd::BarSymbols).enabled()) << "the palette's toggle finds its bar";
}

} // namespace

namespace {

TEST_F(StartUpTest, AStartWithoutArgumentsMakesNoDocumentNorDoesFileNewWithoutATemplateChooser)
{
    start();
    EXPECT_TRUE(app->Documents().Documents().empty());
    // The command counts as handled although it makes no document: true means a target took it,
    // not that something was created.
    EXPECT_TRUE(app->MainFrame()->SendCommand(cmd::FileNew));
    EXPECT_TRUE(app->Documents().Documents().empty()) << "no template chosen counts as cancelled";
    EXPECT_TRUE(app->MainFrame()->MdiArea().subWindowList().isEmpty());
}

} // namespace
