// Two small handlers of the selection:
//
//   slot 7  CTirvonSelectObjPosSys  moves elements placed relative to the
//           system, and drags horizontal (bracket) lines as a whole or by the
//           end handle; the selection hands it such drags and presses on the
//           length handle of a selected horizontal line.
//   slot 11 CTirvonSelectSplit      the "Split in left- and righthand parts"
//           tool: a drag along a staff moves every note and note-anchored
//           element passed over into the staff's left-hand part when it lies
//           left of the key under the pointer and into its right-hand part
//           otherwise, making the parts the staff lacks. With a time range
//           selected one click splits that range.
//
// Offsets in the positions they write are percent of the part's grid (lines)
// or page units (moved objects); ticks are the score's.
#pragma once

#include "interaction/objpos_handlers.h"

#include <functional>

class CTirvonSelectObjPosSys final : public CObjPosHandlerBase {
public:
    bool WantsDragFrom(CTirvonDrawObject& object, SPagePoint point) override;
    bool OwnsObject(CTirvonDrawObject& object) override;
    void OnDrag(SPagePoint point) override;
    void OnLButtonUp(unsigned flags, SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void GetStatusText(std::string& text) override;
    void CancelPress() override;

    bool IsLineDrag() const { return lineDrag_; }
    bool IsEndDrag() const { return endDrag_; }
    int GetXOffset() const { return xOffset_; }

private:
    void ClearLine();
    void ReleaseLineDrag(SPagePoint page);
    void ReleaseEndDrag(SPagePoint page);
    void ReleaseObjectMove();

    int measure_ = 0; // the visible measure the cursor refers to
    int xOffset_ = 0; // from that measure's left edge (moves) or the system's left x (lines)
    bool endDrag_ = false;
    bool lineDrag_ = false;
    CMIDIevent* line_ = nullptr; // the line being dragged; checked against the part before use
    int linePart_ = -1;
    int lineIndex_ = -1;
    int lineEnd_ = -1;
    int lineTime_ = -1;
    SPagePoint pressPoint_; // page point where a line drag began
    SPagePoint lineCentre_;
};

// What the split handler asks of the view.
struct SSplitServices {
    // Shows the wait cursor while a range is split (true) and back (false).
    std::function<void(bool busy)> showBusy;
};

class CTirvonSelectSplit final : public CObjPosHandlerBase {
public:
    explicit CTirvonSelectSplit(SSplitServices services = {});

    void OnDrag(SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void GetStatusText(std::string& text) override;

    // Moves the notes and note-anchored elements of the staff's parts in
    // [from, to) into the left-hand part below `key` (a key column, the
    // parts' pitch offset included) and into the right-hand part otherwise.
    // Elements the document refuses to delete stay where they are. True
    // when anything moved.
    bool SplitRange(int staff, int key, int from, int to);

    int GetLeftPart() const { return leftPart_; }
    int GetRightPart() const { return rightPart_; }

private:
    void MakeMissingParts(int staff);

    SSplitServices services_;
    int leftPart_ = -1;
    int rightPart_ = -1;
    int staff_ = -1;
    int measure_ = -1;
    int lastTick_ = -1;
};
