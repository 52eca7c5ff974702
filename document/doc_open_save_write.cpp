// Saving, Save As and Export as MIDI: the guards, the dialogs and the write.
#include "document/doc_open_save.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"

#include "platform/byte_io.h"
#include "platform/message_format.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace {

constexpr std::string_view kDocumentFilter = "Tirvonote files (*.tnc)|*.tnc||";
constexpr std::string_view kMidiFilter = "MIDI files (*.mid)|*.mid||";
// Paths shorter than this are taken as they stand by the save guard.
constexpr std::size_t kGuardedPathLength = 6;
constexpr AddMode kSameType = AddMode::ReplaceSameType;

// Field 4 of a document-template string: the name its file filter shows.
std::string filterName(unsigned id)
{
    const std::string& text = platform::loadString(id);
    std::size_t start = 0;
    for (int field = 0; field < 3 && start != std::string::npos; ++field) {
        start = text.find('\n', start);
        if (start != std::string::npos)
            ++start;
    }
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find('\n', start) - start);
}

std::string documentAndTemplateFilter()
{
    return filterName(str::ScoreDocumentStrings) + "|*.tnc|" + filterName(str::TemplateDocumentStrings) + "|*.tnt||";
}

// The name with its extension cut off: a "." after the last folder separator
// with at least one character before it.
std::string withoutExtension(const std::string& name)
{
    const std::size_t folder = name.find_last_of("/\\");
    const std::size_t nameStart = folder == std::string::npos ? 0 : folder + 1;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        return name;
    return name.substr(0, dot);
}

// The start name a title text gives: the text without folder separators and
// drive colons, so it names a file and never a folder.
std::string fileNameOfTitle(std::string title)
{
    std::erase_if(title, [](char c) { return c == '/' || c == '\\' || c == ':'; });
    return title;
}

bool hasDocumentExtension(const std::filesystem::path& path)
{
    const std::string name = path.string();
    return platform::endsWithNoCase(name, ".tnc") || platform::endsWithNoCase(name, ".mid")
        || platform::endsWithNoCase(name, ".tnt");
}

// The extension the question about an unusual extension shows: the file
// name's, or the whole path when the name has none.
std::string shownExtension(const std::filesystem::path& path)
{
    const std::string extension = path.filename().extension().string();
    return PathText(extension.empty() ? path : std::filesystem::path(extension.substr(1)));
}

} // namespace

void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    platform::FileSink sink(path);
    sink.write(bytes.data(), bytes.size());
    sink.commit();
}

// --- the commands --------------------------------------------------------------

bool CTirvonDoc::ConfirmDocumentName()
{
    const std::filesystem::path path(pathName_);
    if (pathName_.size() < kGuardedPathLength || platform::endsWithNoCase(pathName_, ".tnc")
        || platform::endsWithNoCase(pathName_, ".tnt"))
        return true;
    if (services_.prompts.showString(str::SavedAsDocument, platform::PromptIcon::Information,
            platform::PromptButtons::OkCancel) != platform::PromptAnswer::Ok)
        return false;
    // Only the file name's extension is replaced: a "." in a folder name
    // must not move the document into another folder.
    std::filesystem::path document = path;
    document.replace_extension(".tnc");
    SetPathName(document.string());
    return true;
}

bool CTirvonDoc::OnFileSave()
{
    if (!ConfirmDocumentName())
        return false;
    // A file that read incomplete is not replaced without asking for a name.
    if (pathName_.empty() || IsReadIncomplete())
        return DoSave(std::nullopt);
    return DoSave(std::filesystem::path(pathName_));
}

bool CTirvonDoc::OnFileSaveAs()
{
    if (!ConfirmDocumentName())
        return false;
    SSaveDialogRequest request;
    request.startName
        = pathName_.empty() ? std::filesystem::path(platform::cp1252ToUtf8(title_)) : std::filesystem::path(pathName_);
    const bool asTemplate = platform::endsWithNoCase(request.startName.string(), ".tnt");
    request.defaultExtension = asTemplate ? "tnt" : "tnc";
    request.filterIndex = asTemplate ? 2 : 1;
    request.filter = documentAndTemplateFilter();
    if (!fileServices_.askSavePath)
        return false;
    const std::optional<std::filesystem::path> chosen = fileServices_.askSavePath(request);
    return chosen && DoSave(*chosen);
}

bool CTirvonDoc::OnFileExportMidi()
{
    SSaveDialogRequest request;
    request.startName = platform::cp1252ToUtf8(withoutExtension(title_) + ".mid");
    request.defaultExtension = "mid";
    request.filter = kMidiFilter;
    request.pathMustExist = true;
    request.title = platform::loadString(str::ExportMidiTitle);
    if (!fileServices_.askSavePath)
        return false;
    const std::optional<std::filesystem::path> chosen = fileServices_.askSavePath(request);
    return chosen && SaveToPath(*chosen, false);
}

bool CTirvonDoc::DoSave(const std::optional<std::filesystem::path>& path, bool replace)
{
    std::optional<std::filesystem::path> target = path;
    if (!target) {
        SSaveDialogRequest request;
        request.defaultExtension = "tnc";
        const std::string& titleText = GetTitleTexts().title;
        if (!pathName_.empty() || !titleText.empty()) {
            const std::string start
                = pathName_.empty() ? platform::cp1252ToUtf8(fileNameOfTitle(titleText)) : pathName_;
            request.startName = withoutExtension(start) + ".tnc";
            request.filter = kDocumentFilter;
            request.pathMustExist = true;
        } else {
            request.startName = platform::cp1252ToUtf8(title_);
            request.filter = documentAndTemplateFilter();
        }
        if (fileServices_.askSavePath)
            target = fileServices_.askSavePath(request);
        if (!target)
            return false;
    }
    if (!OnSaveDocument(*target))
        return false;
    if (replace) {
        SetPathName(target->string());
        SetTitle(PathText(target->filename()));
    }
    return true;
}

// --- saving --------------------------------------------------------------------

bool CTirvonDoc::OnSaveDocument(const std::filesystem::path& path)
{
    const std::string oldPath = pathName_;
    // Declining the extension cancels the save: nothing is written, and the
    // document keeps its own path and stays modified.
    if (!hasDocumentExtension(path)) {
        const std::string question
            = platform::formatMessage(platform::loadString(str::UnusualExtension), {shownExtension(path)});
        const platform::PromptAnswer answer
            = services_.prompts.show(question, platform::PromptIcon::Question, platform::PromptButtons::YesNo);
        if (answer != platform::PromptAnswer::Yes)
            return false;
    }
    if (!SaveToPath(path, true))
        return false;
    MarkSaved();
    history_.ForgetBaseSnapshot();
    if (incompleteSource_ == path.string())
        incompleteSource_.clear();
    DeleteAutosaveFiles(oldPath, path);
    if (fileServices_.addToRecentFiles)
        fileServices_.addToRecentFiles(path);
    return true;
}

void CTirvonDoc::DeleteAutosaveFiles(const std::string& oldPath, const std::filesystem::path& newPath)
{
    std::vector<std::filesystem::path> files{GetAutosavePath(newPath)};
    // An untitled document's backup is "auto_save.mid", the autosave path
    // of the empty path.
    files.push_back(GetAutosavePath(std::filesystem::path(oldPath)));
    for (const auto& file : files) {
        std::error_code ignored;
        if (!file.empty())
            std::filesystem::remove(file, ignored);
    }
}

void CTirvonDoc::InsertVersionElement()
{
    auto version = std::make_unique<CMIDIevent>(tn_type::Version);
    version->text = fileServices_.versionText;
    if (undo_.GetCurrent() == nullptr)
        BeginEventAction(str::InsertStep, *version);
    CMIDIevent probe(tn_type::Version);
    RemoveMatchingEvents(0, kSameType, probe, false);
    InsertEvent(0, std::move(version));
}

bool CTirvonDoc::SaveToPath(const std::filesystem::path& path, bool asDocument)
{
    if (score_.parts.empty())
        return false;
    // The Version element stays in the document even when writing fails.
    if (asDocument)
        InsertVersionElement();
    return WriteToPath(path, asDocument ? CMIDIfile::WriteDocument : CMIDIfile::WriteMidiExport);
}

bool CTirvonDoc::SaveCopy(const std::filesystem::path& path)
{
    return !score_.parts.empty() && WriteToPath(path, CMIDIfile::WriteDocument);
}

bool CTirvonDoc::WriteToPath(const std::filesystem::path& path, int mode)
{
    std::error_code error;
    if (!path.has_filename() || std::filesystem::is_directory(path, error)
        || !std::filesystem::is_directory(path.parent_path().empty() ? "." : path.parent_path(), error)) {
        ReportFileError(str::CannotCreate, path, {});
        return false;
    }
    const platform::ReplacedFile replaced = platform::inspectReplacedFile(path);
    if (!ConsentsToReplace(path, replaced))
        return false;
    // Only a file that was there can be said to be as it was.
    const unsigned failed = replaced.exists ? str::SaveFailed : str::SaveFailedNoFile;
    try {
        platform::MemorySink image;
        const auto written = history_.WriteDocument(image, mode);
        if (!written) {
            ReportFileError(failed, path, written.error());
            return false;
        }
        fileServices_.writeFile(path, image.bytes());
    } catch (const std::exception& failure) {
        ReportFileError(failed, path, failure.what());
        return false;
    }
    return true;
}

bool CTirvonDoc::ConsentsToReplace(const std::filesystem::path& path, const platform::ReplacedFile& replaced)
{
    const auto asks = [&](unsigned question) {
        return services_.prompts.show(platform::formatMessage(platform::loadString(question), {PathText(path)}),
                   platform::PromptIcon::Question, platform::PromptButtons::YesNo)
            == platform::PromptAnswer::Yes;
    };
    if (replaced.readOnly && !asks(str::ReplaceReadOnlyFile))
        return false;
    return !replaced.otherNames || asks(str::ReplaceLinkedFile);
}
