// The undo history of one document: the steps that can be undone, the step
// being recorded (the current step, which the next undo reverses) and the
// steps that can be redone. Undo and redo both apply a step; applying it
// exchanges each atom's state with the document's.
#pragma once

#include "document/doc_action.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTirvonDoc;

class CDocUndoManager {
public:
    // Undo steps longer than this are shown cut.
    static constexpr std::size_t MaxDescription = 32;

    explicit CDocUndoManager(CTirvonDoc& document);
    ~CDocUndoManager();
    CDocUndoManager(const CDocUndoManager&) = delete;
    CDocUndoManager& operator=(const CDocUndoManager&) = delete;

    // Opens a step named by string `id` with %1 = text1 and %2 = text2 and
    // raises the document's change counter. The step is recorded only once
    // it holds a change: its first atom files the previous step (at the
    // undo limit the oldest step is dropped), deletes the redo list and
    // marks the document modified. A step that gets no atom before the next
    // one opens, or before an undo or redo, vanishes and leaves the history,
    // the redo list and the modified flag as they were.
    CDocAction& BeginAction(unsigned id, std::string_view text1, std::string_view text2);
    // A new atom appended to the step being recorded; null (nothing
    // recorded) when no step is open.
    CDocAtomAction* AddAtom(int kind, int partIndex, int elementIndex);

    // Undoes the current step; true when an atom concerned part 0, and the
    // whole score must be laid out again. With nothing to undo after steps
    // were dropped at the limit, says so once (str::UndoLimitReached).
    bool Undo();
    // Redoes the last undone step; the same result.
    bool Redo();
    // Runs the atoms of `step` from the last to the first, then reverses
    // them; marks the document modified and raises its change counter.
    // True when an atom had part index 0.
    bool Apply(CDocAction& step);

    // The step that changes join: the one opened last, also while it is
    // still without atoms; null when none is open.
    CDocAction* GetCurrent() const { return opened_ ? opened_.get() : current_.get(); }
    // The step that Undo would undo, which holds a change; null for none.
    CDocAction* GetUndoStep() const { return current_.get(); }
    // The name of the step that Redo would redo; empty when there is none.
    std::string GetRedoText() const;
    // Steps were dropped at the undo limit since the history began.
    bool IsTruncated() const { return truncated_; }

    // Forgets every step (a file was read into the document).
    void ClearHistory();
    // The document was written in its present state.
    void MarkWritten();

private:
    void FileCurrentStep();
    // The opened step takes its first atom: it becomes the current step.
    void RecordOpenedStep();
    void ApplyAtom(CDocAtomAction& atom);
    void ApplyPartHeader(CDocAtomAction& atom);
    void ApplyPartElements(CDocAtomAction& atom);
    void ApplyPartInserted(CDocAtomAction& atom);
    void ApplyPartRemoved(CDocAtomAction& atom);
    void ApplyPartsSwapped(CDocAtomAction& atom);
    void ApplyElementInserted(CDocAtomAction& atom);
    void ApplyElementRemoved(CDocAtomAction& atom);
    void RenormalizePartInfos(const CDocAction& step);
    CMIDItrack& PartAt(int index) const;

    CTirvonDoc& document_;
    std::vector<std::unique_ptr<CDocAction>> history_; // oldest first, without the current step
    std::unique_ptr<CDocAction> current_;
    // Opened, without atoms yet: not part of the history.
    std::unique_ptr<CDocAction> opened_;
    std::vector<std::unique_ptr<CDocAction>> redo_;    // the most recently undone last
    bool truncated_ = false;
    // The state before the oldest step of the history is the one last
    // written (or read), so undoing every step leaves nothing to save.
    bool oldestStateWritten_ = true;
};
