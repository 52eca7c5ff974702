// What the selection needs of the window that shows its view: the mapping of
// client points to page points, the status bar, the mouse capture, repaints
// of the tracker overlay, the keyboard state a press reads besides its flags,
// the voice-connection menu and the view's own commands. The score view's
// window implements it; tests use a double.
#pragma once

#include "render/page_geometry.h"

#include <string>

class CMIDIevent;
struct SPopupMenu;

// What a handler asks of the element property dialog.
struct SElementEdit {
    CMIDIevent* element = nullptr; // shown; borrowed
    // The list of kinds into which the element may change; without it only
    // the page of the element's own kind shows, with the Delete button.
    bool kindChoice = false;
    bool tickEditable = true;
    // Above 1: a multi-note edit of that many selected notes.
    int noteCount = 0;
    // Titles the dialog "Change %1 in part %2" when not empty.
    std::string partCaption;
};

// How the element property dialog ended.
enum class EElementEditResult { Ok, Cancel, Delete };

// The view's measure-number format: alignment 0 off, 1 left, 2 right;
// automatic 1 when the numbers were set up from the start of the score;
// quantity n >= 1 every n-th measure, -1 / -2 the first / last of each
// music area; the number of the first measure.
struct SMeasureNumberFormatValues {
    int alignment = 0;
    int automatic = 0;
    int quantity = 0;
    int first = 1;
};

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
    // Shows a context menu at the pointer; the command chosen goes through
    // the view's command routing, whose update handlers set the items'
    // states first. The press in progress counts as cancelled afterwards.
    virtual void ShowPopupMenu(const SPopupMenu& menu) = 0;
    // The element property dialog on `request.element`. On Ok it wrote its
    // result into `result` (a clone of the element, or a fresh note in a
    // multi-note edit) and, in a multi-note edit, the fields the user changed
    // into `changedFields` (tn_note_field bits).
    virtual EElementEditResult EditElement(const SElementEdit& request, CMIDIevent& result, int& changedFields) = 0;
    // The measure-number format as the view reads it, taken before an edit
    // that may move measures.
    virtual SMeasureNumberFormatValues GetMeasureNumberFormat() = 0;
    // After such an edit, with the format read before it: generates the
    // measure numbers again from the start of the score when they were set
    // up so. True when it did; the caller then lays the score out again.
    virtual bool RefreshMeasureNumbers(const SMeasureNumberFormatValues& format) = 0;
};
