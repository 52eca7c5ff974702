// Filling the measure layout: page geometry, column areas and the allocation
// of each measure's height as it is added.
#include "render/layout_generator.h"
#include "platform/arithmetic.h"
#include "render/vis_meas_creator.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// An area this high or less is not kept.
constexpr std::int32_t kMinAreaHeight = 50;
// Space kept above and below a reserved rectangle.
constexpr std::int32_t kRectGapAbove = 10;
constexpr std::int32_t kRectGapBelow = 5;
// Beat counts and denominators are stored in eight bits, so they are clamped before the cast;
// without that, 300 beats would wrap to 44.
constexpr std::int32_t kMaxBeatCount = 255;

constexpr auto& saturate = platform::saturateToInt32;

} // namespace

// The named filters are tested first, and a value that matches none of them is an exact page
// number. Pages count from 0, so the odd filter admits the second page, the fourth and so on. An
// unnamed negative value admits no page.
bool CVisMeasCreator::pagerect::Admits(int page) const
{
    switch (pageFilter) {
    case EveryPage:
        return true;
    case OddPages:
        return page % 2 == 1;
    case EvenPages:
        return page % 2 == 0;
    default:
        return pageFilter >= 0 && page == pageFilter;
    }
}

CVisMeasCreator::CVisMeasCreator(platform::Prompts& prompts)
    : prompts_(prompts)
{
}

CVisMeasCreator::~CVisMeasCreator() = default;

void CVisMeasCreator::ClearMeasures()
{
    measures_.clear();
    // The cached index points into the measures just removed, so it goes with them.
    cachedMeasure_ = -1;
}

// The height is read at each allocation, but the width is read just when a page's geometry is
// selected. A new width therefore shows in the column count from the next selected page on, or
// after Reset.
void CVisMeasCreator::SetPageSize(std::int32_t width, std::int32_t height)
{
    pageWidth_ = width;
    pageHeight_ = height;
}

// Starts a new layout on page 0. Page size and bands are kept, while reserved rectangles, beat
// patterns and units go back to nothing or their defaults, so those have to be set after this call
// and before the first measure.
void CVisMeasCreator::Reset(const SPageMargins& defaultMargins, PageMarginMap pageMargins)
{
    defaultMargins_ = defaultMargins;
    marginMap_ = std::move(pageMargins);
    sizePerQuarter_ = DefaultSizePerQuarter;
    stretchMode_ = StretchLastColumn;
    areas_.clear();
    currentArea_.reset();
    measures_.clear();
    pageRects_.clear();
    rectsByFilter_.clear();
    heights_.clear();
    stretchMarks_.clear();
    nextPattern_.reset();
    patternInForce_.reset();
    cachedMeasure_ = -1;
    rectsGivenUp_ = false;
    lastPage_ = 0;
    currentPage_ = 0;
    // Must follow the margin assignments and precede NewArea, which reads the margins and the
    // column width chosen here.
    SelectPageGeometry(0);
    currentColumn_ = 0;
    NewArea(0, pageMargins_.top);
}

// Values out of range leave the present setting alone. Both settings act on measures added
// afterwards, because AddMeasure turns the quarter size into a height and records the stretch mode
// per measure. Finish also uses the values in force at its call, for closing the last columns and
// for the least area height.
void CVisMeasCreator::SetUnits(std::int32_t sizePerQuarter, std::int32_t, std::int32_t stretchMode)
{
    if (sizePerQuarter > 0)
        sizePerQuarter_ = sizePerQuarter;
    if (stretchMode >= StretchNone && stretchMode <= StretchLastPage)
        stretchMode_ = stretchMode;
}

int CVisMeasCreator::SetBeatPattern(std::string_view text, bool nextOnly)
{
    // A pattern for the next measure is kept apart from the lasting one, so it can override that
    // for a single measure without erasing it. An empty text clears just the chosen one.
    std::optional<std::string>& target = nextOnly ? nextPattern_ : patternInForce_;
    if (text.empty())
        target.reset();
    else
        target = std::string(text);
    return static_cast<int>(text.size());
}

void CVisMeasCreator::AddPageRect(std::int32_t pageFilter, const SPageRect& rect)
{
    // The size before the push is the index of the new rectangle. Indices are stored rather than
    // pointers, since the vector may move its elements as it grows.
    rectsByFilter_[pageFilter].push_back(pageRects_.size());
    pageRects_.push_back({rect, pageFilter});
}

// Appends a measure that starts where the previous one ends, then reserves its height in the
// columns. measures_, heights_ and stretchMarks_ grow together and share one index, which Finish
// relies on. A fullBeats of -1 means the bar is complete and takes the clamped beats.
void CVisMeasCreator::AddMeasure(int beats, int denominator, int keySignature, std::int32_t length,
    std::uint16_t flags, int fullBeats, std::int32_t upbeat)
{
    CVisMeasure measure;
    measure.index = GetMeasureCount();
    measure.startTick = measures_.empty() ? 0 : saturate(std::int64_t{measures_.back().startTick} + measures_.back().length);
    measure.beats = static_cast<std::uint8_t>(std::clamp(beats, 0, kMaxBeatCount));
    measure.fullBeats = fullBeats == -1 ? measure.beats : static_cast<std::uint8_t>(std::clamp(fullBeats, 0, kMaxBeatCount));
    measure.denominator = static_cast<std::uint8_t>(std::clamp(denominator, 0, kMaxBeatCount));
    measure.keySignature = static_cast<std::int8_t>(keySignature);
    measure.length = std::max(0, length);
    measure.flags = flags;
    measure.upbeat = upbeat;
    // The pattern for one measure wins over the lasting one and is used up here, even when both
    // are set.
    measure.beatPattern = nextPattern_ ? nextPattern_ : patternInForce_;
    nextPattern_.reset();
    cachedMeasure_ = -1;
    // Taken before the measure is moved into the list.
    const std::int32_t height = MeasureHeight(measure);
    measures_.push_back(std::move(measure));
    // The height recorded is the one granted, which is less than the one asked for when the
    // measure is higher than a page.
    heights_.push_back(AllocateHeight(height));
    stretchMarks_.push_back(stretchMode_);
}

// Adds a final bar with fewer beats than its time signature. The beat pattern is taken from the
// full bar and then cut to the beats present: a pattern of four characters with three beats keeps
// its first three.
void CVisMeasCreator::AddShortLastMeasure(int beats, int fullBeats, int denominator, int keySignature,
    std::int32_t length, std::uint16_t flags)
{
    CVisMeasure full;
    full.beats = static_cast<std::uint8_t>(std::clamp(fullBeats, 0, kMaxBeatCount));
    full.denominator = static_cast<std::uint8_t>(std::clamp(denominator, 0, kMaxBeatCount));
    // Read before AddMeasure, which uses up the pattern set for the next measure.
    full.beatPattern = nextPattern_ ? nextPattern_ : patternInForce_;
    const std::string pattern = full.GetBeatPattern();
    AddMeasure(beats, denominator, keySignature, length, flags, fullBeats, 0);
    if (beats >= 0 && pattern.size() > static_cast<std::size_t>(beats))
        measures_.back().beatPattern = pattern.substr(0, static_cast<std::size_t>(beats));
}

// Height is proportional to musical duration. With 1000 per quarter, six beats over a denominator
// of 8 give 1000 * 6 * 4 / 8 = 3000. With a positive upbeat the full bar's height is scaled by
// length / (length + upbeat): length 480, upbeat 1440 and four full beats over 4 give 1000, a
// quarter of 4000.
std::int32_t CVisMeasCreator::MeasureHeight(const CVisMeasure& measure) const
{
    // A denominator of 0 can be stored, so it counts as 1 in the division.
    const std::int64_t denominator = std::max<std::int64_t>(1, measure.denominator);
    std::int64_t height = 0;
    if (measure.upbeat <= 0) {
        height = std::int64_t{sizePerQuarter_} * measure.beats * 4 / denominator;
    } else {
        // At least 1, because the length is not negative and the upbeat is positive here.
        const std::int64_t full = std::int64_t{measure.length} + measure.upbeat;
        height = std::int64_t{sizePerQuarter_} * measure.length * measure.fullBeats * 4 / (full * denominator);
    }
    // At least 1, so that stretching never divides by a zero sum of heights.
    return saturate(std::max<std::int64_t>(1, height));
}

// Sets margins, column count and column pitch for a page. It has to run whenever the current page
// changes, since pages may have margins of their own and so hold different numbers of columns.
void CVisMeasCreator::SelectPageGeometry(int page)
{
    pageMargins_ = MarginsOf(page);
    std::int32_t width = 0;
    std::int32_t gap = 0;
    if (bands_ != nullptr) {
        width = bands_->GetTotalWidth();
        defaultLeft_ = bands_->GetDefaultLeft();
        defaultRight_ = bands_->GetDefaultRight();
        gap = bands_->GetLastGap();
    }
    columnWidth_ = width;
    // Without a column width there is nothing to divide, and the column count and pitch stay as
    // they were.
    if (width <= 0)
        return;
    const std::int64_t usable = std::int64_t{pageWidth_} - pageMargins_.right - pageMargins_.left;
    const std::int64_t step = std::int64_t{width} + gap;
    // n columns need n widths and n - 1 gaps, hence the gap added to the usable width. With 17000
    // usable, width 5000 and gap 500 this is 17500 / 5500 = 3 columns.
    const std::int64_t count = step > 0 ? (usable + gap) / step : 1;
    if (count <= 1) {
        columns_ = 1;
        columnPitch_ = 0;
    } else {
        columns_ = static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
        // Spare width goes between the columns, so that the last one ends at the right margin. In
        // the example above the pitch is (17000 - 5000) / 2 = 6000, and the third column spans
        // 12000 to 17000.
        columnPitch_ = saturate((usable - width) / (count - 1));
    }
}

const SPageMargins& CVisMeasCreator::MarginsOf(int page) const
{
    const auto own = marginMap_.find(page);
    return own != marginMap_.end() ? own->second : defaultMargins_;
}

std::int32_t CVisMeasCreator::BottomLimitOf(const SPageMargins& margins) const
{
    // Margins that leave no room still leave a sliver, so that every
    // allocation ends.
    const std::int64_t limit = std::int64_t{pageHeight_} - margins.bottom;
    // The 2 matches AllocateHeight, which trims a height to limit - top - 1 and needs it to end
    // below the limit. With top 1000 and limit 1002 a height of 1 still fits.
    return saturate(std::max(limit, std::int64_t{margins.top} + 2));
}

std::int32_t CVisMeasCreator::BottomLimit() const
{
    return BottomLimitOf(pageMargins_);
}

std::int32_t CVisMeasCreator::UsableHeight(int page) const
{
    const SPageMargins& margins = MarginsOf(page);
    return saturate(std::int64_t{BottomLimitOf(margins)} - margins.top);
}

// The x is relative to the left margin of the current page, while NewAreaAt takes the position on
// the page itself.
void CVisMeasCreator::NewArea(std::int32_t columnX, std::int32_t y)
{
    NewAreaAt(saturate(std::int64_t{columnX} + pageMargins_.left), y);
}

// Opens an empty area, whose bottom equals its top and moves down as heights are allocated. An
// area still open is replaced without being stored, so callers close it first.
void CVisMeasCreator::NewAreaAt(std::int32_t left, std::int32_t y)
{
    auto area = std::make_unique<CVisMeasArea>();
    area->left = left;
    area->right = saturate(std::int64_t{area->left} + columnWidth_);
    area->top = y;
    area->bottom = y;
    area->page = currentPage_;
    area->column = currentColumn_;
    currentArea_ = std::move(area);
}

// Ends the open area at y and leaves none open, whether it was kept or not. With the usual least
// height of 50, an area from 1000 closed at 1050 is dropped and one closed at 1051 is kept. While
// probing, just the height of areas that would survive Finish is summed, and the list of areas
// stays untouched.
void CVisMeasCreator::CloseArea(std::int32_t y)
{
    if (!currentArea_)
        return;
    // On a page whose margins leave almost no room the least height kept
    // shrinks with the room, so that such pages still hold their measures.
    const std::int64_t least = std::min<std::int64_t>(kMinAreaHeight, UsableHeight(currentPage_) / 2);
    if (std::int64_t{y} > std::int64_t{currentArea_->top} + least) {
        currentArea_->bottom = y;
        if (!probing_)
            areas_.push_back(std::move(currentArea_));
        else if (IsKeptArea(*currentArea_))
            probedHeight_ += currentArea_->Height();
    }
    currentArea_.reset();
}

// Moves the fill position without opening an area; the next allocation or FillColumn opens it. The
// old area has to be closed before, because page and column change here.
void CVisMeasCreator::NextColumn()
{
    if (++currentColumn_ >= columns_) {
        currentColumn_ = 0;
        SelectPageGeometry(++currentPage_);
    }
}

std::int32_t CVisMeasCreator::CurrentColumnX() const
{
    return saturate(std::int64_t{currentColumn_} * columnPitch_);
}

bool CVisMeasCreator::IsKeyedPage(int page) const
{
    return marginMap_.count(page) != 0 || rectsByFilter_.count(page) != 0;
}

// Finds room for one measure and returns the height granted. Each pass steps past a reserved
// rectangle, places the measure in the open area, or closes the column and goes on to the next.
std::int32_t CVisMeasCreator::AllocateHeight(std::int32_t height)
{
    // Pages differ only by margins or rectangles of their own and by being
    // odd or even: when a whole page of each parity without keys of its own
    // had no room, none will, and the reserved rectangles are given up for
    // the rest of the layout. Keyed pages further on (a damaged file may name
    // any page number) do not keep the search going.
    const int startPage = currentPage_;
    std::array<bool, 2> plainPageWithoutRoom{};
    for (;;) {
        const std::int32_t limit = BottomLimit();
        const std::int32_t top = pageMargins_.top;
        // A measure as high as the page or higher is trimmed to one unit less than the room. With
        // top 1000 and limit 9000, a height of 10000 becomes 7999; untrimmed it would fit on no
        // page.
        const std::int32_t h = height >= limit - top ? limit - top - 1 : height;
        if (!currentArea_)
            NewArea(CurrentColumnX(), top);
        CVisMeasArea& area = *currentArea_;
        if (plainPageWithoutRoom[0] && plainPageWithoutRoom[1])
            rectsGivenUp_ = true;
        if (!rectsGivenUp_) {
            // The strip is the place this measure would take, from the end of the previous one,
            // and not the whole area.
            const SPageRect strip{area.left, area.bottom, saturate(std::int64_t{area.left} + columnWidth_),
                saturate(std::int64_t{area.bottom} + h)};
            const pagerect* reserved = FindPageRect(currentPage_, strip);
            if (reserved != nullptr && reserved->rect.top < limit) {
                // The area is split around the rectangle. One from 3000 to 4000 ends the area at
                // 2990 and starts the next at 4005. The loop then tests again, as a further
                // rectangle may lie there.
                CloseArea(reserved->rect.top - kRectGapAbove);
                NewArea(CurrentColumnX(), reserved->rect.bottom + kRectGapBelow);
                continue;
            }
        }
        if (std::int64_t{area.bottom} + h < limit) {
            area.bottom += h;
            return h;
        }
        // The area is closed at the limit and not at its last measure, so the space left over is
        // there for stretching.
        CloseArea(limit);
        const int page = currentPage_;
        NextColumn();
        // A page entered at its top and left without room: only rectangles
        // can have filled it, since a height never exceeds a page.
        if (currentPage_ != page && page != startPage && !IsKeyedPage(page))
            plainPageWithoutRoom[static_cast<std::size_t>(page % 2)] = true;
    }
}

// The result points into pageRects_ and holds until a rectangle is added or the layout is reset.
const CVisMeasCreator::pagerect* CVisMeasCreator::FindPageRect(int page, const SPageRect& rect) const
{
    // The highest rectangle in the strip, of those the lowest reaching; the
    // first added of equal ones.
    if (pageRects_.empty())
        return nullptr;
    const pagerect* best = nullptr;
    std::size_t bestIndex = 0;
    const auto consider = [&](std::int32_t filter) {
        const auto admitted = rectsByFilter_.find(filter);
        if (admitted == rectsByFilter_.end())
            return;
        for (const std::size_t index : admitted->second) {
            const pagerect& candidate = pageRects_[index];
            if (!candidate.rect.Intersects(rect))
                continue;
            // The lists are visited filter by filter and not in the order of adding, so full ties
            // are settled by index.
            if (best == nullptr || candidate.rect.top < best->rect.top
                || (candidate.rect.top == best->rect.top
                    && (candidate.rect.bottom > best->rect.bottom
                        || (candidate.rect.bottom == best->rect.bottom && index < bestIndex)))) {
                best = &candidate;
                bestIndex = index;
            }
        }
    };
    if (page >= 0)
        consider(page);
    consider(pagerect::EveryPage);
    if (page % 2 == 1)
        consider(pagerect::OddPages);
    else if (page % 2 == 0)
        consider(pagerect::EvenPages);
    return best;
}

// Extends the current column to the bottom limit, cutting it around reserved rectangles, and moves
// on to the next column. No measure is placed; the areas gained are shared out later by
// SpreadMeasures.
void CVisMeasCreator::FillColumn()
{
    const std::int32_t limit = BottomLimit();
    if (!currentArea_)
        NewArea(CurrentColumnX(), pageMargins_.top);
    currentArea_->bottom = limit;
    for (;;) {
        const CVisMeasArea& area = *currentArea_;
        const SPageRect extent{area.left, area.top, saturate(std::int64_t{area.left} + columnWidth_), area.bottom};
        const pagerect* reserved = rectsGivenUp_ ? nullptr : FindPageRect(currentPage_, extent);
        if (reserved == nullptr)
            break;
        const std::int32_t below = reserved->rect.bottom + kRectGapBelow;
        CloseArea(reserved->rect.top - kRectGapAbove);
        NewArea(CurrentColumnX(), below);
        // When the rectangle reaches down to the limit, this area has no height left and CloseArea
        // drops it.
        currentArea_->bottom = limit;
    }
    CloseArea(currentArea_->bottom);
    NextColumn();
}

// Copies the fill position together with the page geometry derived from it, so that a trial fill
// can be undone. The list of areas is not part of the state; setting probing_ keeps CloseArea from
// adding to it meanwhile.
CVisMeasCreator::SFillState CVisMeasCreator::SaveFill() const
{
    SFillState state;
    if (currentArea_)
        state.area = *currentArea_;
    state.page = currentPage_;
    state.column = currentColumn_;
    state.columns = columns_;
    state.columnPitch = columnPitch_;
    state.columnWidth = columnWidth_;
    state.defaultLeft = defaultLeft_;
    state.defaultRight = defaultRight_;
    state.margins = pageMargins_;
    state.rectsGivenUp = rectsGivenUp_;
    return state;
}

void CVisMeasCreator::RestoreFill(const SFillState& state)
{
    if (!state.area)
        currentArea_.reset();
    else if (currentArea_)
        *currentArea_ = *state.area;
    else
        currentArea_ = std::make_unique<CVisMeasArea>(*state.area);
    // Page and geometry are put back together, so SelectPageGeometry need not run again.
    currentPage_ = state.page;
    currentColumn_ = state.column;
    columns_ = state.columns;
    columnPitch_ = state.columnPitch;
    columnWidth_ = state.columnWidth;
    defaultLeft_ = state.defaultLeft;
    defaultRight_ = state.defaultRight;
    pageMargins_ = state.margins;
    rectsGivenUp_ = state.rectsGivenUp;
}
