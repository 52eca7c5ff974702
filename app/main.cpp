// The program: the application's start-up over the desktop's services, its
// event loop, and its shutdown.
#include "platform/midi/synth_config.h"
#include "platform/midi/system_midi.h"
#include "platform/qt_dialog_base.h"
#include "platform/qt_prompts.h"
#include "platform/qt_settings.h"
#include "shell/midi_device_window.h"
#include "shell/tirvon_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tirvonote"));
    QApplication::setOrganizationName(QStringLiteral("Tirvonote"));
    QApplication::setDesktopFileName(QStringLiteral("tirvonote"));

    platform::QtSettings settings;
    platform::QtPrompts prompts;
    platform::QtDialogRunner dialogs;
    shell::CMidiDeviceDialogRunner deviceDialog(dialogs, prompts);
    const std::unique_ptr<platform::midi::MidiService> midi
        = platform::midi::makeSystemMidiService(platform::midi::readSynthConfig(settings));

    int exitCode = 0;
    {
        shell::CTirvonApp app(shell::SAppServices(settings, prompts, dialogs, *midi, deviceDialog));
        if (!app.InitInstance(QApplication::arguments()))
            return 0;
        QApplication::exec();
        exitCode = app.ExitInstance();
    }
    settings.sync();
    return exitCode;
}
