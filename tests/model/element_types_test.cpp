/*
 * Checks how a type code and a level become a display name, and that the names come from the
 * string table at code plus 8192. The parameterised cases call TypeName directly, while another
 * test goes through an element, whose type and level fields give the same names. The last test
 * changes the string table that the others read, so it has to put it back before it ends.
 */
#include "model/element_types.h"

#include "model/element.h"

#include "platform/string_table.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TypeNameCase {
    std::uint16_t type;
    int level;
    const char* expected;
};

// gtest prints a failing parameter with this operator. std::hex stays set on a stream, so std::dec
// has to come before the level.
std::ostream& operator<<(std::ostream& out, const TypeNameCase& c)
{
    return out << std::hex << "type 0x" << c.type << std::dec << " level " << c.level;
}

class TypeNames : public ::testing::TestWithParam<TypeNameCase> {};

TEST_P(TypeNames, CarryLevelAndSupersededMark)
{
    EXPECT_EQ(TypeName(GetParam().type, GetParam().level), GetParam().expected);
}

// Level 0 adds no suffix to a plain name, but a superseded name shows it: Title with SupersededBit
// at level 0 gives "(TN:Title.0)".
INSTANTIATE_TEST_SUITE_P(Table, TypeNames,
    ::testing::Values(
        TypeNameCase{tn_type::Note, 0, "Note"},
        TypeNameCase{tn_type::Note, 1, "Note.1"},
        TypeNameCase{tn_type::Note, 2, "Note.2"},
        TypeNameCase{tn_type::SeqNo, 0, "Seq No"},
        TypeNameCase{tn_type::Template, 0, "TN:Template"},
        TypeNameCase{tn_type::NotSupported, 0, "TN:Not supported (7f)"},
        TypeNameCase{tn_type::Title | tn_type::SupersededBit, 1, "(TN:Title.1)"},
        TypeNameCase{tn_type::StaffSetup | tn_type::SupersededBit, 1, "(TN:Staff setup.1)"},
        TypeNameCase{tn_type::Title | tn_type::SupersededBit, 0, "(TN:Title.0)"},
        // Names without an entry are generated from the code.
        TypeNameCase{tn_type::HistorySnapshot, 0, "TN:(unsupported type 10a2)"},
        TypeNameCase{tn_type::DeletionMark, 3, "TN:(unsupported type 1fff).3"},
        TypeNameCase{0x0B, 0, "Type 0b"},
        TypeNameCase{0x0100, 0, "Type 100"},
        // The name follows the code alone: a superseded MIDI type is no "TN:" type.
        TypeNameCase{0x0B | tn_type::SupersededBit, 0, "(Type 0b.0)"},
        TypeNameCase{tn_type::Tempo | tn_type::SupersededBit, 2, "(Tempo.2)"}));

TEST(TypeNames, OfAnElementUseItsTypeFieldAndLevel)
{
    CMIDIevent element(tn_type::StaffSetup | tn_type::SupersededBit);
    element.level = 1;
    EXPECT_EQ(element.GetTypeName(), "(TN:Staff setup.1)");
    element.type = tn_type::Note;
    element.level = 2;
    EXPECT_EQ(element.GetTypeName(), "Note.2");
}

TEST(TypeNameTable, EveryNamedCodeHasItsEntryAtCodePlus8192)
{
    for (const std::uint16_t code : tn_type::NamedCodes)
        EXPECT_TRUE(platform::strings().contains(code + 8192u)) << std::hex << code;
    // A code without an entry gets a generated name, as HistorySnapshot does in the cases above.
    EXPECT_FALSE(platform::strings().contains(tn_type::ExtensionRecord + 8192u));
    EXPECT_FALSE(platform::strings().contains(tn_type::HistorySnapshot + 8192u));
}

TEST(TypeNameTable, ALanguageFileRenamesATypeAtCodePlus8192)
{
    platform::strings().set(tn_type::Note + 8192u, "Noot");
    EXPECT_EQ(TypeName(tn_type::Note, 1), "Noot.1");
    // The EXPECT above lets the test go on after a mismatch, so the table is reset in either case
    // and "Noot" does not reach later tests.
    platform::strings().reset();
    EXPECT_EQ(TypeName(tn_type::Note, 0), "Note");
}

} // namespace
