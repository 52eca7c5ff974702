#include "shell/score_view_handlers.h"

#include "commands/value_dialogs.h"
#include "playback/midi_recorder.h"
#include "shell/score_view.h"

#include <memory>

namespace shell {
namespace {

// The anti-metric dialog of one note handler: made hidden with it and gone
// with it. It has no Qt parent, as the view's window may go first.
struct SAntiMetricWindow {
    std::unique_ptr<commands::CAntiMetricDialog> dialog;
    bool shown = false; // its controls hold the values only once it was shown
};

SNoteEntryServices NoteEntryServices(CTirvonView& view)
{
    const SScoreViewContext& context = view.Context();
    SNoteEntryServices services;
    if (CMidiRecorder* player = context.player) {
        services.auditionNote = [player](int key, int channel, int program) {
            player->AuditionNote(key, channel, program);
        };
        services.stopAudition = [player] { player->StopAudition(); };
    }
    auto window = std::make_shared<SAntiMetricWindow>();
    window->dialog
        = std::make_unique<commands::CAntiMetricDialog>(context.settings, view.Document().GetServices().prompts);
    window->dialog->setObjectName(QStringLiteral("antiMetricDialog"));
    window->dialog->setModal(false);
    window->dialog->hide();
    services.showAntiMetric = [window](bool show) {
        window->shown = window->shown || show;
        window->dialog->setVisible(show);
    };
    services.readAntiMetric = [window] {
        commands::CAntiMetricDialog& dialog = *window->dialog;
        if (window->shown)
            dialog.updateData(true);
        SAntiMetricValues values;
        values.numberText = dialog.numberText;
        values.addNumber = dialog.addNumber;
        values.fixBeam = dialog.fixBeam;
        values.duration = dialog.GetDuration();
        return values;
    };
    return services;
}

} // namespace

void InstallNoteHandler(CTirvonView& view)
{
    view.Selection().InstallHandler(
        tn_handler::Note, std::make_unique<CTirvonSelectNote>(NoteEntryServices(view), NoteKeyServices(view)));
}

} // namespace shell
