/*
 * Finds the program folder and the documents folder and joins relative names onto them. One state
 * under a mutex holds the overrides and the program folder once found; an override wins over what
 * the system reports. An empty path stands for an unknown folder, and joining onto it gives an
 * empty path again, so a failure reaches the caller instead of turning into a path relative to the
 * current folder.
 */
#include "platform/paths.h"

#include <QStandardPaths>
#include <QString>

#include <mutex>
#include <optional>

namespace platform {
namespace {

struct PathState {
    std::mutex mutex;
    std::filesystem::path programFolder; // found on first use, empty until then
    std::optional<std::filesystem::path> programOverride;
    std::optional<std::filesystem::path> documentsOverride;
};

PathState& state()
{
    static PathState paths;
    return paths;
}

std::filesystem::path executableFolder()
{
    std::error_code error;
    // The link names the running executable whatever the current folder is. With the error code, a
    // failed read gives an empty path instead of an exception.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

// An installed program keeps its data in share/tirvonote beside its bin folder;
// in the build tree the data is copied next to the executable.
std::filesystem::path dataFolderOf(const std::filesystem::path& executableFolder)
{
    if (executableFolder.filename() == "bin") {
        const std::filesystem::path shared = executableFolder.parent_path() / "share" / "tirvonote";
        std::error_code error;
        if (std::filesystem::is_directory(shared, error))
            return shared;
    }
    return executableFolder;
}

std::filesystem::path systemDocumentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? std::filesystem::path() : std::filesystem::path(folder.toStdString());
}

// An absolute right side would replace the folder in a plain join, so the root is dropped first:
// "/GM.txt" below "/opt/x" gives "/opt/x/GM.txt".
std::filesystem::path below(const std::filesystem::path& folder, const std::filesystem::path& sub)
{
    if (folder.empty())
        return {};
    return sub.empty() ? folder : folder / sub.relative_path();
}

std::optional<std::filesystem::path> overrideOrNone(std::filesystem::path folder)
{
    if (folder.empty())
        return std::nullopt;
    return folder;
}

} // namespace

std::filesystem::path programFolder()
{
    PathState& paths = state();
    const std::lock_guard lock(paths.mutex);
    if (paths.programOverride)
        return *paths.programOverride;
    // The override is never stored here, so ending it brings back the folder found earlier.
    if (paths.programFolder.empty())
        paths.programFolder = dataFolderOf(executableFolder());
    return paths.programFolder;
}

std::filesystem::path appPath(const std::filesystem::path& sub)
{
    return below(programFolder(), sub);
}

std::filesystem::path documentsPath(const std::filesystem::path& sub)
{
    std::filesystem::path documents;
    {
        PathState& paths = state();
        const std::lock_guard lock(paths.mutex);
        // Asked afresh on each call, unlike the program folder, and not kept.
        documents = paths.documentsOverride ? *paths.documentsOverride : systemDocumentsFolder();
    }
    return below(below(documents, "Tirvonote"), sub);
}

void overrideProgramFolder(std::filesystem::path folder)
{
    PathState& paths = state();
    const std::lock_guard lock(paths.mutex);
    paths.programOverride = overrideOrNone(std::move(folder));
}

void overrideDocumentsFolder(std::filesystem::path folder)
{
    PathState& paths = state();
    const std::lock_guard lock(paths.mutex);
    paths.documentsOverride = overrideOrNone(std::move(folder));
}

} // namespace platform
