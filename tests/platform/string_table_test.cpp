/*
 * Checks the table of numbered interface texts: the built-in English, single overrides and
 * translations from a compiled Qt language file. The table hands out Windows-1252, while the
 * built-in data and the compiled reader give UTF-8, so the same text is expected in different
 * bytes. The damage rows alter a copy of one good fixture in memory, at offsets found beforehand,
 * and both the reader and the loader must then refuse it. After each refused load the table must
 * still hold its English text.
 */
#include "platform/string_table.h"
#include "platform/string_table_data.h"
#include "platform/text_encoding.h"
#include "platform/translation_file.h"

#include "temp_folder.h"
#include "translation_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

using platform::StringTable;
using testdata::SectionOffsets;
using testdata::TempFolder;
using testdata::readWord;
using testdata::sectionsOf;
using testdata::writeWord;
using testdata::writeFile;

// Both built in and translated by the fixture, so its text shows whether a load took effect.
constexpr unsigned kNewPart = 42498;

TEST(StringTable, HoldsTheBuiltInEnglishTexts)
{
    const StringTable table;
    EXPECT_EQ(table.text(kNewPart), "New Part");
    // loadString() takes no table, and must agree with a fresh one.
    EXPECT_EQ(platform::loadString(kNewPart), "New Part");
    EXPECT_FALSE(table.contains(1));
    // An unknown id gives an empty text, so only contains() can tell it from an empty entry.
    EXPECT_EQ(table.text(1), "");
}

TEST(StringTable, NoIdIsDefinedTwiceAcrossTheStringFiles)
{
    // Counts the raw array, since a lookup by id gives one text and would hide a duplicate.
    std::map<unsigned, int> uses;
    for (std::size_t i = 0; i < platform::detail::kBuiltInStringCount; ++i)
        ++uses[platform::detail::kBuiltInStrings[i].id];
    std::string twice;
    for (const auto& [id, count] : uses) {
        if (count > 1)
            twice += " " + std::to_string(id);
    }
    // Each repeated id makes the map smaller than the array: ids 5, 5, 6 leave 2 keys for 3
    // entries.
    EXPECT_EQ(uses.size(), platform::detail::kBuiltInStringCount) << "ids defined more than once:" << twice;
}

TEST(StringTable, EveryBuiltInTextFitsWindows1252)
{
    const StringTable table;
    for (std::size_t i = 0; i < platform::detail::kBuiltInStringCount; ++i) {
        const auto& entry = platform::detail::kBuiltInStrings[i];
        // A character outside Windows-1252 is lost on the way into the table, so converting back
        // would no longer give the source text.
        EXPECT_EQ(platform::cp1252ToUtf8(table.text(entry.id)), entry.utf8) << "string " << entry.id;
    }
}

TEST(StringTable, SetAndResetRestoreTheBuiltInText)
{
    StringTable table;
    // One call overrides a built-in text and the other adds an id; reset() must restore the first
    // and drop the second.
    table.set(kNewPart, "Nieuwe partij");
    table.set(7, "Seven");
    table.reset();
    EXPECT_EQ(table.text(kNewPart), "New Part");
    EXPECT_FALSE(table.contains(7));
}

// FIX.qm (language_fixture.ts) translates 42498 and 42499, an id the table
// does not hold (7), and leaves 42501 untranslated.
const std::filesystem::path kFixture = TN_LANGUAGE_FIXTURE;

TEST(StringTable, LanguageFileReplacesTheTextsItTranslates)
{
    StringTable table;
    // Read before the load, as the text that must still be there after it.
    const std::string untranslated = table.text(42501);
    ASSERT_TRUE(table.loadLanguageFile(kFixture));
    // Characters that Windows-1252 lacks become "?".
    EXPECT_EQ(table.text(kNewPart), "Nieuwe partij caf\xE9 \x80 ? ?");
    EXPECT_EQ(table.text(42499), "\tKop\n\rMIDI-kanaal %1");
    EXPECT_EQ(table.text(42501), untranslated);
    // Loading replaces texts but adds no ids, unlike set().
    EXPECT_FALSE(table.contains(7));
    table.reset();
    EXPECT_EQ(table.text(kNewPart), "New Part");
}

TEST(StringTable, UnreadableOrDamagedLanguageFileChangesNothing)
{
    const TempFolder folder;
    writeFile(folder / "BAD.qm", "42498\tNieuwe partij\n");
    std::string cut = testdata::readFile(kFixture);
    cut.resize(cut.size() / 2);
    writeFile(folder / "CUT.qm", cut);
    // No file, a folder in place of a file, text that was never compiled, and the first half of a
    // good file. Each gets its own table, so one failure cannot hide another.
    for (const std::filesystem::path& file :
        {folder / "missing.qm", folder.path(), folder / "BAD.qm", folder / "CUT.qm"}) {
        StringTable table;
        EXPECT_FALSE(table.loadLanguageFile(file)) << file;
        EXPECT_EQ(table.text(kNewPart), "New Part") << file;
    }
}

TEST(StringTable, CompiledTranslationsAreReadAsUtf8ByTheirIds)
{
    const auto translations = platform::CompiledTranslations::Read(testdata::readFile(kFixture));
    ASSERT_TRUE(translations.ok()) << translations.error().reason;
    // The reader keeps the characters that the table turns into "?". The last one lies beyond 16
    // bits: UTF-16 holds it as a pair, which must become one four-byte sequence.
    EXPECT_EQ(translations->Find("42498"), "Nieuwe partij caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD \xF0\x9D\x84\x9E");
    EXPECT_EQ(translations->Find("7"), "Zeven");
    EXPECT_EQ(translations->Find("42501"), std::nullopt) << "left untranslated";
    // The start of an existing id is no match; the whole id must be equal.
    EXPECT_EQ(translations->Find("4249"), std::nullopt);
    EXPECT_EQ(platform::translationHash("103", ""), 0x3433u) << "((0x31 << 4) + 0x30 << 4) + 0x33";
}

// Each function edits the bytes in place, with offsets taken from the undamaged fixture.
struct DamageRow {
    const char* name;
    std::function<void(std::string&, const SectionOffsets&)> damage;
};

// The fixture's first message starts with its translation: tag 3, the length
// word, UTF-16 text.
const DamageRow kDamageRows[] = {
    {"TranslationLengthWithItsTopBitSet", [](std::string& b, const SectionOffsets& s) {
         // The length word follows the one-byte tag. With its top bit set it is negative if read
         // as a signed number.
         writeWord(b, s.messages + 1, 0x80000018);
     }},
    {"TranslationOfAnOddLength", [](std::string& b, const SectionOffsets& s) {
         // UTF-16 units take two bytes, so one more than a whole text cannot be a valid length.
         writeWord(b, s.messages + 1, readWord(b, s.messages + 1) + 1);
     }},
    {"TranslationPastTheMessages", [](std::string& b, const SectionOffsets& s) {
         // The section's length rounded up to even, 101 to 102, so that oddness is not what gets
         // it refused. The text starts 5 bytes into the section, so this length runs past its end.
         writeWord(b, s.messages + 1, (readWord(b, s.messagesLength) + 1) & ~1u);
     }},
    {"UnknownMessageField", [](std::string& b, const SectionOffsets& s) { b[s.messages] = 0x42; }},
    {"MessagesCutBeforeTheirEnd", [](std::string& b, const SectionOffsets& s) {
         // Leaves the tag, the length word and 3 bytes of text. The section length is set to
         // match, so it is the message that ends too early, not the section.
         b.resize(s.messages + 8);
         writeWord(b, s.messagesLength, 8);
     }},
    {"HashEntryPastTheMessages", [](std::string& b, const SectionOffsets& s) {
         // An entry is a hash word followed by an offset word; this changes the offset of the
         // first one.
         writeWord(b, s.hashes + 4, 0xFFFFFF00);
     }},
    {"HashTableOfABrokenLength", [](std::string& b, const SectionOffsets& s) {
         // Entries take 8 bytes each, and a table one byte shorter no longer divides into them.
         writeWord(b, s.hashesLength, readWord(b, s.hashesLength) - 1);
     }},
    {"SectionLongerThanTheFile", [](std::string& b, const SectionOffsets& s) {
         // Added to an offset of 16 or more, this wraps a 32-bit sum to a small number, so a plain
         // end check on such a sum would let it through.
         writeWord(b, s.messagesLength, 0xFFFFFFF0);
     }},
    {"HeaderCutShort", [](std::string& b, const SectionOffsets&) { b += "\x42\x00"; }},
    {"NoSignature", [](std::string& b, const SectionOffsets&) { b[3] = 'x'; }},
};

class DamagedLanguageFile : public ::testing::TestWithParam<DamageRow> {};

TEST_P(DamagedLanguageFile, IsRefusedWholeAndChangesNothing)
{
    std::string bytes = testdata::readFile(kFixture);
    const SectionOffsets sections = sectionsOf(bytes);
    // Checks the layout that the rows count on; with another one they would damage something other
    // than their names say.
    ASSERT_NE(sections.messages, 0u);
    ASSERT_EQ(bytes[sections.messages], 3) << "the first message starts with its translation";
    GetParam().damage(bytes, sections);
    EXPECT_FALSE(platform::CompiledTranslations::Read(bytes).ok());
    const TempFolder folder;
    writeFile(folder / "NLD.qm", bytes);
    StringTable table;
    // The file exists, so the answer must be Damaged and not Missing.
    EXPECT_EQ(platform::loadInterfaceLanguage(table, folder.path(), "NLD"), platform::LanguageLoad::Damaged);
    EXPECT_EQ(table.text(kNewPart), "New Part");
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedLanguageFile, ::testing::ValuesIn(kDamageRows),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringTable, InterfaceLanguageIsTheFileNamedByItsAbbreviation)
{
    const TempFolder folder;
    std::filesystem::copy_file(kFixture, folder / "NLD.qm");
    writeFile(folder / "DEU.qm", "not a translation");
    EXPECT_EQ(platform::languageFilePath(folder.path(), "NLD"), folder / "NLD.qm");

    StringTable table;
    // The folder has no file for ENU, which is reported as Missing and leaves the English texts.
    EXPECT_EQ(platform::loadInterfaceLanguage(table, folder.path(), "ENU"), platform::LanguageLoad::Missing);
    EXPECT_EQ(platform::loadInterfaceLanguage(table, folder.path(), "DEU"), platform::LanguageLoad::Damaged);
    EXPECT_EQ(table.text(kNewPart), "New Part");
    // Uses the same table again, so the two failed loads must not block a later good one.
    EXPECT_EQ(platform::loadInterfaceLanguage(table, folder.path(), "NLD"), platform::LanguageLoad::Loaded);
    // The first 13 characters are enough to tell the language.
    EXPECT_EQ(table.text(kNewPart).substr(0, 13), "Nieuwe partij");
}

} // namespace
