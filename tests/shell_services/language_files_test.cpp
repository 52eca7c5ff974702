// The Dutch language file: it covers every built-in text, names only existing
// ids, keeps what the program reads out of a text (placeholders, line markers,
// palette codes, file-type fields), and its compiled form beside the program
// replaces the texts at start-up.
#include "gui_test_support.h"
#include "platform/string_table.h"
#include "platform/string_table_data.h"
#include "platform/text_encoding.h"
#include "shell/palette_items.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// `finished` starts true, so a message without a translation element looks finished; its empty
// translation is what gives it away.
struct Translation {
    std::string source;      // UTF-8
    std::string translation; // UTF-8
    bool finished = true;
};

// The messages of a .ts file by id; an id given twice is kept under -1.
std::map<long, Translation> readTranslations(const QString& file)
{
    std::map<long, Translation> messages;
    QFile input(file);
    EXPECT_TRUE(input.open(QIODevice::ReadOnly)) << file.toStdString();
    QXmlStreamReader xml(&input);
    long id = 0;
    Translation current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"message") {
            bool ok = false;
            id = xml.attributes().value("id").toLong(&ok);
            // Zero or a positive number could be taken for a real id, so an id that is no number
            // gets a negative one, which the test of the ids rejects.
            if (!ok)
                id = -2;
            // Clears what the previous message left, so a missing source or translation stays
            // empty and is not inherited.
            current = {};
        } else if (xml.isStartElement() && xml.name() == u"source") {
            current.source = xml.readElementText().toStdString();
        } else if (xml.isStartElement() && xml.name() == u"translation") {
            // A type attribute, such as "unfinished", marks a translation that is not in use, so
            // its mere presence counts. It must be read before readElementText, which moves the
            // reader on to the end tag.
            current.finished = xml.attributes().value("type").isEmpty();
            current.translation = xml.readElementText().toStdString();
        } else if (xml.isEndElement() && xml.name() == u"message") {
            // Stored at the end tag, when both texts have been read. With id 129 given twice, the
            // first message stays under 129 and the second goes under -1.
            messages[messages.count(id) != 0 ? -1 : id] = current;
        }
    }
    // The loop also ends at malformed XML, so without this check a file broken halfway would pass
    // for a short one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

const std::map<long, Translation>& dutch()
{
    // The file is parsed at the first call and kept for the run, so a failure to read it is
    // reported in whichever test asks first.
    static const auto messages = readTranslations(QStringLiteral(TN_LANGUAGE_SOURCES "/NLD.ts"));
    return messages;
}

std::map<long, std::string> builtInTexts()
{
    std::map<long, std::string> texts;
    for (std::size_t i = 0; i < platform::detail::kBuiltInStringCount; ++i)
        texts[platform::detail::kBuiltInStrings[i].id] = platform::detail::kBuiltInStrings[i].utf8;
    return texts;
}

TEST(DutchLanguageFile, NamesOnlyExistingIdsEachOnce)
{
    const auto english = builtInTexts();
    // An empty map would let the loop below pass without checking anything.
    ASSERT_FALSE(dutch().empty());
    for (const auto& [id, message] : dutch()) {
        EXPECT_GE(id, 0) << "an id given twice or not a number, source \"" << message.source << "\"";
        EXPECT_EQ(english.count(id), 1u) << "id " << id << " is no built-in text";
    }
}

TEST(DutchLanguageFile, TranslatesEveryBuiltInTextFromItsCurrentEnglish)
{
    for (const auto& [id, text] : builtInTexts()) {
        const auto it = dutch().find(id);
        // Stops here because the lines below dereference the iterator.
        ASSERT_NE(it, dutch().end()) << "no Dutch text for " << id << " \"" << text << "\"";
        EXPECT_TRUE(it->second.finished && !it->second.translation.empty()) << "untranslated: " << id;
        // The .ts file keeps the English each translation was made from; comparing it with the
        // built-in text finds translations that have become stale.
        EXPECT_EQ(it->second.source, text) << "the English of " << id << " changed since it was translated";
        // A character that Windows-1252 lacks does not survive the way there and back, so the text
        // comes out different.
        EXPECT_EQ(platform::cp1252ToUtf8(platform::utf8ToCp1252(it->second.translation)), it->second.translation)
            << "not Windows-1252: " << id;
    }
}

// A multiset ignores order but keeps counts: "%1 of %2" matches "%2 van %1", while a text that
// uses %1 twice does not match one that uses it once.
std::multiset<std::string> placeholders(const std::string& text)
{
    static const std::regex placeholder("%[1-9]");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The characters the About box reads as line styles.
std::string lineMarkers(const std::string& text)
{
    // Unlike the placeholders, the markers are compared in order, so a tab and a line break may
    // not change places.
    std::string markers;
    for (const char c : text) {
        if (c == '\t' || c == '\r' || c == '\n')
            markers += c;
    }
    return markers;
}

TEST(DutchLanguageFile, KeepsPlaceholdersAndLineMarkers)
{
    for (const auto& [id, message] : dutch()) {
        EXPECT_EQ(placeholders(message.translation), placeholders(message.source)) << id;
        EXPECT_EQ(lineMarkers(message.translation), lineMarkers(message.source)) << id;
    }
}

// The parser is given Windows-1252, so the UTF-8 of the .ts file is converted first. The codes
// come back in the order of the entries, which the comparison therefore checks too.
std::vector<std::string> codesOf(const std::string& utf8)
{
    std::vector<std::string> codes;
    for (const auto& entry : shell::parsePaletteEntries(platform::utf8ToCp1252(utf8)))
        codes.push_back(entry.code);
    return codes;
}

TEST(DutchLanguageFile, KeepsThePaletteCodesAndTheFileTypeFields)
{
    for (const shell::PaletteCategory& category : shell::paletteCategories()) {
        // at() throws when the id has no translation, which fails the test instead of comparing
        // empty texts.
        const Translation& message = dutch().at(category.stringId);
        EXPECT_EQ(codesOf(message.translation), codesOf(message.source)) << category.stringId;
    }
    // The extension and the file-type id of the document strings are no words.
    for (const long id : {129L, 130L}) {
        const Translation& message = dutch().at(id);
        const auto fields = [](const std::string& text) {
            std::vector<std::string> parts;
            std::size_t start = 0;
            // Splits at each line feed and keeps empty fields, so positions stay fixed: "a\n\nb"
            // gives "a", "" and "b". The piece after the last line feed is added behind the loop.
            for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
                parts.push_back(text.substr(start, end - start));
            parts.push_back(text.substr(start));
            return parts;
        };
        const auto english = fields(message.source);
        const auto translated = fields(message.translation);
        // Equal counts come first, since a field lost in translation would shift the later ones
        // and make the fixed indexes below compare the wrong pieces.
        ASSERT_EQ(translated.size(), english.size()) << id;
        EXPECT_EQ(translated[4], english[4]) << id;
        EXPECT_EQ(translated[5], english[5]) << id;
    }
}

TEST(DutchLanguageFile, ItsCompiledFormBesideTheProgramReplacesTheTexts)
{
    platform::StringTable table;
    ASSERT_EQ(platform::loadInterfaceLanguage(table, TN_PROGRAM_DIR, "NLD"), platform::LanguageLoad::Loaded);
    // The table hands out Windows-1252, so the UTF-8 translation is converted before the
    // comparison. A compiled file older than the .ts file shows up here as a difference.
    for (const auto& [id, message] : dutch())
        EXPECT_EQ(table.text(static_cast<unsigned>(id)), platform::utf8ToCp1252(message.translation)) << id;
    // English is the built-in language and has no file.
    EXPECT_EQ(platform::loadInterfaceLanguage(table, TN_PROGRAM_DIR, "ENU"), platform::LanguageLoad::Missing);
}

} // namespace
