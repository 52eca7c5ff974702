// Opening a large document of dense notes from disk, as the File Open command
// does it: reading, the template, normalising and settling every part. Sizes
// are measures × parts; reports MB/s of file bytes, which should stay level
// as the file grows. Times are wall-clock times, since reading may use
// several threads.
#include "bench_scores.h"

#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "platform/byte_io.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "render/score_layout.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A temporary user data folder with the shipped templates, removed at the end.
class UserFolder {
public:
    UserFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tn-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root_ = pattern;
        platform::overrideDocumentsFolder(root_ / "Documents");
        InstallShippedTemplates();
    }
    ~UserFolder()
    {
        platform::overrideDocumentsFolder({});
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    UserFolder(const UserFolder&) = delete;
    UserFolder& operator=(const UserFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Writes a document of the generated score, naming the default template.
std::filesystem::path writeScore(const std::filesystem::path& folder, int measures, int parts)
{
    CMIDIfile score;
    score.parts.push_back(std::make_unique<CMIDItrack>());
    score.parts.front()->InsertAt(0, bench_scores::makeElement(tn_type::Template, 0, {}, "DEF"));
    bench_scores::appendMusic(score, measures, parts);
    // Every part carries its settings, as the part properties leave them.
    for (int p = 1; p <= parts; ++p)
        score.parts[static_cast<std::size_t>(p)]->InsertAt(0,
            bench_scores::makeElement(tn_type::PartInfo, 0, {p % 2, -2, 0, p % 16 + 1, 1}));
    const std::vector<std::uint8_t> bytes = score.WriteToBytes(CMIDIfile::WriteDocument);
    const std::filesystem::path path = folder / ("dense-" + std::to_string(measures) + ".tnc");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Times `open` on the file of the generated score of the state's measures and
// parts; `open` gives what it made, null when the file did not open. Reports
// MB/s of file bytes.
template <typename Open>
void timeOpening(benchmark::State& state, Open open)
{
    UserFolder folder;
    const std::filesystem::path path
        = writeScore(folder.root(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        auto opened = open(path);
        if (!opened)
            state.SkipWithError("the file did not open");
        benchmark::DoNotOptimize(opened.get());
        // Closing is not opening.
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
        * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// About 1, 2, 4 and 10 MB over 16 parts.
void fileSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({1000, 16})->Args({2500, 16})->Args({5000, 16})->Args({12000, 16});
}

void BM_OpenDocument(benchmark::State& state)
{
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    SDocServices services{settings, prompts, MakeScoreLayoutFactory(nullptr)};
    timeOpening(state, [&](const std::filesystem::path& path) {
        auto doc = std::make_unique<CTirvonDoc>(services);
        return doc->OnOpenDocument(path) ? std::move(doc) : nullptr;
    });
}
// Then 4 MB of notes in one part, and spread over thousands of parts.
BENCHMARK(BM_OpenDocument)
    ->Apply(fileSizes)
    ->Args({80000, 1})
    ->Args({20, 4000})
    ->Args({5, 16000})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Reading the same files alone, as opening reads them: what opening takes
// beyond this is the document's own steps.
void BM_ReadScoreFile(benchmark::State& state)
{
    timeOpening(state, [](const std::filesystem::path& path) {
        auto score = std::make_unique<CMIDIfile>();
        platform::FileSource source(path);
        return score->Read(source) == CMIDIfile::ReadOk ? std::move(score) : nullptr;
    });
}
BENCHMARK(BM_ReadScoreFile)->Apply(fileSizes)->UseRealTime()->Unit(benchmark::kMillisecond);

void writeFile(const std::filesystem::path& path, CMIDIfile& score)
{
    const std::vector<std::uint8_t> bytes = score.WriteToBytes(CMIDIfile::WriteDocument);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A template whose global part holds `elements` texts at its start, as a
// template with many settings holds them, and a short document naming it.
std::filesystem::path writeTemplateAndScore(const std::filesystem::path& folder, int elements)
{
    CMIDIfile templateScore;
    templateScore.division = bench_scores::kDivision;
    templateScore.parts.push_back(std::make_unique<CMIDItrack>());
    CMIDItrack& global = *templateScore.parts.front();
    for (int i = 0; i < elements; ++i) {
        auto text = bench_scores::makeElement(tn_type::Text, 0);
        text->text = "setting " + std::to_string(i);
        global.InsertAt(global.GetSize(), std::move(text));
    }
    global.Sort();
    templateScore.parts.push_back(std::make_unique<CMIDItrack>());
    std::filesystem::create_directories(GetTemplatesFolder());
    writeFile(GetTemplatesFolder() / "LARGE.tnt", templateScore);

    CMIDIfile score;
    score.parts.push_back(std::make_unique<CMIDItrack>());
    score.parts.front()->InsertAt(0, bench_scores::makeElement(tn_type::Template, 0, {}, "LARGE"));
    bench_scores::appendMusic(score, 16, 2);
    const std::filesystem::path path = folder / "with-large-template.tnc";
    writeFile(path, score);
    return path;
}

// Opening a short document whose template's global part is large: the time
// should grow in step with the template's elements.
void BM_OpenWithLargeTemplate(benchmark::State& state)
{
    UserFolder folder;
    const std::filesystem::path path = writeTemplateAndScore(folder.root(), static_cast<int>(state.range(0)));
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    SDocServices services{settings, prompts, MakeScoreLayoutFactory(nullptr)};
    for (auto _ : state) {
        auto doc = std::make_unique<CTirvonDoc>(services);
        if (!doc->OnOpenDocument(path) || doc->GetPart(0)->GetSize() < state.range(0)) {
            state.SkipWithError("the document did not open with its template");
            break;
        }
        benchmark::DoNotOptimize(doc->GetPart(0)->GetSize());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OpenWithLargeTemplate)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
