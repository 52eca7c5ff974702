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

constexpr int kMeasures = 1000;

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
        bench_scores::fillEightStaffScore(score, kMeasures, {.lineProfiles = true});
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
