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
#include <limits>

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
    const auto from = areas_.begin() + static_cast<std::ptrdiff_t>(pass_.checkedAreas);
    areas_.erase(std::remove_if(from, areas_.end(),
                     [this](const std::unique_ptr<CVisMeasArea>& area) { return !IsKeptArea(*area); }),
        areas_.end());
    pass_.checkedAreas = areas_.size();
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
    lastKeyedPage_ = marginMap_.empty() ? -1 : marginMap_.rbegin()->first;
    for (const auto& [filter, rects] : rectsByFilter_)
        lastKeyedPage_ = std::max(lastKeyedPage_, filter);
    parityRects_ = rectsByFilter_.count(pagerect::OddPages) != 0 || rectsByFilter_.count(pagerect::EvenPages) != 0;
    const bool rectsOnEveryPage = !rectsGivenUp_ && (parityRects_ || rectsByFilter_.count(pagerect::EveryPage) != 0);
    columnsAlike_ = !rectsOnEveryPage && stretchMode_ != StretchLastPage;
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

CVisMeasCreator::SAhead CVisMeasCreator::AheadPlace() const
{
    SAhead place;
    place.pageClass = parityRects_ && !rectsGivenUp_ ? currentPage_ % 2 : 0;
    if (!columnsAlike_) {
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
    bool givenUp = false;
    for (int j = fromMeasure; j < GetMeasureCount() && !total && !givenUp; ++j) {
        const std::int32_t placed = AllocateHeight(heights_[static_cast<std::size_t>(j)]);
        givenUp = rectsGivenUp_ != saved.rectsGivenUp;
        // Only an area that this measure begins on a page like every later
        // one is a place to remember.
        if (givenUp || currentPage_ <= lastKeyedPage_ || currentArea_->Height() != placed)
            continue;
        const SAhead place = AheadPlace();
        int known = aheadFirst_[static_cast<std::size_t>(j)];
        while (known >= 0 && !ahead_[static_cast<std::size_t>(known)].SamePlace(place))
            known = ahead_[static_cast<std::size_t>(known)].next;
        if (known >= 0)
            total = probedHeight_ + ahead_[static_cast<std::size_t>(known)].areasHeight;
        else
            aheadSteps_.push_back({j, place, probedHeight_});
    }
    if (!givenUp && !total) {
        CloseLastColumns(stretchMode_);
        total = probedHeight_;
    }
    probing_ = false;
    RestoreFill(saved);
    if (givenUp)
        return std::nullopt;
    for (SAheadStep& step : aheadSteps_) {
        int& first = aheadFirst_[static_cast<std::size_t>(step.measure)];
        step.place.areasHeight = *total - step.heightBefore;
        step.place.next = first;
        first = static_cast<int>(ahead_.size());
        ahead_.push_back(step.place);
    }
    return total;
}
