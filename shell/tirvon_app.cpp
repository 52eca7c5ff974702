/*
 * Starts, wires and ends the application. The constructor makes the player and the command
 * handlers; InitInstance then hands over to a running instance, or builds the document manager and
 * the main frame in order of dependency and opens or prints the named file. Parts made early reach
 * later ones through callbacks that look up the members when called, and the player goes through a
 * relay whose target is set once the frame exists. Files from the Open command, the command line
 * and other instances pass through OpenDocumentFile, which also offers a newer backup.
 */
#include "shell/tirvon_app.h"

#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "platform/message_format.h"
#include "platform/paths.h"
#include "platform/qt_canvas.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "render/paint_string_ids.h"
#include "shell/child_frame.h"
#include "shell/frame_string_ids.h"
#include "shell/main_frame.h"
#include "shell/player_bars.h"
#include "shell/sym_bar.h"

#include <QApplication>
#include <QFileDialog>

namespace shell {
namespace {

// The string table holds Windows-1252 bytes, so they go through UTF-8 to reach Qt with accented
// letters intact.
QString text(int id)
{
    return QString::fromStdString(platform::cp1252ToUtf8(platform::loadString(static_cast<unsigned>(id))));
}

std::optional<std::filesystem::path> askOpenPathWithDialog()
{
    const std::string filter = QtFileFilter(platform::loadString(str::OpenDialogFilter));
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), text(str::OpenDialogTitle),
        QString(), QString::fromStdString(platform::cp1252ToUtf8(filter)));
    if (chosen.isEmpty())
        return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

} // namespace

// The first argument that is no print switch becomes the file and later ones are dropped: "-p a b"
// prints a. The switch may also follow the file. A print switch alone leaves the command at its
// default.
SCommandLine SCommandLine::Parse(const QStringList& arguments)
{
    SCommandLine line;
    bool print = false;
    // Index 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("-p") || argument == QLatin1String("/p") || argument == QLatin1String("--print"))
            print = true;
        else if (line.file.empty())
            line.file = std::filesystem::path(argument.toStdString());
    }
    if (!line.file.empty())
        line.command = print ? Command::Print : Command::Open;
    return line;
}

// The player is made before the windows it reports to; this hands its
// calls on once the main window exists.
class CTirvonApp::PlayerHostRelay final : public playback::PlayerHost {
public:
    // Null until InitInstance has made the main frame, and again from the start of the destructor.
    // Meanwhile calls are dropped and the position box counts as unfocused.
    playback::PlayerHost* target = nullptr;

    bool PositionBoxHasFocus() const override { return target != nullptr && target->PositionBoxHasFocus(); }
    void SetPositionText(const std::string& text) override
    {
        if (target != nullptr)
            target->SetPositionText(text);
    }
    void SendCommand(int commandId) override
    {
        if (target != nullptr)
            target->SendCommand(commandId);
    }
    void StartPositionTimer() override
    {
        if (target != nullptr)
            target->StartPositionTimer();
    }
    void StopPositionTimer() override
    {
        if (target != nullptr)
            target->StopPositionTimer();
    }
    void BeginWaitCursor() override
    {
        if (target != nullptr)
            target->BeginWaitCursor();
    }
    void EndWaitCursor() override
    {
        if (target != nullptr)
            target->EndWaitCursor();
    }
};

// The handlers registered here use documents_ and mainFrame_, which InitInstance makes later, so
// no command may be sent before then. The player gets the relay's raw pointer, so the relay is
// made first and must outlive the player's calls to it.
CTirvonApp::CTirvonApp(SAppServices services)
    : services_(std::move(services)),
      templateDialogs_(services_.dialogs, services_.prompts,
          [this](const std::filesystem::path& file) { OpenDocumentFile(file); }),
      playerHost_(std::make_unique<PlayerHostRelay>()),
      recentFiles_(services_.settings, kRecentFileCount)
{
    // The player names its programs in the interface language of the run.
    player_ = std::make_unique<CMidiRecorder>(
        CMidiRecorder::Services{services_.midi, services_.settings, services_.prompts, services_.deviceDialog,
            playerHost_.get(), ReadTextConventions(services_.settings).language});
    onCommand(cmd::FileNew, [this] { documents_->OpenNewDocument(); });
    onCommand(cmd::FileOpen, [this] { OnFileOpen(); });
    onCommand(cmd::AppAbout, [this] {
        if (services_.hooks.showAbout)
            services_.hooks.showAbout(*mainFrame_);
    });
    onCommand(cmd::CheckForUpdate, [this] {
        if (services_.hooks.checkForUpdate)
            services_.hooks.checkForUpdate(*mainFrame_);
    });
    // Without its hook the command is shown disabled; the handler above tests the hook as well,
    // since a command can be sent without asking for its state.
    onUpdate(cmd::AppAbout,
        [this](platform::CommandUpdate& u) { u.enable(static_cast<bool>(services_.hooks.showAbout)); });
    onUpdate(cmd::CheckForUpdate,
        [this](platform::CommandUpdate& u) { u.enable(static_cast<bool>(services_.hooks.checkForUpdate)); });
}

CTirvonApp::~CTirvonApp()
{
    // The windows go before the documents and the player they show; the
    // player reports to none of them from then on.
    playerHost_->target = nullptr;
    // reset() nulls the pointer before it destroys the frame, so the view callbacks that test
    // mainFrame_ do nothing during the teardown. documents_ is still null when InitInstance handed
    // over to another instance.
    mainFrame_.reset();
    if (documents_ != nullptr)
        documents_->CloseAllDocuments();
}

void CTirvonApp::ApplyLanguage()
{
    // The interface language: "Settings"/"Language" as a locale id, else the user's locale.
    if (services_.hooks.loadLanguage)
        services_.hooks.loadLanguage(ReadTextConventions(services_.settings).language);
}

// True means the start may go on: either the font was loaded, or the user answered Yes to the
// warning that it is missing.
bool CTirvonApp::RegisterSymbolFont()
{
    // Registered for this process only; nothing stays behind after exit.
    if (platform::LoadApplicationFont(platform::appPath("fonts/TirvonSymbols.ttf")))
        return true;
    return services_.prompts.showString(str::FontMissing, platform::PromptIcon::Warning,
               platform::PromptButtons::YesNo)
        == platform::PromptAnswer::Yes;
}

// False ends the start: after a handover, a refused font warning, a command line print (done or
// failed), or a named file that did not open. Only the print sets startExitCode_ here.
bool CTirvonApp::InitInstance(const QStringList& arguments)
{
    const SCommandLine line = SCommandLine::Parse(arguments);
    const bool printing = line.command == SCommandLine::Command::Print;
    // A print run neither hands its file over nor listens, so it does its own work even while
    // another instance is open. An empty socket name turns the single-instance handling off.
    if (!services_.instanceSocket.empty() && !printing) {
        if (HandOverToRunningInstance(SInstanceRequest{line.file}, services_.instanceSocket))
            return false;
        // Requests that come before the main window are queued by the server.
        instanceServer_.Listen(services_.instanceSocket);
    }
    // Must precede the string lookups below, such as the document template string, so that they
    // use the chosen language.
    ApplyLanguage();
    version_ = kVersionText;
    // The shipped templates, for a user who has none of their names yet.
    InstallShippedTemplates();

    recentFiles_.ReadList();
    auto askSavePath = services_.askSavePath;
    if (!askSavePath)
        askSavePath = AskSavePathWithDialog;
    // A print from the command line asks no template question: a file that
    // names none takes the basic template, as when the question is cancelled.
    composition_ = std::make_unique<CComposition>(SCompositionParts{services_.settings, services_.prompts, &fonts_,
        printing ? nullptr : &templateDialogs_, std::move(askSavePath),
        [this](const std::filesystem::path& path) { recentFiles_.Add(path); }, version_, &Clipboard()});
    // The factory reaches composition_ through this at each new document, so composition_ has to
    // stay alive as long as documents_ can make documents.
    documents_ = std::make_unique<CDocManager>([this] { return composition_->MakeDocument(); },
        services_.prompts, recentFiles_, CDocTemplate::FromString(platform::loadString(str::DocTemplate)));

    ViewFactory makeView = services_.makeView;
    // The context is built while mainFrame_ is still null; its callbacks only read the pointer
    // when a view calls them.
    if (!makeView)
        makeView = ScoreViewFactory(ViewContext());
    mainFrame_ = std::make_unique<CMainFrame>(SMainFrameServices{services_.settings, services_.prompts,
        services_.dialogs, *documents_, recentFiles_, std::move(makeView), player_.get(), this});
    mainFrame_->OnCreate(services_.ignoreSavedLayout);
    // From here on the player's calls reach the frame; earlier ones were dropped by the relay.
    playerHost_->target = &mainFrame_->PlayerHost();
    // The palette draws its pictures with the symbol font, so the font comes first.
    if (!RegisterSymbolFont())
        return false;
    if (services_.hooks.attachPalette)
        services_.hooks.attachPalette(*mainFrame_);
    if (printing) {
        startExitCode_ = PrintFromCommandLine(line.file) ? 0 : 1;
        return false;
    }
    // The splash comes first; a question about the devices waits until it has gone.
    player_->LoadDevices(false);
    // Captures the player's plain pointer, so a splash that keeps this callback must run it before
    // the application object goes. Without a splash hook it runs at once.
    const auto askForDevices = [player = player_.get()] { player->AskForDevicesWhenUnset(); };
    if (services_.hooks.showSplash)
        services_.hooks.showSplash(*mainFrame_, askForDevices);
    else
        askForDevices();

    // A file that cannot be opened ends the start before the main window is shown.
    if (line.command != SCommandLine::Command::Nothing && OpenDocumentFile(line.file) == nullptr)
        return false;
    mainFrame_->show();
    // The leftover untitled score is offered only on a plain start, not when a file was named.
    if (line.command == SCommandLine::Command::Nothing)
        OfferUntitledBackup();
    // Set last because the handler uses mainFrame_ and documents_ unchecked.
    instanceServer_.SetHandler([this](const SInstanceRequest& request) { OnInstanceRequest(request); });
    return true;
}

// Opens the file and prints it without a dialog; the window is never shown.
bool CTirvonApp::PrintFromCommandLine(const std::filesystem::path& file)
{
    if (OpenDocumentFile(file) == nullptr)
        return false;
    CChildFrame* child = mainFrame_->ActiveChild();
    CScoreViewHost* view = child != nullptr ? child->View() : nullptr;
    if (view != nullptr && view->PrintWithoutAsking())
        return true;
    // Reached when the document opened but has no active view or its view failed to print; a
    // failed open has returned above without this message.
    services_.prompts.showString(str::CommandFailed, platform::PromptIcon::Warning);
    return false;
}

// A clipboard given in the services takes precedence over the application's own; documents and
// views both get theirs here, so they share one.
platform::Clipboard& CTirvonApp::Clipboard()
{
    return services_.clipboard != nullptr ? *services_.clipboard : systemClipboard_;
}

// Collects what a score view may use of the application. The callbacks capture this, so no view
// may call them after the application object is gone.
SScoreViewContext CTirvonApp::ViewContext()
{
    SScoreViewContext context{services_.settings, services_.dialogs};
    context.clipboard = &Clipboard();
    context.player = player_.get();
    context.printer = std::make_shared<SPrinterChoice>();
    context.readZoomBox = [this] { return mainFrame_->ViewsBar()->zoomBox().GetZoom(); };
    context.showZoom = [this](int zoom) { mainFrame_->ViewsBar()->zoomBox().SetZoom(zoom); };
    context.showBar = [this](int barId) { mainFrame_->ShowBar(barId); };
    context.hideBar = [this](int barId) {
        if (mainFrame_ != nullptr)
            mainFrame_->HideBar(barId);
    };
    // Looked up at each call, because the palette is attached after this context is built. Gives
    // null when there is no frame, no dock, or a dock holding some other widget.
    context.palette = [this]() -> CSymBar* {
        QDockWidget* dock = mainFrame_ != nullptr ? mainFrame_->PaletteDock() : nullptr;
        return dock != nullptr ? dynamic_cast<CSymBar*>(dock->widget()) : nullptr;
    };
    context.showStatus = [this](const std::string& text) {
        if (mainFrame_ != nullptr && mainFrame_->StatusBar() != nullptr)
            mainFrame_->StatusBar()->showMessage(QString::fromStdString(platform::cp1252ToUtf8(text)));
    };
    // The null sender means no view is singled out as the source of the change.
    context.updateEveryDocument = [this](ViewHint hint) {
        if (documents_ == nullptr)
            return;
        for (CTirvonDoc* doc : documents_->Documents())
            doc->UpdateAllViews(nullptr, hint);
    };
    context.sendToMainWindow = [this](int command) {
        if (mainFrame_ != nullptr)
            mainFrame_->SendCommand(command);
    };
    context.routeCommand = [this](int command) {
        if (mainFrame_ != nullptr)
            mainFrame_->SendCommand(command);
    };
    // Without a main frame the caller gets a newly made state for the command, which no handler
    // has touched.
    context.updateCommand = [this](int command) {
        return mainFrame_ != nullptr ? mainFrame_->Router().update(command) : platform::CommandUpdate(command);
    };
    // Runs last so that it can replace any entry set above.
    if (services_.adjustViewContext)
        services_.adjustViewContext(context);
    return context;
}

int CTirvonApp::ExitInstance()
{
    if (documents_ != nullptr)
        documents_->CloseAllDocuments();
    return 0;
}

// Returns null when the path is no regular file, after a message, or when the document manager
// opens nothing. The backup question comes only after a successful open and does not change the
// returned document.
CTirvonDoc* CTirvonApp::OpenDocumentFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code form does not throw, so a missing or unreadable path ends in the same message
    // as a folder.
    if (!std::filesystem::is_regular_file(path, error)) {
        const std::string name = platform::utf8ToCp1252(path.string());
        services_.prompts.show(platform::formatMessage(platform::loadString(str::NotRegularFile), {name}),
            platform::PromptIcon::Warning);
        return nullptr;
    }
    CTirvonDoc* doc = documents_->OpenDocumentFile(path);
    if (doc != nullptr)
        OfferNewerBackup(*doc, path);
    return doc;
}

namespace {

// Strictly newer: a backup of 10:05 beats a file of 10:00, but equal times give false. So does a
// time that cannot be read, and then no question is asked.
bool IsNewerThan(const std::filesystem::path& file, const std::filesystem::path& than)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    if (error)
        return false;
    const auto other = std::filesystem::last_write_time(than, error);
    return !error && time > other;
}

std::string FileText(const std::filesystem::path& path)
{
    return platform::utf8ToCp1252(path.string());
}

} // namespace

// A backup beside the file that is newer than the file is what a run that
// ended without saving left; it is offered, and opened beside the file.
void CTirvonApp::OfferNewerBackup(CTirvonDoc& doc, const std::filesystem::path& path)
{
    const std::filesystem::path backup = doc.GetAutosavePath(path);
    // A backup path in another folder is not one beside this file, so nothing is offered for it.
    if (backup.parent_path() != path.parent_path() || !IsNewerThan(backup, path))
        return;
    const std::string question
        = platform::formatMessage(platform::loadString(str::NewerBackupFound), {FileText(path), FileText(backup)});
    if (services_.prompts.show(question, platform::PromptIcon::Question, platform::PromptButtons::YesNo)
        == platform::PromptAnswer::Yes)
        documents_->OpenDocumentFile(backup);
}

// The backup of an untitled score outlives a normal run only when the run
// ended without closing its documents.
void CTirvonApp::OfferUntitledBackup()
{
    // An empty path means there is nowhere to look, and nothing is asked.
    const std::filesystem::path backup = CDocHistory::UntitledBackupPath();
    std::error_code error;
    if (backup.empty() || !std::filesystem::is_regular_file(backup, error))
        return;
    const std::string question
        = platform::formatMessage(platform::loadString(str::UntitledBackupFound), {FileText(backup)});
    if (services_.prompts.show(question, platform::PromptIcon::Question, platform::PromptButtons::YesNo)
        == platform::PromptAnswer::Yes)
        documents_->OpenDocumentFile(backup);
}

void CTirvonApp::OnFileOpen()
{
    // A picker given in the services replaces the file dialog; an empty result from either means
    // cancelled.
    const std::optional<std::filesystem::path> chosen
        = services_.askOpenPath ? services_.askOpenPath() : askOpenPathWithDialog();
    if (chosen)
        OpenDocumentFile(*chosen);
}

// A request without a file only brings the window forward.
void CTirvonApp::OnInstanceRequest(const SInstanceRequest& request)
{
    if (!request.file.empty()) {
        // Override cursors stack, so each set needs its restore, which also runs when the open
        // fails and returns null.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        OpenDocumentFile(request.file);
        QApplication::restoreOverrideCursor();
    }
    // Tested first because Qt counts a minimized window as visible, so the second test alone would
    // leave it minimized.
    if (mainFrame_->isMinimized())
        mainFrame_->showNormal();
    else if (!mainFrame_->isVisible())
        mainFrame_->show();
    mainFrame_->raise();
    mainFrame_->activateWindow();
}

} // namespace shell
