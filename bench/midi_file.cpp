// Reading and writing a large score: a million notes over 16 parts, with a
// global part of tempo and time signatures, some notes carrying notation in
// extension records. Reports MB/s of file bytes and events/s, an event being
// one event of the file (a note is two: its note-on and its note-off), and
// the memory each step takes at its peak beside the file's size. Every read
// starts cold: the memory of the previous score went back to the system.
#include "model/element_views.h"
#include "model/midi_file.h"
#include "platform/byte_io.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kMusicParts = 16;
constexpr int kNotesPerPart = 1'000'000 / kMusicParts;

struct LargeScore {
    std::unique_ptr<CMIDIfile> score;
    std::vector<std::uint8_t> bytes;
    std::int64_t events = 0;
};

std::unique_ptr<CMIDIevent> makeElement(std::uint16_t type, int time, std::initializer_list<int> data)
{
    auto e = std::make_unique<CMIDIevent>(type);
    e->time = time;
    SetDataWords(*e, data);
    return e;
}

// One in ten notes is a small note or has a position or an attribute, as a
// notated score has; the rest are plain MIDI notes.
void addNotation(CMIDIevent& note, std::mt19937& random)
{
    switch (random() % 30) {
    case 0:
        AsNote(note).SetClass(1);
        note.ndata = 3;
        break;
    case 1:
        note.pos[0].Set(CObjPos::KindStem, 0, 1, 120, 0, false);
        break;
    case 2:
        note.attributes.emplace("grace.note", "1");
        break;
    default:
        break;
    }
}

LargeScore makeLargeScore()
{
    LargeScore large;
    large.score = std::make_unique<CMIDIfile>();
    large.score->format = 1;
    large.score->division = 480;
    std::mt19937 random(2024);

    auto global = std::make_unique<CMIDItrack>();
    for (int bar = 0; bar < 4000; ++bar) {
        global->Add(AddMode::Insert, makeElement(0x58, bar * 1920, {4, 2, 24, 8}));
        global->Add(AddMode::Insert, makeElement(0x51, bar * 1920, {7, 161, static_cast<int>(random() % 128)}));
    }
    large.events += global->GetSize() + 1;
    large.score->parts.push_back(std::move(global));

    for (int p = 0; p < kMusicParts; ++p) {
        auto part = std::make_unique<CMIDItrack>();
        int time = 0;
        for (int n = 0; n < kNotesPerPart; ++n) {
            time += static_cast<int>(random() % 3) * 120;
            auto note = makeElement(0x90, time, {static_cast<int>(36 + (n * 7) % 60), static_cast<int>(40 + random() % 80)});
            note->channel = static_cast<std::int8_t>(p);
            note->duration = 60 + static_cast<int>(random() % 4) * 60;
            addNotation(*note, random);
            part->InsertAt(part->GetSize(), std::move(note));
        }
        part->Sort();
        large.score->parts.push_back(std::move(part));
    }
    large.bytes = large.score->WriteToBytes(CMIDIfile::WriteDocument);

    CMIDIfile check;
    check.Read(large.bytes);
    for (std::size_t p = 1; p < check.parts.size(); ++p) {
        for (const auto& e : check.parts[p]->GetElements())
            large.events += 2 + (e->ndata > 2 || e->pos[0].ref != 0 || !e->attributes.empty() ? 1 : 0);
        large.events += 1;
    }
    return large;
}

const LargeScore& largeScore()
{
    static const LargeScore large = makeLargeScore();
    return large;
}

void reportThroughput(benchmark::State& state, const LargeScore& large)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(large.bytes.size()));
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(large.events) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(large.bytes.size()) / 1e6;
}

// A value of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 where there is none.
double processMemory(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1)) * 1024.0;
    }
    return 0.0;
}

// Gives freed memory back to the system and sets the process's peak
// resident size to what is left, so that the next peak is the read's own.
void resetPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The largest growth of the process's resident memory over its size before
// each measured step, which the caller brackets with Start and Stop.
class PeakMemory {
public:
    void Start()
    {
        resetPeakMemory();
        before_ = processMemory("VmRSS");
    }
    void Stop() { peak_ = std::max(peak_, processMemory("VmHWM") - before_); }

    // The memory the step took at its peak, beside the file.
    void Report(benchmark::State& state, const LargeScore& large) const
    {
        state.counters["peak_MB"] = peak_ / 1e6;
        state.counters["peak_per_file_byte"] = peak_ / static_cast<double>(large.bytes.size());
    }

private:
    double before_ = 0.0;
    double peak_ = 0.0;
};

// Runs `step` once per iteration, timed; giving back what it made is not.
template <typename Step>
void runCold(benchmark::State& state, PeakMemory& peak, Step step)
{
    for (auto _ : state) {
        state.PauseTiming();
        peak.Start();
        state.ResumeTiming();
        auto made = step();
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        peak.Stop();
        made = {};
        state.ResumeTiming();
    }
}

void BM_ReadLargeScore(benchmark::State& state)
{
    const LargeScore& large = largeScore();
    PeakMemory peak;
    runCold(state, peak, [&large] {
        auto score = std::make_unique<CMIDIfile>();
        score->Read(large.bytes);
        return score;
    });
    reportThroughput(state, large);
    peak.Report(state, large);
}

// The same file read from disk, as a document opens: the file is mapped into
// memory and read from the page cache, as a file opened again comes.
void BM_ReadLargeScoreFile(benchmark::State& state)
{
    const LargeScore& large = largeScore();
    const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("tn-bench-large-" + std::to_string(::getpid()) + ".tnc");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(large.bytes.data()), static_cast<std::streamsize>(large.bytes.size()));
    PeakMemory peak;
    runCold(state, peak, [&path] {
        auto score = std::make_unique<CMIDIfile>();
        platform::FileSource source(path);
        score->Read(source);
        return score;
    });
    std::filesystem::remove(path);
    reportThroughput(state, large);
    peak.Report(state, large);
}

void BM_WriteLargeScore(benchmark::State& state)
{
    const LargeScore& large = largeScore();
    PeakMemory peak;
    runCold(state, peak, [&large] { return large.score->WriteToBytes(CMIDIfile::WriteDocument); });
    reportThroughput(state, large);
    peak.Report(state, large);
}

BENCHMARK(BM_ReadLargeScore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadLargeScoreFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteLargeScore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
