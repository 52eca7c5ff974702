// What a view keeps from one build of its draw objects to the next: which
// pages its list holds and at which state of the document, how many builds
// ended and at which state the last one did, the tick window a build of one
// page walks, the text extents already measured, and the problems a build of
// one page already reported.
//
// A build of one page walks the elements of a window of ticks around the
// page, with a margin of a page and two measures on each side, widened for
// each part to measure starts where none of its elements sounds or spans
// across; plus the elements that
// carry state along their part (options, beams) or are placed on pages by
// reference. Everything a build makes near the page is then made as the
// build of every page makes it; the objects of the page are kept, the rest
// dropped. A lookup of the build that would have to reach outside the
// window (see CStemLayout::HasLeftWindow) makes the view build the page
// again with a wider window, and in the end every page.
#pragma once

#include "render/build_target.h"
#include "render/text_extent_cache.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

class CBuildDiagnostics;
class CScoreEnds;
class CTirvonDoc;
class CVisMeasCreator;

class CPageBuilds {
public:
    static constexpr int AllPages = -1;
    static constexpr int NoBuild = -2;

    // --- what the list holds --------------------------------------------------
    // Nothing is held: the next request builds (an option or the layout
    // changed without the document).
    void Forget();
    // A build ended: the list holds every page, or only `page`, as the
    // document stood at change `change`.
    void Hold(int page, int change);
    // The change the last build ended at, whatever was forgotten since; -1
    // before the first.
    int GetBuiltAt() const { return builtAt_; }
    // The builds that ended.
    int GetBuildCount() const { return buildCount_; }
    bool HoldsAll(int change) const { return change_ == change && page_ == AllPages; }
    bool HoldsPage(int page, int change) const { return change_ == change && (page_ == AllPages || page_ == page); }
    // The list holds another page of this state: a second page asked for is
    // built with every page, so that pages shown side by side are built once.
    bool HoldsOtherPage(int page, int change) const { return change_ == change && page_ != page; }

    // --- the build running ---------------------------------------------------------
    // The page the build running aims at, AllPages, or NoBuild.
    int GetAim() const { return aim_; }
    void SetAim(int page) { aim_ = page; }
    // The pages a window of the build running reaches to either side.
    int GetReach() const { return reach_; }
    void SetReach(int pages) { reach_ = pages; }

    // --- the window of a build of one page ------------------------------------------
    // The window of `page` reaching `reach` pages to either side, or null
    // when it would cover the whole score; the predicate tells the
    // second-pass elements placed on pages by reference.
    const SBuildWindow* PrepareWindow(const CTirvonDoc& doc, const CVisMeasCreator& measures, const CScoreEnds& ends,
        int page, int reach, const std::function<bool(const CMIDIevent&)>& placedByPage);
    // The window of the build running; null for a build of every page.
    const SBuildWindow* GetWindow() const { return window_ ? &*window_ : nullptr; }
    void EndWindow() { window_.reset(); }

    // --- kept between builds -----------------------------------------------------
    // A build measures with `metrics`, remembering each extent, until it
    // ends measuring.
    void BeginMeasuring(const platform::TextMetrics& metrics) { measuring_ = &texts_.Wrapping(metrics); }
    void EndMeasuring() { measuring_ = nullptr; }
    // The metrics of the build running, else `outside`.
    const platform::TextMetrics& MeasuringOr(const platform::TextMetrics& outside) const
    {
        return measuring_ != nullptr ? *measuring_ : outside;
    }
    // The problems of `diagnostics` to report: those a build of one page of
    // this state already reported are left out of a later build of it. A
    // build of one page remembers what it reports.
    std::string ProblemsToReport(const CBuildDiagnostics& diagnostics, int change, bool onePage);

private:
    int page_ = AllPages;
    int change_ = -1;
    int builtAt_ = -1;
    int buildCount_ = 0;
    int aim_ = NoBuild;
    int reach_ = 1;
    std::optional<SBuildWindow> window_;
    CTextExtentCache texts_;
    const platform::TextMetrics* measuring_ = nullptr;
    int reportedAt_ = -1;
    std::set<std::string> reported_;
};
