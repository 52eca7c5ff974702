// The services the view gives its handlers: their context menus, shown as
// real menus whose items the command routing enables, the element property
// dialog and the measure numbering.
#include "shell/score_view.h"

#include "commands/dialog_texts.h"
#include "commands/elem_edit.h"
#include "commands/measure_numbers.h"
#include "document/tirvon_doc.h"
#include "interaction/popup_menu.h"
#include "platform/qt_dialog_base.h"
#include "playback/midi_recorder.h"
#include "render/score_layout.h"

#include <QCursor>
#include <QMenu>

namespace shell {

// When the context supplies its own updateCommand, that answer is final. Otherwise front_ is asked
// before the view's own update handlers, and the first that has one for the id decides. With no
// update handler in either, the item is enabled exactly when one of them has a command handler, so
// an id nobody handles comes out grayed.
platform::CommandUpdate CTirvonView::UpdateRoutedCommand(int id)
{
    if (context_.updateCommand)
        return context_.updateCommand(id);
    platform::CommandUpdate update(id);
    if (!front_.runUpdate(update) && !runUpdate(update))
        update.enable(front_.hasCommandHandler(id) || hasCommandHandler(id));
    return update;
}

void CTirvonView::RouteCommand(int id)
{
    if (context_.routeCommand)
        context_.routeCommand(id);
    else
        SendViewCommand(id);
}

// Calls itself for submenus and passes the same ids map down, so one lookup in ShowPopupMenu
// covers every level. Only Item entries get into the map.
void CTirvonView::FillMenu(QMenu& menu, const std::vector<SPopupMenu::SEntry>& entries, std::map<QAction*, int>& ids)
{
    for (const SPopupMenu::SEntry& entry : entries) {
        switch (entry.kind) {
        case SPopupMenu::Kind::Separator:
            menu.addSeparator();
            break;
        case SPopupMenu::Kind::Popup: {
            QMenu* popup = menu.addMenu(commands::ShownText(entry.text));
            popup->setEnabled(!entry.grayed);
            FillMenu(*popup, entry.entries, ids);
            break;
        }
        case SPopupMenu::Kind::Item: {
            const platform::CommandUpdate update = UpdateRoutedCommand(entry.command);
            // A removed command adds no action at all, unlike a disabled one, which stays visible
            // but grayed.
            if (update.removed())
                break;
            // A text set by the update handler replaces the text of the entry.
            QAction* action = menu.addAction(commands::ShownText(update.text().value_or(entry.text)));
            action->setEnabled(update.enabled());
            action->setCheckable(update.checked());
            action->setChecked(update.checked());
            ids[action] = entry.command;
            break;
        }
        }
    }
}

void CTirvonView::ShowPopupMenu(const SPopupMenu& popup)
{
    QMenu menu(window_);
    menu.setObjectName(QStringLiteral("handlerMenu"));
    std::map<QAction*, int> ids;
    FillMenu(menu, popup.entries, ids);
    const QPoint screen = QCursor::pos();
    QAction* chosen = context_.runMenu ? context_.runMenu(menu, screen) : menu.exec(screen);
    // The menu ran its own loop inside the click.
    selection_->CancelPress();
    // The chosen action is null when the user dismisses the menu, and then no command runs.
    if (const auto found = ids.find(chosen); chosen != nullptr && found != ids.end())
        RouteCommand(found->second);
}

commands::SElemEditServices CTirvonView::ElementDialogServices() const
{
    commands::SElemEditServices services{doc_.GetServices().prompts, context_.dialogs, {}};
    // The lambda copies the player pointer, so the player must outlive the services. Without a
    // player programName stays unset.
    if (context_.player != nullptr)
        services.programName = [player = context_.player](int program) { return player->GetProgramName(program); };
    return services;
}

// Only Ok writes to result and changedFields. On Delete or Cancel the caller's values stay as they
// were.
EElementEditResult CTirvonView::EditElement(const SElementEdit& request, CMIDIevent& result, int& changedFields)
{
    const CVisMeasCreator& measures = ScoreLayoutOf(doc_).GetMeasures();
    // An empty layout is passed as null, so the dialog has to work without measures.
    commands::CElemEdit dialog(&doc_, measures.IsEmpty() ? nullptr : &measures, ElementDialogServices(), window_);
    dialog.SetEvent(request.element);
    dialog.kindChoice = request.kindChoice;
    dialog.tickEditable = request.tickEditable;
    dialog.noteCount = request.noteCount;
    dialog.partCaption = request.partCaption;
    const int answer = dialog.DoModal(context_.dialogs);
    // The dialog ran its own loop inside whatever press opened it.
    selection_->CancelPress();
    if (answer == commands::CElemEdit::kIdDelete)
        return EElementEditResult::Delete;
    if (answer != platform::kIdOk)
        return EElementEditResult::Cancel;
    dialog.ApplyToEvent(result);
    changedFields = dialog.GetChangedFieldMask();
    return EElementEditResult::Ok;
}

SMeasureNumberFormatValues CTirvonView::GetMeasureNumberFormat()
{
    // The leading :: is needed: inside the class the plain name would find this member, which
    // takes no document.
    const SMeasureNumberFormat format = ::GetMeasureNumberFormat(doc_);
    return {format.alignment, format.automatic, format.quantity, format.first};
}

bool CTirvonView::RefreshMeasureNumbers(const SMeasureNumberFormatValues& format)
{
    return ::RefreshMeasureNumbers(
        doc_, SMeasureNumberFormat {format.alignment, format.automatic, format.quantity, format.first});
}

} // namespace shell
