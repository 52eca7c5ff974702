// A score with a global part and one music part, laid out by the measure
// builder onto pages of a chosen size, with builders for the global part's
// layout elements.
#pragma once

#include "model/element_types.h"
#include "model/midi_file.h"
#include "platform/prompts.h"
#include "render/layout_generator.h"
#include "render/measure_builder.h"
#include "render/vis_meas_creator.h"

#include "score_builders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace render_test {

using testdata::element;

// numerator / 2^exponent; hidden sets data4.
inline std::unique_ptr<CMIDIevent> timeSignature(int time, int numerator, int exponent, bool hidden = false,
    std::string pattern = {})
{
    if (hidden)
        return element(tn_type::TimeSig, time, {numerator, exponent, 24, 8, 1}, std::move(pattern));
    return element(tn_type::TimeSig, time, {numerator, exponent, 24, 8}, std::move(pattern));
}

inline std::unique_ptr<CMIDIevent> measureSetup(int time, int sizePerQuarter, int stretchMode)
{
    return element(tn_type::MeasureSetup, time, {sizePerQuarter, 100, stretchMode});
}

// A text block of w x h that music wraps around, at (x, y) of the pages the
// filter names.
inline std::unique_ptr<CMIDIevent> textBlock(int time, int pageFilter, int x, int y, int w, int h)
{
    auto e = element(tn_type::RichText, time, {w, h, 0});
    e->pos[0].Set(CObjPos::KindPage, pageFilter, 0, x, y, false);
    return e;
}

class LayoutFixture : public ::testing::Test {
protected:
public:
    static constexpr std::int32_t kBar = 1920;

protected: // a 4/4 measure at 480 ticks per quarter

    LayoutFixture()
    {
        score.division = 480;
        score.parts.push_back(std::make_unique<CMIDItrack>());
        score.parts.push_back(std::make_unique<CMIDItrack>());
    }

    void Add(std::unique_ptr<CMIDIevent> e) { score.parts[0]->Add(AddMode::Insert, std::move(e)); }

    // Lays out a score that lasts `length` ticks.
    int Build(std::int32_t length)
    {
        score.parts[1]->end = length;
        SMeasureLayoutInput input{score, pageWidth, pageHeight, margins, pageMargins, profilePosition};
        return BuildMeasures(measures, bands, input);
    }

    const CVisMeasure& M(int index) const { return measures.GetMeasure(index); }

    // "page column top-bottom" of each area.
    std::vector<std::string> Areas() const
    {
        std::vector<std::string> areas;
        for (const auto& a : measures.GetAreas())
            areas.push_back(std::to_string(a->page) + " " + std::to_string(a->column) + " "
                + std::to_string(a->top) + "-" + std::to_string(a->bottom));
        return areas;
    }

    // "top-bottom" of each measure.
    std::vector<std::string> Heights() const
    {
        std::vector<std::string> list;
        for (int i = 0; i < measures.GetMeasureCount(); ++i)
            list.push_back(std::to_string(M(i).measureRect.top) + "-" + std::to_string(M(i).measureRect.bottom));
        return list;
    }

    platform::ScriptedPrompts prompts;
    CLayoutGenerator bands{prompts};
    CVisMeasCreator measures{prompts};
    CMIDIfile score;
    std::int32_t pageWidth = 21000;
    std::int32_t pageHeight = 29700;
    SPageMargins margins{1500, 2200, 1500, 2200};
    CVisMeasCreator::PageMarginMap pageMargins;
    std::function<CObjPos(const CMIDIevent&)> profilePosition;
};

} // namespace render_test
