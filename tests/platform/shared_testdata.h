// The public MusicXML suite beside the project, found through the folder that
// ctest names in TN_SHARED_TESTDATA; tests that need it skip when it is absent.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace platform::test {

inline std::optional<std::filesystem::path> musicXmlSuite()
{
    const char* root = std::getenv("TN_SHARED_TESTDATA");
    if (root == nullptr)
        return std::nullopt;
    std::filesystem::path folder = std::filesystem::path(root) / "musicxml-suite" / "xmlFiles";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return std::nullopt;
    return folder;
}

} // namespace platform::test
