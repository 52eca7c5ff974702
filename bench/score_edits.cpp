// Edits of large scores: pasting a whole score at its own end and undoing and
// redoing that, changing every selected note, and one note inserted into a
// long part. Sizes are measures × parts; every figure should grow linearly
// with the size.
#include "bench_scores.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "render/score_layout.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kVelocityMask = 0x02;

struct Editor {
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    SDocServices services{settings, prompts, MakeScoreLayoutFactory(nullptr)};

    // A document holding the generated score, settled as opening leaves it.
    std::unique_ptr<CTirvonDoc> makeDocument(int measures, int parts, bool tempoEveryBeat = false)
    {
        auto doc = std::make_unique<CTirvonDoc>(services);
        bench_scores::appendMusic(doc->GetScore(), measures, parts, 0, tempoEveryBeat);
        for (int i = 0; i < doc->GetScore().GetPartCount(); ++i)
            doc->NormalizeTrack(i);
        doc->ValidatePartStaffs();
        return doc;
    }

    // The whole document as the clipboard would hand it back.
    std::unique_ptr<CTirvonDoc> copyAll(CTirvonDoc& doc)
    {
        doc.Select(-1, -1, false, true);
        auto clip = doc.ReadClipboardBlock(doc.GetClipboard().WriteBlock());
        doc.ClearSelection();
        return clip;
    }

    // Pastes a copy of the document at its end, in one step.
    void pasteAtEnd(CTirvonDoc& doc, std::unique_ptr<CTirvonDoc> clip)
    {
        const int end = doc.GetScore().GetLength();
        doc.BeginAction(str::PasteStep);
        doc.Paste(clip.get(), end, -1);
    }
};

void sizeArgs(benchmark::internal::Benchmark* b)
{
    for (const int measures : {250, 500, 1000, 2000})
        b->Args({measures, 8});
    b->Unit(benchmark::kMillisecond)->Iterations(2);
}

void BM_PasteAtEnd(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = editor.makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        auto clip = editor.copyAll(*doc);
        state.ResumeTiming();
        editor.pasteAtEnd(*doc, std::move(clip));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteAtEnd)->Apply(sizeArgs);

// Undoing a paste at the end of the score; with `denseGlobalPart` the global
// part changes the tempo on every beat, so that the paste puts thousands of
// elements into it.
void undoPaste(benchmark::State& state, bool denseGlobalPart)
{
    Editor editor;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = editor.makeDocument(
            static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), denseGlobalPart);
        editor.pasteAtEnd(*doc, editor.copyAll(*doc));
        state.ResumeTiming();
        doc->Undo();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_UndoPaste(benchmark::State& state)
{
    undoPaste(state, false);
}
BENCHMARK(BM_UndoPaste)->Apply(sizeArgs);

void BM_UndoPasteIntoDenseGlobalPart(benchmark::State& state)
{
    undoPaste(state, true);
}
BENCHMARK(BM_UndoPasteIntoDenseGlobalPart)->Apply(sizeArgs);

void BM_RedoPaste(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = editor.makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        editor.pasteAtEnd(*doc, editor.copyAll(*doc));
        doc->Undo();
        state.ResumeTiming();
        doc->Redo();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RedoPaste)->Apply(sizeArgs);

// Every note of one part selected, its velocity changed.
void BM_ChangeSelectedNotes(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = editor.makeDocument(static_cast<int>(state.range(0)), 1);
        doc->Select(-1, -1, false, true);
        auto model = bench_scores::makeElement(tn_type::Note, 0, {60, 64});
        state.ResumeTiming();
        doc->ChangeSelectedNotes(*model, kVelocityMask);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChangeSelectedNotes)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Every other note of one part selected, its velocity changed: the notes
// left in between move at every deletion and insertion.
void BM_ChangeEveryOtherNote(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = editor.makeDocument(static_cast<int>(state.range(0)), 1);
        for (int i = 0; i < doc->GetPart(1)->GetSize(); i += 2)
            doc->Select(1, i, false, true);
        auto model = bench_scores::makeElement(tn_type::Note, 0, {60, 64});
        state.ResumeTiming();
        doc->ChangeSelectedNotes(*model, kVelocityMask);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChangeEveryOtherNote)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Eight notes spread over one long part selected, their velocity changed:
// the cost should follow the eight notes, not the part.
void BM_ChangeFewSelectedNotes(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = editor.makeDocument(static_cast<int>(state.range(0)), 1);
        const int size = doc->GetPart(1)->GetSize();
        for (int i = 0; i < 8; ++i)
            doc->Select(1, size * i / 8, false, true);
        auto model = bench_scores::makeElement(tn_type::Note, 0, {60, 64});
        state.ResumeTiming();
        doc->ChangeSelectedNotes(*model, kVelocityMask);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChangeFewSelectedNotes)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

// One note inserted in the middle of a part of 8 notes a measure, undone
// outside the timing.
void BM_InsertNote(benchmark::State& state)
{
    Editor editor;
    const int measures = static_cast<int>(state.range(0)) / 8;
    auto doc = editor.makeDocument(measures, 1);
    const int tick = doc->GetScore().GetLength() / 2 + bench_scores::kEighth / 2;
    for (auto _ : state) {
        doc->BeginAction(str::InsertStep);
        auto note = bench_scores::makeElement(tn_type::Note, tick, {61, 80});
        note->duration = bench_scores::kEighth;
        benchmark::DoNotOptimize(doc->InsertNote(1, std::move(note)));
        state.PauseTiming();
        doc->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertNote)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
