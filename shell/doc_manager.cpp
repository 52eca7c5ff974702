/*
 * Owns the open documents and takes each from creation to closing, and keeps the recent-file list
 * in step with the settings. A document is made, then loaded or initialised, and joins the list
 * only if that succeeded; its window is shown last. Closing runs the other way: off the list,
 * windows closed, backup dealt with, document destroyed. Asking about unsaved changes is a
 * separate step that callers take before closing.
 */
#include "shell/doc_manager.h"

#include "document/tirvon_doc.h"
#include "platform/message_format.h"
#include "platform/string_table.h"
#include "shell/frame_string_ids.h"

#include <algorithm>

namespace shell {
namespace {

std::string fileKey(int index)
{
    return "File" + std::to_string(index + 1);
}

} // namespace

CDocTemplate CDocTemplate::FromString(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Missing parts become empty and surplus ones are dropped, so the seven indexes below are
    // valid: "A\nB" gives window title A, document name B and five empty names.
    parts.resize(7);
    return {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]};
}

std::filesystem::path CanonicalPath(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path.lexically_normal();
    // The weak form accepts a path whose last parts don't exist yet. Errors don't throw; the path
    // is then tidied by its text alone, with links left unresolved.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

CRecentFileList::CRecentFileList(platform::Settings& settings, int size) : settings_(settings), size_(size) {}

void CRecentFileList::ReadList()
{
    files_.clear();
    for (int i = 0; i < size_; ++i) {
        // Empty slots are skipped, so the list has no gaps: with only File1 and File3 set, File3's
        // path gets index 1 and the next WriteList stores it as File2.
        const std::string value = settings_.getString(kSection, fileKey(i), "");
        if (!value.empty())
            files_.emplace_back(value);
    }
}

void CRecentFileList::WriteList() const
{
    // Runs over all slots, not just the files held: with two files and a size of four, File3 and
    // File4 are removed, so old entries don't return at the next ReadList.
    for (int i = 0; i < size_; ++i) {
        if (i < static_cast<int>(files_.size()))
            settings_.setString(kSection, fileKey(i), files_[static_cast<std::size_t>(i)].string());
        else
            settings_.remove(kSection, fileKey(i));
    }
}

void CRecentFileList::Add(const std::filesystem::path& path)
{
    const std::filesystem::path canonical = CanonicalPath(path);
    // Stored entries may be spelled differently from the new path, so both sides are made
    // canonical. Erasing before inserting moves a known file to the front without using a second
    // slot.
    std::erase_if(files_, [&](const std::filesystem::path& p) { return CanonicalPath(p) == canonical; });
    files_.insert(files_.begin(), canonical);
    if (static_cast<int>(files_.size()) > size_)
        files_.resize(static_cast<std::size_t>(size_));
    WriteList();
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= static_cast<int>(files_.size()))
        return;
    files_.erase(files_.begin() + index);
    WriteList();
}

CDocManager::CDocManager(
    DocumentMaker makeDocument, platform::Prompts& prompts, CRecentFileList& recentFiles, CDocTemplate docTemplate)
    : makeDocument_(std::move(makeDocument)), prompts_(prompts), recentFiles_(recentFiles),
      template_(std::move(docTemplate))
{
}

CDocManager::~CDocManager() = default;

CTirvonDoc* CDocManager::FindOpenDocument(const std::filesystem::path& path) const
{
    const std::filesystem::path wanted = CanonicalPath(path);
    for (const auto& doc : documents_)
        if (!doc->GetPathName().empty() && CanonicalPath(doc->GetPathName()) == wanted)
            return doc.get();
    return nullptr;
}

CTirvonDoc* CDocManager::OpenDocumentFile(const std::filesystem::path& path)
{
    if (CTirvonDoc* open = FindOpenDocument(path)) {
        if (host_ != nullptr)
            host_->ActivateDocument(*open);
        return open;
    }
    std::unique_ptr<CTirvonDoc> doc = makeDocument_();
    // On failure the unlisted document is destroyed here, and neither the recent files nor the
    // host hear of it.
    if (!doc->OnOpenDocument(CanonicalPath(path)))
        return nullptr;
    doc->SetModifiedFlag(false);
    recentFiles_.Add(path);
    documents_.push_back(std::move(doc));
    CTirvonDoc& opened = *documents_.back();
    if (host_ != nullptr)
        host_->ShowDocument(opened);
    return &opened;
}

CTirvonDoc* CDocManager::OpenNewDocument()
{
    std::unique_ptr<CTirvonDoc> doc = makeDocument_();
    if (!doc->OnNewDocument())
        return nullptr;
    // The count rises only for documents that arrive without a title, and closing one doesn't
    // lower it, so a number isn't used twice in a run.
    if (doc->GetTitle().empty()) {
        const std::string& base = template_.docName.empty() ? platform::loadString(str::Untitled) : template_.docName;
        doc->SetTitle(base + std::to_string(++newDocuments_));
    }
    documents_.push_back(std::move(doc));
    CTirvonDoc& made = *documents_.back();
    if (host_ != nullptr)
        host_->ShowDocument(made);
    return &made;
}

bool CDocManager::SaveModified(CTirvonDoc& doc)
{
    if (!doc.IsModified())
        return true;
    const std::string name = doc.GetTitle().empty() ? platform::loadString(str::Untitled) : doc.GetTitle();
    const std::string text = platform::formatMessage(platform::loadString(str::SavePrompt), {name});
    switch (prompts_.show(text, platform::PromptIcon::Warning, platform::PromptButtons::YesNoCancel)) {
    // A save that reports success but leaves the document modified still counts as refused, so the
    // caller doesn't go on to discard changes.
    case platform::PromptAnswer::Yes: return doc.OnFileSave() && !doc.IsModified();
    case platform::PromptAnswer::No: return true;
    default: return false;
    }
}

bool CDocManager::SaveAllModified()
{
    // Stops at the first refusal; documents saved before it stay saved.
    for (const auto& doc : documents_)
        if (!SaveModified(*doc))
            return false;
    return true;
}

void CDocManager::CloseDocument(CTirvonDoc& doc)
{
    auto it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == &doc; });
    if (it == documents_.end())
        return;
    // The windows go first: they hold the document.
    std::unique_ptr<CTirvonDoc> closing = std::move(*it);
    // Off the list before the windows close: a nested call for the same document finds nothing and
    // returns. `closing` keeps it alive until this function ends.
    documents_.erase(it);
    if (host_ != nullptr)
        host_->CloseDocumentWindows(*closing);
    // Untitled and imported documents share one backup file: it stays while another of them is open.
    const std::filesystem::path backup = closing->GetAutosavePath();
    const auto sharesIt = [&backup](const auto& open) { return open->GetAutosavePath() == backup; };
    if (std::none_of(documents_.begin(), documents_.end(), sharesIt))
        closing->DeleteOwnBackup();
}

void CDocManager::CloseAllDocuments()
{
    // Ends because each call takes the last document off the list before doing anything else.
    while (!documents_.empty())
        CloseDocument(*documents_.back());
}

std::vector<CTirvonDoc*> CDocManager::Documents() const
{
    std::vector<CTirvonDoc*> list;
    for (const auto& doc : documents_)
        list.push_back(doc.get());
    return list;
}

} // namespace shell
