/*
 * Holds the stores of named settings to one shared contract, then checks what the file-backed one
 * leaves on disk. The parameterized suite builds a store through a factory and runs the same test
 * bodies on the memory and the file version. The later tests open more than one object on the same
 * file, with sync() or the end of a scope between a write and the read that depends on it. Where
 * the stored form matters, a plain QSettings in INI format reads or writes the file beside the
 * class under test.
 */
#include "platform/qt_settings.h"
#include "platform/settings.h"

#include "temp_folder.h"

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

namespace {

using platform::QtSettings;
using platform::Settings;
using testdata::TempFolder;

// Names the same file that the tests give to QtSettings, so a plain QSettings can look at what it
// wrote.
QString settingsFile(const TempFolder& folder)
{
    return QString::fromStdString((folder / "Tirvonote.conf").string());
}

// The behaviour every Settings implementation shares runs on each of them.
struct Implementation {
    const char* name;
    // Gets the test's folder so that a file-backed store can keep its file there; the memory store
    // ignores it.
    std::function<std::unique_ptr<Settings>(const TempFolder&)> make;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Implementation& implementation, std::ostream* os)
{
    *os << implementation.name;
}

class SettingsContract : public ::testing::TestWithParam<Implementation> {
protected:
    // Must stay above settings: members are built in order of declaration and destroyed in
    // reverse, so the folder exists when make() runs and is still there when the store closes its
    // file.
    TempFolder folder;
    std::unique_ptr<Settings> settings = GetParam().make(folder);
};

TEST_P(SettingsContract, AbsentValuesGiveTheDefault)
{
    // The default is -1 because a store that answers 0 for an absent value would otherwise pass.
    // The contains() check comes after the reads, so it also shows that asking with a default
    // stores nothing.
    EXPECT_EQ(settings->getInt("Settings", "Zoom", -1), -1);
    EXPECT_EQ(settings->getString("Settings", "DefaultTemplate", "DEF"), "DEF");
    EXPECT_FALSE(settings->contains("Settings", "Zoom"));
}

TEST_P(SettingsContract, IntsAndStrings)
{
    settings->setInt("Settings", "UndoLevels", 25);
    // The two ends of the int range catch a store that narrows or overflows on the way to text and
    // back.
    settings->setInt("Settings", "Low", INT_MIN);
    settings->setInt("Settings", "High", INT_MAX);
    settings->setString("Settings", "Mixed", "12abc");
    settings->setString("Settings", "Word", "abc");
    EXPECT_EQ(settings->getInt("Settings", "UndoLevels", 0), 25);
    EXPECT_EQ(settings->getString("Settings", "UndoLevels", ""), "25");
    EXPECT_EQ(settings->getInt("Settings", "Low", 0), INT_MIN);
    EXPECT_EQ(settings->getInt("Settings", "High", 0), INT_MAX);
    // A stored text is read as a number from its leading digits, so "12abc" gives 12. "abc" has
    // none and gives 0, not the default of -1, which is kept for absent values.
    EXPECT_EQ(settings->getInt("Settings", "Mixed", -1), 12);
    EXPECT_EQ(settings->getInt("Settings", "Word", -1), 0);
    EXPECT_EQ(settings->getString("Settings", "Word", ""), "abc");
}

TEST_P(SettingsContract, SectionsAndKeysIgnoreCase)
{
    settings->setString("ToolBarInfo", "Layout", "first");
    EXPECT_TRUE(settings->contains("ToolbarInfo", "LAYOUT"));
    // Another spelling must replace the first value. If it made a second entry, the read by the
    // original spelling below would still give "first".
    settings->setString("TOOLBARINFO", "layout", "second");
    EXPECT_EQ(settings->getString("toolbarinfo", "Layout", ""), "second");
    EXPECT_EQ(settings->getString("ToolBarInfo", "Layout", ""), "second");
    settings->remove("toolbarINFO", "LayOut");
    EXPECT_FALSE(settings->contains("ToolBarInfo", "Layout"));
}

TEST_P(SettingsContract, SectionsKeepTheirKeysApart)
{
    settings->setInt("Settings", "Zoom", 1);
    settings->setInt("Other", "Zoom", 2);
    // Joined with a slash, "a/b" with "c" and "a" with "b/c" are both "a/b/c". QSettings uses the
    // slash to separate groups, so a store on top of it must keep such names distinct. The
    // backslash makes a third section.
    settings->setInt("a/b", "c", 3);
    settings->setInt("a", "b/c", 4);
    settings->setInt("a\\b", "c", 5);
    EXPECT_EQ(settings->getInt("Settings", "Zoom", 0), 1);
    EXPECT_EQ(settings->getInt("Other", "Zoom", 0), 2);
    EXPECT_EQ(settings->getInt("a/b", "c", 0), 3);
    EXPECT_EQ(settings->getInt("a", "b/c", 0), 4);
    EXPECT_EQ(settings->getInt("a\\b", "c", 0), 5);
    settings->remove("Settings", "Zoom");
    EXPECT_EQ(settings->getInt("Other", "Zoom", 0), 2);
}

// An empty key must not stand for the whole section.
TEST_P(SettingsContract, EmptyKeyHoldsNothing)
{
    // Zoom is the witness: in QSettings, removing an empty key inside a group removes the whole
    // group, and the 7 would go with it.
    settings->setInt("Settings", "Zoom", 7);
    settings->setString("Settings", "", "x");
    EXPECT_FALSE(settings->contains("Settings", ""));
    EXPECT_EQ(settings->getString("Settings", "", "none"), "none");
    settings->remove("Settings", "");
    EXPECT_EQ(settings->getInt("Settings", "Zoom", 0), 7);
}

// The last argument turns each name into part of the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Implementations, SettingsContract,
    ::testing::Values(Implementation{"Memory",
                          [](const TempFolder&) { return std::make_unique<platform::MemorySettings>(); }},
        Implementation{"QSettingsFile",
            [](const TempFolder& folder) { return std::make_unique<QtSettings>(folder / "Tirvonote.conf"); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredText {
    const char* name;
    std::string text; // Windows-1252
};

void PrintTo(const StoredText& value, std::ostream* os)
{
    *os << value.name;
}

class QtSettingsText : public ::testing::TestWithParam<StoredText> {};

// Texts that an INI file must quote or escape come back unchanged from a
// second settings object on the same file.
TEST_P(QtSettingsText, SurvivesTheFile)
{
    const TempFolder folder;
    {
        QtSettings writer(folder / "Tirvonote.conf");
        writer.setString("Settings", "Value", GetParam().text);
        // Asserted before the reader opens, so a failed write shows up as such and not as a wrong
        // text.
        ASSERT_TRUE(writer.sync());
    }
    const QtSettings reader(folder / "Tirvonote.conf");
    EXPECT_EQ(reader.getString("Settings", "Value", "absent"), GetParam().text);
}

// "Empty" must come back as a stored empty text, not as "absent". Unquoted commas would make
// QSettings read a list, outer spaces would be trimmed, and a leading "@" marks its own encoded
// types. Byte 0x81 has no character in Windows-1252 and must still survive.
INSTANTIATE_TEST_SUITE_P(Texts, QtSettingsText,
    ::testing::Values(StoredText{"Empty", ""}, StoredText{"WindowPlacement", "0,1,-8,-8,1288,1008"},
        StoredText{"Spaces", "  padded  "}, StoredText{"Quotes", "say \"hi\""},
        StoredText{"IniSyntax", "[x] a=b; #c"}, StoredText{"AtSign", "@Invalid()"},
        StoredText{"Backslashes", "C:\\Scores\\"}, StoredText{"Lines", "one\ntwo\r\n"},
        StoredText{"Windows1252", "caf\xE9 \x80 \x93q\x94 \x81"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtSettings, ValuesPersistAcrossTwoObjectsOnOneFile)
{
    const TempFolder folder;
    QtSettings first(folder / "Tirvonote.conf");
    QtSettings second(folder / "Tirvonote.conf");
    first.setInt("Settings", "Zoom", 150);
    first.setString("Settings", "DefaultTemplate", "PNO");
    // The order matters: the first object writes its changes out, then the second, open since
    // before the write, takes them in.
    ASSERT_TRUE(first.sync());
    ASSERT_TRUE(second.sync());
    EXPECT_EQ(second.getInt("settings", "zoom", 0), 150);
    EXPECT_EQ(second.getString("Settings", "DefaultTemplate", ""), "PNO");
    // The same trip in the other direction with a removal, which a merge that only adds keys would
    // lose.
    second.remove("Settings", "Zoom");
    ASSERT_TRUE(second.sync());
    ASSERT_TRUE(first.sync());
    EXPECT_FALSE(first.contains("Settings", "Zoom"));
}

// The file holds Unicode and keeps the spelling it was written with, so one
// section read as "ToolbarInfo" and written as "ToolBarInfo" stays one.
TEST(QtSettings, FileKeepsUnicodeAndTheStoredSpelling)
{
    const TempFolder folder;
    {
        // The scope ends before QtSettings opens the file, so the spelling "ToolbarInfo/Bars" is
        // on disk first.
        QSettings raw(settingsFile(folder), QSettings::IniFormat);
        raw.setValue("ToolbarInfo/Bars", 3);
    }
    {
        QtSettings settings(folder / "Tirvonote.conf");
        EXPECT_EQ(settings.getInt("ToolBarInfo", "bars", 0), 3);
        settings.setInt("ToolBarInfo", "BARS", 4);
        settings.setString("Settings", "Title", "caf\xE9 \x80");
    }
    QSettings raw(settingsFile(folder), QSettings::IniFormat);
    // A write that did not reuse the stored spelling would show here as a third group.
    EXPECT_EQ(raw.childGroups(), QStringList({"Settings", "ToolbarInfo"}));
    EXPECT_EQ(raw.value("ToolbarInfo/Bars").toInt(), 4);
    // The bytes 0xE9 and 0x80 went in as Windows-1252 and must be stored as the characters U+00E9
    // and U+20AC.
    EXPECT_EQ(raw.value("Settings/Title").toString(), QString::fromUtf8("caf\u00E9 \u20AC"));
}

TEST(QtSettings, UnwritableFileIsReported)
{
    const TempFolder folder;
    // A plain file stands where the path needs a folder, so the write fails whatever rights the
    // user has.
    testdata::writeFile(folder / "file", "not a folder");
    QtSettings settings(folder / "file" / "Tirvonote.conf");
    settings.setInt("Settings", "Zoom", 1);
    EXPECT_FALSE(settings.sync());
}

} // namespace
