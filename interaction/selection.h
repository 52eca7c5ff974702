// The selection of one score view: it owns the fifteen interaction handlers
// (tn_handler slots) and decides which of them gets every press, drag,
// release, right click, key, wheel turn, double click, command, overlay
// paint and tooltip. It keeps the input state the handlers share (the active
// handler, the object under the mouse, the cursor, the snap grid, the
// tracker rectangle, the button state), makes the few edits that belong to
// no handler (a line's tail, a slur's direction, a part for an empty staff)
// and is the one place through which handlers refresh the views after an
// edit.
//
// Draw objects live only until the next build of their view. The selection
// therefore keeps its object under the mouse as a CDrawObjectRef, which
// forgets the object as soon as the view built again or the document
// changed; handlers keep their own object pointers the same way.
#pragma once

#include "interaction/selection_handler.h"
#include "interaction/selection_host.h"
#include "render/view_selection.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class CDocAtomAction;
class CMIDIevent;
class CTirvonCoreView;
class CTirvonDoc;
class CTirvonDrawObject;

namespace platform {
class Canvas;
}

// When the draw objects of a view were made: the document's change counter
// and the view's build count. Any build, undo step or live edit moves it.
struct SStructureGeneration {
    int changes = -1;
    int builds = -1;

    bool operator==(const SStructureGeneration&) const = default;
};

SStructureGeneration StructureGenerationOf(CTirvonCoreView& view);

// A draw-object pointer that is only handed out while its view's draw
// objects are those it was taken from.
class CDrawObjectRef {
public:
    void Set(CTirvonDrawObject* object, CTirvonCoreView& view);
    // Forgets the object; it counts as lost until the next Set.
    void Clear();
    // The object, or null when none was set or the view built again since.
    CTirvonDrawObject* Get(CTirvonCoreView& view) const;
    // An object was set and then cleared, or a later build made it invalid.
    bool WasLost(CTirvonCoreView& view) const;

private:
    CTirvonDrawObject* object_ = nullptr;
    bool cleared_ = false;
    SStructureGeneration generation_;
};

class CTirvonSelection final : public IViewSelection {
public:
    // Fills every slot with the idle base handler and becomes the view's
    // selection; both the view and the host must outlive it.
    CTirvonSelection(CTirvonCoreView& view, ISelectionHost& host);
    ~CTirvonSelection() override;
    CTirvonSelection(const CTirvonSelection&) = delete;
    CTirvonSelection& operator=(const CTirvonSelection&) = delete;

    // Puts a handler into its slot (0..14), replacing the one there; the
    // replaced handler must not be active.
    void InstallHandler(int slot, std::unique_ptr<CTirvonSelectionHandler> handler);
    CTirvonSelectionHandler& GetHandler(int slot) const;
    CTirvonSelectionHandler& GetActiveHandler() const { return GetHandler(activeSlot_); }

    // --- input from the view (client points, platform::input flags) ----------
    void OnLButtonDown(unsigned flags, SPagePoint point);
    void OnLButtonUp(unsigned flags, SPagePoint point);
    void OnMouseMove(unsigned flags, SPagePoint point);
    // True when the view's voice-connection menu took the click.
    bool OnRButtonDown(unsigned flags, SPagePoint point);
    void OnLButtonDblClk(SPagePoint point);
    bool OnKeyDown(int code);
    bool OnMouseWheel(int delta, SPagePoint point);
    // The command goes to the owner of the object under the mouse (or the
    // active handler), then to the idle base handler; true when one took it.
    bool OnCmdMsg(int id);
    void Draw(platform::Canvas& canvas, int page);
    // The tracker frame over a page that was just painted (not when printing).
    void DrawTrackerRect(platform::Canvas& canvas) override;
    bool GetToolTipText(std::string& text);
    void OnUndoApplied(CDocAtomAction& atom);
    // The press ends without its release (capture lost, focus out, window
    // deactivated, a modal loop ran inside it): the handler undoes its
    // preview, the button no longer counts as held, the slot a press
    // switch put aside comes back.
    void CancelPress();
    bool IsButtonHeld() const { return buttonHeld_; }
    // The previous slot remembered by a press switch or a drag take-over.
    int GetPreviousSlot() const { return previousSlot_; }

    // The view's own tips: the visible tail of a selected horizontal line
    // under a client point, with its part, index and attribute key.
    CMIDIevent* FindLineTailAt(SPagePoint client, int* part, int* index, std::string* key);
    // The length handle of a selected horizontal line under a client point.
    CTirvonDrawObject* FindLineLengthHandleAt(SPagePoint client);

    // --- IViewSelection ---------------------------------------------------------
    int GetActiveSlot() const override { return activeSlot_; }
    int SetActiveHandler(int slot) override;
    void ResetTracker(int mode, std::string* status) override;
    SPageRect GetTrackerRect() const override { return tracker_; }
    void ForgetHotObject() override { hot_.Clear(); }
    void UpdateAllViews() override;
    bool IsTrackingStem(int part, int tick, int page) const override;

    // --- services of the handlers -------------------------------------------------
    CTirvonDoc& GetDocument() const;
    CTirvonCoreView& GetView() const { return view_; }
    ISelectionHost& GetHost() const { return host_; }
    // The note or note-like symbol under a page point (own rectangle before
    // the widened one, then the nearest centre); it becomes the hot object.
    CTirvonDrawObject* FindNoteAt(int page, SPagePoint point, bool selectedOnly);
    // The selectable object under a page point; while a press switch is in
    // progress the hot object stays as it is. It becomes the hot object.
    CTirvonDrawObject* FindObjectAt(int page, SPagePoint point, int kindFilter);
    CTirvonDrawObject* GetHotObject() const { return hot_.Get(view_); }
    void SetHotObject(CTirvonDrawObject* object) { hot_.Set(object, view_); }
    void SetTrackerRect(const std::optional<SPageRect>& rect);
    // The tracker around an object (at least 100 units each way); none for a
    // selected stem line. True when an object was given.
    bool SetTrackerFromObject(const CTirvonDrawObject* object);
    void UpdateStatusText();
    // The area handler's drag left the press square: the first handler that
    // wants the hot object takes the press over. 0, or -1 when none did.
    int TakeOverDrag(SPagePoint point);
    // The part that receives notes on a staff without one, made after the
    // user agrees; -1 when the staff has one, for No and for Cancel.
    int EnsurePartForBar(int staff);

    // The distance in page units at which a grace note goes above (side -1)
    // or below (side 1) a target note of `key` (the part's pitch offset
    // included): two grid units, and a quarter or half unit more by the
    // side and the key's colour. The caller says whether the target is
    // itself a grace note.
    int GetGraceDistance(int part, bool targetIsGrace, int side, int key) const;

    // The refresh after an edit: rebuild the draw objects (RefreshDrawing),
    // or lay out again first (RefreshLayout), then repaint every view.
    void RefreshDrawing();
    void RefreshLayout();
    void Refresh(bool rebuildOnly);
    // A handler changed the element arrays outside an undo step (a preview
    // swap, a live edit): every view of the document builds again.
    void NoteLiveEdit();

    // An internal error met while hovering, dragging or dropping: the text
    // is shown once for each `kind`, as the pointer would otherwise raise it
    // again at every move; the press in progress ends with the message.
    void ReportInternalError(std::string_view kind, const std::string& text);

    // --- palette items and edits between selected notes (selection_drops.cpp) ---
    // A palette item `code` of the handler in `slot` hovers at a client
    // point: a slur item over a grace pair frames the selected note under
    // it, any other item is shown by that handler as if it were active.
    void HoverItem(unsigned flags, SPagePoint point, int slot, const std::string& code);
    // The item is released there: lines and slurs between two selected notes
    // and grace slurs are made here, everything else by the slot's handler.
    void DropItem(unsigned flags, SPagePoint point, int slot, int elementType, const std::string& code);
    // A slur from the earlier to the later of two selected notes (or from a
    // grace note to its note); placement 1 above, 0 automatic, -1 by the
    // notes' place in their chords. True when one was inserted.
    bool AddSlurToSelection(int placement);
    // A line from the earlier of two selected notes (from its last dot) to
    // the later, when the client point hits one of them.
    bool AddLineBetweenNotes(SPagePoint point);
    // A slur between two selected grace notes of one part, drawn where they are.
    bool AddGraceSlur();
    // A slur between a selected relative grace symbol and its selected note.
    bool AddRelativeGraceSlur();

    // --- shared input state, read and written by the handlers ---------------------
    int snapGrid = 8; // 0, 4, 8, 16 or 32 notes to a whole note
    unsigned keyFlags = 0; // mouse flags of the last mouse message
    bool paletteHover = false;
    bool graceHover = false;
    int cursorTick = 0;
    int cursorKey = -1; // the key column on the screen, the part's pitch offset included
    int cursorPart = -1;
    int cursorMeasure = -1;
    int cursorStaff = -1;
    SPagePoint lastPoint;
    SPagePoint pressPoint;

    // The hot object's owner among slots 1..14, else the active handler.
    CTirvonSelectionHandler& OwnerOfHot();

private:
    void DeliverLastPoint();
    bool SwitchOffLineTail(SPagePoint client);
    void SwitchToLengthHandle(SPagePoint page);
    CTirvonDrawObject* FindLengthHandle(SPagePoint page);
    void SwitchForAlt(SPagePoint page);
    void RememberActive();
    void FindLostHotObject(SPagePoint client);
    bool FlipSlurUnderMouse();
    bool DropSlurOnPair(unsigned flags, SPagePoint point, int slot);
    bool DropGraceSlur();
    // Inserts a slur or line made by the edits between selected notes as
    // one undo step, selects it alone and rebuilds.
    void InsertSelectionEdit(int part, std::unique_ptr<CMIDIevent> element);

    CTirvonCoreView& view_;
    ISelectionHost& host_;
    std::array<std::unique_ptr<CTirvonSelectionHandler>, tn_handler::Count> handlers_;
    int previousSlot_ = -1;
    int activeSlot_ = tn_handler::Idle;
    bool buttonHeld_ = false;
    SPageRect tracker_;
    CDrawObjectRef hot_;
    std::set<std::string, std::less<>> reportedErrors_;
};

// --- grace notes (selection_drops.cpp) --------------------------------------------
// A symbol "t-small" (its key is its first position's reference offset).
bool IsSmallNoteSymbol(const CMIDIevent& element);
// A small-note symbol; a note of class 1, with a non-zero "grace.note" or
// of shape 1; or a note with a small-note symbol at its tick in its part,
// whose key it then takes. `key` receives the grace key (may be null).
bool IsGraceNote(const CTirvonDoc& doc, int part, const CMIDIevent& element, int* key);
// The selection holds elements, and of its notes and small-note symbols
// exactly two, both grace notes of one part.
bool IsGracePairSelection(CTirvonDoc& doc);
// No other note of the part at its tick lies further out: lower in a
// left-hand part, higher in a right-hand part.
bool IsOuterChordNote(const CTirvonDoc& doc, int part, const CMIDIevent& note);
