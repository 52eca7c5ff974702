// The interaction handler protocol: every way of editing the score directly
// is a handler in one of the selection's fifteen slots (tn_handler in
// render/view_selection.h). The selection turns the view's mouse, key,
// wheel, drawing, tooltip, drop and command traffic into calls of the
// operations below; a handler overrides only what it does differently from
// the idle base handler, which finds the object under the mouse and
// describes it in the status bar. The base also offers the helpers every
// handler shares: tick snapping, point-to-pitch hit tests, part lookup.
#pragma once

#include "interaction/popup_menu.h"
#include "platform/command_router.h"
#include "render/page_geometry.h"

#include <cstdint>
#include <optional>
#include <string>

class CDocAtomAction;
class CMIDIevent;
class CTirvonCoreView;
class CTirvonDoc;
class CTirvonDrawObject;
class CTirvonSelection;
class CVisMeasure;

namespace platform {
class Canvas;
}

class CTirvonSelectionHandler : public platform::CommandTarget {
public:
    // `kindFilter` is the draw-object kind the base hover looks for; -1 any
    // selectable object.
    // The base edit commands are registered here; a derived handler that
    // registers one of their ids replaces it for its objects.
    explicit CTirvonSelectionHandler(int kindFilter = -1)
        : kindFilter_(kindFilter)
    {
        RegisterBaseEditCommands();
    }
    ~CTirvonSelectionHandler() override = default;
    CTirvonSelectionHandler(const CTirvonSelectionHandler&) = delete;
    CTirvonSelectionHandler& operator=(const CTirvonSelectionHandler&) = delete;

    // --- the protocol ---------------------------------------------------------
    // Points are client points of the view; flags are platform::input mouse
    // flags; key codes carry the Ctrl and Shift bits.

    // A drag that began on `object` left the press square while the area
    // handler is active; true takes the press over.
    virtual bool WantsDragFrom(CTirvonDrawObject& object, SPagePoint point);
    // This handler, not the active one, takes commands, keys and the context
    // menu for `object`.
    virtual bool OwnsObject(CTirvonDrawObject& object);
    // A palette item was released over the view. Base: an internal-error
    // message, nothing changes.
    virtual void DropItem(unsigned flags, SPagePoint point, int elementType, const char* itemCode);
    // The mouse moved with no button held; also once before every press and
    // after every release. Base: the hot object becomes the selectable
    // object under the point on the current page, unless the point is
    // (-1, -1).
    virtual void OnHover(SPagePoint point);
    virtual void OnDrag(SPagePoint point);
    virtual void OnLButtonUp(unsigned flags, SPagePoint point);
    virtual void OnLButtonDown(unsigned flags, SPagePoint point);
    // The right button was pressed; the handler shows its menu at the
    // pointer. Base: the object menu, with the Move to part popup and the
    // hot object's profile in the Edit profile item.
    virtual void OnContextMenu();
    // Appends the status-bar text. Base: the hot object's type, description,
    // part and position; the tracker follows the hot object.
    virtual void GetStatusText(std::string& text);
    virtual void Activate(bool active);
    virtual bool OnKeyDown(int code);
    // Only the stem handler's slot receives the wheel; false lets the view
    // scroll.
    virtual bool OnMouseWheel(int delta, SPagePoint point);
    // Paints the handler's overlay into one page after its draw objects.
    virtual void Draw(platform::Canvas& canvas, int page);
    // Base: empties the text, false.
    virtual bool GetToolTipText(std::string& text);
    // An undo or redo applied an atom this handler had recorded.
    virtual void OnUndoApplied(CDocAtomAction& atom);

    // --- hooks of the press and the stem handler's slot ------------------------
    // The press in progress ends without its release (capture lost, focus
    // out, window deactivated): previews and live edits go back to what they
    // were and audition notes stop. Base: drops an offset drag; handlers
    // that override it call it too.
    virtual void CancelPress();
    // The stem handler forgets the stem it tracks.
    virtual void ResetTracking();
    // The stem handler adds a bend point at the point.
    virtual void AddBendPoint(SPagePoint point);
    // The stem handler edits the stem line of that part, tick and page.
    virtual bool IsTrackingStem(int part, int tick, int page) const;
    // The note-position handler places the hovering palette item freely
    // (the horizontal line's item) while this is on.
    virtual void SetFreePlacement(bool on);

    // --- the base edit commands (base_edit_commands.cpp) ---------------------------
    // They act on the document's selection or, without one, on the hot
    // object; each edit is one undo step and ends with the selection's
    // refresh.
    void OnEditCopy();
    // Copies, then deletes the selection; nothing is deleted when the copy
    // failed.
    void OnEditCut();
    // At the hot object's tick and part, else at the cursor's; without a
    // cursor part at the active part and the start of the current page.
    void OnEditPaste();
    // A single measure-number text is suppressed instead of deleted;
    // deleting measure breaks or setups renumbers the measures.
    void OnEditDelete();
    // Inserts the selected time range's length at its start in every part.
    void OnInsertSpace();
    void OnEditProfile();
    // The selection, or the hot element, goes to part id - kMoveToPartFirst.
    void OnMoveToPart(int id);
    // The element dialog on the hot element, or on several selected notes.
    void OnProperties();

    // --- the object menu (object_menu.cpp) -----------------------------------------
    // Move to part: commands kMoveToPartFirst + part for parts 1..99.
    static constexpr int kMoveToPartFirst = 42000;
    static constexpr int kMoveToPartCount = 100;
    // The object menu: Insert stop, Insert continuation, the edit commands,
    // Move to part, Insert symbol, Go to, the zoom popup, Edit profile and
    // Properties.
    static SPopupMenu ObjectMenu();
    // The zoom popup the context menus share: 1:1, 50, 200 and 400 %.
    static SPopupMenu::SEntry ZoomPopup();
    // Turns the Move to part item of the menu into a popup of the parts from
    // part 1: all of them with a selection, all but the object's own
    // without; with neither a selection nor an object the item stays as it is.
    void FillMoveToPartMenu(SPopupMenu& menu, const CTirvonDrawObject* object) const;
    // Names the profile of the object's element in the Edit profile item:
    // "Edit profile: %1...", its description in the interface language or its name.
    void LabelEditProfileItem(SPopupMenu& menu, const CTirvonDrawObject* object) const;

    // --- helpers ----------------------------------------------------------------
    // Set once by the selection after it made all handlers.
    void SetOwner(CTirvonSelection& owner) { owner_ = &owner; }
    CTirvonSelection& GetSelection() const;
    CTirvonDoc& GetDocument() const;
    CTirvonCoreView& GetView() const;
    int GetKindFilter() const { return kindFilter_; }

    SPagePoint DeviceToLogical(SPagePoint client, bool ownWindow = true) const;
    // The tick on the selection's grid: unchanged with the left Shift key
    // held or grid 0; within half a step of `reference` (>= 0) the
    // reference; else the nearest grid line counted from its measure's start.
    int SnapTickToGrid(int& tick, int reference = -1) const;
    // The index of the visible measure on the current page under the page
    // point; the measures opening a column area also catch the last beat's
    // height above them. -1 for none.
    int FindVisibleMeasure(SPagePoint point) const;
    // start + y * length / height, y from the measure's top; -1 for a measure
    // without height or length.
    static int TickFromY(const CVisMeasure& measure, SPagePoint point);
    // The staff band under the point's x, or -1.
    int BandAtPoint(SPagePoint point) const;
    // The measure, staff, key and tick under a page point. `measure` is the
    // previous call's measure: a point between measures follows it within
    // its column area. False when no measure, key 0..127 or tick is found.
    bool HitTestPitch(SPagePoint point, int& measure, int& staff, int& key, int& tick, bool gapSlots) const;
    // The part of the staff that receives a key: with a reference (>= 0)
    // the left-hand part for a value below it and the right-hand part
    // otherwise, else (or when none) the staff's active part; -1 for none.
    int FindPartForKey(int staff, int value, int reference) const;

    // The object shows a position of its element with that reference kind
    // (CObjPos::Kind*, -1 automatic).
    static bool IsAnchoredTo(const CTirvonDrawObject& object, int kind);
    // Space steps the x offset (Shift: the y offset) of the position the
    // object shows through -2..2 grid units (Ctrl: -8..8 by 4), as one undo
    // step; each offset word keeps its unit (page units or percent of the
    // grid). False for another key or an object without an element.
    bool NudgeObjectOffset(const CTirvonDrawObject& object, int code);
    // The new x and y offsets of the object's position moved by `change`
    // page units; x is mirrored where the position counts away from the
    // stem side of a left-hand part.
    SPagePoint GetSymbolOffset(const CTirvonDrawObject& object, SPagePoint change);
    // Dragging an object's offset, as a drag state machine: the press
    // begins it (false, starting nothing, for an object without an element),
    // every drag moves the frame shown as the tracker, the release writes the
    // moved offsets as one undo step and lays out again (true when the frame
    // moved), a cancel drops it.
    bool BeginOffsetDrag(const CTirvonDrawObject& object, SPagePoint client);
    void TrackOffsetDrag(SPagePoint client);
    bool EndOffsetDrag(SPagePoint client);
    void CancelOffsetDrag() { offsetDrag_.reset(); }
    bool IsOffsetDragging() const { return offsetDrag_.has_value(); }

    // The end of a time-handle drag of the hot object's position on a copy of
    // its element, to the cursor tick; returns the drag-start tick.
    int ApplyTimeHandle(CMIDIevent& copy) const;

    int dragStartTick = 0; // the tick at which the current time-handle drag began

protected:
    void SetKindFilter(int kind) { kindFilter_ = kind; }

private:
    void RegisterBaseEditCommands();
    // The draw object under the mouse with its element, or null.
    CTirvonDrawObject* HotElementObject() const;
    // The part and tick a paste goes to.
    void PasteTarget(int& tick, int& part) const;
    bool MoveElementToPart(int part, int index, int target);

    struct SOffsetDrag {
        CMIDIevent* element;
        int part;
        int index;
        std::uint8_t position;
        int tick;
        SPageRect rect; // the object's rectangle when the drag began
        SPagePoint start; // page point of the press
    };
    SPageRect OffsetDragRect(SPagePoint client) const;

    CTirvonSelection* owner_ = nullptr;
    std::optional<SOffsetDrag> offsetDrag_;
    int kindFilter_;
};

// ", voice n", the "alterated" value and the voice-connection mark of a note.
std::string DescribeNoteAttributes(const CMIDIevent& note);
// A text element that shows a measure number.
bool IsMeasureNumberText(const CMIDIevent& element);
// The profile element of part 0 called `name`, of the lowest level (the
// first of equal levels); null for none or an empty name. `index` (may be
// null) receives its index in part 0.
CMIDIevent* FindNamedProfile(const CTirvonDoc& doc, const std::string& name, int* index = nullptr);
