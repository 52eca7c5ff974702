/*
 * Binds the edit and layout command ids to handlers that share one object holding the view's
 * context. Where a handler has a dialog, it first fills the dialog from the document through the
 * viewedit steps and writes the values back after OK; any other answer leaves the document as it
 * was. The view is then refreshed: the draw objects alone when elements changed in place, the full
 * layout when pages or measures can move, and the repaint of the views last. AddViewEditCommands
 * checks the required pointers and supplies default dialogs before anything is registered.
 */
#include "commands/view_edit_commands.h"

#include "commands/elem_edit.h"
#include "commands/goto_dialog.h"
#include "commands/measure_numbers.h"
#include "commands/note_selection.h"
#include "commands/objpos_dialog.h"
#include "commands/page_setup_dialog.h"
#include "commands/string_ids.h"
#include "commands/transpose_dialogs.h"
#include "commands/view_edit_steps.h"
#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "platform/command_router.h"
#include "platform/errors.h"
#include "platform/message_format.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "render/vis_meas_creator.h"

#include <memory>
#include <string>
#include <utility>

namespace {

using viewedit::SelectAllOutcome;

// The commands of one view, each a member over the context it was given.
class CViewEditCommands {
public:
    // The pointers are not tested here or in the handlers; AddViewEditCommands has done so before
    // it creates the object.
    explicit CViewEditCommands(SViewEditContext context) : c_(std::move(context)) {}

    // The handlers share the commands object, which lives as long as they do.
    static void Register(platform::CommandTarget& target, const std::shared_ptr<CViewEditCommands>& self);

private:
    CTirvonDoc& doc() const { return *c_.doc; }
    // Any mode but None counts, so a time range without a note in it also enables Velocity, which
    // then opens no step.
    bool HasSelection() const { return doc().GetSelection() != tn_select::None; }
    // Calling an empty std::function throws, so optional callbacks pass through this test. Those
    // with arguments or a result are tested where they are used.
    static void Call(const std::function<void()>& callback)
    {
        if (callback)
            callback();
    }

    void SelectAll();
    void Velocity();
    void Transpose();
    void Merge();
    void Goto();
    void PageSetup();
    void MeasureDistribution();
    void AddMeasure();

    SViewEditContext c_;
};

void CViewEditCommands::Register(platform::CommandTarget& target, const std::shared_ptr<CViewEditCommands>& self)
{
    // Each stored handler holds its own copy of self, while target is used only during
    // registration. The commands object therefore lives until the last handler is dropped.
    auto command = [&target, self](int id, void (CViewEditCommands::*handler)()) {
        target.onCommand(id, [self, handler] { ((*self).*handler)(); });
    };
    auto enabledWithSelection = [&target, self](int id) {
        target.onUpdate(id, [self](platform::CommandUpdate& update) { update.enable(self->HasSelection()); });
    };
    command(cmd::EditSelectAll, &CViewEditCommands::SelectAll);
    // The check mark follows the document's selection mode, whichever command set it.
    target.onUpdate(cmd::EditSelectAll, [self](platform::CommandUpdate& update) {
        update.setCheck(self->doc().GetSelection() == tn_select::All);
    });
    command(cmd::EditVelocity, &CViewEditCommands::Velocity);
    enabledWithSelection(cmd::EditVelocity);
    command(cmd::EditTranspose, &CViewEditCommands::Transpose);
    enabledWithSelection(cmd::EditTranspose);
    command(cmd::EditMerge, &CViewEditCommands::Merge);
    enabledWithSelection(cmd::EditMerge);
    command(cmd::GotoMeasure, &CViewEditCommands::Goto);
    command(cmd::LayoutPageSetup, &CViewEditCommands::PageSetup);
    // Both ids run the same handler. They are enabled by the callback alone, whatever is selected.
    for (int id : {cmd::LayoutMeasureDistribution, cmd::MeasureSizeDialog}) {
        command(id, &CViewEditCommands::MeasureDistribution);
        target.onUpdate(id, [self](platform::CommandUpdate& update) {
            update.enable(static_cast<bool>(self->c_.editMeasureSetup));
        });
    }
    command(cmd::AddMeasure, &CViewEditCommands::AddMeasure);
}

void CViewEditCommands::SelectAll()
{
    // The step has either selected already or left the choice to the note dialog. The refresh
    // below runs in both cases, also after a cancelled dialog.
    if (viewedit::SelectAllElements(doc()) == SelectAllOutcome::NotesToChoose)
        Call(c_.selectMatchingNotes);
    Call(c_.refillElementList);
    Call(c_.updateAllViews);
}

void CViewEditCommands::Velocity()
{
    commands::CVelocityDialog dialog(*c_.prompts, c_.dialogParent);
    dialog.velocity = viewedit::FirstSelectedVelocity(doc());
    if (c_.dialogs->runModal(dialog) != platform::kIdOk)
        return;
    viewedit::SetSelectedVelocity(doc(), dialog.velocity);
    Call(c_.rebuildDrawObjects);
    Call(c_.updateAllViews);
}

void CViewEditCommands::Transpose()
{
    commands::CTransposeDialog dialog(*c_.prompts, doc().GetServices().texts.language, c_.dialogParent);
    // The flag tells the dialog whether chord texts are selected, and its value after OK decides
    // whether they move.
    dialog.chordsSelected = viewedit::ChordSymbolsSelected(doc());
    if (c_.dialogs->runModal(dialog) != platform::kIdOk)
        return;
    // The semitones stay text up to here, because the step also names itself with that text.
    viewedit::TransposeSelection(doc(), dialog.semitones, dialog.chordsSelected, dialog.accidentalDirection);
    Call(c_.rebuildDrawObjects);
    Call(c_.updateAllViews);
}

void CViewEditCommands::Merge()
{
    doc().MergeSelection();
    Call(c_.rebuildDrawObjects);
    Call(c_.updateAllViews);
}

void CViewEditCommands::Goto()
{
    commands::CGotoDialog dialog(*c_.prompts, c_.dialogParent);
    if (c_.dialogs->runModal(dialog) != platform::kIdOk)
        return;
    // The layout is fetched after the dialog has closed, so no pointer to it is held while the
    // modal loop runs.
    const CVisMeasCreator* measures = c_.measures ? c_.measures() : nullptr;
    const std::optional<int> target
        = measures != nullptr ? viewedit::GotoTarget(*measures, dialog.measure, dialog.page) : std::nullopt;
    if (!target) {
        const int measureCount = measures != nullptr ? measures->GetMeasureCount() : 0;
        // Pages count from 0: a last page of 4 means 5 pages. Without a layout, or with an empty
        // one, the message says 0.
        const int pageCount = measures != nullptr && !measures->IsEmpty() ? measures->GetLastPage() + 1 : 0;
        c_.prompts->show(platform::formatMessage(platform::loadString(str::GotoOutOfRange),
                             {std::to_string(measureCount), std::to_string(pageCount)}),
            platform::PromptIcon::Warning);
        return;
    }
    // The layout is read for the last time in the argument of setCurrentPage, so the callbacks
    // after that may replace it.
    const SPagePoint point = viewedit::GotoScrollPoint(*measures, *target);
    if (c_.setCurrentPage)
        c_.setCurrentPage(measures->GetMeasure(*target).page);
    // The object under the mouse was on the page left behind.
    Call(c_.forgetHotObject);
    Call(c_.updateAllViews);
    // Scrolling comes last because the point is relative to the current page, which must have been
    // turned to first.
    if (c_.scrollToPagePoint)
        c_.scrollToPagePoint(point);
}

void CViewEditCommands::PageSetup()
{
    const int page = c_.currentPage ? c_.currentPage() : 0;
    // These are the staff margins of the current page, which may be its own. After OK they are
    // written as the default for the score.
    const viewedit::SPageSetup shown = viewedit::ReadPageSetup(doc(), page);
    commands::CPageSetup dialog(*c_.prompts, doc().GetServices().texts.measurement, c_.dialogParent);
    dialog.staffMargins = shown.staffMargins;
    dialog.textMargins = shown.textMargins;
    dialog.pageNumberPosition = shown.pageNumberPosition;
    dialog.noPageNumber = shown.noPageNumber;
    dialog.startNumber = shown.startNumber;
    dialog.format = shown.format;
    dialog.editPosition = c_.editPageNumberPosition;
    dialog.pageWidth = doc().GetPageWidth();
    if (c_.dialogs->runModal(dialog) != platform::kIdOk)
        return;
    // The values are matched by position, so their order must follow the members of SPageSetup.
    const viewedit::SPageSetup chosen{dialog.staffMargins, dialog.textMargins, dialog.pageNumberPosition,
        dialog.noPageNumber, dialog.startNumber, dialog.format};
    // Pages with margins of their own keep them unless the user agrees.
    bool overwrite = true;
    // The question appears only if some page differs. Answering No is not a cancel: the default
    // margins, text margins and page number are still written.
    if (viewedit::PagesWithOtherMargins(doc(), chosen.staffMargins)) {
        overwrite = c_.prompts->showString(str::OverwritePageMargins, platform::PromptIcon::Question,
                        platform::PromptButtons::YesNo)
            == platform::PromptAnswer::Yes;
    }
    viewedit::ApplyPageSetup(doc(), chosen, overwrite);
    Call(c_.rebuild);
    Call(c_.updateAllViews);
}

void CViewEditCommands::MeasureDistribution()
{
    if (!c_.editMeasureSetup)
        return;
    const std::int32_t tick = viewedit::MeasureDistributionTick(c_.hotObjectTick ? c_.hotObjectTick() : -1,
        c_.cursorTick ? c_.cursorTick() : 0);
    viewedit::SMeasureSetupProbe probe = viewedit::MakeMeasureSetupProbe(doc(), tick);
    // The user edits a copy, since ApplyMeasureSetup needs the probe unchanged to restore the old
    // setting at the end of a selected range.
    std::unique_ptr<CMIDIevent> edited = CMIDIevent::CopyKeepingExtraData(*probe.element);
    if (!c_.editMeasureSetup(*edited))
        return;
    // Read before the document changes, so that the refresh below gets the numbering as it stood.
    const SMeasureNumberFormat numbering = GetMeasureNumberFormat(doc());
    viewedit::ApplyMeasureSetup(doc(), probe, std::move(edited));
    Call(c_.rebuild);
    // The numbers are refreshed after the first layout; a true result calls for a second one.
    if (RefreshMeasureNumbers(doc(), numbering))
        Call(c_.rebuild);
    Call(c_.updateAllViews);
}

void CViewEditCommands::AddMeasure()
{
    // The layout must be read before the rebuild, as it gives the last measure's start and length.
    viewedit::AddMeasureAtEnd(doc(), c_.measures ? c_.measures() : nullptr);
    Call(c_.rebuild);
    Call(c_.updateAllViews);
}

} // namespace

void AddViewEditCommands(platform::CommandTarget& target, SViewEditContext context)
{
    if (context.doc == nullptr || context.prompts == nullptr || context.dialogs == nullptr)
        platform::throwInvalidArgument("AddViewEditCommands: the document, prompts and dialog runner must be set");
    // The default callbacks capture these locals and not the context, which is moved from at the
    // end of the function.
    platform::DialogRunner& runner = *context.dialogs;
    platform::Prompts& prompts = *context.prompts;
    CTirvonDoc& doc = *context.doc;
    QWidget* parent = context.dialogParent;
    if (!context.selectMatchingNotes) {
        context.selectMatchingNotes = [&doc, &prompts, &runner, parent] {
            commands::CNoteSelectionDialog dialog(doc, prompts, parent);
            if (runner.runModal(dialog) == platform::kIdOk)
                dialog.SelectMatching();
        };
    }
    if (!context.editPageNumberPosition) {
        context.editPageNumberPosition = [&doc, &prompts, &runner, parent](CObjPos& position) {
            return commands::EditObjPos(position, true, doc.GetServices().texts.measurement, runner, prompts, parent);
        };
    }
    if (!context.editMeasureSetup) {
        // The measures callback is copied and asked on each run, so the dialog gets the layout of
        // that moment.
        context.editMeasureSetup = [&doc, &prompts, &runner, parent, measures = context.measures](CMIDIevent& probe) {
            commands::CElemEdit dialog(&doc, measures ? measures() : nullptr, {prompts, runner, {}}, parent);
            dialog.SetEvent(&probe);
            if (dialog.DoModal(runner) != platform::kIdOk)
                return false;
            // The dialog's values are applied only after OK; otherwise false makes
            // MeasureDistribution drop its copy.
            dialog.ApplyToEvent(probe);
            return true;
        };
    }
    CViewEditCommands::Register(target, std::make_shared<CViewEditCommands>(std::move(context)));
}
