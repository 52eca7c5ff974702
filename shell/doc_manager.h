// The open documents: the document template's names and file type, the
// document manager that opens, creates and closes documents (a file that is
// already open is only activated, paths compared in their canonical form),
// the recent-file list, and the standard save prompt.
#pragma once

#include "platform/prompts.h"
#include "platform/settings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTirvonDoc;

namespace shell {

// The seven names of a document template's string: window title, document
// name, file-new name, filter name, filter extension, file-type id and
// file-type name, separated by "\n".
struct CDocTemplate {
    std::string windowTitle;
    std::string docName;
    std::string fileNewName;
    std::string filterName;
    std::string filterExtension;
    std::string fileTypeId;
    std::string fileTypeName;

    static CDocTemplate FromString(const std::string& text);
};

// The most recently used files, newest first, kept in the settings section
// "Recent File List" as "File1" to "File<n>".
class CRecentFileList {
public:
    static constexpr const char* kSection = "Recent File List";

    CRecentFileList(platform::Settings& settings, int size);

    void ReadList();
    void WriteList() const;
    // Puts the file first (once; paths compared canonically) and writes the list.
    void Add(const std::filesystem::path& path);
    void Remove(int index);
    const std::vector<std::filesystem::path>& Files() const { return files_; }
    int Size() const { return size_; }

private:
    platform::Settings& settings_;
    int size_;
    std::vector<std::filesystem::path> files_;
};

// The document windows, as the document manager sees them.
class CDocWindowHost {
public:
    virtual ~CDocWindowHost() = default;
    // Opens a window on a document that was just opened or made.
    virtual void ShowDocument(CTirvonDoc& doc) = 0;
    virtual void ActivateDocument(CTirvonDoc& doc) = 0;
    // Closes the windows of a document that is about to go.
    virtual void CloseDocumentWindows(CTirvonDoc& doc) = 0;
};

// The canonical form of a path, for comparing files: symbolic links, "." and
// ".." resolved as far as the path exists.
std::filesystem::path CanonicalPath(const std::filesystem::path& path);

class CDocManager {
public:
    using DocumentMaker = std::function<std::unique_ptr<CTirvonDoc>()>;

    // New documents are named after the template's document name and a count.
    CDocManager(DocumentMaker makeDocument, platform::Prompts& prompts, CRecentFileList& recentFiles,
        CDocTemplate docTemplate = {});
    ~CDocManager();

    void SetHost(CDocWindowHost* host) { host_ = host; }

    // Opens the file, or activates its document when it is open already.
    // Null when it cannot be opened (the document said why).
    CTirvonDoc* OpenDocumentFile(const std::filesystem::path& path);
    // A new document; null when the user cancelled.
    CTirvonDoc* OpenNewDocument();

    // The standard save prompt for a modified document: Yes saves (false
    // when saving failed or was cancelled), No discards, Cancel returns false.
    bool SaveModified(CTirvonDoc& doc);
    // Asks for every modified document in turn; false when one was cancelled.
    bool SaveAllModified();
    // Closes the document and its windows without asking.
    void CloseDocument(CTirvonDoc& doc);
    void CloseAllDocuments();

    CTirvonDoc* FindOpenDocument(const std::filesystem::path& path) const;
    std::vector<CTirvonDoc*> Documents() const;

private:
    DocumentMaker makeDocument_;
    platform::Prompts& prompts_;
    CRecentFileList& recentFiles_;
    CDocTemplate template_;
    int newDocuments_ = 0;
    CDocWindowHost* host_ = nullptr;
    std::vector<std::unique_ptr<CTirvonDoc>> documents_;
};

} // namespace shell
