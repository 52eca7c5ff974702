// Painting one page of a large score into an image at zoom 100 (96 dots per
// inch, 793 by 1122 pixels): 1,000 measures of 4/4 on 8 staffs, each staff
// with a note on every beat and a chord every other beat. The layout and the
// draw objects are made once; each iteration paints the page from its draw
// objects, as a repaint of the window does. A 60 Hz frame is 16.7 ms.
#include "bench_scores.h"
#include "qt_bench_main.h"
#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "platform/prompts.h"
#include "platform/qt_canvas.h"
#include "platform/settings.h"
#include "render/core_view.h"
#include "render/layout_fonts.h"
#include "render/page_mapping.h"
#include "render/page_painter.h"
#include "render/score_layout.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using bench_scores::makeElement;

constexpr int kMeasures = 1000;
constexpr int kStaffs = 8;
constexpr int kBar = 1920; // 480 ticks per quarter

std::unique_ptr<CMIDIevent> LineProfile(const char* name, int width)
{
    auto e = makeElement(tn_type::Profile, 0, {}, name);
    e->SetAttrInt("flags", CED_Profile::AspectBorder);
    e->SetAttrInt("bstyle", width);
    return e;
}

struct SLargeScore {
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    CFixedLayoutFonts fonts;
    platform::QtTextMetrics metrics;
    std::unique_ptr<CTirvonDoc> doc;
    std::unique_ptr<CTirvonCoreView> view;

    SLargeScore()
    {
        doc = std::make_unique<CTirvonDoc>(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)});
        CMIDIfile& score = doc->GetScore();
        score.division = 480;
        auto global = std::make_unique<CMIDItrack>();
        for (const auto& [name, width] : {std::pair{"LINE-STEM$", 12}, {"LINE-CD$", 10}, {"LINE-FGA$", 14},
                 {"LINE-HBAR$", 16}, {"LINE-HBARWIDE$", 40}, {"LINE-SYMBOL$", 16}, {"LINE-SYMBOLWIDE$", 30}})
            global->Add(AddMode::Insert, LineProfile(name, width));
        global->Add(AddMode::Insert, makeElement(tn_type::StaffSetup, 0, {}, bench_scores::eightKeyboardStaffs().c_str()));
        global->Add(AddMode::Insert, makeElement(tn_type::TimeSig, 0, {4, 2, 24, 8}));
        score.parts.push_back(std::move(global));
        for (int staff = 0; staff < kStaffs; ++staff) {
            auto part = std::make_unique<CMIDItrack>();
            part->band = staff;
            for (int m = 0; m < kMeasures; ++m)
                for (int beat = 0; beat < 4; ++beat) {
                    const int time = m * kBar + beat * 480;
                    const int key = 50 + (m * 3 + beat * 5 + staff) % 20;
                    auto note = makeElement(tn_type::Note, time, {key, 80, 0, 0, 0});
                    note->duration = 480;
                    part->Add(AddMode::Insert, std::move(note));
                    if (beat % 2 == 0) {
                        auto chord = makeElement(tn_type::Note, time, {key + 4, 80, 0, 0, 0});
                        chord->duration = 960;
                        part->Add(AddMode::Insert, std::move(chord));
                    }
                }
            part->end = kMeasures * kBar;
            score.parts.push_back(std::move(part));
        }
        for (int i = 0; i < score.GetPartCount(); ++i)
            doc->NormalizeTrack(i);
        view = std::make_unique<CTirvonCoreView>(*doc, settings, metrics);
        view->Rebuild();
    }
};

SLargeScore& Score()
{
    static SLargeScore score;
    return score;
}

void BM_PaintPageAtZoom100(benchmark::State& state)
{
    SLargeScore& large = Score();
    const CDrawObjectList& objects = large.view->GetDrawObjects();
    SPageMappingInput in;
    in.pageWidth = large.doc->GetPageWidth();
    in.pageHeight = large.doc->GetPageHeight();
    const SPageMapping mapping = MapPage(in);
    QImage image(mapping.viewportWidth, mapping.viewportHeight, QImage::Format_RGB32);
    const int page = std::min(1, large.view->GetLastPage());
    SPaintSettings settings;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter qt(&image);
        platform::QtCanvas canvas(qt, platform::CanvasTarget::Image, {mapping.ScaleX(), mapping.ScaleY(), 0, 0});
        CPagePainter painter(*large.doc, objects, canvas, settings);
        painter.PaintDrawObjects(page);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pages"] = large.view->GetLastPage() + 1;
    state.counters["objects"] = static_cast<double>(objects.GetCount());
}
BENCHMARK(BM_PaintPageAtZoom100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
