// The public MusicXML suite beside the project; tests that need it skip when
// it is absent.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace platform::test {

// The shared test folder is named by TN_SHARED_TESTDATA. Where only
// TN_TEST_DATA (the project's tests/data) reaches the test, the shared folder
// is found beside the project from there.
inline std::optional<std::filesystem::path> sharedTestData()
{
    if (const char* shared = std::getenv("TN_SHARED_TESTDATA"))
        return std::filesystem::path(shared);
    if (const char* own = std::getenv("TN_TEST_DATA"))
        return std::filesystem::path(own).parent_path().parent_path().parent_path() / "shared" / "testdata";
    return std::nullopt;
}

inline std::optional<std::filesystem::path> musicXmlSuite()
{
    const auto root = sharedTestData();
    if (!root)
        return std::nullopt;
    std::filesystem::path folder = *root / "musicxml-suite" / "xmlFiles";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return std::nullopt;
    return folder;
}

} // namespace platform::test
