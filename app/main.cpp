// The program: the application's start-up over the desktop's services, its
// event loop, and its shutdown.
#include "platform/midi/synth_config.h"
#include "platform/midi/system_midi.h"
#include "platform/paths.h"
#include "platform/qt_dialog_base.h"
#include "platform/qt_prompts.h"
#include "platform/qt_settings.h"
#include "shell/midi_device_window.h"
#include "shell/service_hooks.h"
#include "shell/tirvon_app.h"

#include <QApplication>

#include <utility>

// Builds the desktop services as locals, lends them to the application object, runs it and returns
// its exit code. Locals are destroyed in reverse order, so each service outlives those declared
// after it that use it.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Set before the settings object exists, because a default-constructed QSettings locates its
    // store by these names.
    QApplication::setApplicationName(QStringLiteral("Tirvonote"));
    QApplication::setOrganizationName(QStringLiteral("Tirvonote"));
    QApplication::setDesktopFileName(QStringLiteral("tirvonote"));

    platform::QtSettings settings;
    platform::QtPrompts prompts;
    platform::QtDialogRunner dialogs;
    shell::CMidiDeviceDialogRunner deviceDialog(dialogs, prompts);
    const std::unique_ptr<platform::midi::MidiService> midi
        = platform::midi::makeSystemMidiService(platform::midi::readSynthConfig(settings));

    // The language files, splash, About box, version check and palette; they outlive the application.
    shell::CServiceHooks serviceHooks(settings, prompts, platform::programFolder());

    // Declared outside the block below, whose end destroys the application before the settings are
    // synced.
    int exitCode = 0;
    {
        shell::SAppServices services(settings, prompts, dialogs, *midi, deviceDialog);
        // Must precede the move into the application, which leaves this local moved-from.
        services.hooks = serviceHooks.Hooks();
        shell::CTirvonApp app(std::move(services));
        // A false result skips the event loop, ExitInstance and the final sync.
        if (!app.InitInstance(QApplication::arguments()))
            return app.StartExitCode();
        // The loop's own return value is dropped; ExitInstance supplies the exit code.
        QApplication::exec();
        exitCode = app.ExitInstance();
    }
    settings.sync();
    return exitCode;
}
