// The score view's Options and Settings, the selection by rules, the clean-up
// of the selection, writing out chord symbols, and the meter, tempo and tempo
// sign commands: each hands the dialogs of the commands folder what they
// need of this view.
#include "shell/score_view.h"

#include "commands/chord_expansion.h"
#include "commands/chord_symbols.h"
#include "commands/elem_edit.h"
#include "commands/meter_tempo.h"
#include "commands/note_selection.h"
#include "commands/options_commands.h"
#include "commands/part_overview.h"
#include "commands/value_dialogs.h"
#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "playback/midi_recorder.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "shell/interface_language.h"
#include "shell/sym_bar.h"

namespace shell {

void CTirvonView::AddOptionCommands()
{
    // The context is built anew each time a command runs, so the palette pointer and the interface
    // language are those of that moment and not those of the time the handlers were added. The
    // handlers keep their own copy of this lambda, which holds nothing but the view pointer.
    const auto optionsContext = [this] {
        // The palette may be null, either because no getter is set or because the getter returns
        // null. The persistent mode then reads as false and setting it does nothing.
        CSymBar* palette = context_.palette ? context_.palette() : nullptr;
        return commands::SOptionsContext{doc_, context_.settings, context_.dialogs, doc_.GetServices().prompts,
            [this] { return window_->Core().GetOptions().GetColorizeVoices(); },
            [this](int colouring) { window_->Core().GetOptions().SetColorizeVoices(colouring); },
            [palette] { return palette != nullptr && palette->IsPersistentMode(); },
            [palette](bool on) {
                if (palette != nullptr)
                    palette->SetPersistentMode(on);
            },
            [this](ViewHint hint) {
                if (context_.updateEveryDocument)
                    context_.updateEveryDocument(hint);
            },
            [this] { commands::MakeStradellaChordTexts(doc_); }, [this] { window_->Core().RebuildDrawObjects(); },
            [this] { doc_.UpdateAllViews(nullptr, ViewHint::Repaint); },
            [this](int command) {
                if (context_.sendToMainWindow)
                    context_.sendToMainWindow(command);
            },
            ChosenLanguageAbbreviation(context_.settings)};
    };
    onCommand(cmd::LanguageOptions, [optionsContext] {
        commands::SOptionsContext options = optionsContext();
        commands::RunOptionsCommand(options);
    });
    onCommand(cmd::SettingsDialog, [optionsContext] {
        commands::SOptionsContext options = optionsContext();
        commands::RunSettingsCommand(options);
    });
}

void CTirvonView::AddScoreToolCommands()
{
    // The lambdas below refer to the document's Prompts object itself and not to this local name,
    // so they remain valid after this method returns, as long as that object lives.
    platform::Prompts& prompts = doc_.GetServices().prompts;
    onCommand(cmd::EditSelectByRules, [this, &prompts] {
        const CVisMeasCreator& measures = ScoreLayoutOf(doc_).GetMeasures();
        commands::CAdvancedSelection dialog(doc_, measures, prompts, window_);
        // "Select..." picks the kind a rule matches, and its values, in the element dialog.
        dialog.SetProbeEditor([this, &measures, &dialog](CMIDIevent& probe) {
            commands::CElemEdit edit(&doc_, measures.IsEmpty() ? nullptr : &measures, ElementDialogServices(), &dialog);
            // The tick is locked here, because the probe serves as a pattern for a rule and is not
            // an event at a place in the score.
            edit.tickEditable = false;
            edit.SetEvent(&probe);
            // Every answer but OK, the delete button's included, skips ApplyToEvent and reports
            // false.
            if (edit.DoModal(context_.dialogs) != platform::kIdOk)
                return false;
            edit.ApplyToEvent(probe);
            return true;
        });
        if (context_.dialogs.runModal(dialog) != platform::kIdOk)
            return;
        // The selection changes only after OK. The element list and the views are brought up to
        // date afterwards, since both show the selection.
        dialog.SelectMatching();
        RefreshElementList();
        doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    });
    onCommand(cmd::EditCleanUp, [this, &prompts] {
        // The callback rebuilds the draw objects before it asks for the repaint. In the other
        // order a view could paint from objects that no longer match the score.
        commands::CAutomationDialog dialog(
            doc_,
            [this] {
                window_->Core().RebuildDrawObjects();
                doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
            },
            prompts, window_);
        context_.dialogs.runModal(dialog);
    });
    // With nothing selected there is nothing to clean up, so the command is grayed.
    onUpdate(cmd::EditCleanUp,
        [this](platform::CommandUpdate& u) { u.enable(doc_.GetSelection() != tn_select::None); });
    onCommand(cmd::EditChordsToParts, [this, &prompts] {
        commands::SExpandChordsContext chords{doc_, ScoreLayoutOf(doc_).GetMeasures(), context_.dialogs, prompts,
            [this] { window_->Rebuild(); }, [this] { doc_.UpdateAllViews(nullptr, ViewHint::Repaint); }};
        commands::ExpandChordSymbols(chords);
    });
    // Built when a command runs, so CommandTick takes the place from the current selection, hot
    // object or cursor. Changes go through a full window rebuild or a mere repaint, depending on
    // which callback the command uses.
    const auto meterTempoContext = [this, &prompts] {
        return commands::SMeterTempoContext{doc_, ScoreLayoutOf(doc_).GetMeasures(), context_.dialogs, prompts,
            CommandTick(), [this] { window_->Rebuild(); }, [this] { doc_.UpdateAllViews(nullptr, ViewHint::Repaint); }};
    };
    // The three ids share one handler that does not pass the id on, so all of them run the same
    // command with the same context.
    for (const int command : {cmd::LayoutMeterTempo, cmd::MeasureTempoDialog, cmd::MeasureMeterDialog}) {
        onCommand(command, [meterTempoContext] {
            commands::SMeterTempoContext meterTempo = meterTempoContext();
            commands::RunMeterTempoCommand(meterTempo);
        });
    }
    onCommand(cmd::AddTempoSign, [this, meterTempoContext] {
        commands::SMeterTempoContext meterTempo = meterTempoContext();
        commands::RunTempoSignCommand(meterTempo, [this] { window_->Core().RebuildDrawObjects(); });
    });
    onUpdate(cmd::AddTempoSign, [this](platform::CommandUpdate& u) { u.enable(commands::CanAddTempoSign(doc_)); });
}

// Creates the dialog on first use and returns the same one from then on. Its callbacks hold this
// view, which also owns the dialog. Code that only wants to know the dialog's state must test
// partOverview_ instead, because calling this method would create it.
commands::CTrackMeasureDialog& CTirvonView::PartOverview()
{
    if (partOverview_ == nullptr) {
        commands::SPartOverviewContext overview{doc_, context_.dialogs, doc_.GetServices().prompts,
            [this] { window_->Rebuild(); }, [this] { doc_.UpdateAllViews(nullptr, ViewHint::Repaint); },
            [this] { runCommand(cmd::EditMerge); }, [this](int part) { ShowPartInElementList(part); }, [this] {
                // The list has 128 entries, for programs 0 to 127, even without a player. The
                // names are then empty strings, but indexing by program number still works.
                std::vector<std::string> names(128);
                if (context_.player != nullptr) {
                    for (int program = 0; program < 128; ++program)
                        names[static_cast<std::size_t>(program)] = context_.player->GetProgramName(program);
                }
                return names;
            }};
        partOverview_ = std::make_unique<commands::CTrackMeasureDialog>(std::move(overview));
        // Set before the dialog is first shown, because changing window flags hides a widget that
        // is already visible.
        partOverview_->setWindowFlag(Qt::Tool);
    }
    return *partOverview_;
}

void CTirvonView::ShowPartOverview()
{
    commands::CTrackMeasureDialog& overview = PartOverview();
    overview.show();
    // For an overview that is already open, show changes nothing, and raise is what brings it in
    // front of other windows.
    overview.raise();
}

void CTirvonView::AddPartOverviewCommands()
{
    onCommand(cmd::ViewParts, [this] {
        commands::CTrackMeasureDialog& overview = PartOverview();
        // The command toggles: the first call creates the dialog hidden and shows it, the next
        // hides it. Hiding does not destroy it.
        overview.setVisible(!overview.isVisible());
    });
    onUpdate(cmd::ViewParts, [this](platform::CommandUpdate& u) {
        // Tests the pointer directly, so that updating a menu does not create the dialog.
        u.setCheck(partOverview_ != nullptr && partOverview_->isVisible());
    });
}

void CTirvonView::RefreshPartOverview()
{
    // A dialog that was never created or is hidden is skipped, which saves the work while nobody
    // can see it.
    if (partOverview_ != nullptr && partOverview_->isVisible())
        partOverview_->Refresh(false, -1);
}

} // namespace shell
