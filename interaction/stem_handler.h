// The stem and beam handler (slot 6, the "Edit stems and beams" tool). It
// edits the stem on which a chord's notes hang and the grouping of stems
// into beams: dragging a stem's end handle lengthens or shortens it (down to
// hidden), dragging a bend point or its height handle moves the point, a
// double click adds a bend point to a selected stem bent at its middle and
// the wheel changes that point's strength. Its menu sets or resets the beat
// grouping, toggles a disconnected stem and gives a stem a bent shape; its
// keys put articulation symbols on a stem; palette drops put texts,
// articulations, stem shapes and slurs (also from a grace note to its main
// note) on stems.
//
// A chord without a stem element can be tracked: a click on its stem line
// shows its handles, and dragging the end handle makes its stem element.
// Whatever handler is active, the selection gives this one every double
// click and wheel turn, and each press over a stem handle.
//
// Elements are remembered by address with their part and found again before
// use, so an edit between two inputs never makes this handler edit another
// element. A drag shows its change live on the document's element and makes
// it one undo step at the release; a drag or wheel turn that changes nothing
// leaves no step, and a press that ends without its release puts the element
// back.
//
// Pointer, wheel and double click: stem_handler.cpp; menu, commands and keys:
// stem_handler_commands.cpp; drops: stem_handler_drops.cpp.
#pragma once

#include "interaction/selection_handler.h"

#include "interaction/stem_elements.h"

#include <optional>
#include <string>

class CMIDIevent;
class CTirvonDrawObject;
class CVisMeasure;

class CTirvonSelectObjPosStem final : public CTirvonSelectionHandler {
public:
    CTirvonSelectObjPosStem();
    ~CTirvonSelectObjPosStem() override;

    // --- the protocol (stem_handler.cpp) --------------------------------------
    bool WantsDragFrom(CTirvonDrawObject& object, SPagePoint point) override;
    bool OwnsObject(CTirvonDrawObject& object) override;
    void OnHover(SPagePoint point) override;
    void OnDrag(SPagePoint point) override;
    void OnLButtonUp(unsigned flags, SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void GetStatusText(std::string& text) override;
    bool OnMouseWheel(int delta, SPagePoint point) override;
    void CancelPress() override;
    void ResetTracking() override;
    void AddBendPoint(SPagePoint point) override;
    bool IsTrackingStem(int part, int tick, int page) const override;
    // --- the protocol (stem_handler_commands.cpp) ------------------------------
    void OnContextMenu() override;
    bool OnKeyDown(int code) override;
    // --- the protocol (stem_handler_drops.cpp) -----------------------------------
    void DropItem(unsigned flags, SPagePoint point, int elementType, const char* itemCode) override;

    // The wheel changes the strength of the wheel target's bend point by 300
    // a notch (120 of delta), within 100..3000; false when there is no
    // selected stem bent at its middle with that point.
    bool ChangeBendRadius(int delta);
    // The first stem line or line dot of the view drawn for the stem element
    // at that place, or null.
    CTirvonDrawObject* FindStemLine(int part, int index) const;

    // --- commands (stem_handler_commands.cpp); all act at the object under the mouse
    // A beam element by the menu's table: from the stem's tick or its
    // measure's start, groups of a beat, half a beat, one tick, half a
    // measure or a measure, once or by default.
    void OnGrouping(int command);
    // The element dialog on the default (or once) beam element at the tick.
    void OnGroupingDialog(int command);
    // Deletes the default beam element at the tick.
    void OnResetGrouping();
    // False hands the command on: the object under the mouse is a stem
    // element, which the base Delete removes.
    bool OnDisconnectedStem();
    void OnUpdateDisconnectedStem(platform::CommandUpdate& update);
    // Bends the first selected stem element, else makes a bent stem element
    // for the stem line under the mouse: at its end upward, or at its middle.
    void OnStemShape(int command);
    void OnUpdateStemShape(platform::CommandUpdate& update);

    // --- state, for the view and the tests ------------------------------------------
    enum class EDrag { None, Length, Bend, Height };
    EDrag GetDragMode() const { return drag_; }
    // The element the wheel changes, or null.
    CMIDIevent* GetWheelTarget() const;
    int GetBendIndex() const { return bendIndex_; }

private:
    // An element remembered by address, valid while its part holds it.
    struct SStemRef {
        int part = -1;
        CMIDIevent* element = nullptr;
    };
    struct STrackedStem {
        int part = -1;
        int tick = -1;
        int page = -1;
        bool operator==(const STrackedStem&) const = default;
    };

    void RegisterCommands(); // stem_handler_commands.cpp

    // --- the pointer ------------------------------------------------------------------
    void PressLengthHandle(const CTirvonDrawObject& handle);
    void PressBend(const CTirvonDrawObject& object, bool height);
    void TrackStemLine(const CTirvonDrawObject& line);
    void SelectStemOf(const CTirvonDrawObject& line);
    bool CreateTrackedStem();
    int DraggedLength(SPagePoint page, bool leftHand) const;
    SPagePoint DraggedBend(SPagePoint page) const;
    void ReleaseNewStem(CMIDIevent& stem, SPagePoint page);
    void ReleaseDrag(CMIDIevent& stem, int index, SPagePoint page);
    void EndDrag();

    // --- helpers ----------------------------------------------------------------------
    // A stem line, solid or dotted.
    static bool IsLineKind(int kind);
    // The index of the remembered element in its part; false when the part
    // no longer holds it.
    bool FindIndex(const SStemRef& ref, int& index) const;
    // The remembered element when its part still holds it as a stem element.
    CMIDIevent* Resolve(const SStemRef& ref, int* index = nullptr) const;
    bool IsLeftHand(int part) const;
    // The absolute grid size of the part's staff; 1 at least.
    int GridOf(int part) const;
    // The x of a stem line's root end: its right end in a left-hand part.
    int RootXOf(const CTirvonDrawObject& line) const;
    // Replaces the element at `index` of `part` with `copy` as one undo step
    // (`step` a string id) and rebuilds; nothing when the copy is equal. The
    // element now at the place, or null when nothing changed.
    CMIDIevent* ReplaceAsStep(int step, int part, int index, std::unique_ptr<CMIDIevent> copy);
    // Inserts as one undo step (str::InsertStep); the element's index.
    int InsertAsStep(int part, std::unique_ptr<CMIDIevent> element);
    // Inserts as one undo step, selects only the new element and rebuilds.
    void InsertAndSelect(int part, std::unique_ptr<CMIDIevent> element);

    // --- commands and drops (stem_handler_commands.cpp, stem_handler_drops.cpp) ---------
    // The first selected stem element of the document.
    CMIDIevent* FirstSelectedStem(int& part, int& index) const;
    // The part's own beam element at `tick` with data words 0 and `once`, or -1.
    int FindBeam(int part, int tick, bool once) const;
    bool InsertArticulation(int part, int tick, const std::string& name);
    std::string ArticulationText(int part, const std::string& name) const;
    bool DropSymbolOnSelectedNotes(const char* code);
    bool DropGraceSlur();
    void DropOnObject(const CTirvonDrawObject& hot, int elementType, const std::string& code);
    std::unique_ptr<CMIDIevent> MakeDroppedStem(int part, int tick, const std::string& code) const;
    std::unique_ptr<CMIDIevent> MakeDroppedSlur(int tick, const std::string& code);

    STrackedStem tracked_;
    bool newStem_ = false;
    EDrag drag_ = EDrag::None;
    SStemRef dragged_;
    bool moved_ = false; // the pointer left the press point's x since the press
    int lengthBase_ = 0;
    bool savedHidden_ = false;
    stem_edit::SStemWords saved_; // the dragged element at the press
    int handleCentre_ = 0;
    int rootX_ = 0;
    int middleY_ = 0;
    int savedBendX_ = 0;
    int savedBendY_ = 0;
    int bendIndex_ = 0;
    SStemRef wheel_;
    bool middleMode_ = false;
};
