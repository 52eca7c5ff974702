// Finishing the measure layout: stretching to fill columns, spreading the
// measures over the column areas, and the final positions.
#include "platform/numbers.h"
#include "platform/arithmetic.h"
#include "platform/prompts.h"
#include "render/vis_meas_creator.h"

#include <algorithm>
#include <limits>

namespace {

// Slack above and below a measure in its column rectangle.
constexpr std::int32_t kColumnSlack = 200;
// Areas lower than this many quarter notes are dropped after stretching.
constexpr std::int64_t kMinAreaQuarters = 3;

constexpr auto& saturate = platform::saturateToInt32;

} // namespace

// Turns the allocated heights into final positions and returns the index of the last page, counted
// from 0. The order matters: areas have to be closed before they are filtered, and filtered before
// measures are spread, because each area stores the end of its share of the measures.
int CVisMeasCreator::Finish()
{
    CloseLastColumns(stretchMode_);
    areas_.erase(std::remove_if(areas_.begin(), areas_.end(),
                     [this](const std::unique_ptr<CVisMeasArea>& area) { return !IsKeptArea(*area); }),
        areas_.end());
    SpreadMeasures(0, GetMeasureCount(), 0, static_cast<int>(areas_.size()));
    DropEmptyLastPage();
    // The start ticks were summed as the measures were added; lengths never
    // change afterwards.
    cachedMeasure_ = -1;
    ApplyMeasureBreaks();
    AssignPositions();
    lastPage_ = currentPage_;
    return lastPage_;
}

// Without stretching, the last area ends at its last measure. Otherwise the current column is
// filled to the bottom, and for the last page the remaining columns too, until the column index
// wraps to 0.
void CVisMeasCreator::CloseLastColumns(std::int32_t mode)
{
    if (mode == StretchNone) {
        if (currentArea_) {
            CloseArea(currentArea_->bottom);
            // Counts the column as used, so that DropEmptyLastPage does not take a page with one
            // started column for an empty one.
            ++currentColumn_;
        }
        return;
    }
    FillColumn();
    if (mode == StretchLastPage) {
        while (currentColumn_ != 0)
            FillColumn();
    }
}

// An area must hold three quarter notes: with 1000 per quarter that is 3000. On a page with 2000
// usable the bound falls to 1999.
bool CVisMeasCreator::IsKeptArea(const CVisMeasArea& area) const
{
    // Never more than a page can hold: a huge quarter would drop every area.
    const std::int64_t quarters = kMinAreaQuarters * sizePerQuarter_;
    return area.Height() >= std::min<std::int64_t>(quarters, UsableHeight(area.page) - 1);
}

void CVisMeasCreator::DropEmptyLastPage()
{
    // No open area in column 0 means the fill has just crossed to a new page and put nothing
    // there. The geometry is selected again for the page returned to.
    if (!currentArea_ && currentColumn_ == 0 && currentPage_ > 0)
        SelectPageGeometry(--currentPage_);
}

// Shares the measures out by setting endMeasure, the index after the last measure of each area. An
// area begins where the previous one ended, so equal ends mean an empty area.
void CVisMeasCreator::SpreadMeasures(int firstMeasure, int endMeasure, int firstArea, int endArea)
{
    endArea = std::min(endArea, static_cast<int>(areas_.size()));
    if (firstArea >= endArea)
        return;
    const auto height = [this](int m) { return std::int64_t{heights_[static_cast<std::size_t>(m)]}; };
    const auto area = [this](int a) -> CVisMeasArea& { return *areas_[static_cast<std::size_t>(a)]; };
    // A mark of 0 is a measure that does not stretch. If the whole range is like that, areas are
    // filled in turn with what fits; one stretching measure is enough to choose the proportional
    // way.
    const bool greedy = std::all_of(stretchMarks_.begin() + firstMeasure, stretchMarks_.begin() + endMeasure,
        [](std::int32_t mark) { return mark == 0; });
    if (greedy) {
        int m = firstMeasure;
        for (int a = firstArea; a < endArea; ++a) {
            std::int64_t room = area(a).Height();
            // Two measures of 2000 fit into 5000, and a third goes to the next area. Measures that
            // find no area stay beyond the last end and are reported by AssignPositions.
            while (m < endMeasure && height(m) <= room)
                room -= height(m++);
            area(a).endMeasure = m;
        }
        return;
    }
    std::int64_t measuresHeight = 0;
    for (int m = firstMeasure; m < endMeasure; ++m)
        measuresHeight += height(m);
    std::int64_t areasHeight = 0;
    for (int a = firstArea; a < endArea; ++a)
        areasHeight += area(a).Height();
    // Guards the division by areasHeight below.
    if (areasHeight < 1)
        return;
    // Each area ends at the first measure whose cumulative height passes the
    // area's cumulative share by more than 1. Both grow with the index, so
    // one walk over the measures serves all areas.
    std::int64_t areasSoFar = 0;
    std::int64_t measuresSoFar = 0;
    int m = firstMeasure;
    for (int a = firstArea; a < endArea; ++a) {
        areasSoFar += area(a).Height();
        // For areas of 6000 and 4000 and four measures of 2000, the first share is 6000 * 8000 /
        // 10000 = 4800. Two measures, 4000 in all, stay within it, and the other two go to the
        // second area. The product is formed in floating point because it could exceed 64 bits.
        const double share = static_cast<double>(areasSoFar) * static_cast<double>(measuresHeight)
            / static_cast<double>(areasHeight);
        while (m < endMeasure && static_cast<double>(measuresSoFar + height(m)) <= share + 1.0)
            measuresSoFar += height(m++);
        area(a).endMeasure = m;
    }
    // The last area takes whatever remains, so rounding leaves no measure out.
    area(endArea - 1).endMeasure = endMeasure;
}

// Stacks the measures of each area from its top. Measures that do not stretch keep their height,
// and the others divide the rest in proportion to theirs: in an area of 9000, a fixed 1000 leaves
// 8000, so stretching heights of 1000 and 3000 become 2000 and 6000.
void CVisMeasCreator::AssignPositions()
{
    const int count = GetMeasureCount();
    int r = 0;
    for (const auto& area : areas_) {
        const int e = std::min(area->endMeasure, count);
        if (e <= r)
            continue;
        std::int64_t total = 0;
        std::int64_t fixed = 0;
        for (int j = r; j < e; ++j) {
            total += heights_[static_cast<std::size_t>(j)];
            if (stretchMarks_[static_cast<std::size_t>(j)] == 0)
                fixed += heights_[static_cast<std::size_t>(j)];
        }
        const std::int64_t stretchable = total - fixed;
        // Not below 0, in case the fixed heights alone exceed the area.
        const std::int64_t free = std::max<std::int64_t>(0, area->Height() - fixed);
        std::int64_t y = area->top;
        for (int j = r; j < e; ++j) {
            CVisMeasure& m = measures_[static_cast<std::size_t>(j)];
            const std::int64_t own = heights_[static_cast<std::size_t>(j)];
            const bool stretches = stretchMarks_[static_cast<std::size_t>(j)] != 0 && stretchable > 0;
            // The division rounds down, so the last measure may end a few units above the area's
            // bottom.
            const std::int64_t h = stretches ? free * own / stretchable : own;
            const std::int32_t top = saturate(y);
            const std::int32_t bottom = saturate(y + h);
            m.columnRect = {area->left, top - kColumnSlack, area->right, bottom + kColumnSlack};
            m.measureRect = {area->left, top, area->left + defaultRight_, bottom};
            m.barLeftX = area->left + defaultLeft_;
            m.barRightX = area->left + defaultRight_;
            m.page = area->page;
            m.index = j;
            y += h;
        }
        // A measure alone in its area gets both flags.
        measures_[static_cast<std::size_t>(r)].flags |= tn_meas::FirstOfArea;
        measures_[static_cast<std::size_t>(e - 1)].flags |= tn_meas::LastOfArea;
        r = e;
    }
    if (r < count)
        ReportUncovered(r);
    if (r > 0) {
        // This is the last measure that got a position, which is not the last one added when some
        // were left uncovered.
        CVisMeasure& last = measures_[static_cast<std::size_t>(r - 1)];
        if (!last.HasFlag(tn_meas::HasMarker))
            last.flags |= tn_meas::LastOfScore;
    }
    // Heights and marks serve just this pass. Finishing again takes a Reset and the measures added
    // anew.
    heights_.clear();
    stretchMarks_.clear();
    cachedMeasure_ = -1;
    nextPattern_.reset();
    patternInForce_.reset();
}

void CVisMeasCreator::ReportUncovered(int covered) const
{
    std::string text = platform::cformat("Internal Error: %d, %d", covered, GetMeasureCount());
    for (std::size_t a = 0; a < areas_.size(); ++a)
        text += platform::cformat("\n %d, %d", static_cast<int>(a), areas_[a]->endMeasure);
    prompts_.show(text, platform::PromptIcon::Warning);
}
