// The area-selection handler (slot 12), the tool every view starts with.
// A click selects the element under the pointer (Ctrl adds and removes), a
// drag over empty space draws a rubber band whose objects get selected, and
// a drag that starts on an object is handed, once it leaves the press square,
// to the handler that edits that object.
//
// Its own edit is the time stretch: with exactly two notes (or note-like
// symbols) of one part selected, a mostly vertical drag of one of them
// re-times it and every note and note-like symbol between the two,
// proportionally, the other one staying where it is. The part shows the
// stretched music while dragging (a preview outside the undo history that
// every view of the document sees); the release commits it as one undo step,
// Esc or a cancelled press puts the passage back.
//
// Times are ticks, kept as doubles where note-like symbols are placed by
// their drawn height; points are client points, page points page units.
#pragma once

#include "interaction/selection_handler.h"
#include "model/part.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What the handler needs beside the document.
struct SAreaServices {
    // Shows the clicked element in the view's element list when that window
    // exists; empty: there is none.
    std::function<void(int part, int index)> showInElementList;
};

class CTirvonSelectArea final : public CTirvonSelectionHandler {
public:
    explicit CTirvonSelectArea(SAreaServices services = {});
    ~CTirvonSelectArea() override;

    // --- the protocol -------------------------------------------------------------
    void OnDrag(SPagePoint point) override;
    void OnLButtonUp(unsigned flags, SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void GetStatusText(std::string& text) override;
    void Activate(bool active) override;
    bool OnKeyDown(int code) override;
    void CancelPress() override;

    // --- the stretch's steps --------------------------------------------------------
    // Prepares a stretch for a press on one of the two selected notes of a
    // part; false, with nothing prepared, when the conditions do not hold.
    bool PrepareStretch(SPagePoint point);
    // Moves the dragged start to the tick under the point, within the limits,
    // and shows the preview when it changed.
    void TrackStretch(SPagePoint point);
    // Shows the part stretched to the present new start (or as it was).
    void ApplyStretch();
    // Puts the part's own elements back; false when no preview was shown.
    bool RestoreEvents();
    // The stretched copies of the part's elements and the indexes of the
    // elements they replace; false when the stretch cannot be computed.
    bool ComputeStretchedEvents(CMIDItrack::Elements& copies, std::vector<int>& indexes) const;
    // The scale that takes `oldStart` to `newStart` with `anchor` fixed,
    // through the time map; false when it is not positive or would collapse
    // a stretch of the map.
    bool ComputeStretchScale(double anchor, double oldStart, double newStart, double& scale) const;
    // The time map's shift at a time: 0 before its first point, the last
    // shift after its last, linear between.
    double TimeMapAt(double tick) const;

    // --- state, for the view and the tests -----------------------------------------
    bool IsStretching() const { return stretching_; }
    bool IsStretchPrepared() const { return part_ >= 0; }
    bool IsPreviewShown() const { return !saved_.empty(); }
    bool IsBanding() const { return band_.has_value(); }
    double GetNewStart() const { return newStart_; }
    const std::vector<std::pair<double, double>>& GetTimeMap() const { return timeMap_; }

private:
    // The rubber band from the press to the pointer, in page units.
    struct SBand {
        SPagePoint from;
        SPagePoint to;
    };
    struct SMapRecord;

    void ClickRelease(unsigned flags, SPagePoint point);
    void CommitStretch();
    void FinishBand();
    void EndStretch();
    // Restores a shown preview and lets every view build again.
    void RestoreAndRefresh();
    void FallBackToOldStart();
    bool FillTables(int part, int hotIndex, int otherIndex);
    bool BuildTimeMap(int part);
    bool MakeMapRecords(int part, std::vector<SMapRecord>& records);
    void FindPivotAndEnds(int part);
    double TransformTime(double time, double scale) const;
    void PlaceStretchedSymbol(CMIDIevent& symbol, std::int32_t start) const;
    // The snapped tick of a raw one, the sign kept (negative ticks snap as
    // their mirror image).
    int SnapSigned(int raw) const;
    double LimitForward(double d) const;
    double LimitBackward(double d) const;
    SPageRect BandRect() const;

    SAreaServices services_;
    CMIDItrack::Elements saved_; // the part's own elements while a preview shows
    int savedPart_ = -1;
    std::vector<double> start_;
    std::vector<std::pair<double, double>> timeMap_; // (tick, shift), sorted by tick
    std::vector<double> end_;
    double limitEnd_ = 0;
    bool limitActive_ = false;
    int pivot_ = -1;
    double pivotEnd_ = 0;
    int part_ = -1;
    double anchor_ = 0;
    double oldStart_ = 0;
    double newStart_ = 0;
    double pointerTick_ = 0;
    int pressMeasure_ = -1;
    int pressStaff_ = -1;
    bool freeSymbols_ = false;
    SPagePoint pressPoint_;
    bool stretching_ = false;
    std::optional<SBand> band_;
};
