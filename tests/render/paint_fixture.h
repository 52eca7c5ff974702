// Draw objects placed by hand on a laid-out document, painted into the
// recording canvas, for the painter tests.
#pragma once

#include "build_fixture.h"

#include "platform/recording_canvas.h"
#include "render/draw_object.h"
#include "render/page_painter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace paint_test {

using platform::RecordedOp;
using platform::RecordingCanvas;

// A Profile element named `name` with the given attributes.
inline std::unique_ptr<CMIDIevent> profile(std::string name, int flags, std::map<std::string, std::string> attributes)
{
    auto e = build_test::element(tn_type::Profile, 0, {}, std::move(name));
    e->attributes = std::move(attributes);
    e->SetAttrInt("flags", flags);
    return e;
}

// The line profiles with pens of distinct widths, so a test can tell them
// apart: stem 11, staff lines 12 and 13, bar 14, wide bar 15, symbol 16 and
// wide symbol 17.
inline void AddLineProfiles(CMIDItrack& global)
{
    const std::pair<const char*, int> lines[] = {{"LINE-STEM$", 11}, {"LINE-CD$", 12}, {"LINE-FGA$", 13},
        {"LINE-HBAR$", 14}, {"LINE-HBARWIDE$", 15}, {"LINE-SYMBOL$", 16}, {"LINE-SYMBOLWIDE$", 17}};
    for (const auto& [name, width] : lines)
        global.Add(AddMode::Insert, profile(name, CED_Profile::AspectBorder, {{"bstyle", std::to_string(width)}}));
}

class PaintFixture : public build_test::BuildFixture {
protected:
    PaintFixture()
    {
        AddLineProfiles(Part(0));
        AddPart(0);
    }

    // Lays the score out (two measures) and keeps the first measure.
    void Prepare(int length = 2 * kBar)
    {
        LayOut(length);
        measure = &Measures().GetMeasure(0);
    }

    CTirvonDrawObject& Object(std::int32_t kind, SPageRect rect, const char* label = nullptr,
        CMIDIevent* element = nullptr, int part = 1, int index = -1)
    {
        CTirvonDrawObject& o = objects.Acquire(part, index, element, element ? element->time : 0, measure);
        o.kind = kind;
        o.page = 0;
        o.SetShape(0, rect, label);
        return o;
    }

    // An element of part 1, which keeps it.
    CMIDIevent& AddElement(std::unique_ptr<CMIDIevent> e)
    {
        CMIDIevent* raw = e.get();
        Part(1).Add(AddMode::Insert, std::move(e));
        return *raw;
    }
    int IndexOf(const CMIDIevent& e) { return Part(1).IndexOf(e); }

    RecordingCanvas Paint(platform::CanvasTarget target = platform::CanvasTarget::Screen)
    {
        RecordingCanvas canvas(target);
        objects.Sort();
        CPagePainter painter(*doc, objects, canvas, paint);
        painter.PaintDrawObjects(0);
        return canvas;
    }

    // The painter over an empty canvas, for its line and element painters.
    CPagePainter Painter(RecordingCanvas& canvas)
    {
        objects.Sort();
        return CPagePainter(*doc, objects, canvas, paint);
    }

    CDrawObjectList objects;
    SPaintSettings paint;
    const CVisMeasure* measure = nullptr;
};

// The horizontal segments the lines of a canvas drew at y, as (from, to).
inline std::vector<std::pair<int, int>> SegmentsAt(const RecordingCanvas& canvas, int y)
{
    std::vector<std::pair<int, int>> segments;
    for (const RecordedOp& op : canvas.OpsOf(RecordedOp::Line))
        if (op.points[0].y == y && op.points[1].y == y)
            segments.emplace_back(op.points[0].x, op.points[1].x);
    return segments;
}

} // namespace paint_test
