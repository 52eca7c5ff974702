// The view inside a document window, as the frames see it: a widget, a
// command target (first in the routing order) and the document it shows.
// A factory makes one for each document window, so that another view (a
// test's, a later kind of score view) plugs in the same way.
#pragma once

#include "platform/command_router.h"

#include <QString>

#include <functional>
#include <memory>

class CTirvonDoc;
class QWidget;

namespace platform {
class Settings;
}

namespace shell {

class CScoreViewHost : public platform::CommandTarget {
public:
    // The widget, owned by the child frame once it is placed there.
    virtual QWidget* Widget() = 0;
    virtual CTirvonDoc& Document() = 0;
    // The document changed: hint 1 rebuilds, any other hint repaints.
    virtual void OnUpdate(int hint) = 0;
    // The text of the status bar's page pane; empty leaves the pane's text.
    virtual QString PageText() const { return {}; }
};

using ViewFactory = std::function<std::unique_ptr<CScoreViewHost>(CTirvonDoc& doc, QWidget* parent)>;

// What the painted view reads and shows beside itself: the views bar's zoom
// box, and the settings where the zoom is kept.
struct SPaintedViewContext {
    platform::Settings& settings;
    std::function<int()> readZoomBox;          // the zoom the box shows
    std::function<void(int zoom)> showZoom;    // writes a zoom into the box
};

// The painted score view: the document's pages as they print, with the
// page and zoom commands.
ViewFactory PaintedViewFactory(SPaintedViewContext context);

} // namespace shell
