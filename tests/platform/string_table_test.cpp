#include "platform/string_table.h"
#include "platform/string_table_data.h"
#include "platform/text_encoding.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using platform::StringTable;
using testdata::TempFolder;
using testdata::writeFile;

constexpr unsigned kNewPart = 42498;

TEST(StringTable, HoldsTheBuiltInEnglishTexts)
{
    const StringTable table;
    EXPECT_EQ(table.text(kNewPart), "New Part");
    EXPECT_EQ(platform::loadString(kNewPart), "New Part");
    EXPECT_FALSE(table.contains(1));
    EXPECT_EQ(table.text(1), "");
}

TEST(StringTable, NoIdIsDefinedTwiceAcrossTheStringFiles)
{
    std::map<unsigned, int> uses;
    for (std::size_t i = 0; i < platform::detail::kBuiltInStringCount; ++i)
        ++uses[platform::detail::kBuiltInStrings[i].id];
    std::string twice;
    for (const auto& [id, count] : uses) {
        if (count > 1)
            twice += " " + std::to_string(id);
    }
    EXPECT_EQ(uses.size(), platform::detail::kBuiltInStringCount) << "ids defined more than once:" << twice;
}

TEST(StringTable, EveryBuiltInTextFitsWindows1252)
{
    const StringTable table;
    for (std::size_t i = 0; i < platform::detail::kBuiltInStringCount; ++i) {
        const auto& entry = platform::detail::kBuiltInStrings[i];
        EXPECT_EQ(platform::cp1252ToUtf8(table.text(entry.id)), entry.utf8) << "string " << entry.id;
    }
}

TEST(StringTable, SetAndResetRestoreTheBuiltInText)
{
    StringTable table;
    table.set(kNewPart, "Nieuwe partij");
    table.set(7, "Seven");
    table.reset();
    EXPECT_EQ(table.text(kNewPart), "New Part");
    EXPECT_FALSE(table.contains(7));
}

TEST(StringTable, LanguageFileReplacesTexts)
{
    const TempFolder folder;
    writeFile(folder / "NLD.txt",
        "\xEF\xBB\xBF# Dutch texts\n"
        "\n"
        "42498\tNieuwe partij\r\n"
        "7\tTab\\there\\nnext line \\\\ end\n"
        "8\tcaf\u00E9 \u20AC \u4E2D\n"
        "9\t\n"
        "10\tlast line without end");
    StringTable table;
    ASSERT_TRUE(table.loadLanguageFile(folder / "NLD.txt"));
    EXPECT_EQ(table.text(kNewPart), "Nieuwe partij");
    EXPECT_EQ(table.text(7), "Tab\there\nnext line \\ end");
    EXPECT_EQ(table.text(8), "caf\xE9 \x80 ?");
    EXPECT_TRUE(table.contains(9));
    EXPECT_EQ(table.text(9), "");
    EXPECT_EQ(table.text(10), "last line without end");
}

struct MalformedCase {
    const char* name;
    std::string content;
};

void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

class MalformedLanguageFile : public ::testing::TestWithParam<MalformedCase> {};

// The good line before the bad one must not be taken either.
TEST_P(MalformedLanguageFile, ChangesNothing)
{
    const TempFolder folder;
    writeFile(folder / "X.txt", "42498\tChanged\n" + GetParam().content + "\n");
    ASSERT_TRUE(std::filesystem::exists(folder / "X.txt"));
    StringTable table;
    EXPECT_FALSE(table.loadLanguageFile(folder / "X.txt"));
    EXPECT_EQ(table.text(kNewPart), "New Part");
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedLanguageFile,
    ::testing::Values(MalformedCase{"NoTab", "42499 text"},
        MalformedCase{"IdNotANumber", "abc\ttext"},
        MalformedCase{"NegativeId", "-1\ttext"},
        MalformedCase{"EmptyId", "\ttext"},
        MalformedCase{"IdWithSpace", " 5\ttext"},
        MalformedCase{"IdTooLarge", "99999999999\ttext"},
        MalformedCase{"UnknownEscape", "5\tbad \\x escape"},
        MalformedCase{"LoneBackslashAtTheEnd", "5\ttrailing \\"},
        MalformedCase{"NotUtf8", "5\tcaf\xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringTable, UnreadableLanguageFileChangesNothing)
{
    const TempFolder folder;
    StringTable table;
    EXPECT_FALSE(table.loadLanguageFile(folder / "missing.txt"));
    EXPECT_FALSE(table.loadLanguageFile(folder.path()));
    EXPECT_EQ(table.text(kNewPart), "New Part");
}

} // namespace
