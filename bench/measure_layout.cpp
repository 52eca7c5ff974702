// The measure and page layout of long scores: plain, with a column break
// every four measures, with a reserved text rectangle on every page, and
// with both.
// Sizes are measures; every figure should grow linearly with them.
#include "bench_scores.h"

#include "platform/prompts.h"
#include "render/layout_generator.h"
#include "render/measure_builder.h"
#include "render/vis_meas_creator.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kColumnBreak = 1;
constexpr int kMeasuresPerPage = 30;
constexpr int kMeasuresPerPageWithBreaks = 16;

enum class Extra { None, Breaks, PageRects, BreaksAndPageRects };

void addBreaks(CMIDItrack& global, int measures)
{
    std::int32_t tick = 0;
    for (int m = 0; m < measures; ++m) {
        if (m > 0 && m % 4 == 0)
            global.InsertAt(global.GetSize(), bench_scores::makeElement(tn_type::MeasureBreak, tick, {kColumnBreak}));
        tick += bench_scores::beatsOf(m) * bench_scores::kDivision;
    }
}

// A text block of 4 × 3 cm near the top of page p, for every page the score
// is likely to fill.
void addPageRects(CMIDItrack& global, int measures, int measuresPerPage)
{
    for (int page = 0; page <= measures / measuresPerPage; ++page) {
        auto block = bench_scores::makeElement(tn_type::RichText, 0, {4000, 3000, 0});
        block->pos[0].Set(CObjPos::KindPage, page, 0, 2000, 4000, false);
        global.InsertAt(global.GetSize(), std::move(block));
    }
}

void BM_MeasureLayout(benchmark::State& state, Extra extra)
{
    const int measures = static_cast<int>(state.range(0));
    CMIDIfile score;
    bench_scores::appendMusic(score, measures, 1);
    if (extra == Extra::Breaks || extra == Extra::BreaksAndPageRects)
        addBreaks(*score.parts.front(), measures);
    if (extra == Extra::PageRects || extra == Extra::BreaksAndPageRects)
        addPageRects(*score.parts.front(), measures,
            extra == Extra::PageRects ? kMeasuresPerPage : kMeasuresPerPageWithBreaks);
    score.SortTracks();
    platform::ScriptedPrompts prompts;
    CLayoutGenerator bands{prompts};
    CVisMeasCreator layout{prompts};
    const SMeasureLayoutInput input{score, 21000, 29700, {1500, 2200, 1500, 2200}, {}, {}};
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildMeasures(layout, bands, input));
    state.counters["pages"] = layout.GetLastPage() + 1;
}
void sizeArgs(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_MeasureLayout, plain, Extra::None)->Apply(sizeArgs);
BENCHMARK_CAPTURE(BM_MeasureLayout, breaks, Extra::Breaks)->Apply(sizeArgs);
BENCHMARK_CAPTURE(BM_MeasureLayout, page_rects, Extra::PageRects)->Apply(sizeArgs);
BENCHMARK_CAPTURE(BM_MeasureLayout, breaks_page_rects, Extra::BreaksAndPageRects)->Apply(sizeArgs);

} // namespace

BENCHMARK_MAIN();
