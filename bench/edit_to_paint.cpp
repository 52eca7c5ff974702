// From an edit to the painted visible page, and from the start of an open to
// the painted first page, on scores of 250, 1,000 and 4,000 measures of 4/4
// on 8 staffs (a note on every beat and a chord every other beat on each
// staff, a lyric on every beat of the first, a slur every four measures),
// measured with the real text metrics. An edit runs as the editing handlers
// run it (an undo step, the change, the view's refresh) and the page is then
// painted into an image at zoom 100 as the window's repaint paints it. A
// 60 Hz frame is 16.7 ms; an edit inside one page should not grow with the
// score. The document's own part of an edit (its undo step keeps a
// compressed image of the score) is timed apart, as BM_NoteInsertWithUndoStep.
#include "bench_scores.h"
#include "qt_bench_main.h"
#include "document/string_ids.h"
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

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using bench_scores::makeElement;
using bench_scores::makeNote;


struct SPainted {
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    CFixedLayoutFonts fonts;
    platform::QtTextMetrics metrics;
    SDocServices services{settings, prompts, MakeScoreLayoutFactory(&fonts)};
    std::unique_ptr<CTirvonDoc> doc;
    std::unique_ptr<CTirvonCoreView> view;
    QImage image;

    // Opens the view on the document as the window does and paints the page.
    void OpenView()
    {
        view = std::make_unique<CTirvonCoreView>(*doc, settings, metrics);
        view->OnInitialUpdate();
        SPageMappingInput in;
        in.pageWidth = doc->GetPageWidth();
        in.pageHeight = doc->GetPageHeight();
        const SPageMapping mapping = MapPage(in);
        image = QImage(mapping.viewportWidth, mapping.viewportHeight, QImage::Format_RGB32);
    }

    // Paints the view's current page into the image.
    void Paint()
    {
        const int page = view->GetCurrentPage();
        const CDrawObjectList& objects = view->GetPageObjects(page);
        SPageMappingInput in;
        in.pageWidth = doc->GetPageWidth();
        in.pageHeight = doc->GetPageHeight();
        const SPageMapping mapping = MapPage(in);
        image.fill(Qt::white);
        QPainter qt(&image);
        platform::QtCanvas canvas(qt, platform::CanvasTarget::Screen, {mapping.ScaleX(), mapping.ScaleY(), 0, 0});
        CPagePainter painter(*doc, objects, canvas, SPaintSettings{});
        painter.PaintDrawObjects(page);
        benchmark::DoNotOptimize(image.constBits());
    }

    // A document of the score opened in memory, the view on its middle page.
    explicit SPainted(int measures)
    {
        doc = std::make_unique<CTirvonDoc>(services);
        bench_scores::fillEightStaffScore(doc->GetScore(), measures, {.lyricsAndSlurs = true});
        for (int i = 0; i < doc->GetScore().GetPartCount(); ++i)
            doc->NormalizeTrack(i);
        OpenView();
        view->SetCurrentPage(view->GetLastPage() / 2);
        Paint();
    }
    SPainted() = default;

    // The first tick of the current page's second measure.
    int TickOnPage() const
    {
        const CVisMeasCreator& measures = ScoreLayoutOf(*doc).GetMeasures();
        return measures.GetMeasure(measures.FirstMeasureOnPage(view->GetCurrentPage()) + 1).startTick;
    }
};

void sizes(benchmark::internal::Benchmark* b)
{
    for (const int measures : {250, 1000, 4000})
        b->Args({measures, 0});
    b->Unit(benchmark::kMillisecond);
}

void withUndoStep(benchmark::internal::Benchmark* b)
{
    for (const int measures : {250, 1000, 4000})
        b->Args({measures, 1});
    b->Unit(benchmark::kMillisecond);
}

// One note inserted on the visible page, as the note handler inserts it.
void BM_NoteInsertToPaintedPage(benchmark::State& state)
{
    SPainted score(static_cast<int>(state.range(0)));
    const int tick = score.TickOnPage() + 240;
    int key = 60;
    const bool withUndoStep = state.range(1) != 0;
    for (auto _ : state) {
        if (!withUndoStep)
            state.PauseTiming();
        score.doc->BeginAction(str::ChangeStep, "note", "");
        score.doc->InsertNote(1, makeNote(tick, key, 240));
        key = key == 60 ? 61 : 60;
        if (!withUndoStep)
            state.ResumeTiming();
        score.view->RebuildDrawObjects();
        score.Paint();
    }
    state.counters["pages"] = score.view->GetLastPage() + 1;
    state.counters["built"] = static_cast<double>(score.view->GetPageObjects(score.view->GetCurrentPage()).GetCount());
}
BENCHMARK(BM_NoteInsertToPaintedPage)->Apply(sizes);

void BM_NoteInsertWithUndoStep(benchmark::State& state)
{
    BM_NoteInsertToPaintedPage(state);
}
BENCHMARK(BM_NoteInsertWithUndoStep)->Apply(withUndoStep);

// A meter change on the visible page and back, each laying the score out
// again as the handlers do for an edit that moves measures.
void BM_MeterChangeToPaintedPage(benchmark::State& state)
{
    SPainted score(static_cast<int>(state.range(0)));
    const int tick = score.TickOnPage();
    bool changed = false;
    for (auto _ : state) {
        state.PauseTiming();
        score.doc->BeginAction(str::ChangeStep, "meter", "");
        if (changed) {
            const int index = score.doc->GetPart(0)->LowerBound(tick);
            score.doc->DeleteEvent(0, index);
        } else {
            score.doc->InsertEvent(0, makeElement(tn_type::TimeSig, tick, {3, 2, 24, 8}));
        }
        changed = !changed;
        state.ResumeTiming();
        score.view->Rebuild();
        score.Paint();
    }
    state.counters["pages"] = score.view->GetLastPage() + 1;
}
BENCHMARK(BM_MeterChangeToPaintedPage)->Apply(sizes);

// Opening the score's file, as the File Open command does, to the painted
// first page.
void BM_OpenToFirstPaintedPage(benchmark::State& state)
{
    const int measures = static_cast<int>(state.range(0));
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("tn-bench-open-" + std::to_string(measures) + ".tnc");
    CMIDIfile score;
    bench_scores::fillEightStaffScore(score, measures, {.lyricsAndSlurs = true});
    const std::vector<std::uint8_t> bytes = score.WriteToBytes(CMIDIfile::WriteDocument);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    SPainted painted;
    for (auto _ : state) {
        painted.doc = std::make_unique<CTirvonDoc>(painted.services);
        if (!painted.doc->OnOpenDocument(path))
            state.SkipWithError("the document did not open");
        painted.OpenView();
        painted.Paint();
        state.PauseTiming();
        painted.view.reset();
        painted.doc.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenToFirstPaintedPage)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
