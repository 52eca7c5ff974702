// The text block handler (slots 2 and 3): it draws, moves, resizes and
// re-anchors text blocks, the rich-text elements (0x1091) that the layout
// places on a page or at a tick of the music and that the measures may flow
// around. One object serves each slot: slot 2 makes blocks fixed to the
// current page (tool 32974), slot 3 blocks anchored to the tick at their
// vertical centre (tool 32975). A drag on empty space draws a new block and
// opens it in the view's in-place editor; a drag on a block moves it, a
// drag on one of its handles resizes it; the block's menu sets its wrapping
// and the pages it shows on and opens it for editing again.
//
// The drag is a state machine over the press, the drags and the release; its
// frame is the selection's tracker rectangle, drawn over the page.
#pragma once

#include "interaction/selection_handler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CMIDIevent;

// Where a point lies on a block's frame: outside it, inside it away from the
// handles, or on one of the eight resize handles inside its edges.
enum class ETrackerHit { Outside, Inside, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// The hit of a page point on a normalised rectangle whose handles are
// `handle` page units square, inside the corners and the edges' middles.
ETrackerHit HitTrackerHandles(const SPageRect& rect, SPagePoint point, std::int32_t handle);
// The rectangle moved (Inside) or resized (a handle) by `move` page units.
SPageRect ApplyTrackerMove(const SPageRect& rect, ETrackerHit hit, SPagePoint move);

// What the handler needs of the view's window.
struct STextBlockServices {
    // Ends the view's in-place text edit; false when none was open.
    std::function<bool()> endRichEdit;
    std::function<bool()> isRichEditing;
    // Opens the in-place editor on a block of the document over a rectangle
    // of the current page (page units).
    std::function<void(CMIDIevent& block, const SPageRect& rect)> beginRichEdit;
    // The pointer's shape for where it lies on the block under it.
    std::function<void(ETrackerHit hit)> showPointer;
};

class CTirvonSelectText final : public CTirvonSelectionHandler {
public:
    // `mode` is the tool command: cmd::ToolTextFree or cmd::ToolTextNote.
    CTirvonSelectText(int mode, STextBlockServices services);

    bool OwnsObject(CTirvonDrawObject& object) override;
    // Space nudges the block under the mouse as on every positioned object.
    bool OnKeyDown(int code) override;
    // Only a drag that began on one of the block's resize handles is handed
    // over.
    bool WantsDragFrom(CTirvonDrawObject& object, SPagePoint point) override;
    void OnHover(SPagePoint point) override;
    void OnDrag(SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void OnLButtonUp(unsigned flags, SPagePoint point) override;
    void OnContextMenu() override;
    void GetStatusText(std::string& text) override;
    void CancelPress() override;

    int GetMode() const { return mode_; }
    // The wrapping of new blocks: cmd::TextNewWrapAround, TextNewSolid or
    // TextNewNoBackground.
    int GetNewBlockWrapping() const { return newWrapping_; }
    bool IsDragging() const { return drag_.has_value(); }

private:
    struct SBlockDrag {
        bool newBlock = false;
        ETrackerHit hit = ETrackerHit::Inside;
        SPagePoint start;      // page point of the press
        SPageRect startRect;   // the block's frame at the press (normalised)
        CMIDIevent* element = nullptr; // the block moved; null for a new one
        int part = -1;
        int index = -1;
    };

    void RegisterCommands();
    std::int32_t HandleSize(int part) const;
    SPageRect DragRect(const SBlockDrag& drag, SPagePoint page) const;
    // Writes the block dragged to `rect` (normalised) as one undo step.
    void FinishDrag(const SBlockDrag& drag, const SPageRect& rect);
    std::unique_ptr<CMIDIevent> MakeNewBlock();
    // Anchors the block to the measure under its centre line (or its left
    // or right edge); false when none lies there.
    bool AnchorToMusic(CMIDIevent& block, const SPageRect& rect) const;
    // Changes the hot block by `change` as one undo step, then lays out.
    void ChangeHotBlock(const std::function<void(CMIDIevent&)>& change);
    void EditHotBlock();

    int mode_;
    STextBlockServices services_;
    int newWrapping_;
    std::optional<SBlockDrag> drag_;
};
