// The core score view without its window: it owns the draw objects of one
// view of a document, builds them through the build protocol (it is the
// build target and the stem layout's context), keeps the options the build
// reads (render/view_options.h) and its pages (render/view_pages.h), and
// answers hit tests. A view whose document changed since its last build
// (another view edited it) builds again before it is painted or hit-tested.
// A build after an edit makes the objects of the current page alone where a
// window around it stands for the whole score (see render/page_builds.h);
// the other pages are built when they are asked for.
#pragma once

#include "document/doc_views.h"
#include "model/objpos.h"
#include "platform/draw_types.h"
#include "platform/text_metrics.h"
#include "render/beat_stoppers.h"
#include "render/build_target.h"
#include "render/draw_object.h"
#include "render/page_builds.h"
#include "render/stem_layout.h"
#include "render/title_block.h"
#include "render/view_options.h"
#include "render/view_pages.h"
#include "render/view_selection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMIDIevent;
class CMIDItrack;
class CTirvonDoc;
class CVisMeasure;
class CVisMeasCreator;
class CLayoutGenerator;
class CScoreLayout;
struct SLogFont;
struct SBeatOfPart;
struct SSymbolRow;

namespace platform {
class Settings;
class TextMetrics;
} // namespace platform

// Where PlaceTextObject put a box.
struct STextPlacement {
    int kind = -1; // the reference kind that placed it (CObjPos::Kind*)
    int side = 0; // the note-side mode of a note reference
    std::int32_t anchorY = 0;
    int page = 0; // -1: every page it repeats on
    SPageRect rect;
    const CVisMeasure* measure = nullptr;
};

// One run of a tempo range within a column.
struct STempoRangeRect {
    const CVisMeasure* measure = nullptr;
    SPageRect rect;
};

// The marker of one lyric line's style profile.
struct SLyricProfileMarker {
    std::string text;
    SPageRect rect;
    CMIDIevent* profile = nullptr;
    int profileIndex = -1;
    int part = -1;
};

// A lyric profile moved by a drag of its marker: the copy to put in place
// of the profile at `profileIndex` of part 0.
struct SLyricProfileMove {
    int profileIndex = -1;
    std::unique_ptr<CMIDIevent> moved;
};

// A slur that belongs to the system after a forced break: it has
// "layout.nextbar" set, or a note of its part at its tick has.
bool StartsAfterForcedBreak(const CTirvonDoc& doc, int part, const CMIDIevent& element);

// The group size a beat subdivision into `count` parts is accepted with: 4
// for 4, else the largest divisor from count down to 2 that is below 4 or a
// prime; 0 when there is none.
int GetBeatGroupSize(int count);

class CTirvonCoreView : public IDrawObjectBuildTarget, public INoteStemLayoutContext {
public:
    // Reads the view's options from the settings (see render/view_options.h);
    // the document, settings and metrics must outlive the view.
    CTirvonCoreView(CTirvonDoc& doc, platform::Settings& settings, const platform::TextMetrics& metrics);
    // Writes the options that go back into the settings.
    ~CTirvonCoreView() override;
    CTirvonCoreView(const CTirvonCoreView&) = delete;
    CTirvonCoreView& operator=(const CTirvonCoreView&) = delete;

    // The selection that owns the interaction handlers; null gives back the
    // view's own one without handlers. Not owned.
    void SetSelection(IViewSelection* selection);
    IViewSelection& GetSelection() { return *selection_; }

    // --- refreshing ---------------------------------------------------------
    // The page size a full re-layout reads (the printer's paper; A4 by
    // default).
    void SetPrinterPageSize(std::int32_t width, std::int32_t height) { pages_.SetPrinterPageSize(width, height); }
    // Full re-layout (page size, measures and pages, current page) and build;
    // -1, changing nothing, for a document without parts.
    int Rebuild();
    // The build alone, of the current page where it can stand alone.
    void RebuildDrawObjects();
    // The first update: the area-selection handler becomes active, then the
    // full re-layout.
    void OnInitialUpdate();
    // A rebuild hint rebuilds and repaints every view; a repaint hint only
    // repaints (after a rebuild when the draw objects are stale).
    void OnUpdate(ViewHint hint);
    // The document changed since the last build.
    bool IsStale() const;
    // Builds again when stale.
    void EnsureCurrent();
    // The draw objects of every page, current.
    const CDrawObjectList& GetDrawObjects();
    // A list holding at least the current draw objects of the page: what
    // painting a page on the screen walks. A second page asked for at the
    // same state of the document builds every page.
    const CDrawObjectList& GetPageObjects(int page);
    // The object under a page point (see CDrawObjectList::HitTest), current.
    CTirvonDrawObject* HitTest(int page, SPagePoint point, int kindFilter = -1);
    // The problems the last build met; they were reported once when it ended.
    const CBuildDiagnostics& GetDiagnostics() const { return diagnostics_; }
    int GetBuildCount() const { return builds_.GetBuildCount(); }

    // --- pages (render/view_pages.h) ------------------------------------------
    std::int32_t GetPageWidth() const { return pages_.GetPageWidth(); }
    std::int32_t GetPageHeight() const { return pages_.GetPageHeight(); }
    int GetLastPage() const { return pages_.GetLastPage(); }
    int GetCurrentPage() const { return pages_.GetCurrentPage(); }
    // Clamped to 0..last page.
    void SetCurrentPage(int page) { pages_.SetCurrentPage(page); }

    // --- options ------------------------------------------------------------
    // What the build and the painter read of the settings and the score's
    // layout options.
    CViewOptions& GetOptions() { return options_; }
    const CViewOptions& GetOptions() const { return options_; }
    CStemLayout& GetStemLayout() { return stemLayout_; }

    // --- the build target ---------------------------------------------------
    bool EnsureLayout() override;
    void BeginBuild(const platform::TextMetrics& metrics) override;
    void EndBuild() override;
    void BeginPart() override;
    void EndPart(int part, int endTick) override;
    void ApplyLayoutOption(const CMIDIevent& option) override;
    void AddNote(int part, CMIDIevent& note, int index) override;
    void AddBeam(int part, CMIDIevent& beam, int index) override;
    void AddStem(int part, int index) override;
    void EndFirstPass() override;
    void BuildMeasureGrid() override;
    void BeginPartSecondPass() override;
    void BuildEvent(CMIDIevent& element, int part, int index) override;
    void FinishBuild() override;
    const SBuildWindow* GetBuildWindow() const override { return builds_.GetWindow(); }

    // --- the stem layout's context ------------------------------------------
    CTirvonDoc& GetDocument() override { return doc_; }
    CTirvonDrawObject& CreateDrawObject(
        int part, int index, CMIDIevent* element, int tick, const CVisMeasure* measure) override;
    void LayoutNoteGroup(int part, int first, int last, CMIDIevent* beam, int beamIndex, const char* reason) override;
    void ExtendLine(CTirvonDrawObject* line, int amount) override;
    void ReportInternalError(std::string text) override;

    // --- note heads, stems ----------------------------------------------------
    void AddSustainDots(int part);
    void SeparateContinuationDots();
    void ProcessStems(int part);

    // --- the measure grid -----------------------------------------------------
    CTirvonDrawObject* AddBeatMark(
        const CVisMeasure& measure, int tick, int band, std::int32_t x1, std::int32_t x2, const char* label);
    void BuildSubdivisionMarks();

    // --- placement and text -------------------------------------------------
    // Places a box of `size` for the element at the tick; 0, or -1 when no
    // visible measure holds the tick. A page reference with a negative x
    // offset gives the width back negated in `size`.
    int PlaceTextObject(int part, const CMIDIevent& element, int variant, int posIndex, int tick, bool measureEnd,
        SPagePoint& size, STextPlacement& out, bool forcedBreak = false);
    // The rectangle of a part's key at a tick; empty when it cannot be placed.
    SPageRect GetNoteRectAt(int part, int key, bool measureEnd, int tick, int& sideMode, std::int32_t* y = nullptr,
        int* page = nullptr, const CVisMeasure** measure = nullptr, bool forcedBreak = false);
    std::string ExpandTextPlaceholders(std::string_view text, const CVisMeasure* measure, int pageOverride = -1);
    // The extent of the text (a blank when empty) in the element's profile
    // font.
    platform::TextExtent MeasureTextExtent(const CMIDIevent& element, std::string_view text, int variant = 0);
    std::vector<STempoRangeRect> GetTempoRangeRects(const CMIDIevent& element);
    void BuildText(int part, CMIDIevent& element, int index);
    void BuildLyric(int part, CMIDIevent& element, int index);
    void BuildMarker(int part, CMIDIevent& element, int index);
    void BuildTimeSignature(int part, CMIDIevent& element, int index);
    void BuildCodeLabel(int part, CMIDIevent& element, int index);

    // --- lines, slurs, symbols ------------------------------------------------
    // The end handle of a line-like element; its centre relative to its
    // measure, or (-1, -1) when it cannot be placed.
    SPagePoint PlaceLineEndHandle(
        int part, CMIDIevent& element, int variant, int index, int posIndex, int tick, bool shift);
    void BuildLineSegments(int part, CMIDIevent& element, int index, SPagePoint start, SPagePoint end, int startTick,
        int endTick, bool fixedX, bool connection);
    void BuildLine(int part, CMIDIevent& element, int index);
    void BuildSlur(int part, CMIDIevent& element, int index);
    // The end (position 0 or 1) of a slur that neither it nor its profile
    // places: its handle beside the outer note of the part at the tick, on
    // the side the slur bends to; its centre relative to its measure, or
    // (-1, -1) when the part has no note there.
    SPagePoint PlaceSlurEndAtNote(int part, CMIDIevent& element, int index, int posIndex, int tick, bool right);
    // The three points of a slur (start, middle, end), relative to their
    // measures; each end that is not placed stands at its note, and then a
    // middle that is not placed bends out beyond both ends.
    std::array<SPagePoint, 3> PlaceSlurPoints(int part, CMIDIevent& element, int index, const int (&ticks)[3]);
    // The x, relative to its measure, of the side of the outermost of
    // `outer` and the heads of the part's notes from `first` to `last` tick.
    std::int32_t OutermostBesideNotes(int part, int first, int last, bool right, bool forcedBreak, std::int32_t outer);
    void BuildSymbol(int part, CMIDIevent& element, int index);

    // --- voice connections ----------------------------------------------------
    void PairVoiceConnections();
    void ConnectNotes(const CTirvonDrawObject& from, const CTirvonDrawObject& to, int startSide, int endSide);
    bool ClearVoiceConnectionSelection();
    CTirvonDrawObject* GetSelectedVoiceConnection();
    // Selects the connection nearest to `point` (both in device pixels,
    // `toDevice` maps page units to them) closer than 5 pixels.
    bool SelectVoiceConnectionAt(SPagePoint point, const std::function<SPagePoint(SPagePoint)>& toDevice);

    // --- lyric profile markers ------------------------------------------------
    std::vector<SLyricProfileMarker> GetLyricProfileMarkers(int page);
    // The system handler is active and the page point lies in a marker of
    // the current page.
    bool HitLyricProfileMarker(SPagePoint point);
    // The profile that moves the lyric line of the marker under `from`
    // sideways by `dx` page units, for CTirvonDoc::ChangeProfile to write;
    // nothing when the system handler is not active, no marker is there or
    // `dx` is 0.
    std::optional<SLyricProfileMove> FindLyricProfileMove(SPagePoint from, std::int32_t dx);

protected:
    // A view with its window repaints; the headless view has nothing to do.
    virtual void Invalidate() { }
    // Called when a build has ended: a view with its windows refills its
    // element list and part overview there.
    virtual void OnBuildEnded() { }

private:
    // What PlaceTextObject places, for its steps by reference kind.
    struct SPlacementRequest {
        int part;
        const CMIDIevent& element;
        int tick;
        bool measureEnd;
        bool forcedBreak;
        const CVisMeasure& measure;
        const CMIDItrack* track;
        std::int32_t grid; // the band size offsets in percent are taken of
        int sub; // the reference's sub-option
        std::int32_t refOffset;
        SPagePoint size;
    };
    // The beam of one stem group.
    struct SBeamSpan {
        int part;
        CMIDIevent* beam;
        int beamIndex;
        std::int32_t t0;
        std::int32_t t1;
        bool leftHand;
    };
    bool CutLinesToBeam(
        const SBeamSpan& span, const CTirvonDrawObject& first, const CTirvonDrawObject& last, std::int32_t& reach);
    void StopLineAtHead(int part, CTirvonDrawObject& line);
    SPageRect PlaceByNote(const SPlacementRequest& request, STextPlacement& out);
    SPageRect PlaceBySystem(const SPlacementRequest& request, bool staff, int& direction);
    SPageRect PlaceByStem(const SPlacementRequest& request, STextPlacement& out, int& direction);
    void PlaceOnPage(
        SPlacementRequest& request, const CObjPos::Offsets& offsets, const CObjPos* own, STextPlacement& out);

    // Builds the page, or every page for CPageBuilds::AllPages (also when a
    // build of every page runs, or the page's window cannot stand alone).
    void BuildDrawObjects(int page);
    // Whether a position of the element, or of its profile, places it on
    // pages by reference (then any page may show it); the profiles'
    // answers are kept by profile name.
    bool IsPlacedByPage(const CMIDIevent& element, std::map<std::string, bool, std::less<>>& profilesPlacing) const;
    bool InBuildWindow(const CVisMeasure& measure) const;
    const CVisMeasCreator& Measures() const;
    const CLayoutGenerator& Bands() const;
    const CVisMeasure* MeasureAt(int tick, bool preferPrevious, bool forcedBreak = false);
    std::int32_t PartBandSize(int part) const;
    platform::FontSpec FontOf(const SLogFont& font) const;
    // The stored position of an element as the build uses it: the copy the
    // title-block rules made, else the element's own.
    const CObjPos& PositionOf(const CMIDIevent& element, int posIndex) const;
    void PlaceTitleBlock();
    void ReplicateAllPageObjects();
    // Sets apart the texts of the build that overlap each other or note
    // heads, and keeps them inside the printable area (render/text_spacing.h).
    void SetTextsApart();
    // The reference kind that places the element: its own, else its profile's.
    int PlacementKindOf(const CMIDIevent& element) const;
    // Reports the build's problems (see CPageBuilds::ProblemsToReport).
    void ReportDiagnostics(bool onePage);
    void BuildMarkerText(int part, CMIDIevent& element, int index, const CVisMeasure& measure);
    void BuildPedalMark(int part, CMIDIevent& element, int index);
    void BuildMeasureBreakMark(int part, CMIDIevent& element, int index);
    void BuildPlacedBox(
        int part, CMIDIevent& element, int index, SPagePoint size, const char* label, std::int16_t layer);
    void BuildCrescendoOrOrnament(int part, CMIDIevent& element, int index);
    bool BuildGraceHead(int part, CMIDIevent& element, int index, int relative);
    SPageRect GlyphBox(const CMIDIevent& element, const SSymbolRow& row, const std::string& label,
        const STextPlacement& placed, SPagePoint& ref);
    void AddLastLineSegment(int part, CMIDIevent* element, int index, SLineSegment segment, std::int32_t startMargin,
        std::int32_t endMargin, bool startApplies, bool endApplies, bool alongX, const CVisMeasure& measure,
        bool connection);
    void AddStemHandles();
    void SplitVerticalLines();
    void AddVerticalPiece(const CTirvonDrawObject& vertical, std::int16_t page, const SLineSegment& segment,
        const CTirvonDrawObject& first, const CTirvonDrawObject& last);
    void AddKeySignatureFrames();
    void AddSubdivisionMarks(
        const CVisMeasure& measure, const SBeatOfPart& beat, const std::vector<const CMIDIevent*>& beams);

    CTirvonDoc& doc_;
    CScoreLayout& layout_;
    const platform::TextMetrics& metrics_;
    CBasicViewSelection ownSelection_;
    IViewSelection* selection_ = &ownSelection_;
    CDrawObjectList drawObjects_;
    CPageBuilds builds_;
    CViewOptions options_;
    CStemLayout stemLayout_;
    int codeLabelTick_ = 0;
    int codeLabelOffset_ = 0;
    CViewPages pages_;
    int relayoutDepth_ = 0;
    // The first list position of the part whose first pass runs: a part's
    // first pass only makes objects of that part.
    std::size_t partStart_ = 0;
    CBuildDiagnostics diagnostics_;
    std::vector<std::int32_t> offsets_; // note offsets of one beat, reused
    CBeatStoppers beatStoppers_; // for the beat marks of the grid being built
    std::vector<CTirvonDrawObject*> groupLines_; // the stem lines of one group, reused
    // Copies of positions that the title-block rules moved; the document's
    // own elements stay as they are.
    TitleBlockMoves titlePositions_;
    // Continuation dots of the notes taking part in the voice pairing, by
    // note and tick, for ConnectNotes.
    std::map<const CMIDIevent*, std::map<int, const CTirvonDrawObject*>> pairingDots_;
};
