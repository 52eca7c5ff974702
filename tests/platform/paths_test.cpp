/*
 * Checks where the program looks for its own files and for the user's documents. Tests either
 * override both folders with fixed paths or let them be found, from the executable's place and
 * from the XDG settings in a temporary home folder. The overrides are shared by the whole process,
 * so the fixture ends them after each test.
 */
#include "platform/paths.h"

#include "scoped_env.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;
using platform::test::ScopedEnv;

class Paths : public ::testing::Test {
protected:
    // Runs after a failed test too, so an override cannot reach the next test in the same process.
    // An empty path ends an override.
    void TearDown() override
    {
        platform::overrideProgramFolder({});
        platform::overrideDocumentsFolder({});
    }
};

struct SubPathCase {
    const char* sub;
    const char* expected; // below the folder
};

void PrintTo(const SubPathCase& c, std::ostream* os)
{
    *os << '"' << c.sub << '"';
}

// WithParamInterface adds the parameter to the Paths fixture and so keeps its TearDown;
// TestWithParam would bring in a second Test base.
class SubPaths : public Paths, public ::testing::WithParamInterface<SubPathCase> {};

TEST_P(SubPaths, AreAppendedBelowTheOverriddenFolders)
{
    platform::overrideProgramFolder("/opt/tn");
    platform::overrideDocumentsFolder("/home/u/Documents");
    // The expected side is written without the leading slash because operator/ lets an absolute
    // right side replace the left: "/opt/tn" / "/etc/passwd" is just "/etc/passwd".
    EXPECT_EQ(platform::appPath(GetParam().sub), fs::path("/opt/tn") / GetParam().expected);
    EXPECT_EQ(platform::documentsPath(GetParam().sub),
        fs::path("/home/u/Documents/Tirvonote") / GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubPaths,
    ::testing::Values(SubPathCase{"GM.txt", "GM.txt"},
        SubPathCase{"fonts/TirvonSymbols.ttf", "fonts/TirvonSymbols.ttf"},
        SubPathCase{"Templates/", "Templates/"},
        // An absolute sub path must not escape the folder.
        SubPathCase{"/etc/passwd", "etc/passwd"}));

TEST_F(Paths, WithoutASubPathGiveTheFolders)
{
    platform::overrideProgramFolder("/opt/tn");
    platform::overrideDocumentsFolder("/home/u/Documents");
    EXPECT_EQ(platform::programFolder(), fs::path("/opt/tn"));
    EXPECT_EQ(platform::appPath(), fs::path("/opt/tn"));
    EXPECT_EQ(platform::documentsPath(), fs::path("/home/u/Documents/Tirvonote"));
}

TEST_F(Paths, ProgramFolderIsTheExecutablesFolderOnceTheOverrideEnds)
{
    platform::overrideProgramFolder("/opt/tn");
    platform::overrideProgramFolder({});
    // Looks for the test program by its file name, so renaming that target means changing this
    // line too.
    EXPECT_TRUE(fs::exists(platform::appPath("tn_platform_tests"))) << platform::programFolder();
}

// The Documents folder comes from the XDG user folders; none is created.
TEST_F(Paths, DocumentsFolderFollowsTheXdgUserFolders)
{
    const testdata::TempFolder folder;
    fs::create_directory(folder / "config");
    // $HOME is written literally into the file; the function under test has to expand it with the
    // HOME set below.
    testdata::writeFile(folder / "config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    const ScopedEnv home("HOME", folder.path().string());
    const ScopedEnv config("XDG_CONFIG_HOME", (folder / "config").string());
    EXPECT_EQ(platform::documentsPath("Templates/"), folder / "Papers" / "Tirvonote" / "Templates/");
    EXPECT_FALSE(fs::exists(folder / "Papers"));
}

} // namespace
