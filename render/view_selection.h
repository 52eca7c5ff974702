// What the score view and its build ask of the view's selection: the slot of
// the active interaction handler, the tracker rectangle, the stem handler's
// tracking and the refresh of the document's views. The selection with its
// handlers lives above the rendering layer and implements this face; a view
// without one uses CBasicViewSelection, which has no handlers.
#pragma once

#include "render/page_geometry.h"

namespace platform {
class Canvas;
}

#include <string>

class CMIDIevent;
class CTirvonDoc;

namespace tn_handler {
constexpr int Idle = 0;
constexpr int Note = 1;
constexpr int Text = 2;
constexpr int TextAlternative = 3;
constexpr int ObjPosPage = 4;
constexpr int ObjPosNote = 5;
constexpr int ObjPosStem = 6;
constexpr int ObjPosSystem = 7;
constexpr int ObjPosBar = 8;
constexpr int ObjPosProfile = 9;
constexpr int Tick = 10;
constexpr int Split = 11;
constexpr int Area = 12;
constexpr int Lyric = 13;
constexpr int System = 14;
constexpr int Count = 15;
} // namespace tn_handler

class IViewSelection {
public:
    // ResetTracker modes.
    static constexpr int TrackerClear = 0;
    static constexpr int TrackerErase = 1; // erase what was drawn, then clear
    static constexpr int TrackerEraseKeep = 2; // erase what was drawn, keep the rectangle
    static constexpr int TrackerStatus = 3; // the active handler's status text

    virtual ~IViewSelection() = default;

    virtual int GetActiveSlot() const = 0;
    // Makes the handler of `slot` active; returns the slot.
    virtual int SetActiveHandler(int slot) = 0;
    // Tracker control by mode; a given status text is emptied first.
    virtual void ResetTracker(int mode, std::string* status) = 0;
    // The tracker rectangle in page units; empty when left equals right.
    virtual SPageRect GetTrackerRect() const = 0;
    // Draws the tracker frame over a page just painted on the screen.
    virtual void DrawTrackerRect(platform::Canvas& canvas) = 0;
    // Forgets the object under the mouse.
    virtual void ForgetHotObject() = 0;
    // Forgets the object under the mouse and asks the document to repaint
    // every view (hint 0).
    virtual void UpdateAllViews() = 0;
    // The stem handler is editing the stem line of that part, tick and page.
    virtual bool IsTrackingStem(int part, int tick, int page) const = 0;
};

// The tracker frame of `rect` (page units): nothing for an empty rectangle;
// otherwise the normalised rectangle, at least 8 units high (one less than 4
// high grows by 4 above and below), as a halftone frame 2 pixels wide.
void DrawTrackerFrame(platform::Canvas& canvas, const SPageRect& rect);

// A selection without handlers: it keeps the active slot and the tracker
// rectangle and refreshes the document's views.
class CBasicViewSelection final : public IViewSelection {
public:
    explicit CBasicViewSelection(CTirvonDoc& doc)
        : doc_(doc)
    {
    }

    int GetActiveSlot() const override { return slot_; }
    int SetActiveHandler(int slot) override;
    void ResetTracker(int mode, std::string* status) override;
    SPageRect GetTrackerRect() const override { return tracker_; }
    void SetTrackerRect(const SPageRect& rect) { tracker_ = rect; }
    void DrawTrackerRect(platform::Canvas& canvas) override { DrawTrackerFrame(canvas, tracker_); }
    void ForgetHotObject() override { }
    void UpdateAllViews() override;
    bool IsTrackingStem(int, int, int) const override { return false; }

private:
    CTirvonDoc& doc_;
    int slot_ = tn_handler::Idle;
    SPageRect tracker_;
};

// A symbol element drawn as a note sign: "t-small", "t-note", "t-dot",
// "t-stop", a text beginning with "acc-", or a "grace.note" attribute that is
// not 0.
bool IsNoteSymbol(const CMIDIevent* element);
