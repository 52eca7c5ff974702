/*
 * Imports whole files from a temporary folder through ImportMusicXml and checks the score, the
 * result code and the messages shown to the user. Two tables drive most of the work, one of zip
 * containers and one of files that must fail; two single tests cover external entities and
 * agreement with an import from memory. Each test writes its input first, then reads everything
 * from the one object ImportPath returns. A container case recognizes the entry that was picked by
 * the key of its only note.
 */
#include "musicxml/musicxml_import.h"

#include "import_fixture.h"
#include "model/element_views.h"
#include "musicxml/string_ids.h"
#include "platform/message_format.h"
#include "platform/string_table.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using mxtest::Measures;
using mxtest::Note;

// Releases the libarchive writer on each way out of WriteZip, including the early return a failing
// ASSERT makes.
struct WriterFree {
    void operator()(archive* handle) const { archive_write_free(handle); }
};
struct EntryFree {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

struct ZipEntry {
    std::string name;
    std::string data;
};

// Entries are stored in the order given, which matters to the cases that expect the first suitable
// one to be picked. The function returns void because the ASSERT macros need that; a failure
// leaves only this function, so the calling test still goes on to its import.
void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries)
{
    const std::unique_ptr<archive, WriterFree> writer(archive_write_new());
    ASSERT_EQ(archive_write_set_format_zip(writer.get()), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(writer.get(), path.c_str()), ARCHIVE_OK);
    for (const ZipEntry& entry : entries) {
        const std::unique_ptr<archive_entry, EntryFree> header(archive_entry_new());
        archive_entry_set_pathname(header.get(), entry.name.c_str());
        archive_entry_set_filetype(header.get(), AE_IFREG);
        archive_entry_set_perm(header.get(), 0644);
        // The header carries the size, so it has to be set before archive_write_header, and the
        // write below must then report exactly this many bytes.
        archive_entry_set_size(header.get(), static_cast<la_int64_t>(entry.data.size()));
        ASSERT_EQ(archive_write_header(writer.get(), header.get()), ARCHIVE_OK);
        ASSERT_EQ(archive_write_data(writer.get(), entry.data.data(), entry.data.size()),
            static_cast<la_ssize_t>(entry.data.size()));
    }
    // Closing writes the zip's central directory, so a reader can use the archive only after this.
    // Calling it here, not leaving it to the deleter, lets the result be checked.
    ASSERT_EQ(archive_write_close(writer.get()), ARCHIVE_OK);
}

// The path is pasted in without escaping, so it must not hold quotes, ampersands or angle
// brackets.
std::string ContainerXml(const std::string& rootPath)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><container><rootfiles><rootfile full-path=\"" + rootPath
        + "\" media-type=\"application/vnd.recordare.musicxml+xml\"/></rootfiles></container>";
}

// A score whose only note tells which file it came from.
std::string ScoreWithKey(const std::string& step)
{
    // In octave 4 the steps C, D, E, F, G and A give the keys 60, 62, 64, 65, 67 and 69, so each
    // entry of a container can be told from the others.
    return mxtest::Score({Measures({Note(step, 4, 1)})});
}

struct Imported {
    int result = -1;
    CMIDIfile score;
    platform::ScriptedPrompts prompts;
};

std::unique_ptr<Imported> ImportPath(const fs::path& path)
{
    auto imported = std::make_unique<Imported>();
    imported->result = ImportMusicXml(imported->score, path, imported->prompts);
    return imported;
}

// Gives the fixed beginning of the message, up to its %1 placeholder, so that tests need not know
// the reason put in there. Without a placeholder, find returns npos and the whole text comes back.
std::string FailedReading()
{
    const std::string pattern = platform::loadString(str::FailedReading);
    return pattern.substr(0, pattern.find("%1"));
}

struct ContainerCase {
    const char* name;
    const char* fileName;
    std::vector<ZipEntry> entries;
    int key; // of the imported note; -1 for a failed import
};

class MxlContainer : public testing::TestWithParam<ContainerCase> {};

TEST_P(MxlContainer, ImportsTheRootDocument)
{
    mxtest::TempFolder folder;
    const fs::path path = folder / GetParam().fileName;
    WriteZip(path, GetParam().entries);
    const auto imported = ImportPath(path);
    if (GetParam().key < 0) {
        EXPECT_EQ(imported->result, -1);
        ASSERT_EQ(imported->prompts.messages().size(), 1u);
        // Searching backwards from position 0 can match only at the very beginning, so this is a
        // test for the prefix.
        EXPECT_EQ(imported->prompts.messages()[0].text.rfind(FailedReading(), 0), 0u)
            << imported->prompts.messages()[0].text;
        EXPECT_TRUE(imported->score.parts.empty());
        return;
    }
    ASSERT_EQ(imported->result,
        0) << (imported->prompts.messages().empty() ? "" : imported->prompts.messages()[0].text);
    // Part 0 holds the elements that belong to the whole score; the document's first part is
    // number 1.
    const auto notes = mxtest::NotesOf(imported->score, 1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(AsNote(*notes[0]).Key(), GetParam().key);
}

// In the first case a.xml comes first in the archive, but container.xml names music/b.xml, so the
// D with key 62 is expected and not 60. Without a container.xml, the picture and the score in a
// folder are passed over and piece.MusicXML wins over the later other.xml, giving 65. A
// container.xml that names a missing file fails, even though x.xml would do as a fallback.
INSTANTIATE_TEST_SUITE_P(Containers, MxlContainer,
    testing::Values(
        ContainerCase{"NamedByContainerXml", "score.mxl",
            {{"a.xml", ScoreWithKey("C")}, {"META-INF/container.xml", ContainerXml("music/b.xml")},
                {"music/b.xml", ScoreWithKey("D")}},
            62},
        ContainerCase{"UpperCaseExtension", "SCORE.MXL",
            {{"META-INF/container.xml", ContainerXml("b.xml")}, {"b.xml", ScoreWithKey("E")}}, 64},
        ContainerCase{"WithoutContainerXmlTheFirstTopLevelScore", "score.mxl",
            {{"cover.png", "\x89PNG"}, {"inner/a.xml", ScoreWithKey("C")}, {"piece.MusicXML", ScoreWithKey("F")},
                {"other.xml", ScoreWithKey("G")}},
            65},
        ContainerCase{"ContainerXmlNamingNothingFallsBack", "score.mxl",
            {{"META-INF/container.xml", "<container/>"}, {"x.xml", ScoreWithKey("A")}}, 69},
        ContainerCase{"RootFileMissing", "score.mxl",
            {{"META-INF/container.xml", ContainerXml("gone.xml")}, {"x.xml", ScoreWithKey("A")}}, -1},
        ContainerCase{"NoScoreAtTheTopLevel", "score.mxl", {{"inner/a.xml", ScoreWithKey("C")}}, -1},
        ContainerCase{"EmptyRootFile", "score.mxl", {{"a.xml", ""}}, -1}),
    [](const testing::TestParamInfo<ContainerCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    const char* fileName;
    const char* content; // null: no file at all
    unsigned message;
};

class ImportFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ImportFailure, IsShownOnceAndLeavesTheScoreEmpty)
{
    mxtest::TempFolder folder;
    const fs::path path = folder / GetParam().fileName;
    if (GetParam().content != nullptr)
        mxtest::writeFile(path, GetParam().content);
    const auto imported = ImportPath(path);
    EXPECT_EQ(imported->result, -1);
    EXPECT_TRUE(imported->score.parts.empty());
    // The division must equal that of a new CMIDIfile, so a failed import may not leave a computed
    // one behind.
    EXPECT_EQ(imported->score.division, CMIDIfile().division);
    ASSERT_EQ(imported->prompts.messages().size(), 1u);
    const std::string& text = imported->prompts.messages()[0].text;
    // This message is fixed and compared whole. The other ends in a reason that varies, so only
    // its beginning and the presence of more text are checked.
    if (GetParam().message == str::NotMusicXml) {
        EXPECT_EQ(text, platform::loadString(str::NotMusicXml));
    } else {
        EXPECT_EQ(text.rfind(FailedReading(), 0), 0u) << text;
        EXPECT_GT(text.size(), FailedReading().size()) << "the reason is given";
    }
}

// Well-formed XML with another root is told apart from input that cannot be read at all. The last
// row has a partwise root, but under an .mxl name it is expected to fail as unreadable.
INSTANTIATE_TEST_SUITE_P(Files, ImportFailure,
    testing::Values(FailureCase{"Timewise", "t.xml",
                        "<score-timewise><part-list/>"
                        "<measure number=\"1\"><part id=\"P1\"/></measure></score-timewise>",
                        str::NotMusicXml},
        FailureCase{"OtherXml", "t.musicxml", "<html><body/></html>", str::NotMusicXml},
        FailureCase{"NotWellFormed", "t.xml", "<score-partwise><part-list>", str::FailedReading},
        FailureCase{"EmptyFile", "t.xml", "", str::FailedReading},
        FailureCase{"Missing", "none.xml", nullptr, str::FailedReading},
        FailureCase{"NotAZip", "t.mxl", "<score-partwise/>", str::FailedReading}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The import has to succeed with the entity left out. Had it been fetched, its content would have
// become part of the work title.
TEST(ImportFiles, AnExternalEntityIsNeverFetched)
{
    mxtest::TempFolder folder;
    mxtest::writeFile(folder / "secret.txt", "SECRET");
    const std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE score-partwise [<!ENTITY x SYSTEM \""
        + (folder / "secret.txt").string()
        + "\">]><score-partwise><work><work-title>&x;</work-title></work><part-list/></score-partwise>";
    mxtest::writeFile(folder / "e.xml", xml);
    const auto imported = ImportPath(folder / "e.xml");
    ASSERT_EQ(imported->result, 0);
    for (const auto& element : imported->score.parts[0]->GetElements())
        EXPECT_EQ(element->text.find("SECRET"), std::string::npos);
}

TEST(ImportFiles, AFileImportsLikeTheSameDocumentFromMemory)
{
    mxtest::TempFolder folder;
    const std::string xml = ScoreWithKey("B");
    mxtest::writeFile(folder / "s.xml", xml);
    const auto fromFile = ImportPath(folder / "s.xml");
    const auto fromMemory = mxtest::ImportText(xml);
    // Asserted before the comparison, because two empty scores from failed imports could also give
    // equal bytes.
    ASSERT_EQ(fromFile->result, 0);
    EXPECT_EQ(fromFile->score.WriteToBytes(CMIDIfile::WriteDocument),
        fromMemory->score.WriteToBytes(CMIDIfile::WriteDocument));
}

} // namespace
