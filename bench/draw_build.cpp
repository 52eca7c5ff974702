// Speed of the draw-object build: a generated score on 8 staffs of eighth
// notes (8 notes a measure on each staff), a lyric on every beat of the top
// staff and a slur every four measures on each staff, built into a view's
// draw objects. The measure counts show that the build grows linearly with
// the score; 1000 measures hold about 64,000 notes, 8 measures about a page.
#include "bench_scores.h"
#include "document/tirvon_doc.h"
#include "model/element_views.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/text_metrics.h"
#include "render/core_view.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kBar = 1920;
constexpr int kStaffs = 8;

using bench_scores::makeElement;

struct SGeneratedScore {
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    CFixedLayoutFonts fonts;
    platform::FixedTextMetrics metrics;
    std::unique_ptr<CTirvonDoc> doc;
    std::unique_ptr<CTirvonCoreView> view;

    explicit SGeneratedScore(int measures)
        : doc(std::make_unique<CTirvonDoc>(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)}))
    {
        CMIDIfile& score = doc->GetScore();
        score.division = 480;
        score.parts.push_back(std::make_unique<CMIDItrack>());
        score.parts[0]->Add(
            AddMode::Insert, makeElement(tn_type::StaffSetup, 0, {}, "A,48,84,400,40:B,36,72,400,40:C,36,72,400,40:D,24,60,400,40"));
        for (int staff = 0; staff < kStaffs; ++staff) {
            auto part = std::make_unique<CMIDItrack>();
            part->band = staff / 2;
            part->leftHand = staff % 2;
            for (int m = 0; m < measures; ++m) {
                for (int n = 0; n < 8; ++n) {
                    auto note
                        = makeElement(tn_type::Note, m * kBar + n * 240, {48 + (m + n * 3 + staff * 5) % 24, 80, 0, 0});
                    note->duration = 240;
                    part->Add(AddMode::Insert, std::move(note));
                }
                if (staff == 0)
                    for (int beat = 0; beat < 4; ++beat)
                        part->Add(AddMode::Insert, makeElement(tn_type::Lyric, m * kBar + beat * 480, {}, "la"));
                if (m % 4 == 0) {
                    auto slur = makeElement(tn_type::Slur, m * kBar, {kBar, 0, 0, 0, 0, 0});
                    slur->duration = 2 * kBar;
                    part->Add(AddMode::Insert, std::move(slur));
                }
            }
            score.parts.push_back(std::move(part));
        }
        for (int i = 0; i < score.GetPartCount(); ++i)
            doc->NormalizeTrack(i);
        view = std::make_unique<CTirvonCoreView>(*doc, settings, metrics);
        view->Rebuild();
    }
};

// The build of every page alone, as printing and a walk over the whole
// score run it after a change of the document.
void BM_BuildDrawObjects(benchmark::State& state)
{
    SGeneratedScore generated(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        generated.doc->NoteStructureChange();
        benchmark::DoNotOptimize(generated.view->GetDrawObjects().GetCount());
    }
    state.counters["objects"] = static_cast<double>(generated.view->GetDrawObjects().GetCount());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildDrawObjects)
    ->Arg(8)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The build after an edit that keeps the layout: the current page alone
// (the first, which has no page before it).
void BM_BuildCurrentPage(benchmark::State& state)
{
    SGeneratedScore generated(static_cast<int>(state.range(0)));
    for (auto _ : state)
        generated.view->RebuildDrawObjects();
    state.counters["objects"] = static_cast<double>(generated.view->GetPageObjects(0).GetCount());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildCurrentPage)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The full re-layout (measures and pages) with the build of the current
// page, as an edit that changes the layout runs it.
void BM_RelayoutAndBuild(benchmark::State& state)
{
    SGeneratedScore generated(static_cast<int>(state.range(0)));
    for (auto _ : state)
        generated.view->Rebuild();
}
BENCHMARK(BM_RelayoutAndBuild)->Arg(8)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
