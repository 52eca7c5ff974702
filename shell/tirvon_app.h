// The application: the start-up sequence, the objects that live for the
// whole run (settings, player, documents, main window), the application's
// own commands (Open, New, About, the version check) and the shutdown.
#pragma once

#include "commands/template_select.h"
#include "platform/command_router.h"
#include "platform/midi/midi_service.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_dialog_base.h"
#include "platform/settings.h"
#include "playback/midi_recorder.h"
#include "shell/composition.h"
#include "shell/doc_manager.h"
#include "shell/document_services.h"
#include "shell/score_view.h"
#include "shell/score_view_host.h"
#include "shell/single_instance.h"

#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace shell {

class CMainFrame;

// The command line: at most one file; "-p", "/p" or "--print" with a file
// asks to print it (such a start is never handed over, asks nothing and
// ends once the file is printed).
struct SCommandLine {
    enum class Command { Nothing, Open, Print };
    Command command = Command::Nothing;
    std::filesystem::path file;

    static SCommandLine Parse(const QStringList& arguments);
};

// The places where the start-up's other services attach: the language
// files, the splash, the About box, the version check and the palette.
// Each may be left empty.
struct SAppHooks {
    // Loads the texts of the interface language (three-letter abbreviation).
    std::function<void(const std::string& abbreviation)> loadLanguage;
    // Shows the splash; `whenGone` runs once it has closed.
    std::function<void(CMainFrame& frame, std::function<void()> whenGone)> showSplash;
    std::function<void(CMainFrame& frame)> showAbout;
    std::function<void(CMainFrame& frame)> checkForUpdate;
    std::function<void(CMainFrame& frame)> attachPalette;
};

struct SAppServices {
    SAppServices(platform::Settings& settings, platform::Prompts& prompts, platform::DialogRunner& dialogs,
        platform::midi::MidiService& midi, MidiDevDialogRunner& deviceDialog)
        : settings(settings), prompts(prompts), dialogs(dialogs), midi(midi), deviceDialog(deviceDialog)
    {
    }

    platform::Settings& settings;
    platform::Prompts& prompts;
    platform::DialogRunner& dialogs;
    platform::midi::MidiService& midi;
    MidiDevDialogRunner& deviceDialog;
    // The document windows' views; empty: the score view.
    ViewFactory makeView;
    // The clipboard of every document and view; null: the system's.
    platform::Clipboard* clipboard = nullptr;
    // Changes what the score views are made with (their timers, clipboard,
    // printer and menu dialogs); empty: the real ones.
    std::function<void(SScoreViewContext& context)> adjustViewContext;
    SAppHooks hooks;
    // The open-file dialog; without one the desktop's dialog asks.
    std::function<std::optional<std::filesystem::path>()> askOpenPath;
    std::function<std::optional<std::filesystem::path>(const SSaveDialogRequest&)> askSavePath;
    // The single-instance socket; empty: no hand-over and no listening.
    std::filesystem::path instanceSocket = InstanceSocketPath();
    // The docking layout is not restored (also while Shift is held at start).
    bool ignoreSavedLayout = false;
};

class CTirvonApp final : public platform::CommandTarget {
public:
    static constexpr int kRecentFileCount = 8;
    static constexpr const char* kVersionText = "v2.0.24";

    explicit CTirvonApp(SAppServices services);
    ~CTirvonApp() override;
    CTirvonApp(const CTirvonApp&) = delete;
    CTirvonApp& operator=(const CTirvonApp&) = delete;

    // The start-up sequence; false ends the program before its event loop
    // (another instance took the request, the window or the font could not
    // be had, or the file named on the command line did not open).
    bool InitInstance(const QStringList& arguments);
    // Closes what is open; the program's exit code (0).
    int ExitInstance();
    // The exit code when InitInstance ended the program: 0, or 1 when a
    // print asked for on the command line failed.
    int StartExitCode() const { return startExitCode_; }

    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    CMidiRecorder& Player() { return *player_; }
    CDocManager& Documents() { return *documents_; }
    CRecentFileList& RecentFiles() { return recentFiles_; }
    const std::string& Version() const { return version_; }
    CInstanceServer& InstanceServer() { return instanceServer_; }

    // Opens a file for the command line, a hand-over or the Open command:
    // only a regular file; anything else is reported.
    CTirvonDoc* OpenDocumentFile(const std::filesystem::path& path);

private:
    class PlayerHostRelay;
    SScoreViewContext ViewContext();

    platform::Clipboard& Clipboard();
    // Offers to open a backup that a run which ended without saving left:
    // one newer than the file just opened, or at start the untitled one.
    void OfferNewerBackup(CTirvonDoc& doc, const std::filesystem::path& path);
    void OfferUntitledBackup();
    void OnFileOpen();
    void OnInstanceRequest(const SInstanceRequest& request);
    void ApplyLanguage();
    bool RegisterSymbolFont();
    bool PrintFromCommandLine(const std::filesystem::path& file);

    SAppServices services_;
    // The template dialogs the documents reach: the chooser and the no-template question.
    commands::CAppTemplateDialogs templateDialogs_;
    std::unique_ptr<PlayerHostRelay> playerHost_;
    std::unique_ptr<CMidiRecorder> player_;
    std::string version_;
    int startExitCode_ = 0;
    CRecentFileList recentFiles_;
    CFontDatabaseFonts fonts_;
    platform::QtClipboard systemClipboard_;
    std::unique_ptr<CComposition> composition_;
    std::unique_ptr<CDocManager> documents_;
    std::unique_ptr<CMainFrame> mainFrame_;
    CInstanceServer instanceServer_;
};

} // namespace shell
