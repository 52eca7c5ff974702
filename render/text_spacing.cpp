#include "render/text_spacing.h"

#include "render/draw_object.h"

#include <algorithm>
#include <map>

namespace {

// A move can only pass every box of a page once to the side and once down;
// the bound only guards against a box that fits nowhere.
constexpr int kMaxMovesPerText = 256;

// The boxes of one page, in the order of their tops, so that a box is
// tested only against those that can reach its height.
class CPageBoxes {
public:
    void Add(const SPageRect& box)
    {
        boxes_.emplace(box.top, box);
        tallest_ = std::max(tallest_, box.Height());
    }

    const SPageRect* FirstOverlapping(const SPageRect& box) const
    {
        for (auto it = boxes_.lower_bound(box.top - tallest_); it != boxes_.end() && it->first < box.bottom; ++it)
            if (it->second.Intersects(box))
                return &it->second;
        return nullptr;
    }

private:
    std::multimap<std::int32_t, SPageRect> boxes_;
    std::int32_t tallest_ = 0;
};

SPageRect MovedInside(const SPageRect& box, const SPageRect& area)
{
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    if (box.right > area.right)
        dx = area.right - box.right;
    if (box.left + dx < area.left)
        dx = area.left - box.left;
    if (box.bottom > area.bottom)
        dy = area.bottom - box.bottom;
    if (box.top + dy < area.top)
        dy = area.top - box.top;
    return box.Offset(dx, dy);
}

// The boxes of one page that a text keeps clear of.
struct SPageObstacles {
    CPageBoxes signs;
    CPageBoxes texts;

    const SPageRect* FirstOverlapping(const SPageRect& box, bool withSigns) const
    {
        const SPageRect* text = texts.FirstOverlapping(box);
        return text != nullptr || !withSigns ? text : signs.FirstOverlapping(box);
    }
};

SPageRect PlacedClear(SPageRect box, const STextToSetApart& text, const SPageObstacles& obstacles,
    const SPageRect& printable)
{
    box = MovedInside(box, printable);
    const std::int32_t startLeft = box.left;
    for (int move = 0; move < kMaxMovesPerText; ++move) {
        const SPageRect* hit = obstacles.FirstOverlapping(box, text.clearOfSigns);
        if (hit == nullptr)
            break;
        const SPageRect aside = text.direction > 0 ? box.Offset(hit->right + kTextGap - box.left, 0)
                                                   : box.Offset(hit->left - kTextGap - box.right, 0);
        if (aside.left >= std::max(printable.left, text.laneLeft)
            && aside.right <= std::min(printable.right, text.laneRight)) {
            box = aside;
            continue;
        }
        // Below, a text starts again where it was placed.
        const SPageRect below = box.Offset(startLeft - box.left, hit->bottom - box.top);
        if (below.bottom > printable.bottom)
            break;
        box = below;
    }
    return box;
}

} // namespace

SPageRect PrintableArea(SPagePoint pageSize)
{
    return {kPrintBorder, kPrintBorder, pageSize.x - kPrintBorder, pageSize.y - kPrintBorder};
}

void MoveTextBy(CTirvonDrawObject& text, SPagePoint shift)
{
    text.rect = text.rect.Offset(shift.x, shift.y);
    text.anchor = text.anchor + shift;
}

void SetTextsApart(const std::vector<STextToSetApart>& texts, const std::vector<SPageBox>& signs,
    const std::vector<SPageBox>& fixed, const SPageRect& printable)
{
    std::map<int, SPageObstacles> pages;
    for (const SPageBox& sign : signs)
        pages[sign.page].signs.Add(sign.rect);
    for (const SPageBox& box : fixed)
        pages[box.page].texts.Add(box.rect);
    for (const STextToSetApart& text : texts) {
        CTirvonDrawObject& o = *text.object;
        const SPageRect box = Normalized(o.rect);
        SPageObstacles& obstacles = pages[o.page];
        const SPageRect placed = PlacedClear(box, text, obstacles, printable);
        MoveTextBy(o, {placed.left - box.left, placed.top - box.top});
        obstacles.texts.Add(placed);
    }
}
