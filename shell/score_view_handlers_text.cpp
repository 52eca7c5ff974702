// The text block handlers of slots 2 and 3 with the view's in-place editor,
// and the lyric handler of slot 13 with its window.
#include "shell/score_view_handlers.h"

#include "commands/lyric_dialog.h"
#include "interaction/lyric_handler.h"
#include "interaction/text_handler.h"
#include "platform/app_commands.h"
#include "shell/score_view.h"

#include <QPointer>

#include <memory>

namespace shell {
namespace {

// Opposite corners share a diagonal cursor, since pulling either one sizes along the same line.
// Outside leaves the switch and gets the arrow.
Qt::CursorShape PointerFor(ETrackerHit hit)
{
    switch (hit) {
    case ETrackerHit::Inside: return Qt::SizeAllCursor;
    case ETrackerHit::Left:
    case ETrackerHit::Right: return Qt::SizeHorCursor;
    case ETrackerHit::Top:
    case ETrackerHit::Bottom: return Qt::SizeVerCursor;
    case ETrackerHit::TopLeft:
    case ETrackerHit::BottomRight: return Qt::SizeFDiagCursor;
    case ETrackerHit::TopRight:
    case ETrackerHit::BottomLeft: return Qt::SizeBDiagCursor;
    case ETrackerHit::Outside: break;
    }
    return Qt::ArrowCursor;
}

// Called once for each of the two text handlers; both sets of functions work on the one window of
// the view, so they share its single editor.
STextBlockServices TextBlockServices(CTirvonView& view)
{
    STextBlockServices services;
    services.endRichEdit = [&view] { return view.Window().EndRichEdit(); };
    services.isRichEditing = [&view] { return view.Window().GetRichEditedElement() != nullptr; };
    services.beginRichEdit = [&view](CMIDIevent& block, const SPageRect& rect) {
        CScoreViewWindow& window = view.Window();
        const QPoint topLeft = window.PageToDevice(rect.left, rect.top);
        const QPoint bottomRight = window.PageToDevice(rect.right, rect.bottom);
        // The corners are mapped separately, and normalized() swaps them where needed so that the
        // editor gets no negative width or height.
        window.BeginRichEdit(block, QRect(topLeft, bottomRight).normalized());
    };
    services.showPointer = [&view](ETrackerHit hit) { view.Window().viewport()->setCursor(PointerFor(hit)); };
    return services;
}

// The lyric window exists while the lyric tool is active; the text still to
// be placed is kept here between its showings.
struct SLyricWindow {
    // The dialog is a child of the view's window and may be deleted with it; the QPointer then
    // turns null and the services see no dialog.
    QPointer<commands::CLyricDialog> dialog;
    std::string text;

    // The controls are read into the dialog's text before the delete, as typed words would
    // otherwise be lost. Without a dialog the stored text stays.
    void Close()
    {
        if (dialog) {
            dialog->updateData(true);
            text = dialog->text;
            delete dialog.data();
        }
    }
};

// The four functions share one SLyricWindow, which lives until the last of them is gone.
SLyricServices LyricServices(CTirvonView& view)
{
    auto window = std::make_shared<SLyricWindow>();
    SLyricServices services;
    services.showWindow = [&view, window](bool show) {
        // Closing comes first for showing too: a second show saves what was typed and opens a new
        // dialog with it, instead of leaving two.
        window->Close();
        if (!show)
            return;
        const auto escape = [&view] {
            if (view.Context().sendToMainWindow)
                view.Context().sendToMainWindow(cmd::ToolSelectObject);
        };
        auto* dialog = new commands::CLyricDialog(view.Document().GetServices().prompts, escape, &view.Window());
        dialog->setObjectName(QStringLiteral("lyricWindow"));
        // Closing the dialog must not delete it, since readText may still fetch its text; Close
        // does the deleting.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        window->dialog = dialog;
        // The field is set first, then updateData(false) carries it into the controls.
        dialog->text = window->text;
        dialog->updateData(false);
        dialog->FillProfiles(view.Document());
        dialog->show();
    };
    services.readText = [window] {
        if (window->dialog) {
            window->dialog->updateData(true);
            window->text = window->dialog->text;
        }
        return window->text;
    };
    // The text is stored even with no window open, so the next showing starts with it.
    services.showText = [window](const std::string& text) {
        window->text = text;
        if (window->dialog) {
            window->dialog->text = text;
            window->dialog->updateData(false);
        }
    };
    services.selectedProfile = [window] {
        return window->dialog ? window->dialog->Profiles().GetSelectedProfileName() : std::string();
    };
    return services;
}

} // namespace

void InstallTextAndLyricHandlers(CTirvonView& view)
{
    CTirvonSelection& selection = view.Selection();
    selection.InstallHandler(tn_handler::Text, std::make_unique<CTirvonSelectText>(cmd::ToolTextFree,
        TextBlockServices(view)));
    selection.InstallHandler(tn_handler::TextAlternative, std::make_unique<CTirvonSelectText>(cmd::ToolTextNote,
        TextBlockServices(view)));
    selection.InstallHandler(tn_handler::Lyric, std::make_unique<CTirvonSelectLyric>(LyricServices(view)));
}

} // namespace shell
