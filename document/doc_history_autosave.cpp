// The periodic backup and where it goes.
#include "document/doc_open_save.h"
#include "document/tirvon_doc.h"

#include "platform/byte_io.h"
#include "platform/paths.h"

#include <exception>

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
    appendNew(history_, baseSnapshot_);
    appendNew(history_, present);
    if (history_.size() > MaxHistory)
        history_.erase(history_.begin(), history_.end() - static_cast<std::ptrdiff_t>(MaxHistory));
    if (!WriteBackup(path)) {
        history_ = kept;
        return false;
    }
    RecordSavePoint();
    lastBackupTime_ = tickCount;
    baseSnapshot_.clear();
    return true;
}

bool CTirvonDoc::WriteBackup(const std::filesystem::path& path)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return false;
    try {
        platform::MemorySink image;
        if (!WriteDocument(image, CMIDIfile::WriteDocument))
            return false;
        fileServices_.writeFile(temporary, image.bytes());
    } catch (const std::exception&) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    // The backup is replaced only by a complete file.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
