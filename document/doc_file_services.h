// What opening, saving and exporting need from the layers above the
// document: the MusicXML importer, the file-save dialog, the recent-file list
// and the application's version text. The composing place fills one at
// start-up and hands it to each document it opens or creates
// (CTirvonDoc::SetFileServices); a document without one imports no MusicXML,
// and every file dialog counts as cancelled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

class CMIDIfile;

namespace platform {
class Prompts;
} // namespace platform

// A file-save dialog: it always prompts before overwriting a file and offers
// no read-only box.
struct SSaveDialogRequest {
    std::filesystem::path startName;
    std::string defaultExtension; // without the dot: "tnc"
    // Pairs of a shown name and a pattern, each followed by "|", the list
    // ending in a second "|": "Tirvonote files (*.tnc)|*.tnc||".
    std::string filter;
    int filterIndex = 1;          // the preselected pair, from 1
    bool pathMustExist = false;   // the chosen file's folder must exist
    std::string title;            // Windows-1252; empty: the dialog's own "Save As"
    bool operator==(const SSaveDialogRequest&) const = default;
};

// Writes `bytes` as the file `path`, replacing it only once every byte is on
// the disk, through platform::FileSink; throws platform::FileError.
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

struct SDocFileServices {
    // Reads a MusicXML file into an empty score: 0 or more on success; a
    // negative value on failure, after the importer showed its own message.
    std::function<int(CMIDIfile& score, const std::filesystem::path& path, platform::Prompts& prompts)> importMusicXml;
    // Shows a file-save dialog; the chosen path, or nullopt for Cancel.
    std::function<std::optional<std::filesystem::path>(const SSaveDialogRequest& request)> askSavePath;
    // Puts a saved file at the top of the recent-file list.
    std::function<void(const std::filesystem::path& path)> addToRecentFiles;
    // How documents, exports and backups reach the disk.
    std::function<void(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)> writeFile
        = WriteFileReplacing;
    // The version text that saving stores in the document ("v2.0.24").
    std::string versionText;
};
