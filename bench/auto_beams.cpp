// The automatic beams that every measure layout sets, on a score of eight
// parts of eighths whose meter changes in every measure (3/4, 2/4, ...), so
// that every measure of every part gets a beam. Each run lays out a fresh
// copy without beams. Sizes are measures; the time should grow linearly.
#include "bench_scores.h"

#include "document/tirvon_doc.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "render/score_layout.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParts = 8;

std::unique_ptr<CTirvonDoc> makeScore(const SDocServices& services, int measures)
{
    auto doc = std::make_unique<CTirvonDoc>(services);
    CMIDIfile& score = doc->GetScore();
    score.division = bench_scores::kDivision;
    for (int p = 0; p <= kParts; ++p)
        score.parts.push_back(std::make_unique<CMIDItrack>());
    std::int32_t tick = 0;
    for (int m = 0; m < measures; ++m) {
        const int beats = m % 2 == 0 ? 3 : 2;
        score.parts[0]->InsertAt(score.parts[0]->GetSize(),
            bench_scores::makeElement(tn_type::TimeSig, tick, {beats, 2, 24, 8}));
        for (int p = 1; p <= kParts; ++p) {
            CMIDItrack& part = *score.parts[static_cast<std::size_t>(p)];
            for (int i = 0; i < 2 * beats; ++i) {
                auto note = bench_scores::makeElement(
                    tn_type::Note, tick + i * bench_scores::kEighth, {48 + (p * 5 + i) % 24, 80});
                note->duration = bench_scores::kEighth;
                part.InsertAt(part.GetSize(), std::move(note));
            }
        }
        tick += beats * bench_scores::kDivision;
    }
    for (auto& part : score.parts)
        part->end = tick;
    for (int p = 0; p < score.GetPartCount(); ++p)
        doc->NormalizeTrack(p);
    doc->ValidatePartStaffs();
    return doc;
}

void BM_AutomaticBeams(benchmark::State& state)
{
    const int measures = static_cast<int>(state.range(0));
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    const SDocServices services{settings, prompts, MakeScoreLayoutFactory(nullptr)};
    std::size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = makeScore(services, measures);
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc->LayOutMeasures());
        state.PauseTiming();
        elements = doc->GetScore().GetPart(1)->GetElements().size();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["elements_per_part"] = static_cast<double>(elements);
}

} // namespace

BENCHMARK(BM_AutomaticBeams)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
