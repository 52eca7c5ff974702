/*
 * Checks the lookups into the fixed symbol table: by name, by the number used in older data, and
 * from a row to its display name. A row's index ties these together, with -1 standing for no row.
 * Display names come from a replaceable comma-separated string and not from the table itself, so
 * one test swaps that string and restores it.
 */
#include "model/symbols.h"

#include "model/string_ids.h"
#include "platform/string_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <string>

namespace {

// A row of -1 means that the name must not be found; the remaining fields are then not compared.
struct NameCase {
    const char* name;
    int row;
    char glyph1;
    char glyph2;
    int sizePercent;
    int verticalOffsetPercent;
};

// PrintToString adds quotes, which makes the trailing space of "t-note " visible in a failure
// report.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(std::string(c.name));
}

class SymbolByName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SymbolByName, FindsTheRowWithoutRegardToCase)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(CTirvonSymbol::IndexOfName(c.name), c.row);
    const SSymbolRow* row = CTirvonSymbol::FindByName(c.name);
    // The early return also keeps -1 from being cast to an unsigned index below.
    if (c.row < 0) {
        EXPECT_EQ(row, nullptr);
        return;
    }
    ASSERT_NE(row, nullptr);
    // Compares addresses: FindByName must return the row inside the table, at the index
    // IndexOfName gives, and not a copy.
    EXPECT_EQ(row, &CTirvonSymbol::Rows()[static_cast<std::size_t>(c.row)]);
    EXPECT_EQ(row->glyph1, c.glyph1);
    EXPECT_EQ(row->glyph2, c.glyph2);
    EXPECT_EQ(row->sizePercent, c.sizePercent);
    EXPECT_EQ(row->verticalOffsetPercent, c.verticalOffsetPercent);
}

// The two spellings of "t-note" must reach the same row. The whole name has to match: "8va" and
// "8va bassa" are separate rows, and a trailing space is not trimmed.
INSTANTIATE_TEST_SUITE_P(Cases, SymbolByName,
    ::testing::Values(NameCase{"major", 0, 0x6D, 0x4D, 100, 0},
        NameCase{"t-note", 8, 0x70, 0x6F, 120, 30}, NameCase{"T-NOTE", 8, 0x70, 0x6F, 120, 30},
        NameCase{"t-stop", 10, 0x76, 0, 45, -60}, NameCase{"l-accent", 20, 0x56, 0, 130, -10},
        NameCase{"Tenuto", 21, 0x7C, 0, 1000, 0}, NameCase{"repeat-end", 31, 0x3A, 0, 50, -25},
        NameCase{"acc-6", 44, 0x36, 0, 100, 0}, NameCase{"key-flat", 75, 0x70, 0x6F, 100, 0},
        NameCase{"8va bassa", 77, 0, 0, 100, 0}, NameCase{"8va", 76, 0, 0, 100, 0},
        NameCase{"t-note ", -1, 0, 0, 0, 0}, NameCase{"unknown", -1, 0, 0, 0, 0},
        NameCase{"", -1, 0, 0, 0, 0}));

TEST(SymbolTable, NamesAreUniqueAndTwoFormRowsHaveBothGlyphs)
{
    std::set<std::string> names;
    for (const SSymbolRow& row : CTirvonSymbol::Rows()) {
        // insert() reports false in its second member when the name was already present.
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
        // A second glyph and side mode 2 must occur together: a row with one but not the other
        // fails.
        EXPECT_EQ(row.glyph2 != 0, row.sideMode == 2) << row.name;
    }
    EXPECT_EQ(names.size(), 78u);
}

struct LegacyCase {
    int32_t oldNumber;
    const char* name; // null: no row
    bool hasGlyph;
};

void PrintTo(const LegacyCase& c, std::ostream* os)
{
    *os << "old number " << c.oldNumber;
}

class SymbolFromLegacyId : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(SymbolFromLegacyId, GivesTheNameOfOldNumberPlusOne)
{
    const LegacyCase& c = GetParam();
    // Starts as the opposite of the expected value, so the test fails if the function leaves its
    // output untouched, including when no name is found.
    bool hasGlyph = !c.hasGlyph;
    const auto name = CTirvonSymbol::NameFromLegacyId(c.oldNumber, hasGlyph);
    if (c.name == nullptr) {
        EXPECT_FALSE(name.has_value());
    } else {
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(*name, c.name);
    }
    EXPECT_EQ(hasGlyph, c.hasGlyph);
}

// Old numbers are not row indexes: 12 gives "t-note", which is row 8. As the lookup works with the
// number plus one, -2 would turn into the -1 mark, and INT32_MAX has no successor in 32 bits. The
// two "8va" rows do have a name but no glyph.
INSTANTIATE_TEST_SUITE_P(Cases, SymbolFromLegacyId,
    ::testing::Values(LegacyCase{12, "t-note", true}, LegacyCase{8, "8va", false},
        LegacyCase{9, "8va bassa", false}, LegacyCase{0, "major", true},
        LegacyCase{19, "staccato", true}, LegacyCase{22, "toe", true},
        LegacyCase{36, "acc-6", true}, LegacyCase{50, nullptr, false},
        // -1 marks the rows without an old number ("portato-l" first); no
        // old number may reach them.
        LegacyCase{-2, nullptr, false}, LegacyCase{-1, nullptr, false},
        LegacyCase{INT32_MAX, nullptr, false}, LegacyCase{INT32_MIN, nullptr, false}));

struct DisplayNameCase {
    int row;
    const char* displayName;
};

void PrintTo(const DisplayNameCase& c, std::ostream* os)
{
    *os << "row " << c.row;
}

class SymbolDisplayName : public ::testing::TestWithParam<DisplayNameCase> {};

TEST_P(SymbolDisplayName, ComesFromTheDisplayNameList)
{
    EXPECT_EQ(CTirvonSymbol::DisplayName(GetParam().row), GetParam().displayName);
}

// Rows 76 and 77 exist but have no display name, while -1 and 78 lie just outside the 78 rows.
// Both situations give an empty string.
INSTANTIATE_TEST_SUITE_P(Cases, SymbolDisplayName,
    ::testing::Values(DisplayNameCase{0, "Major symbol"}, DisplayNameCase{11, "Tirvon grace note"},
        DisplayNameCase{20, "Light accent"}, DisplayNameCase{21, "Tenuto"},
        DisplayNameCase{44, "Accordion 6th row (dim7 chord)"}, DisplayNameCase{55, "(Upper) Mordent"},
        DisplayNameCase{75, "Fixed flat"}, DisplayNameCase{76, ""}, DisplayNameCase{77, ""},
        DisplayNameCase{-1, ""}, DisplayNameCase{78, ""}));

TEST(SymbolDisplayNames, FollowAReplacedList)
{
    // The trailing comma leaves an empty third entry, and row 40 lies beyond the end of the list;
    // both read as empty.
    platform::strings().set(str::SymbolDisplayNames, "Majeur,Mineur,");
    EXPECT_EQ(CTirvonSymbol::DisplayName(1), "Mineur");
    EXPECT_EQ(CTirvonSymbol::DisplayName(2), "");
    EXPECT_EQ(CTirvonSymbol::DisplayName(40), "");
    // The string table is shared, so it has to be put back for other tests. The checks above are
    // EXPECT and not ASSERT, so a failure there still reaches this line.
    platform::strings().reset();
    EXPECT_EQ(CTirvonSymbol::DisplayName(1), "Minor symbol");
}

} // namespace
