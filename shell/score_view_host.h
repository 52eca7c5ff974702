// The view inside a document window, as the frames see it: a widget, a
// command target (first in the routing order) and the document it shows.
// A factory makes one for each document window, so that another view (a
// test's, a later kind of score view) plugs in the same way.
#pragma once

#include "document/doc_views.h"
#include "platform/command_router.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CDocAtomAction;
class CTirvonDoc;
class QWidget;

namespace shell {

class CScoreViewHost : public platform::CommandTarget {
public:
    // The widget, owned by the child frame once it is placed there.
    virtual QWidget* Widget() = 0;
    virtual CTirvonDoc& Document() = 0;
    // The document changed; the view updates as `hint` asks.
    virtual void OnUpdate(ViewHint hint) = 0;
    // The text of the status bar's page pane; empty leaves the pane's text.
    virtual QString PageText() const { return {}; }
    // The view's zoom as the zoom box shows it (0 page width, -1 full page,
    // else percent); nullopt for a view without one.
    virtual std::optional<int> Zoom() const { return std::nullopt; }
    // The target asked before this one (the view's editor and selection);
    // null for none.
    virtual platform::CommandTarget* FrontTarget() { return nullptr; }
    // An undo or redo applied an atom that carries the view's own state.
    virtual void OnUndoApplied(CDocAtomAction&) {}
    // Prints the document without a dialog (see CTirvonView); false when it
    // could not be printed.
    virtual bool PrintWithoutAsking() { return false; }
};

using ViewFactory = std::function<std::unique_ptr<CScoreViewHost>(CTirvonDoc& doc, QWidget* parent)>;

} // namespace shell
