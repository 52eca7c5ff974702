// Small value types for positions on a page. All coordinates are page units
// of 0.01 mm, x growing to the right and y downwards from the page's top edge.
#pragma once

#include <cstdint>

struct SPagePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const SPagePoint&) const = default;
    SPagePoint operator+(const SPagePoint& o) const { return {x + o.x, y + o.y}; }
    SPagePoint operator-(const SPagePoint& o) const { return {x - o.x, y - o.y}; }
};

// A rectangle from (left, top) to (right, bottom); right and bottom are
// outside it. Not necessarily well ordered unless stated.
struct SPageRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const SPageRect&) const = default;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    // The point lies inside; the right and bottom edges lie outside.
    bool Contains(SPagePoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    SPageRect Offset(std::int32_t dx, std::int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // True when the two rectangles share an area of more than zero.
    bool Intersects(const SPageRect& o) const
    {
        const std::int32_t l = left > o.left ? left : o.left;
        const std::int32_t r = right < o.right ? right : o.right;
        const std::int32_t t = top > o.top ? top : o.top;
        const std::int32_t b = bottom < o.bottom ? bottom : o.bottom;
        return l < r && t < b;
    }
};

// The middle of the rectangle, halves rounded towards zero.
inline SPagePoint CentreOf(const SPageRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The rectangle with left <= right and top <= bottom.
inline SPageRect Normalized(const SPageRect& r)
{
    return {r.left < r.right ? r.left : r.right, r.top < r.bottom ? r.top : r.bottom,
        r.left < r.right ? r.right : r.left, r.top < r.bottom ? r.bottom : r.top};
}

// A straight line from `from` to `to`.
struct SLineSegment {
    SPagePoint from;
    SPagePoint to;

    bool operator==(const SLineSegment&) const = default;
};
