// Shared main of every test program: Qt runs offscreen and keeps its runtime
// files in a private folder, set before any Qt object exists; the folders of
// test material are named in the environment (see test_data.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Returns the folder made, empty when none could be made.
std::string usePrivateRuntimeDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tirvonote-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    return pattern;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TN_TEST_DATA", TN_DEFAULT_TEST_DATA, 0);
    setenv("TN_SHARED_TESTDATA", TN_DEFAULT_SHARED_TESTDATA, 0);
    const std::string runtimeDir = usePrivateRuntimeDir();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!runtimeDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir, ignored);
    }
    return result;
}
