// A print asked for on the command line: the file opens without a window,
// is printed without any question (into a PDF beside it when no printer is
// configured) and the start ends with exit code 0; a file that names no
// template takes the basic one.
#include "pdf_pages.h"
#include "shell_fixture.h"

#include "document/tirvon_doc.h"
#include "platform/qt_canvas.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"
#include "shell/score_view.h"

#include <gtest/gtest.h>

namespace {

struct CommandLinePrint : shelltest::AppFixture {
    void SetUp() override
    {
        AppFixture::SetUp();
        if (platform::HasConfiguredPrinter())
            GTEST_SKIP() << "a printer is configured: the print would go to it";
        // Nobody chose MIDI devices yet: an ordinary start would ask for them.
        settings.remove("MidiDevices", "Input");
        settings.remove("MidiDevices", "Output");
    }

    // Starts with "-p FILE"; false when the start went on to the event loop.
    bool startPrinting(const std::filesystem::path& file)
    {
        app = std::make_unique<shell::CTirvonApp>(services());
        return app->InitInstance({QStringLiteral("tirvonote"), QStringLiteral("-p"),
            QString::fromStdString(file.string())});
    }

    shell::CTirvonView& printedView()
    {
        shell::CChildFrame* child = app->MainFrame()->ActiveChild();
        return dynamic_cast<shell::CTirvonView&>(*child->View());
    }

    void expectNothingAsked()
    {
        EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().front().text;
        EXPECT_TRUE(dialogs.dialogsRun().empty());
        EXPECT_FALSE(app->MainFrame()->isVisible());
    }
};

TEST_F(CommandLinePrint, PrintsEveryPageOfTheScoreIntoAPdfBesideItAndEnds)
{
    const std::filesystem::path score = folder / "two_hands.tnc";
    std::filesystem::copy_file(testdata::projectTestData() / "two_hands.tnc", score);

    EXPECT_FALSE(startPrinting(score));
    EXPECT_EQ(app->StartExitCode(), 0);
    expectNothingAsked();
    const testdata::SPdfPages pages = testdata::ReadPdfPages(folder / "two_hands.pdf");
    EXPECT_EQ(pages.count, printedView().Window().GetLastPage() + 1);
    EXPECT_GT(pages.count, 0);
}

TEST_F(CommandLinePrint, AFileThatNamesNoTemplateTakesTheBasicOneUnasked)
{
    shelltest::writeScoreWithoutTemplate(folder / "plain.mid");

    EXPECT_FALSE(startPrinting(folder / "plain.mid"));
    EXPECT_EQ(app->StartExitCode(), 0);
    expectNothingAsked();
    EXPECT_EQ(printedView().Document().GetTemplateCode(), "") << "as after a cancelled question: the basic layout";
    EXPECT_EQ(testdata::ReadPdfPages(folder / "plain.pdf").count, 1);
}

TEST_F(CommandLinePrint, AFileThatCannotBeOpenedEndsWithAFailureAndNoPdf)
{
    EXPECT_FALSE(startPrinting(folder / "missing.tnc"));
    EXPECT_EQ(app->StartExitCode(), 1);
    EXPECT_EQ(prompts.messages().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.pdf"));
}

} // namespace
