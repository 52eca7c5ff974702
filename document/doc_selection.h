// The selection of one document: its mode, the tick range of a range
// selection and the walk over the selected elements. The selected flags of
// parts and elements live in the score; this reads and sets them. The walk
// keeps in step with the edits through KeepWalkOnInsert and KeepWalkOnDelete,
// which the document's edit operations call.
#pragma once

#include "model/element.h"
#include "model/midi_file.h"
#include "model/part.h"

#include <cstdint>

// Selection modes.
namespace tn_select {
constexpr int None = 0;
constexpr int All = 1;
constexpr int Parts = 2;
constexpr int Elements = 3;
constexpr int Range = 4;
} // namespace tn_select

class CDocSelection {
public:
    // `score` is the document's and outlives the selection.
    explicit CDocSelection(CMIDIfile& score);
    CDocSelection(const CDocSelection&) = delete;
    CDocSelection& operator=(const CDocSelection&) = delete;

    // The mode; `start` and `end` receive the range [start, end).
    int Get(int* start = nullptr, int* end = nullptr) const;
    int GetMode() const { return mode_; }
    std::int32_t GetRangeStart() const { return rangeStart_; }
    std::int32_t GetRangeEnd() const { return rangeEnd_; }
    // Sets the mode and the range as they stand, flags untouched (a
    // clipboard block's selection, the end of a deletion).
    void Set(int mode, std::int32_t start, std::int32_t end);
    void SetMode(int mode) { mode_ = mode; }
    void SetRange(std::int32_t start, std::int32_t end);

    // Whether the part (elementIndex negative) or the element is selected;
    // platform::InvalidArgumentError for a part or element that is not there.
    bool IsSelected(int partIndex, int elementIndex) const;
    // Whether the element at `elementIndex` (which must exist) of `part`,
    // the part at `partIndex`, is selected.
    bool IsElementSelected(int partIndex, const CMIDItrack& part, int elementIndex) const;

    // No selection and no part or element flag set.
    void Clear();
    // Every part's and element's flag cleared; the mode stays.
    void ClearFlags();
    // partIndex negative: all (toggle switches between all and none);
    // elementIndex negative: the part; else the element.
    void Select(int partIndex, int elementIndex, bool toggle, bool value);
    void SelectRange(int start, int end, bool extend);

    // Walk the selected elements in part and element order; null at the end.
    CMIDIevent* First(int& partIndex, int& elementIndex);
    CMIDIevent* Next(int& partIndex, int& elementIndex);
    // An element was inserted at or deleted from `elementIndex` of the part.
    void KeepWalkOnInsert(int partIndex, int elementIndex);
    void KeepWalkOnDelete(int partIndex, int elementIndex);

private:
    CMIDItrack& PartOrThrow(int partIndex) const;

    CMIDIfile& score_;
    int mode_ = tn_select::None;
    std::int32_t rangeStart_ = -1;
    std::int32_t rangeEnd_ = -1;
    int walkPart_ = 0;
    int walkIndex_ = -1;
};
