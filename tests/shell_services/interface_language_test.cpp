/*
 * Checks the way from the stored language setting to the texts on screen: the setting gives an
 * abbreviation, the abbreviation names a .qm file in a folder, and loading that file replaces the
 * program's texts and the toolkit's. A file that is absent leaves English without a message, while
 * one that cannot be read leaves English and reports it once. Loading changes texts shared by the
 * whole program, so the fixture resets them after each test.
 */
#include "shell/interface_language.h"

#include "gui_test_support.h"
#include "platform/language.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "shell/services_string_ids.h"
#include "temp_folder.h"
#include "translation_bytes.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Puts the run's language back to English after each test.
class InterfaceLanguage : public ::testing::Test {
protected:
    // The object is built and destroyed at once; its destructor resets the texts and the toolkit's
    // translation, whatever the test loaded.
    void TearDown() override { const shelltest::ScopedLanguage english("ENU"); }

    platform::MemorySettings settings_;
    platform::ScriptedPrompts prompts_;
};

TEST_F(InterfaceLanguage, TheSettingChoosesTheLanguageElseTheUsersLocale)
{
    settings_.setString("Settings", "Language", "1043");
    EXPECT_EQ(shell::ChosenLanguageAbbreviation(settings_), "NLD");
    settings_.setString("Settings", "Language", "2057");
    EXPECT_EQ(shell::ChosenLanguageAbbreviation(settings_), "ENG");
    settings_.setString("Settings", "Language", "");
    EXPECT_EQ(shell::ChosenLanguageAbbreviation(settings_), platform::systemLanguageAbbreviation());
}

TEST_F(InterfaceLanguage, DutchReplacesTheTextsAndTheToolkitsButtons)
{
    settings_.setString("Settings", "Language", "1043");
    const std::string language = shell::ChosenLanguageAbbreviation(settings_);
    EXPECT_EQ(language, "NLD");
    shell::LoadInterfaceLanguage(language, prompts_, TN_PROGRAM_DIR);
    EXPECT_TRUE(prompts_.messages().empty());
    EXPECT_EQ(platform::loadString(str::SymbolPaletteTitle), "Symbolen");
    EXPECT_EQ(platform::loadString(42498), "Nieuwe partij");
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tirvonote"), QStringLiteral("?"), QMessageBox::No);
    // The ampersand that marks the button's shortcut key is taken out, so the comparison is about
    // the word alone.
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Nee");
}

TEST_F(InterfaceLanguage, WithoutItsFileALanguageIsEnglishSilently)
{
    shell::LoadInterfaceLanguage("DEU", prompts_, TN_PROGRAM_DIR);
    EXPECT_TRUE(prompts_.messages().empty());
    EXPECT_EQ(platform::loadString(str::SymbolPaletteTitle), "Symbols");
    // The toolkit's windows stay English with the program's texts.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tirvonote"), QStringLiteral("?"), QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "No");
}

// `bytes` is a function and not a string, so the shipped file is read when its test runs and not
// while the statics are initialised.
struct DamagedFileRow {
    const char* name;
    std::string (*bytes)();
};

// The shipped Dutch file with its first translation's length turned into one
// that passes the toolkit's own loader and reaches far past the file.
std::string shippedFileWithAHugeLength()
{
    std::string bytes = testdata::readFile(std::filesystem::path(TN_PROGRAM_DIR) / "NLD.qm");
    const testdata::SectionOffsets sections = testdata::sectionsOf(bytes);
    // The length starts one byte into the messages section, hence the + 1. The rest of the file
    // stays as shipped, so the length alone must cause the refusal.
    testdata::writeWord(bytes, sections.messages + 1, 0x80000018);
    return bytes;
}

const DamagedFileRow kDamagedFiles[] = {
    {"PlainText", [] { return std::string("19015\tSymbolen\n"); }},
    {"ShippedFileWithAHugeLength", shippedFileWithAHugeLength},
};

// Inheriting the fixture gives each row fresh prompts and the return to English afterwards.
class DamagedInterfaceLanguage : public InterfaceLanguage, public ::testing::WithParamInterface<DamagedFileRow> {};

TEST_P(DamagedInterfaceLanguage, IsReportedAndEnglishIsUsed)
{
    const testdata::TempFolder folder;
    folder.write("NLD.qm", GetParam().bytes());
    shell::LoadInterfaceLanguage("NLD", prompts_, folder.path());
    // This must stop the test when it fails, because the next check reads the first message.
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_EQ(prompts_.messages()[0].text,
        "The language file \"" + (folder / "NLD.qm").string() + "\" cannot be read. The program goes on in English.");
    // Both texts are checked to show that no part of the damaged file was taken over.
    EXPECT_EQ(platform::loadString(str::SymbolPaletteTitle), "Symbols");
    EXPECT_EQ(platform::loadString(42498), "New Part");
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedInterfaceLanguage, ::testing::ValuesIn(kDamagedFiles),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
