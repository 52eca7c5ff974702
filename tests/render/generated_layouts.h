// Generated long scores for the measure and page layout: meters, measure
// setups, column breaks, reserved text blocks and pages with margins of their
// own, chosen by a few knobs and a seed; and a digest of everything the
// layout produced (every measure's page, rectangles and flags, every area and
// the messages shown).
#pragma once

#include "layout_fixture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace render_test {

struct SGeneratedLayout {
    int measures = 100;
    // Column breaks every this many measures; a negative value -k puts one on
    // about every k-th measure at random; 0 none.
    int breakEvery = 0;
    std::int32_t stretchMode = CVisMeasCreator::StretchLastColumn;
    std::int32_t sizePerQuarter = 750;
    // 0: 4/4 with a 3/4 in every eight; 1: a meter change now and then;
    // 2: as 1, after an upbeat.
    int meters = 0;
    // Measure setups in the score that change the stretch mode and the size.
    bool setupsInTheScore = false;
    // 0: none; 1: a block on every page; 2: a block of its own on each page
    // the score is likely to fill; 3: blocks for every page, the odd, the even
    // and two single pages; 4: a few blocks at random; 5: a block across the
    // middle of every page.
    int textBlocks = 0;
    // 0: none; 1: the first page has a deep top margin; 2: a few pages at
    // random have margins of their own; 3: the first three pages have
    // shallow top and bottom margins.
    int ownMargins = 0;
    // The first this many pages have a block of their own (a wider one on
    // every fourth page), and the first this many a deeper top margin.
    int blockPages = 0;
    int marginPages = 0;
    std::int32_t pageWidth = 21000;
    std::int32_t pageHeight = 29700;
    std::uint64_t seed = 1;
};

// A small deterministic generator, the same on every platform.
class CLayoutRandom {
public:
    explicit CLayoutRandom(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ull + 1)
    {
    }
    // From 0 to bound - 1.
    int Below(int bound)
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(bound));
    }
    int Between(int low, int high) { return low + Below(high - low + 1); }

private:
    std::uint64_t state_;
};

// The FNV-1a digest of a layout's text.
inline std::uint64_t layoutDigest(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

class GeneratedLayoutFixture : public LayoutFixture {
protected:
    void Generate(const SGeneratedLayout& g)
    {
        CLayoutRandom random(g.seed);
        pageWidth = g.pageWidth;
        pageHeight = g.pageHeight;
        AddMargins(g, random);
        Add(measureSetup(0, g.sizePerQuarter, g.stretchMode));
        AddTextBlocks(g, random);
        for (int page = 0; page < g.blockPages; ++page)
            Add(textBlock(0, page, 2000, 4000, page % 4 == 3 ? 9000 : 4000, 3000));
        for (int page = 0; page < g.marginPages; ++page)
            pageMargins[page] = {1500, 3000, 1500, 2200};
        int numerator = 4;
        int exponent = 2;
        int tick = 0;
        if (g.meters == 2) {
            tick = 480 * random.Between(1, 3);
            Add(timeSignature(tick, 4, 2));
        }
        for (int m = 0; m < g.measures; ++m) {
            const int previous = numerator * 4 * 480 >> exponent;
            NextMeter(g, random, m, numerator, exponent);
            if (previous != (numerator * 4 * 480 >> exponent) || m == 0)
                Add(timeSignature(tick, numerator, exponent));
            if (g.setupsInTheScore && m > 0 && m % 37 == 0)
                Add(measureSetup(tick, g.sizePerQuarter + (m % 3) * 150, m / 37 % 3));
            if (IsBreak(g, random, m))
                Add(element(tn_type::MeasureBreak, tick, {1}));
            tick += numerator * 4 * 480 >> exponent;
        }
        length_ = tick;
    }

    int BuildGenerated() { return Build(length_); }

    // Every measure's page, rectangles and flags, every area and every
    // message shown, as one text.
    std::string LayoutText(int lastPage) const
    {
        std::string text = std::to_string(lastPage) + " " + std::to_string(measures.GetColumns()) + " "
            + std::to_string(measures.GetColumnPitch());
        for (int i = 0; i < measures.GetMeasureCount(); ++i) {
            const CVisMeasure& m = M(i);
            text += "\n" + std::to_string(i);
            for (const std::int32_t value : {m.page, m.measureRect.left, m.measureRect.top, m.measureRect.right,
                     m.measureRect.bottom, m.columnRect.left, m.columnRect.top, m.columnRect.right, m.columnRect.bottom,
                     m.barLeftX, m.barRightX, std::int32_t{m.flags}})
                text += " " + std::to_string(value);
        }
        for (const auto& a : measures.GetAreas())
            text += "\n|" + std::to_string(a->page) + " " + std::to_string(a->column) + " " + std::to_string(a->left)
                + " " + std::to_string(a->top) + "-" + std::to_string(a->bottom) + " " + std::to_string(a->endMeasure);
        for (const platform::PromptMessage& message : prompts.messages())
            text += "\n!" + message.text;
        return text;
    }

private:
    void AddMargins(const SGeneratedLayout& g, CLayoutRandom& random)
    {
        if (g.ownMargins == 1)
            pageMargins[0] = {1500, 7000, 1500, 2200};
        for (int page = 0; g.ownMargins == 3 && page < 3; ++page)
            pageMargins[page] = {1500, 100, 1500, 200};
        if (g.ownMargins != 2)
            return;
        for (int i = random.Between(1, 4); i > 0; --i) {
            const int page = random.Below(8);
            pageMargins[page] = {random.Between(500, 3000), random.Between(1000, 9000), random.Between(500, 3000),
                random.Between(1000, 6000)};
        }
    }

    void AddTextBlocks(const SGeneratedLayout& g, CLayoutRandom& random)
    {
        using Filter = CVisMeasCreator::pagerect;
        switch (g.textBlocks) {
        case 1:
            Add(textBlock(0, Filter::EveryPage, 0, 12000, 4000, 1500));
            break;
        case 2:
            for (int page = 0; page <= g.measures / 30; ++page)
                Add(textBlock(0, page, 2000, 4000, 4000, 3000));
            break;
        case 3:
            Add(textBlock(0, Filter::EveryPage, 0, 12000, 4000, 1500));
            Add(textBlock(0, Filter::OddPages, 6000, 4000, 9000, 2000));
            Add(textBlock(0, Filter::EvenPages, 0, 20000, 21000, 1000));
            Add(textBlock(0, 2, 0, 3000, 21000, 6000));
            Add(textBlock(0, 3, 500, 9000, 20000, 1500));
            break;
        case 4:
            for (int i = random.Between(1, 6); i > 0; --i) {
                const int filter = random.Between(-3, 6);
                const int h = random.Between(300, 9000);
                const int w = random.Between(300, 12000);
                const int y = random.Below(g.pageHeight);
                Add(textBlock(0, filter, random.Below(g.pageWidth), y, w, h));
            }
            break;
        case 5:
            Add(textBlock(0, Filter::EveryPage, 0, 6000, g.pageWidth, 16000));
            break;
        case 6:
            Add(textBlock(0, Filter::EveryPage, 0, 3000, g.pageWidth, 23000));
            break;
        default:
            break;
        }
    }

    static void NextMeter(const SGeneratedLayout& g, CLayoutRandom& random, int m, int& numerator, int& exponent)
    {
        if (g.meters == 0) {
            numerator = m % 8 == 7 ? 3 : 4;
            exponent = 2;
            return;
        }
        if (m > 0 && random.Below(10) != 0)
            return;
        static constexpr int kMeters[][2] = {{4, 2}, {3, 2}, {2, 2}, {6, 3}, {5, 2}, {2, 1}, {12, 3}, {7, 3}};
        const auto& meter = kMeters[random.Below(8)];
        numerator = meter[0];
        exponent = meter[1];
    }

    static bool IsBreak(const SGeneratedLayout& g, CLayoutRandom& random, int m)
    {
        if (g.breakEvery > 0)
            return m > 0 && m % g.breakEvery == 0;
        if (g.breakEvery < 0)
            return random.Below(-g.breakEvery) == 0;
        return false;
    }

    int length_ = 0;
};

} // namespace render_test
