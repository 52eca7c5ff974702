// A document over a temporary user data folder, with recording stand-ins for
// the importer, the save dialog and the recent-file list.
#pragma once

#include "doc_fixture.h"

#include "document/doc_templates.h"
#include "document/string_ids.h"
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace doc_test {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file that is already there; the folder has to exist.
inline void writeBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Turns written score bytes into the form readBytes returns, so that the two can be compared
// directly.
inline std::string asText(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Each test gets its own temporary folder, with the documents folder redirected into it, and the
// callbacks note what the document asks for. Those callbacks capture the fixture, so a document
// using them must not outlive it.
class FilesFixture : public DocFixture {
protected:
    std::filesystem::path folder;        // for the tests' own files
    std::filesystem::path userData;      // documentsPath()
    std::vector<SSaveDialogRequest> dialogs;
    std::vector<std::optional<std::filesystem::path>> dialogAnswers; // in turn; none left: Cancel
    std::vector<std::filesystem::path> recentFiles;
    std::vector<std::filesystem::path> imports;
    // Returned by the import callback as it stands; a negative value makes the callback leave the
    // score empty.
    int importResult = 0;

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tn-files-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `pattern` has to be writable and afterwards holds
        // the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = std::filesystem::path(pattern) / "scores";
        std::filesystem::create_directories(folder);
        // The redirection must come before documentsPath and the installing of templates, or both
        // would work on the real documents folder.
        platform::overrideDocumentsFolder(std::filesystem::path(pattern) / "Documents");
        userData = platform::documentsPath();
        // The shipped templates, as the program installs them at start-up.
        ASSERT_GT(InstallShippedTemplates(), 0);
        root_ = pattern;
    }

    void TearDown() override
    {
        platform::overrideDocumentsFolder({});
        std::error_code ignored;
        // This overload reports through the error code and does not throw, so a folder that cannot
        // be removed does not fail the test.
        std::filesystem::remove_all(root_, ignored);
    }

    SDocFileServices fileServices()
    {
        SDocFileServices services;
        services.importMusicXml = [this](CMIDIfile& score, const std::filesystem::path& path, platform::Prompts&) {
            // Noted before the result is looked at, so failed imports are listed too.
            imports.push_back(path);
            if (importResult >= 0) {
                addPart(score, elements(element(tn_type::Template, 0, {}, "XML")));
                addPart(score, elements(note(0, 60, 480)));
            }
            return importResult;
        };
        services.askSavePath = [this](const SSaveDialogRequest& request) -> std::optional<std::filesystem::path> {
            // Noted first, so a request that ends in Cancel is counted as well.
            dialogs.push_back(request);
            if (dialogAnswers.empty())
                return std::nullopt;
            // Copied out, because erasing the front element would leave a reference dangling.
            auto answer = dialogAnswers.front();
            dialogAnswers.erase(dialogAnswers.begin());
            return answer;
        };
        services.addToRecentFiles = [this](const std::filesystem::path& path) { recentFiles.push_back(path); };
        services.versionText = "v2.0.24";
        return services;
    }

    std::unique_ptr<CTirvonDoc> makeFileDocument()
    {
        auto doc = makeDocument();
        doc->SetFileServices(fileServices());
        return doc;
    }

    // A score of this program: part 0 naming its template, one part of notes.
    static std::vector<std::uint8_t> ownScoreBytes(int division = 480)
    {
        CMIDIfile score;
        score.format = 1;
        score.division = division;
        // The notes run without a gap from 0 to 960, which is where edit() adds its own, clear of
        // all of them.
        addPart(score, elements(element(tn_type::Template, 0, {}, "DEF"), element(tn_type::Title, 0, {}, "Song"),
                           element(tn_type::TimeSig, 0, {4, 2, 24, 8})));
        addPart(score, elements(element(tn_type::Name, 0, {}, "Right"), note(0, 60, 240), note(240, 64, 240),
                           note(480, 67, 480)));
        return score.WriteToBytes(CMIDIfile::WriteDocument);
    }

    std::filesystem::path writeOwnScore(const std::string& name, int division = 480)
    {
        const std::filesystem::path path = folder / name;
        writeBytes(path, asText(ownScoreBytes(division)));
        return path;
    }

    std::unique_ptr<CTirvonDoc> openOwnScore(const std::string& name = "song.tnc")
    {
        auto doc = makeFileDocument();
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
        // void.
        EXPECT_TRUE(doc->OnOpenDocument(writeOwnScore(name)));
        return doc;
    }

    // One undoable edit: a note added to part 1.
    static void edit(CTirvonDoc& doc, int key = 72)
    {
        // Opens a new step on each call, so one Undo takes back one added note.
        doc.BeginAction(str::InsertStep, "Note", "");
        doc.InsertEvent(1, note(960, key, 240));
    }

    static std::string scoreBytes(CTirvonDoc& doc)
    {
        return asText(doc.GetScore().WriteToBytes(CMIDIfile::WriteDocument));
    }

private:
    // Parent of both `folder` and the redirected Documents, so removing it clears everything.
    std::filesystem::path root_;
};

} // namespace doc_test
