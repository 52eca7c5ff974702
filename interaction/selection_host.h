// What the selection needs of the window that shows its view: the mapping of
// client points to page points, the status bar, the mouse capture, repaints
// of the tracker overlay, the keyboard state a press reads besides its flags,
// the voice-connection menu and the view's own commands. The score view's
// window implements it; tests use a double.
#pragma once

#include "render/page_geometry.h"

#include <string>

class ISelectionHost {
public:
    virtual ~ISelectionHost() = default;

    // The page point of a client point of the view; with `ownWindow` false
    // the screen's resolution is used instead of the view's.
    virtual SPagePoint DeviceToLogical(SPagePoint client, bool ownWindow) const = 0;
    // Shows a text in the main frame's status bar.
    virtual void SetStatusText(const std::string& text) = 0;
    // Keeps the mouse on the view while a button is held.
    virtual void SetCapture(bool capture) = 0;
    // The tracker rectangle or a handler's overlay changed: repaint the page.
    virtual void InvalidateOverlay() = 0;
    // The keyboard state at the time of the current message.
    virtual bool IsAltDown() const = 0;
    virtual bool IsLeftShiftDown() const = 0;
    // Shows the menu of the voice connection under the client point; true
    // when it did.
    virtual bool ShowVoiceConnectionMenu(SPagePoint client) = 0;
    // Runs one of the view's own commands (the part overview toggle).
    virtual void RunViewCommand(int id) = 0;
    // The full re-layout of the view: the printer's page size, the measure
    // and page layout, then the draw objects.
    virtual void LayOutAgain() = 0;
};
