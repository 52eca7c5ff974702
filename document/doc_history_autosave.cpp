// The periodic backup and where it goes.
#include "document/doc_history.h"

#include "document/doc_open_save.h"
#include "platform/paths.h"

#include <exception>
#include <system_error>

namespace {

// Decides when a backup is due and where it goes, and writes it. WriteBackup files the base
// snapshot and the present state in the history, then WriteBackupFile writes score and history to
// a temporary file and renames it over the old backup. A failure it reports puts the history back.
constexpr std::string_view kUntitledBackup = "auto_save.mid";

// Appends `snapshot` unless it is the newest entry already.
void appendNew(std::vector<std::string>& history, const std::string& snapshot)
{
    // Only the newest entry is compared, so a state that returns after another one is filed again.
    if (!snapshot.empty() && (history.empty() || history.back() != snapshot))
        history.push_back(snapshot);
}

} // namespace

std::filesystem::path CDocHistory::UntitledBackupPath()
{
    return platform::documentsPath(kUntitledBackup);
}

std::filesystem::path CDocHistory::AutosavePathOf(const std::filesystem::path& document)
{
    if (document.empty() || !document.has_filename() || IsMusicXmlFileName(document))
        return UntitledBackupPath();
    // Beside the document: "~" + its file name, never in another folder.
    return document.parent_path() / ("~" + document.filename().string());
}

// With the last backup at 0xFFFFFFF0, a tick count of 119984 gives a difference of exactly 120000,
// so one is due.
bool CDocHistory::IsBackupDue(std::uint32_t tickCount) const
{
    // Unsigned, so the tick count may wrap around.
    return tickCount - lastBackupTime_ >= BackupInterval;
}

std::optional<std::string> CDocHistory::WriteBackup(const std::filesystem::path& path, const std::string& present,
    std::uint32_t tickCount, const WriteFile& writeFile)
{
    // A full copy, because KeepNewest may drop old entries that popping the new ones would not
    // bring back.
    const std::vector<std::string> kept = snapshots_;
    // The base state is older than `present`, so it goes first. Both are filed before the write,
    // so that the file holds them too.
    appendNew(snapshots_, GetBaseSnapshot());
    appendNew(snapshots_, present);
    KeepNewest();
    if (std::optional<std::string> failure = WriteBackupFile(path, writeFile)) {
        snapshots_ = kept;
        return failure;
    }
    lastBackupFailure_.reset();
    lastBackupTime_ = tickCount;
    wroteBackup_ = true;
    baseImage_.clear();
    return std::nullopt;
}

std::optional<std::string> CDocHistory::WriteBackupFile(const std::filesystem::path& path, const WriteFile& writeFile)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return error.message();
    try {
        platform::MemorySink image;
        // The score is built in memory first, so one that cannot be written never touches the
        // disk.
        const auto written = WriteDocument(image, CMIDIfile::WriteDocument);
        if (!written)
            return written.error();
        writeFile(temporary, image.bytes());
    } catch (const std::exception& failure) {
        std::filesystem::remove(temporary, error);
        return failure.what();
    }
    // The backup is replaced only by a complete file.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // Read before the removal below, which overwrites `error`.
        const std::string reason = error.message();
        std::filesystem::remove(temporary, error);
        return reason;
    }
    return std::nullopt;
}

bool CDocHistory::IsNewBackupFailure(const std::string& reason)
{
    // An empty optional equals no string, so the first failure after a successful backup is news.
    if (lastBackupFailure_ == reason)
        return false;
    lastBackupFailure_ = reason;
    return true;
}

void CDocHistory::DeleteOwnBackup(const std::filesystem::path& path)
{
    if (!wroteBackup_)
        return;
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove(path, ignored);
    // Cleared even when the removal failed; further calls do nothing until another backup is
    // written.
    wroteBackup_ = false;
}
