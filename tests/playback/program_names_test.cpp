// "GM.txt": reading the program names and showing them.
#include "playback/program_names.h"
#include "playback_fixture.h"
#include "temp_folder.h"

#include "platform/paths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <ostream>
#include <string>
#include <vector>

namespace playback_test {
namespace {

// The file text given to the reader and the text expected for one program. Programs count from 0
// in the file and in the call, but from 1 when shown.
struct NamesCase {
    const char* name;
    const char* file;
    int program;
    // Puts the number before a stored name. Without a name the number is shown whatever this flag
    // says.
    bool withNumber;
    const char* shown;

    friend void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(ProgramNamesTest, ShowsTheNameRead)
{
    playback::ProgramNames names;
    std::istringstream in(GetParam().file);
    names.Read(in);
    // "ENU" selects the EN part of a bilingual name; a name without language parts is shown as it
    // stands.
    EXPECT_EQ(names.Format(GetParam().program, GetParam().withNumber, "ENU"), GetParam().shown);
}

// Valid numbers run from 0 to 127, so a line for 128 is skipped and program 127, having no name,
// shows as "128". An empty name, or an empty part for the language, counts as no name. A negative
// program shows "--" rather than a number.
const NamesCase kNamesCases[] = {
    {"NameWithItsNumber", "0:Piano\n128:Extra\n", 0, true, "1: Piano"},
    {"NameAlone", "0:Piano\n", 0, false, "Piano"},
    {"NumberOutsideTheRangeIsPassedOver", "0:Piano\n128:Extra\n", 127, true, "128"},
    {"NoNameStoredShowsTheNumber", "0:Piano\n", 5, true, "6"},
    {"NoNameStoredWithoutTheNumberFlag", "0:Piano\n", 5, false, "6"},
    {"NegativeProgram", "0:Piano\n", -1, true, "--"},
    {"LeadingBlankOfTheNameIsKept", "7: Clavinet\n", 7, false, " Clavinet"},
    {"ColonsAfterTheFirstBelongToTheName", "3:Lead: bright\n", 3, false, "Lead: bright"},
    {"LineWithoutColonIsPassedOver", "4 Organ\n", 4, false, "5"},
    {"TextBeforeTheColonReadsAsZero", "Piano:Grand\n", 0, false, "Grand"},
    {"EmptyNameIsPassedOver", "9:\n", 9, true, "10"},
    {"LaterLineReplacesTheEarlier", "2:First\n2:Second\n", 2, false, "Second"},
    {"CarriageReturnOfALineIsDropped", "1:Bright\r\n", 1, true, "2: Bright"},
    {"BilingualNameInTheInterfaceLanguage", "0:NL=Vleugel;EN=Grand piano\n", 0, false, "Grand piano"},
    {"BilingualNameWithoutThisLanguageShowsTheNumber", "0:NL=Vleugel;EN=\n", 0, true, "1"},
};

INSTANTIATE_TEST_SUITE_P(Files, ProgramNamesTest, ::testing::ValuesIn(kNamesCases),
    [](const ::testing::TestParamInfo<NamesCase>& info) { return std::string(info.param.name); });

TEST(ProgramNamesFileTest, AMissingFileLeavesNoNames)
{
    playback::ProgramNames names;
    std::istringstream in("0:Piano\n");
    // Stores a name first, so the test can tell cleared names from names that were never there.
    names.Read(in);
    // Loading from a path that does not exist raises no error but drops the names read before.
    names.Load(std::filesystem::path("/nonexistent/GM.txt"));
    EXPECT_EQ(names.Format(0, true, "ENU"), "1");
}

// The file copied beside the program by the build names all 128 programs.
TEST(ProgramNamesFileTest, TheShippedFileNamesEveryGeneralMidiProgram)
{
    playback::ProgramNames names;
    names.Load(platform::appPath("GM.txt"));
    // Checks every program and adds its number to a failure, so one run lists all the gaps.
    for (int program = 0; program < playback::ProgramNames::kCount; ++program)
        EXPECT_FALSE(names.Name(program).empty()) << program;
    // The first and last programs are checked by name because a list shifted by one line could
    // still have no empty entries.
    EXPECT_EQ(names.Format(0, true, "ENU"), "1: Acoustic Grand Piano");
    EXPECT_EQ(names.Format(21, false, "ENU"), "Accordion");
    EXPECT_EQ(names.Format(127, true, "ENU"), "128: Gunshot");
}

} // namespace
} // namespace playback_test
