// Where tests find their material: the project's small fixtures
// (TN_TEST_DATA, tests/data) and the public material beside the project
// (TN_SHARED_TESTDATA); the shared test main sets both unless the environment
// already does. Tests that need the shared material skip when it is absent.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace testdata {

inline std::filesystem::path projectTestData()
{
    const char* own = std::getenv("TN_TEST_DATA");
    return own != nullptr ? std::filesystem::path(own) : std::filesystem::path();
}

inline std::optional<std::filesystem::path> sharedTestData()
{
    if (const char* shared = std::getenv("TN_SHARED_TESTDATA"))
        return std::filesystem::path(shared);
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

} // namespace testdata
