// The periodic backup and where it goes.
#include "document/doc_open_save.h"
#include "document/tirvon_doc.h"

#include "document/string_ids.h"
#include "platform/byte_io.h"
#include "platform/message_format.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"

#include <exception>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kUntitledBackup = "auto_save.mid";

// Appends `snapshot` unless it is the newest entry already.
void appendNew(std::vector<std::string>& history, const std::string& snapshot)
{
    if (!snapshot.empty() && (history.empty() || history.back() != snapshot))
        history.push_back(snapshot);
}

} // namespace

std::filesystem::path CTirvonDoc::UntitledBackupPath()
{
    return platform::documentsPath(kUntitledBackup);
}

std::filesystem::path CTirvonDoc::GetAutosavePath(const std::optional<std::filesystem::path>& path) const
{
    const std::filesystem::path document = path ? *path : std::filesystem::path(pathName_);
    if (document.empty() || !document.has_filename() || IsMusicXmlFileName(document))
        return UntitledBackupPath();
    // Beside the document: "~" + its file name, never in another folder.
    return document.parent_path() / ("~" + document.filename().string());
}

bool CTirvonDoc::AutoSave(std::uint32_t tickCount)
{
    if (!IsModified() || savePoint_ == changeCounter_)
        return true;
    // Unsigned, so the tick count may wrap around.
    if (tickCount - lastBackupTime_ < BackupInterval)
        return true;
    std::string present;
    if (!MakeSnapshot(present))
        return false;
    const std::filesystem::path path = GetAutosavePath();
    if (path.empty())
        return false;
    const std::vector<std::string> kept = history_;
    appendNew(history_, GetBaseSnapshot());
    appendNew(history_, present);
    if (history_.size() > MaxHistory)
        history_.erase(history_.begin(), history_.end() - static_cast<std::ptrdiff_t>(MaxHistory));
    if (const std::optional<std::string> failure = WriteBackup(path)) {
        history_ = kept;
        ReportBackupFailure(path, *failure);
        return false;
    }
    lastBackupFailure_.reset();
    RecordSavePoint();
    lastBackupTime_ = tickCount;
    wroteBackup_ = true;
    baseImage_.clear();
    return true;
}

void CTirvonDoc::ReportBackupFailure(const std::filesystem::path& path, const std::string& reason)
{
    // Once a minute the same message would bury the user's work; a new cause
    // is news.
    if (lastBackupFailure_ == reason)
        return;
    lastBackupFailure_ = reason;
    services_.prompts.show(platform::formatMessage(platform::loadString(str::BackupFailed),
                               {PathText(path), platform::utf8ToCp1252(reason)}),
        platform::PromptIcon::Warning);
}

std::optional<std::string> CTirvonDoc::WriteBackup(const std::filesystem::path& path)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return error.message();
    try {
        platform::MemorySink image;
        const auto written = WriteDocument(image, CMIDIfile::WriteDocument);
        if (!written)
            return written.error();
        fileServices_.writeFile(temporary, image.bytes());
    } catch (const std::exception& failure) {
        std::filesystem::remove(temporary, error);
        return failure.what();
    }
    // The backup is replaced only by a complete file.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        const std::string reason = error.message();
        std::filesystem::remove(temporary, error);
        return reason;
    }
    return std::nullopt;
}

void CTirvonDoc::DeleteOwnBackup()
{
    if (!wroteBackup_)
        return;
    std::error_code ignored;
    const std::filesystem::path path = GetAutosavePath();
    if (!path.empty())
        std::filesystem::remove(path, ignored);
    wroteBackup_ = false;
}
