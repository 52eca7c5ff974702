// The build protocol: a fixed walk over the parts and elements of a document
// that turns them, through the operations of a build target, into a view's
// draw objects; and the services the stem layout reaches the view through.
#pragma once

#include "render/draw_object.h"

#include <cstdint>
#include <string>
#include <vector>

class CMIDIevent;
class CTirvonDoc;
class CVisMeasure;

namespace platform {
class TextMetrics;
}

// The elements a build of one page walks: for each part the ticks
// [partFirst, partEnd), which hold the ticks [first, end) around the page,
// and the list positions each pass walks, in part order.
struct SBuildWindow {
    std::int32_t first = 0;
    std::int32_t end = 0;
    std::vector<std::int32_t> partFirst;
    std::vector<std::int32_t> partEnd;
    std::vector<std::vector<int>> firstPass;
    std::vector<std::vector<int>> secondPass;
    // For each part, whether it has notes before its window and after it:
    // the build of every page has stem lines of the part there.
    std::vector<std::uint8_t> notesBefore;
    std::vector<std::uint8_t> notesAfter;

    bool Holds(std::int32_t tick) const { return tick >= first && tick < end; }
    bool HoldsInPart(int part, std::int32_t tick) const
    {
        const std::size_t p = static_cast<std::size_t>(part);
        return part >= 0 && p < partFirst.size() && tick >= partFirst[p] && tick < partEnd[p];
    }
};

class IDrawObjectBuildTarget {
public:
    virtual ~IDrawObjectBuildTarget() = default;

    // False abandons the walk (the target has laid out and built anew).
    virtual bool EnsureLayout() = 0;
    virtual void BeginBuild(const platform::TextMetrics& metrics) = 0;
    virtual void EndBuild() = 0;
    virtual void BeginPart() = 0;
    virtual void EndPart(int part, int endTick) = 0;
    virtual void ApplyLayoutOption(const CMIDIevent& option) = 0;
    virtual void AddNote(int part, CMIDIevent& note, int index) = 0;
    virtual void AddBeam(int part, CMIDIevent& beam, int index) = 0;
    virtual void AddStem(int part, int index) = 0;
    virtual void EndFirstPass() = 0;
    virtual void BuildMeasureGrid() = 0;
    virtual void BeginPartSecondPass() = 0;
    virtual void BuildEvent(CMIDIevent& element, int part, int index) = 0;
    virtual void FinishBuild() = 0;
    // Asked after BeginBuild: the elements this build walks; null for all.
    virtual const SBuildWindow* GetBuildWindow() const { return nullptr; }
};

class INoteStemLayoutContext {
public:
    virtual ~INoteStemLayoutContext() = default;

    virtual CTirvonDoc& GetDocument() = 0;
    virtual CTirvonDrawObject& CreateDrawObject(
        int part, int index, CMIDIevent* element, int tick, const CVisMeasure* measure)
        = 0;
    // Lays out the stem group between list positions first and last; the
    // reason only tells a reader of the code why the group closed.
    virtual void LayoutNoteGroup(int part, int first, int last, CMIDIevent* beam, int beamIndex, const char* reason)
        = 0;
    // Lengthens a line on its stem side.
    virtual void ExtendLine(CTirvonDrawObject* line, int amount) = 0;
    // Keeps an internal inconsistency for the one report after the build.
    virtual void ReportInternalError(std::string text) = 0;
};

struct SWalkContext {
    CTirvonDoc& doc;
    const platform::TextMetrics& metrics;
    IDrawObjectBuildTarget& target;
};

// Runs the two passes of the build over the document into the target.
void WalkDocumentIntoTarget(const SWalkContext& context);

// The internal inconsistencies one build met, reported once when it ends
// instead of one message per object.
class CBuildDiagnostics {
public:
    void Clear() { texts_.clear(); }
    void Add(std::string text);
    bool IsEmpty() const { return texts_.empty(); }
    const std::vector<std::string>& GetTexts() const { return texts_; }
    // All texts, one a line; a repeated text is given once with its count.
    std::string Summary() const;

private:
    std::vector<std::string> texts_;
};
