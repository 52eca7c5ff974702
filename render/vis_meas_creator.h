// The measure and page layout of one document: turns the meter, key and
// layout elements of the global part into visible measures, places them in
// column areas on pages, stretches them to fill columns, keeps reserved page
// rectangles free, and answers which measure holds a tick and how a tick is
// written as bar and beat.
//
// Lengths are page units (0.01 mm), y growing downwards from the page's top
// edge; times are ticks. A measure pointer handed out stays valid until the
// next layout (ClearMeasures or AddMeasure).
#pragma once

#include "document/tirvon_doc.h"
#include "render/page_geometry.h"
#include "render/vis_measure.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {
class Prompts;
}
class CLayoutGenerator;

class CVisMeasCreator {
public:
    // A rectangle kept free of music on some pages.
    struct pagerect {
        static constexpr std::int32_t EveryPage = -1;
        static constexpr std::int32_t OddPages = -2;  // indexes 1, 3, 5 ...
        static constexpr std::int32_t EvenPages = -3; // indexes 0, 2, 4 ...

        SPageRect rect;
        std::int32_t pageFilter = EveryPage; // or a page index from 0

        bool Admits(int page) const;
    };

    using PageMarginMap = std::map<int, SPageMargins>;

    static constexpr std::int32_t DefaultSizePerQuarter = 750;
    static constexpr std::int32_t StretchNone = 0;
    static constexpr std::int32_t StretchLastColumn = 1;
    static constexpr std::int32_t StretchLastPage = 2;

    // `prompts` shows the internal-error messages; it must outlive the layout.
    explicit CVisMeasCreator(platform::Prompts& prompts);
    ~CVisMeasCreator();
    CVisMeasCreator(const CVisMeasCreator&) = delete;
    CVisMeasCreator& operator=(const CVisMeasCreator&) = delete;

    // --- filling: one layout is ClearMeasures, SetPageSize, SetBandLayout,
    // Reset, then AddMeasure (with the setters between) and Finish.
    void ClearMeasures();
    void SetPageSize(std::int32_t width, std::int32_t height);
    // The staff bands whose width makes the column; must stay alive while the
    // layout is built.
    void SetBandLayout(const CLayoutGenerator* bands) { bands_ = bands; }
    // Starts a new layout: every page takes `defaultMargins` unless the map
    // gives it margins of its own (keys are page indexes from 0).
    void Reset(const SPageMargins& defaultMargins, PageMarginMap pageMargins);
    // A size above 0 replaces the height of a quarter note; stretch modes 0 to
    // 2 replace the mode, other values are ignored. The percent is only shown
    // to the user and has no effect.
    void SetUnits(std::int32_t sizePerQuarter, std::int32_t percent, std::int32_t stretchMode);
    // An empty text means none; with nextOnly the text holds for the next
    // measure only. Returns the text's length.
    int SetBeatPattern(std::string_view text, bool nextOnly);
    void AddPageRect(std::int32_t pageFilter, const SPageRect& rect);
    // Appends a measure and allocates its height. fullBeats -1 means beats.
    void AddMeasure(int beats, int denominator, int keySignature, std::int32_t length, std::uint16_t flags,
        int fullBeats, std::int32_t upbeat);
    // Appends the last measure of a score whose song ends `beats` beats into
    // a measure of the meter `fullBeats`/`denominator`: its beats count from
    // its start, and it takes the first beats of the meter's beat pattern, so
    // that its closing bar line stands at its end.
    void AddShortLastMeasure(int beats, int fullBeats, int denominator, int keySignature, std::int32_t length,
        std::uint16_t flags);
    // Completes the layout and returns the index of the last page.
    int Finish();
    // The score length the layout was built for.
    void SetScoreLength(std::int32_t ticks) { scoreLength_ = ticks; }
    std::int32_t GetScoreLength() const { return scoreLength_; }

    // --- queries
    // The measure holding the tick, or -1 (a negative tick, no measures).
    // With preferPrevious a tick on a measure's start answers the measure
    // before. A tick at or after the end answers the last measure.
    int TickToMeasureIndex(std::int32_t tick, bool preferPrevious) const;
    // The internal-error text for a tick that no measure holds: the tick and
    // the total ticks (0 without measures).
    std::string NoMeasureText(std::int32_t tick) const;
    // As TickToMeasureIndex, with an internal-error message when no measure
    // holds the tick. InvalidArgumentError when there is no measure at all.
    const CVisMeasure* GetMeasureAtTick(std::int32_t tick, bool preferPrevious = false) const;
    // As GetMeasureAtTick without a message, but a tick in the last beat
    // before a measure that begins a column area belongs to that measure.
    const CVisMeasure* FindMeasureForTick(std::int32_t tick, bool preferPrevious = false) const;
    // InvalidArgumentError outside 0..GetMeasureCount()-1.
    const CVisMeasure& GetMeasure(int index) const;
    int GetMeasureCount() const { return static_cast<int>(measures_.size()); }
    bool IsEmpty() const { return measures_.empty(); }
    // The index of the last page, as Finish returned it (the page count is
    // one more).
    int GetLastPage() const { return lastPage_; }
    // The end tick of the last measure; InvalidArgumentError without one.
    std::int32_t GetTotalTicks() const;
    // The first measure on the page or a later one; -1 when none.
    int FirstMeasureOnPage(int page) const;
    // `last` receives the last measure of the measure's column area, `next`
    // the first measure of the following area (null and false when none).
    bool GetAreaBounds(const CVisMeasure& measure, const CVisMeasure** last, const CVisMeasure** next) const;
    // "bar:beat" or "bar:beat.tick"; "@tick" for a negative tick.
    std::string FormatPosition(std::int32_t tick) const;
    // The tick of a position text ("@tick", or bar, beat and tick separated
    // by ".", ":" or ",").
    std::int32_t ParsePosition(std::string_view text) const;

    // The bar number shown is the layout index + this + 1; kept across
    // layouts.
    void SetMeasureNumberOffset(int offset) { measureNumberOffset_ = offset; }
    int GetMeasureNumberOffset() const { return measureNumberOffset_; }

    const std::vector<std::unique_ptr<CVisMeasArea>>& GetAreas() const { return areas_; }
    const std::vector<pagerect>& GetPageRects() const { return pageRects_; }
    int GetColumns() const { return columns_; }
    std::int32_t GetColumnPitch() const { return columnPitch_; }
    std::int32_t GetColumnWidth() const { return columnWidth_; }
    std::int32_t GetSizePerQuarter() const { return sizePerQuarter_; }
    std::int32_t GetStretchMode() const { return stretchMode_; }

private:
    // The position of the allocation and the page geometry it uses, kept
    // aside while the rest of a pass is measured ahead.
    struct SFillState {
        std::optional<CVisMeasArea> area;
        int page = 0;
        int column = 0;
        int columns = 1;
        std::int32_t columnPitch = 0;
        std::int32_t columnWidth = 0;
        std::int32_t defaultLeft = 0;
        std::int32_t defaultRight = 0;
        SPageMargins margins;
        bool rectsGivenUp = false;
    };
    // The layout of the measures from a column break on (or of all measures,
    // before any break): allocated only as far as the breaks ask, and spread
    // over its areas one area at a time, as a whole pass would spread them.
    struct SPass {
        int firstMeasure = 0;
        int firstArea = 0;
        int nextMeasure = 0;          // the next measure to allocate
        bool complete = false;        // every measure allocated, the last columns closed
        std::size_t checkedAreas = 0; // areas judged by the height filter
        bool greedy = false;          // no measure of the pass stretches
        std::int64_t measuresHeight = 0;
        std::int64_t areasHeight = 0; // of every area the whole pass fills
        int spreadArea = 0;           // the next area to get its end measure
        int spreadMeasure = 0;
        std::int64_t areasSoFar = 0;
        std::int64_t measuresSoFar = 0;
    };
    // Pages from `first` to `last` that lay out alike: the same margins and
    // reserved rectangles of their own (or none), so that a layout moved
    // from one of them to another, in whole columns, stays the same.
    struct SPageRun {
        int first = 0;
        int last = 0;
        bool columnsAlike = false; // no rectangle on them and the last page not filled
    };
    // The height of the areas from a measure that begins an area to the end
    // of the layout, remembered by where that area lies (page run, parity
    // where odd and even pages differ, and column unless columns are alike)
    // and by how many columns ahead the layout ends, in the same run.
    struct SAhead {
        int run = 0;
        int parity = 0;
        int column = 0;
        std::int32_t top = 0;
        std::int32_t left = 0;
        std::int64_t areasHeight = 0;
        std::int64_t columnsAhead = 0;
        int next = -1; // the next place remembered for the same measure

        bool SamePlace(const SAhead& o) const
        {
            return run == o.run && parity == o.parity && column == o.column && top == o.top && left == o.left;
        }
    };
    struct SAheadStep {
        int measure = 0;
        SAhead place;
        std::int64_t heightBefore = 0;
        std::int64_t columnAt = 0;
    };

    // Page geometry and areas (meas_creator_fill.cpp).
    void SelectPageGeometry(int page);
    const SPageMargins& MarginsOf(int page) const;
    std::int32_t BottomLimitOf(const SPageMargins& margins) const;
    // The bottom limit of the current page: its height less its bottom margin.
    std::int32_t BottomLimit() const;
    // From the top margin of a page to its bottom limit.
    std::int32_t UsableHeight(int page) const;
    void NewArea(std::int32_t columnX, std::int32_t y);
    void NewAreaAt(std::int32_t left, std::int32_t y);
    // Keeps the open area (or, measuring ahead, counts its height) when it
    // is high enough.
    void CloseArea(std::int32_t y);
    void NextColumn();
    std::int32_t CurrentColumnX() const;
    // Places a height in the open area, moving past reserved rectangles and
    // on to the next column or page as needed; returns the height placed
    // (cut to what a page can hold).
    std::int32_t AllocateHeight(std::int32_t height);
    const pagerect* FindPageRect(int page, const SPageRect& rect) const;
    void FillColumn();
    // The page has margins or a reserved rectangle of its own.
    bool IsKeyedPage(int page) const;
    std::int32_t MeasureHeight(const CVisMeasure& measure) const;
    SFillState SaveFill() const;
    void RestoreFill(const SFillState& state);

    // Finishing (meas_creator_finish.cpp).
    // Closes the open area and, stretching, fills the rest of its column or
    // page.
    void CloseLastColumns(std::int32_t mode);
    // Areas lower than a few quarter notes are dropped once the layout is
    // complete.
    bool IsKeptArea(const CVisMeasArea& area) const;
    // The last step moved onto a page that holds nothing.
    void DropEmptyLastPage();
    void SpreadMeasures(int firstMeasure, int endMeasure, int firstArea, int endArea);
    void AssignPositions();
    void ReportUncovered(int covered) const;

    // Column breaks (meas_creator_breaks.cpp).
    void ApplyMeasureBreaks();
    // The first area whose end measure is at or after `measure`, or -1.
    int FindBreakHolder(int measure, int startArea, int endBefore);
    // Ends area `holder` at measure `breakAt` and starts a pass from there.
    void RestartAfter(int holder, int breakAt);
    void StartPass(int firstMeasure, int firstArea);
    // Allocates the pass's next measure or closes its last columns; false
    // when the pass is complete.
    bool AdvancePass();
    // Allocates until the area exists; false when the pass ends before it.
    bool HasArea(int area);
    int EndMeasureOf(int area);
    void SpreadNextArea();
    void PrepareLookAhead();
    // The height of every area the pass fills from the present position, or
    // nothing when filling them would give up the reserved rectangles.
    std::optional<std::int64_t> MeasureAhead(int fromMeasure);
    // Where the open area lies, as far as the rest of the layout can tell.
    SAhead AheadPlace(int run) const;
    void FindPageRuns();
    int PageRunOf(int page) const;
    // The column of the allocation counted from the start of its page run.
    std::int64_t ColumnInRun(int run) const;
    std::int64_t LastColumnOfRun(int run) const;

    // Queries (meas_creator_query.cpp).
    int SearchMeasure(std::int32_t tick, int low, int high) const;
    std::int64_t BeatLength(const CVisMeasure& measure) const;
    void ReportNoMeasure(std::int32_t tick) const;

    platform::Prompts& prompts_;
    std::vector<std::unique_ptr<CVisMeasArea>> areas_;
    mutable int cachedMeasure_ = -1; // the last tick lookup's hit
    bool rectsGivenUp_ = false;      // no page has room beside the reserved rectangles
    int columns_ = 1;
    std::int32_t columnPitch_ = 0;
    std::int32_t columnWidth_ = 0;
    std::int32_t defaultLeft_ = 0;
    std::int32_t defaultRight_ = 0;
    int currentColumn_ = 0;
    int currentPage_ = 0;
    std::int32_t pageHeight_ = CTirvonDoc::DefaultPageHeight;
    std::int32_t pageWidth_ = CTirvonDoc::DefaultPageWidth;
    SPageMargins pageMargins_;
    SPageMargins defaultMargins_;
    PageMarginMap marginMap_;
    int measureNumberOffset_ = 0;
    std::optional<std::string> nextPattern_;
    std::optional<std::string> patternInForce_;
    std::vector<CVisMeasure> measures_;
    std::vector<pagerect> pageRects_;
    // Indexes into pageRects_ by page filter, so that a page looks only at
    // the rectangles it admits; and the largest filter of them all.
    std::unordered_map<std::int32_t, std::vector<std::size_t>> rectsByFilter_;
    std::vector<std::int32_t> heights_;
    std::vector<std::int32_t> stretchMarks_;
    std::unique_ptr<CVisMeasArea> currentArea_;
    std::int32_t sizePerQuarter_ = DefaultSizePerQuarter;
    std::int32_t stretchMode_ = StretchLastColumn;
    std::int32_t scoreLength_ = 0;
    const CLayoutGenerator* bands_ = nullptr;
    int lastPage_ = 0;
    // Column breaks.
    SPass pass_;
    bool probing_ = false;         // measuring ahead: closed areas are only counted
    std::int64_t probedHeight_ = 0;
    bool lookAhead_ = false;       // heights and rectangles stay as they are in every pass
    bool lookAheadPrepared_ = false;
    bool parityRects_ = false;
    std::vector<SPageRun> pageRuns_;
    int lastStretchMark_ = -1;     // the last measure that stretches
    std::vector<std::int64_t> heightsFrom_; // the heights from each measure to the end
    std::vector<SAhead> ahead_;
    std::vector<int> aheadFirst_; // by the measure that begins the area, into ahead_
    std::vector<SAheadStep> aheadSteps_;
};
