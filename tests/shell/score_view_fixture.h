// What the score view's tests share: the application over test doubles with
// an output device that records what it is sent on the virtual clock of the
// MIDI runner, views whose timers run on a manual clock, an in-memory
// clipboard and a save dialog that answers with a chosen path; and a handler
// that notes what reaches it.
#pragma once

#include "document/tirvon_doc.h"
#include "interaction/selection_handler.h"
#include "model/element_types.h"
#include "platform/mail_program.h"
#include "platform/midi/recording_output.h"
#include "platform/timers.h"
#include "render/view/preview_view.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"
#include "shell/score_view.h"
#include "score_builders.h"
#include "shell_fixture.h"

#include <QMenu>
#include <QPrinter>
#include <QTest>

#include <string>
#include <vector>

namespace viewtest {

using namespace platform::midi;

// A handler that writes what reaches it into a log ("down", "up", "cancel",
// "drop").
class LoggingHandler final : public CTirvonSelectionHandler {
public:
    explicit LoggingHandler(std::vector<std::string>& log) : log_(log) {}
    void OnLButtonDown(unsigned, SPagePoint) override { log_.push_back("down"); }
    void OnLButtonUp(unsigned, SPagePoint) override { log_.push_back("up"); }
    void DropItem(unsigned, SPagePoint, int, const char*) override { log_.push_back("drop"); }
    void CancelPress() override
    {
        log_.push_back("cancel");
        CTirvonSelectionHandler::CancelPress();
    }

private:
    std::vector<std::string>& log_;
};

// A mail program that notes the files it is handed.
class RecordingMail final : public platform::MailProgram {
public:
    bool available = true;
    std::vector<std::filesystem::path> attached;

    bool Available() const override { return available; }
    bool SendAttachment(const std::filesystem::path& file) override
    {
        attached.push_back(file);
        return true;
    }
};

struct ViewFixture : ::testing::Test {
    testdata::TempFolder folder;
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    platform::ScriptedDialogRunner dialogs;
    std::shared_ptr<ManualRunner> runner = std::make_shared<ManualRunner>();
    std::shared_ptr<Recording> recording = std::make_shared<Recording>(*runner);
    MidiService midi{runner, [r = recording] {
        DeviceList list;
        list.outputs.push_back(std::make_shared<RecordingDevice>("Synth", r));
        return list;
    }};
    shell::CMidiDeviceDialogRunner deviceDialog{dialogs, prompts};
    platform::MemoryClipboard clipboard;
    RecordingMail mail;
    // The documents and views use the system's clipboard, not `clipboard`.
    bool systemClipboard = false;
    std::optional<std::filesystem::path> savePath;
    std::unique_ptr<shell::CTirvonApp> app;
    // Printing goes into this PDF file; without one the print dialog is cancelled.
    std::optional<std::filesystem::path> printFile;
    int printSetups = 0;
    // The paper the print setup chooses; none: it is cancelled.
    std::optional<QPageSize::PageSizeId> setupPaper;
    // The popup menus run, by object name; the first item is chosen when asked.
    std::vector<std::string> menusShown;
    bool chooseFirstMenuItem = false;
    std::unique_ptr<CMultiPagePreviewView> preview;

    bool choosePrinter(QPrinter& printer)
    {
        if (!printFile)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printFile->string()));
        return true;
    }

    void SetUp() override
    {
        shelltest::qtApp();
        platform::overrideDocumentsFolder(folder.path() / "Documents");
        settings.setString("MidiDevices", "Input", "none");
        settings.setString("MidiDevices", "Output", "Synth");
    }

    void TearDown() override
    {
        preview.reset();
        app.reset();
        QApplication::processEvents();
        platform::overrideDocumentsFolder({});
    }

    // The application with these files opened, each in its window.
    void start(const std::vector<std::filesystem::path>& files = {shelltest::fixtureScore()})
    {
        shell::SAppServices services(settings, prompts, dialogs, midi, deviceDialog);
        services.instanceSocket.clear();
        if (!systemClipboard)
            services.clipboard = &clipboard;
        services.adjustViewContext = [this](shell::SScoreViewContext& context) {
            context.makeTimers = [] { return std::make_unique<platform::ManualTimers>(); };
            context.mail = &mail;
            context.choosePrinter = [this](QPrinter& printer) { return choosePrinter(printer); };
            context.setupPrinter = [this](QPrinter& printer) {
                ++printSetups;
                if (setupPaper)
                    printer.setPageSize(QPageSize(*setupPaper));
                return setupPaper.has_value();
            };
            context.showPreview = [this](std::unique_ptr<CMultiPagePreviewView> shown) { preview = std::move(shown); };
            context.runMenu = [this](QMenu& menu, QPoint) -> QAction* {
                menusShown.push_back(menu.objectName().toStdString());
                return chooseFirstMenuItem && !menu.actions().isEmpty() ? menu.actions().front() : nullptr;
            };
        };
        services.askSavePath = [this](const SSaveDialogRequest&) { return savePath; };
        app = std::make_unique<shell::CTirvonApp>(std::move(services));
        ASSERT_TRUE(app->InitInstance(QStringList{QStringLiteral("tirvonote")}));
        for (const auto& file : files)
            ASSERT_NE(app->OpenDocumentFile(file), nullptr) << file;
        frame().resize(1100, 800);
        QApplication::processEvents();
    }

    shell::CMainFrame& frame() { return *app->MainFrame(); }
    shell::CTirvonView& view() { return dynamic_cast<shell::CTirvonView&>(*frame().ActiveChild()->View()); }
    shell::CScoreViewWindow& window() { return view().Window(); }
    QWidget* port() { return window().viewport(); }
    CTirvonDoc& doc() { return view().Document(); }
    platform::ManualTimers& timers() { return dynamic_cast<platform::ManualTimers&>(view().Timers()); }
    CMidiRecorder& player() { return app->Player(); }

    // The viewport pixel of a page point of the current page.
    QPoint device(std::int32_t x, std::int32_t y) { return window().PageToDevice(x, y); }

    // The score made `measures` measures of 4/4 long, with a quarter note
    // of part 1 at the start of each measure after the fixture's own.
    void lengthen(int measures)
    {
        const int quarter = doc().GetScore().division;
        CMIDItrack& part = *doc().GetPart(1);
        for (int measure = 3; measure < measures; ++measure) {
            auto note = testdata::element(tn_type::Note, measure * 4 * quarter, {60 + measure % 12, 80});
            note->duration = quarter;
            part.Add(AddMode::Insert, std::move(note));
        }
        doc().GetPart(0)->end = measures * 4 * quarter;
        doc().NoteStructureChange();
        view().LayOutAgain();
    }

    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : prompts.messages())
            texts.push_back(m.text);
        return texts;
    }
};

} // namespace viewtest
