// The import of every file of the public MusicXML suite, pinned by a digest
// of the score it gives (the bytes of the score written as a document). A
// change of how the importer finds its nodes must leave every digest as it
// was; a deliberate change of what it imports rewrites the list with
// TN_UPDATE_GOLDEN=1, and the diff names the files whose scores changed.
#include "model/midi_file.h"
#include "musicxml/musicxml_import.h"
#include "platform/prompts.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDigestFile = fs::path(TN_MUSICXML_GOLDEN_DIR) / "suite_digests.txt";

// FNV-1a over the bytes: enough to tell two scores apart, and stable
// everywhere.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// "<file> <digest or failed>" for every file of the suite, in name order.
std::string SuiteDigests()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(*testdata::musicXmlSuite()))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string listing;
    for (const fs::path& file : files) {
        CMIDIfile score;
        platform::ScriptedPrompts prompts;
        const int result = ImportMusicXml(score, file, prompts);
        char digest[32] = "failed";
        if (result == 0)
            std::snprintf(digest, sizeof digest, "%016llx",
                static_cast<unsigned long long>(Fnv1a(score.WriteToBytes(CMIDIfile::WriteDocument))));
        listing += file.filename().string() + " " + digest + "\n";
    }
    return listing;
}

TEST(MusicXmlSuiteDigests, EveryFileImportsToThePinnedScore)
{
    if (!testdata::musicXmlSuite())
        GTEST_SKIP() << "the public MusicXML suite is not available";
    const std::string actual = SuiteDigests();
    if (const char* update = std::getenv("TN_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
        std::ofstream(kDigestFile, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(kDigestFile, std::ios::binary);
    ASSERT_TRUE(in) << "no digest list at " << kDigestFile << "; run with TN_UPDATE_GOLDEN=1";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str());
}

} // namespace
