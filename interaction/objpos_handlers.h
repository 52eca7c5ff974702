// The object-position handlers: they drag notation elements that are not
// notes (symbols, texts, fingerings, ornaments, lines, crescendos, beat
// lines) by the reference their shown position uses. None has a tool: each
// takes over a drag that began on an object anchored its way (the
// selection's drag take-over), and the note-reference handler also gets Alt
// presses on note-like symbols and the palette drops of note-attached items.
//
//   slot 4 CTirvonSelectObjPosPage     page references: move by the pointer's travel
//   slot 5 CTirvonSelectObjPosNote     note references: re-anchor to a key and tick,
//                                      Alt move of note-like symbols, bracket lines
//   slot 8 CTirvonSelectObjPosBar      staff references: tick, staff and x
//   slot 9 CTirvonSelectObjPosProfile  automatic positions: tick only
//
// Each of them owns the objects anchored its way, so that Space over one
// nudges its offsets (NudgeObjectOffset). A release never runs the
// selection's release again: the selection's own hover after it finds what
// lies under the pointer.
//
// Page, staff and profile handlers: objpos_handlers.cpp; the note-reference
// handler: objpos_note_handler.cpp (its drops: objpos_note_drops.cpp).
// Offsets are page units (0.01 mm) or percent of the part's grid, as each
// position word's flag says; ticks are the score's.
#pragma once

#include "interaction/selection_handler.h"

#include <functional>
#include <memory>
#include <string>

class CLayoutGenerator;
class CMIDIevent;
class CVisMeasCreator;
class CVisMeasure;

// What every object-position handler shares beside the base helpers.
class CObjPosHandlerBase : public CTirvonSelectionHandler {
public:
    // Space nudges the object under the mouse (Shift: its y offset).
    bool OnKeyDown(int code) override;

protected:
    const CVisMeasCreator& Measures() const;
    const CLayoutGenerator& Bands() const;
    // The visible measure holding a tick; null for a negative tick or an
    // empty layout, without a message.
    const CVisMeasure* MeasureAtTick(int tick) const;
    // The tick snapped to the grid (reference as SnapTickToGrid); -1 stays
    // -1. Where no measure could hold it the selection reports the internal
    // error (once, as hovers and drags would repeat it).
    int SnapTick(int tick, int reference) const;
    // The absolute grid size of the part's staff, at least 1.
    int GridOf(int part) const;
    // Puts `copy` in place of the element at (part, index) under an undo
    // step of `stepId` named after the original; a copy equal to it changes
    // nothing and opens no step. True when it was replaced.
    bool ReplaceIfChanged(int stepId, int part, int index, std::unique_ptr<CMIDIevent> copy);
    // The element is still at (part, index).
    bool StillAt(const CMIDIevent* element, int part, int index) const;
};

// Two elements hold the same fields, words, texts, positions and attributes.
bool SameElement(const CMIDIevent& a, const CMIDIevent& b);

// A line element drawn as a keyboard bracket (a horizontal line).
bool IsBracketLine(const CMIDIevent* element);

// What the page-reference handler asks of the view.
struct SObjPosPageServices {
    // The view has an in-place text editor open; empty: never.
    std::function<bool()> isTextEditOpen;
};

class CTirvonSelectObjPosPage final : public CObjPosHandlerBase {
public:
    explicit CTirvonSelectObjPosPage(SObjPosPageServices services = {});

    bool WantsDragFrom(CTirvonDrawObject& object, SPagePoint point) override;
    bool OwnsObject(CTirvonDrawObject& object) override;
    void OnHover(SPagePoint point) override;
    void OnLButtonUp(unsigned flags, SPagePoint point) override;
    void GetStatusText(std::string& text) override;

    // The offset of a page position moved by `change`: it keeps its sign
    // (a positive one stops at 0, a negative one at -1) unless `free`.
    static std::int32_t MovePageOffset(std::int32_t offset, std::int32_t change, bool free);

private:
    SObjPosPageServices services_;
};

class CTirvonSelectObjPosBar final : public CObjPosHandlerBase {
public:
    bool WantsDragFrom(CTirvonDrawObject& object, SPagePoint point) override;
    bool OwnsObject(CTirvonDrawObject& object) override;
    void DropItem(unsigned flags, SPagePoint point, int elementType, const char* itemCode) override;
    void OnHover(SPagePoint point) override;
    void OnDrag(SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void OnLButtonUp(unsigned flags, SPagePoint point) override;
    void GetStatusText(std::string& text) override;

    int GetTick() const { return tick_; }
    int GetStaff() const { return staff_; }
    int GetXOffset() const { return xOffset_; }

private:
    // Tick, staff and x offset under a page point in the measure.
    void TrackPoint(SPagePoint page, int measure);

    int tick_ = -1;
    int staff_ = -1;
    int lastMeasure_ = -1;
    int xOffset_ = 0; // from the staff's left edge
};

class CTirvonSelectObjPosProfile final : public CObjPosHandlerBase {
public:
    bool WantsDragFrom(CTirvonDrawObject& object, SPagePoint point) override;
    bool OwnsObject(CTirvonDrawObject& object) override;
    void OnDrag(SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void OnLButtonUp(unsigned flags, SPagePoint point) override;
    void GetStatusText(std::string& text) override;
};

class CTirvonSelectObjPosNote final : public CObjPosHandlerBase {
public:
    // The key from which new objects go to the right-hand part.
    static constexpr int kSplitKey = 72;

    CTirvonSelectObjPosNote();

    bool WantsDragFrom(CTirvonDrawObject& object, SPagePoint point) override;
    bool OwnsObject(CTirvonDrawObject& object) override;
    void DropItem(unsigned flags, SPagePoint point, int elementType, const char* itemCode) override;
    void OnHover(SPagePoint point) override;
    void OnDrag(SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void OnLButtonUp(unsigned flags, SPagePoint point) override;
    bool OnKeyDown(int code) override;
    void GetStatusText(std::string& text) override;
    void CancelPress() override;

    // Set by the selection while a bracket item of the palette hovers.
    void SetFreePlacement(bool on) override { freePlacement_ = on; }
    bool IsAltMove() const { return altMove_; }

private:
    bool freePlacement_ = false;
    struct SBracketDrag {
        CMIDIevent* element = nullptr;
        int part = -1;
        int index = -1;
        int position = 0; // the dragged end of an end drag
        int tick = -1; // the bracket's tick at the press
        SPagePoint press; // pointer at the press, page units
        SPagePoint centre; // the bracket's centre at the press
    };

    void ClearPressModes();
    int BracketBodyTick(SPagePoint page) const;
    void ReleaseBracketBody(SPagePoint page);
    void ReleaseBracketEnd(SPagePoint page);
    void ReleaseAltMove(CTirvonDrawObject& hot);
    void ReleaseReanchor(CTirvonDrawObject& hot);
    bool CopyAnOctave(bool keep, bool down);
    // Drops (objpos_note_drops.cpp).
    std::unique_ptr<CMIDIevent> MakeDropElement(
        int part, int key, int elementType, const char* itemCode, SPagePoint point);
    std::unique_ptr<CMIDIevent> MakeBracket(int part, SPagePoint point) const;
    std::unique_ptr<CMIDIevent> MakeOrnament(int part, int key, int code, bool& stepOpen);
    void StatusForPress(std::string& text, const CTirvonDrawObject* hot);

    bool altMove_ = false;
    bool bracketEnd_ = false;
    bool bracketBody_ = false;
    SBracketDrag bracket_;
    SPagePoint objectCentre_;
    SPagePoint pressPage_;
    int hoverX_ = 0; // pointer x while a palette item hovers
    int headOffset_ = 0;
};
