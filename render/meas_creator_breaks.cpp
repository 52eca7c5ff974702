// Column breaks in the measure layout. A break that does not fall on the end
// of an area ends the area that holds it there, and the measures from the
// break on are laid out anew from the next area: a new pass. A pass is
// allocated only as far as the following breaks need it, and spread over its
// areas one area at a time; stretching needs the height of every area the
// whole pass would fill, which is measured ahead once and remembered by
// where each area begins, so that a later pass reaching the same place with
// the same measure reuses it. A break thus costs time in proportion to the
// measures near it, and the layout is the one that laying out every later
// measure again at every break would give.
#include "render/vis_meas_creator.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

void CVisMeasCreator::ApplyMeasureBreaks()
{
    // The layout of all measures, complete and spread, is the first pass.
    pass_ = SPass{};
    pass_.nextMeasure = GetMeasureCount();
    pass_.complete = true;
    pass_.checkedAreas = areas_.size();
    pass_.spreadArea = static_cast<int>(areas_.size());
    lookAheadPrepared_ = false;
    int startMeasure = 0;
    int startArea = 0;
    int endBefore = -1; // the highest end measure of the areas before startArea
    const auto moveStartArea = [this, &startArea, &endBefore](int to) {
        if (to < startArea)
            endBefore = -1;
        for (int a = to < startArea ? 0 : startArea; a < to; ++a)
            endBefore = std::max(endBefore, areas_[static_cast<std::size_t>(a)]->endMeasure);
        startArea = to;
    };
    for (int i = 0; i < GetMeasureCount(); ++i) {
        if (!measures_[static_cast<std::size_t>(i)].HasFlag(tn_meas::ColumnBreak))
            continue;
        const int c = TickToMeasureIndex(measures_[static_cast<std::size_t>(i)].startTick, false);
        const int k = FindBreakHolder(c, startArea, endBefore);
        if (k < 0)
            continue;
        CVisMeasArea& area = *areas_[static_cast<std::size_t>(k)];
        if (area.endMeasure != i) {
            area.endMeasure = i;
            SpreadMeasures(startMeasure, i, startArea, k + 1);
            RestartAfter(k, i);
        }
        moveStartArea(k + 1);
        startMeasure = i;
    }
    while (AdvancePass()) {
    }
    if (!areas_.empty())
        EndMeasureOf(static_cast<int>(areas_.size()) - 1);
    heightsFrom_ = {};
    ahead_ = {};
    aheadFirst_ = {};
    aheadSteps_ = {};
}

int CVisMeasCreator::FindBreakHolder(int measure, int startArea, int endBefore)
{
    // Areas before the start area end at or before the previous break, so
    // they hold the measure only when a tick lookup answered an earlier one.
    if (measure <= endBefore) {
        for (int a = 0; a < startArea; ++a) {
            if (areas_[static_cast<std::size_t>(a)]->endMeasure >= measure)
                return a;
        }
    }
    for (int a = startArea; HasArea(a); ++a) {
        if (EndMeasureOf(a) >= measure)
            return a;
    }
    return -1;
}

void CVisMeasCreator::RestartAfter(int holder, int breakAt)
{
    // Where the area after the break begins.
    const CVisMeasArea& area = *areas_[static_cast<std::size_t>(holder)];
    int page = area.page;
    int column = area.column + 1;
    std::int32_t left = 0;
    std::int32_t top = 0;
    const bool nextExists = HasArea(holder + 1);
    if (nextExists) {
        const CVisMeasArea& next = *areas_[static_cast<std::size_t>(holder + 1)];
        page = next.page;
        column = next.column;
        left = next.left;
        top = next.top;
    }
    areas_.erase(areas_.begin() + holder + 1, areas_.end());
    currentArea_.reset();
    currentPage_ = page;
    SelectPageGeometry(currentPage_);
    if (!nextExists && column >= columns_) {
        column = 0;
        SelectPageGeometry(++currentPage_);
    }
    currentColumn_ = column;
    if (nextExists)
        NewAreaAt(left, top);
    else
        NewArea(CurrentColumnX(), pageMargins_.top);
    StartPass(breakAt, holder + 1);
}

void CVisMeasCreator::StartPass(int firstMeasure, int firstArea)
{
    if (!lookAheadPrepared_)
        PrepareLookAhead();
    pass_ = SPass{};
    pass_.firstMeasure = firstMeasure;
    pass_.firstArea = firstArea;
    pass_.nextMeasure = firstMeasure;
    pass_.checkedAreas = areas_.size();
    pass_.greedy = firstMeasure > lastStretchMark_;
    pass_.spreadArea = firstArea;
    pass_.spreadMeasure = firstMeasure;
    std::optional<std::int64_t> ahead;
    if (lookAhead_) {
        ahead = MeasureAhead(firstMeasure);
        lookAhead_ = ahead.has_value();
    }
    if (ahead) {
        pass_.areasHeight = *ahead;
        pass_.measuresHeight = heightsFrom_[static_cast<std::size_t>(firstMeasure)];
        return;
    }
    // Allocating the pass may change the heights or give up the rectangles,
    // which every later pass must see: it is laid out whole.
    while (AdvancePass()) {
    }
    for (std::size_t a = static_cast<std::size_t>(firstArea); a < areas_.size(); ++a)
        pass_.areasHeight += areas_[a]->Height();
    for (std::size_t m = static_cast<std::size_t>(firstMeasure); m < heights_.size(); ++m)
        pass_.measuresHeight += heights_[m];
}

bool CVisMeasCreator::AdvancePass()
{
    if (pass_.complete)
        return false;
    if (pass_.nextMeasure < GetMeasureCount()) {
        std::int32_t& height = heights_[static_cast<std::size_t>(pass_.nextMeasure++)];
        height = AllocateHeight(height);
    } else {
        CloseLastColumns(stretchMode_);
        DropEmptyLastPage();
        pass_.complete = true;
    }
    // The height filter of the complete layout, on the areas closed since.
    if (areas_.size() > pass_.checkedAreas) {
        const auto from = areas_.begin() + static_cast<std::ptrdiff_t>(pass_.checkedAreas);
        areas_.erase(std::remove_if(from, areas_.end(),
                         [this](const std::unique_ptr<CVisMeasArea>& area) { return !IsKeptArea(*area); }),
            areas_.end());
        pass_.checkedAreas = areas_.size();
    }
    return true;
}

bool CVisMeasCreator::HasArea(int area)
{
    while (static_cast<int>(areas_.size()) <= area && AdvancePass()) {
    }
    return area < static_cast<int>(areas_.size());
}

int CVisMeasCreator::EndMeasureOf(int area)
{
    while (pass_.spreadArea <= area)
        SpreadNextArea();
    return areas_[static_cast<std::size_t>(area)]->endMeasure;
}

void CVisMeasCreator::SpreadNextArea()
{
    // One step of SpreadMeasures over the whole pass.
    const int a = pass_.spreadArea++;
    CVisMeasArea& area = *areas_[static_cast<std::size_t>(a)];
    const int count = GetMeasureCount();
    int& m = pass_.spreadMeasure;
    const auto height = [this](int measure) { return std::int64_t{heights_[static_cast<std::size_t>(measure)]}; };
    if (pass_.greedy) {
        std::int64_t room = area.Height();
        while (m < count && height(m) <= room)
            room -= height(m++);
        area.endMeasure = m;
        return;
    }
    if (pass_.areasHeight < 1)
        return;
    pass_.areasSoFar += area.Height();
    const double share = static_cast<double>(pass_.areasSoFar) * static_cast<double>(pass_.measuresHeight)
        / static_cast<double>(pass_.areasHeight);
    while (m < count && static_cast<double>(pass_.measuresSoFar + height(m)) <= share + 1.0)
        pass_.measuresSoFar += height(m++);
    area.endMeasure = HasArea(a + 1) ? m : count;
}

void CVisMeasCreator::PrepareLookAhead()
{
    lookAheadPrepared_ = true;
    // Heights are cut to what a page holds as they are placed; where none
    // needs cutting on any page, every pass places the same heights.
    std::int64_t least = std::int64_t{BottomLimitOf(defaultMargins_)} - defaultMargins_.top;
    for (const auto& [page, margins] : marginMap_)
        least = std::min<std::int64_t>(least, std::int64_t{BottomLimitOf(margins)} - margins.top);
    const auto highest = std::max_element(heights_.begin(), heights_.end());
    lookAhead_ = highest == heights_.end() || *highest < least;
    parityRects_ = rectsByFilter_.count(pagerect::OddPages) != 0 || rectsByFilter_.count(pagerect::EvenPages) != 0;
    FindPageRuns();
    lastStretchMark_ = -1;
    for (std::size_t m = 0; m < stretchMarks_.size(); ++m) {
        if (stretchMarks_[m] != 0)
            lastStretchMark_ = static_cast<int>(m);
    }
    heightsFrom_.assign(heights_.size() + 1, 0);
    for (std::size_t m = heights_.size(); m-- > 0;)
        heightsFrom_[m] = heightsFrom_[m + 1] + heights_[m];
    ahead_.clear();
    aheadFirst_.assign(heights_.size(), -1);
}

void CVisMeasCreator::FindPageRuns()
{
    // The pages with margins or rectangles of their own, in order; the pages
    // between them and after the last are plain.
    std::map<int, std::pair<std::optional<SPageMargins>, std::vector<SPageRect>>> own;
    for (const auto& [page, margins] : marginMap_) {
        if (page >= 0)
            own[page].first = margins;
    }
    for (const auto& [filter, indexes] : rectsByFilter_) {
        for (const std::size_t index : indexes) {
            if (filter >= 0)
                own[filter].second.push_back(pageRects_[index].rect);
        }
    }
    const auto byPlace = [](const SPageRect& a, const SPageRect& b) {
        return std::tie(a.top, a.bottom, a.left, a.right) < std::tie(b.top, b.bottom, b.left, b.right);
    };
    for (auto& [page, keys] : own)
        std::sort(keys.second.begin(), keys.second.end(), byPlace);
    const bool rectsOnEveryPage = !rectsGivenUp_ && (parityRects_ || rectsByFilter_.count(pagerect::EveryPage) != 0);
    const bool columnsMayBeAlike = !rectsOnEveryPage && stretchMode_ != StretchLastPage;
    pageRuns_.clear();
    int plainFrom = 0;
    for (auto at = own.begin(); at != own.end(); ++at) {
        const int page = at->first;
        if (page > plainFrom)
            pageRuns_.push_back({plainFrom, page - 1, columnsMayBeAlike});
        const auto before = std::prev(at);
        if (at != own.begin() && before->first == page - 1 && before->second == at->second)
            pageRuns_.back().last = page;
        else
            pageRuns_.push_back({page, page, columnsMayBeAlike && at->second.second.empty()});
        plainFrom = page + 1;
    }
    if (own.empty() || own.rbegin()->first < std::numeric_limits<int>::max())
        pageRuns_.push_back({plainFrom, std::numeric_limits<int>::max(), columnsMayBeAlike});
}

int CVisMeasCreator::PageRunOf(int page) const
{
    const auto after = std::upper_bound(
        pageRuns_.begin(), pageRuns_.end(), page, [](int p, const SPageRun& run) { return p < run.first; });
    return static_cast<int>(after - pageRuns_.begin()) - 1;
}

std::int64_t CVisMeasCreator::ColumnInRun(int run) const
{
    return (std::int64_t{currentPage_} - pageRuns_[static_cast<std::size_t>(run)].first) * columns_ + currentColumn_;
}

std::int64_t CVisMeasCreator::LastColumnOfRun(int run) const
{
    const SPageRun& pages = pageRuns_[static_cast<std::size_t>(run)];
    if (pages.last == std::numeric_limits<int>::max())
        return std::numeric_limits<std::int64_t>::max();
    return (std::int64_t{pages.last} - pages.first + 1) * columns_ - 1;
}

CVisMeasCreator::SAhead CVisMeasCreator::AheadPlace(int run) const
{
    SAhead place;
    place.run = run;
    place.parity = parityRects_ && !rectsGivenUp_ ? currentPage_ % 2 : 0;
    if (!pageRuns_[static_cast<std::size_t>(run)].columnsAlike) {
        place.column = currentColumn_;
        place.left = currentArea_->left;
    }
    place.top = currentArea_->top;
    return place;
}

std::optional<std::int64_t> CVisMeasCreator::MeasureAhead(int fromMeasure)
{
    const SFillState saved = SaveFill();
    probing_ = true;
    probedHeight_ = 0;
    aheadSteps_.clear();
    std::optional<std::int64_t> total;
    int endRun = 0;
    std::int64_t endColumn = 0;
    bool givenUp = false;
    for (int j = fromMeasure; j < GetMeasureCount() && !total && !givenUp; ++j) {
        const std::int32_t placed = AllocateHeight(heights_[static_cast<std::size_t>(j)]);
        givenUp = rectsGivenUp_ != saved.rectsGivenUp;
        // Only an area that this measure begins is a place to remember.
        if (givenUp || currentArea_->Height() != placed)
            continue;
        const int run = PageRunOf(currentPage_);
        const SAhead place = AheadPlace(run);
        const std::int64_t column = ColumnInRun(run);
        const std::int64_t room = LastColumnOfRun(run) - column;
        int known = aheadFirst_[static_cast<std::size_t>(j)];
        while (known >= 0) {
            const SAhead& entry = ahead_[static_cast<std::size_t>(known)];
            if (entry.SamePlace(place) && entry.columnsAhead <= room)
                break;
            known = entry.next;
        }
        if (known < 0) {
            aheadSteps_.push_back({j, place, probedHeight_, column});
            continue;
        }
        const SAhead& entry = ahead_[static_cast<std::size_t>(known)];
        total = probedHeight_ + entry.areasHeight;
        endRun = run;
        endColumn = column + entry.columnsAhead;
    }
    if (!givenUp && !total) {
        endRun = PageRunOf(currentPage_);
        endColumn = ColumnInRun(endRun);
        CloseLastColumns(stretchMode_);
        total = probedHeight_;
    }
    probing_ = false;
    RestoreFill(saved);
    if (givenUp)
        return std::nullopt;
    // A place is remembered only when the layout from it ends in its own
    // run of pages.
    for (SAheadStep& step : aheadSteps_) {
        if (step.place.run != endRun)
            continue;
        int& first = aheadFirst_[static_cast<std::size_t>(step.measure)];
        step.place.areasHeight = *total - step.heightBefore;
        step.place.columnsAhead = endColumn - step.columnAt;
        step.place.next = first;
        first = static_cast<int>(ahead_.size());
        ahead_.push_back(step.place);
    }
    return total;
}
