// The MusicXML import beside a bare parse of the same bytes by the XML
// library and beside the project's own load of them: the import should cost
// a small multiple of the parse. Reads the
// suite's largest files (from TN_SHARED_TESTDATA, by default the shared test
// material beside the source tree) and generated scores of several sizes;
// reports bytes per second of the file.
#include "musicxml/musicxml_import.h"
#include "platform/prompts.h"
#include "platform/xml_document.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSuiteFiles[] = {"41c-StaffGroups.xml", "71e-TabStaves.xml", "22a-Noteheads.xml",
    "01a-Pitches-Pitches.xml"};

fs::path suiteFolder()
{
    const char* shared = std::getenv("TN_SHARED_TESTDATA");
    const fs::path root = shared != nullptr ? fs::path(shared) : fs::path(TN_BENCH_SHARED_TESTDATA);
    return root / "musicxml-suite" / "xmlFiles";
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A partwise score of `measures` 4/4 measures in each of four parts: eighth
// notes with stems and beams, a lyric under every first part's note, and a
// dynamic at the start of every measure, as a printed song or quartet has.
std::string generatedScore(int measures)
{
    constexpr int kParts = 4;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\">\n"
                      "<work><work-title>Generated</work-title></work>\n<part-list>\n";
    for (int p = 1; p <= kParts; ++p)
        xml += "<score-part id=\"P" + std::to_string(p) + "\"><part-name>Voice " + std::to_string(p) +
            "</part-name><midi-instrument id=\"P" + std::to_string(p) + "-I1\"><midi-channel>" +
            std::to_string(p) + "</midi-channel><midi-program>1</midi-program></midi-instrument></score-part>\n";
    xml += "</part-list>\n";
    static constexpr const char* kSteps[] = {"C", "D", "E", "F", "G", "A", "B"};
    for (int p = 1; p <= kParts; ++p) {
        xml += "<part id=\"P" + std::to_string(p) + "\">\n";
        for (int m = 1; m <= measures; ++m) {
            xml += "<measure number=\"" + std::to_string(m) + "\">\n";
            if (m == 1)
                xml += "<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                       "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>\n";
            xml += "<direction placement=\"below\"><direction-type><dynamics><mf/></dynamics></direction-type>"
                   "</direction>\n";
            for (int n = 0; n < 8; ++n) {
                xml += "<note><pitch><step>" + std::string(kSteps[(m + n + p) % 7]) + "</step><octave>" +
                    std::to_string(3 + p % 3) + "</octave></pitch><duration>1</duration><voice>1</voice>"
                    "<type>eighth</type><stem>up</stem><beam number=\"1\">" +
                    (n % 2 == 0 ? "begin" : "end") + "</beam>";
                if (p == 1)
                    xml += "<lyric number=\"1\"><syllabic>single</syllabic><text>la</text></lyric>";
                xml += "</note>\n";
            }
            xml += "</measure>\n";
        }
        xml += "</part>\n";
    }
    return xml + "</score-partwise>\n";
}

bool parseBare(const std::string& bytes)
{
    pugi::xml_document document;
    return static_cast<bool>(document.load_buffer(bytes.data(), bytes.size()));
}

// The whole import of the bytes, from the load to the score, which is then
// thrown away with the loaded document; false when the score does not parse or
// import.
bool importOnce(const std::string& bytes, platform::Prompts& prompts)
{
    SMusicXmlImport importState;
    auto loaded = platform::xml::Document::loadBytes(bytes);
    if (!loaded)
        return false;
    importState.document = std::move(loaded).value();
    CMIDIfile score;
    return ImportMusicXmlDocument(importState, score, prompts) == 0;
}

void setBytesProcessed(benchmark::State& state, const std::string& bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void bareParse(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parseBare(bytes));
    setBytesProcessed(state, bytes);
}

// The project's own load of the same bytes: the parse with comments and
// processing instructions kept, and the check of the nesting depth. The
// import's own share is Import minus Load.
void load(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        auto loaded = platform::xml::Document::loadBytes(bytes);
        if (!loaded) {
            state.SkipWithError("the score does not parse");
            return;
        }
        benchmark::DoNotOptimize(loaded->documentElement());
    }
    setBytesProcessed(state, bytes);
}

void import(benchmark::State& state, const std::string& bytes)
{
    platform::ScriptedPrompts prompts;
    for (auto _ : state) {
        if (!importOnce(bytes, prompts)) {
            state.SkipWithError("the score does not import");
            return;
        }
    }
    setBytesProcessed(state, bytes);
}

// The import and the bare parse taken in turn in every iteration, so that a
// change in the machine's load while the benchmark runs weighs on both
// alike: the counter import_per_parse is the ratio of their summed times,
// the figure the import is held to.
void importPerParse(benchmark::State& state, const std::string& bytes)
{
    using Clock = std::chrono::steady_clock;
    platform::ScriptedPrompts prompts;
    Clock::duration parsing{};
    Clock::duration importing{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(parseBare(bytes));
        const Clock::time_point parsed = Clock::now();
        if (!importOnce(bytes, prompts)) {
            state.SkipWithError("the score does not import");
            return;
        }
        importing += Clock::now() - parsed;
        parsing += parsed - start;
    }
    state.counters["import_per_parse"] =
        std::chrono::duration<double>(importing).count() / std::chrono::duration<double>(parsing).count();
}

void registerPair(const std::string& name, std::string bytes)
{
    const auto shared = std::make_shared<std::string>(std::move(bytes));
    benchmark::RegisterBenchmark(("BareParse/" + name).c_str(), [shared](benchmark::State& s) { bareParse(s, *shared); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Load/" + name).c_str(), [shared](benchmark::State& s) { load(s, *shared); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Import/" + name).c_str(), [shared](benchmark::State& s) { import(s, *shared); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ImportPerParse/" + name).c_str(),
        [shared](benchmark::State& s) { importPerParse(s, *shared); })
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    for (const char* file : kSuiteFiles) {
        const fs::path path = suiteFolder() / file;
        if (fs::exists(path))
            registerPair(file, readFile(path));
    }
    for (const int measures : {50, 200, 800})
        registerPair("generated/" + std::to_string(measures) + "x4", generatedScore(measures));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
