// The history of one document: up to MaxHistory snapshots of its earlier
// states (doc_history_codec.h), the base snapshot of the state before the
// first edit since the last write, and the periodic backup that files both
// in the history and writes the score with it. The history travels in the
// document's file as history elements of part 0 (WriteDocument,
// ExtractSnapshots). Replacing the score by a snapshot needs the whole
// document and stays the document's (CTirvonDoc::RestoreSnapshot).
#pragma once

#include "model/element.h"
#include "model/midi_file.h"
#include "platform/byte_io.h"
#include "platform/expected.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CDocHistory {
public:
    static constexpr std::size_t MaxHistory = 16;
    // A backup is due once this many milliseconds have passed since the last.
    static constexpr std::uint32_t BackupInterval = 120000;
    // Writes a file whole (SDocFileServices::writeFile).
    using WriteFile = std::function<void(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)>;

    // `score` is the document's and outlives the history.
    explicit CDocHistory(CMIDIfile& score);
    CDocHistory(const CDocHistory&) = delete;
    CDocHistory& operator=(const CDocHistory&) = delete;

    // The snapshot texts, oldest first.
    const std::vector<std::string>& GetSnapshots() const { return snapshots_; }
    // No snapshots, no base snapshot and no backup yet: a new document's.
    void Clear();

    // --- snapshots of the present state ---------------------------------------
    // The base64 payload of the present state and its image's length.
    bool EncodeSnapshot(std::string& payload, std::uint32_t& length);
    // The snapshot text of the present state.
    bool MakeSnapshot(std::string& text);
    // Keeps the present state as the base snapshot unless one is held;
    // opening an undo step calls it. The state is kept as its written image
    // and compressed only when the snapshot text is asked for (the backup,
    // once a minute at most), so the first edit after a save or a backup
    // does not wait for the compression of the whole score.
    void TakeBaseSnapshot();
    // The base snapshot's text; empty when none is held.
    std::string GetBaseSnapshot() const;
    // The present state was written: the base snapshot goes.
    void ForgetBaseSnapshot() { baseImage_.clear(); }

    // --- the history in the file -------------------------------------------------
    // Moves the history elements of part 0 into the history (opening); the
    // base snapshot goes.
    void ExtractSnapshots();
    // Writes the score in `writeMode` with the history as elements of part 0
    // for the time of the write: the bytes written, or why the score cannot
    // be written (no part 0; a value the format cannot hold).
    platform::Expected<std::size_t, std::string> WriteDocument(platform::ByteSink& sink, int writeMode);

    // --- stepping back -------------------------------------------------------------
    // The entry stepping back restores: the newest, or the one before it when
    // the newest is `present`, the present state's snapshot text; none when
    // there is no such entry.
    std::optional<std::size_t> StepBackTarget(const std::string& present) const;
    // Drops the entry at `index` and every newer one.
    void DropFrom(std::size_t index);

    // --- the backup ---------------------------------------------------------------
    // "auto_save.mid" in the user data folder; empty without one.
    static std::filesystem::path UntitledBackupPath();
    // The backup of the document at `document`: UntitledBackupPath for an
    // untitled (empty) or MusicXML document, else the file name with "~" in
    // front, beside the file.
    static std::filesystem::path AutosavePathOf(const std::filesystem::path& document);
    // The tick count of the last backup; 0 for none.
    std::uint32_t GetLastBackupTime() const { return lastBackupTime_; }
    // A document opened afresh has made no backup yet.
    void ResetBackupTime() { lastBackupTime_ = 0; }
    // BackupInterval has passed since the last backup at `tickCount`, the
    // system's milliseconds (which may wrap around).
    bool IsBackupDue(std::uint32_t tickCount) const;
    // Files the base snapshot and `present` in the history (each unless it
    // is the newest entry already; the newest MaxHistory kept) and writes the
    // score with the history to `path` through `writeFile`, first to a
    // temporary file beside it, so that the backup is replaced only by a
    // complete file. On success the backup time becomes `tickCount` and the
    // base snapshot goes; else the history stays as it was and the reason
    // comes back.
    std::optional<std::string> WriteBackup(const std::filesystem::path& path, const std::string& present,
        std::uint32_t tickCount, const WriteFile& writeFile);
    // Whether a backup that failed for `reason` is news to the user: true
    // unless the last failure since the last backup had the same reason.
    bool IsNewBackupFailure(const std::string& reason);
    // Deletes the backup at `path` when this history wrote one in this run;
    // a backup another run left stays.
    void DeleteOwnBackup(const std::filesystem::path& path);

private:
    std::unique_ptr<CMIDIevent> MakeHistoryElement(std::size_t sequence) const;
    void KeepNewest();
    std::optional<std::string> WriteBackupFile(const std::filesystem::path& path, const WriteFile& writeFile);

    CMIDIfile& score_;
    std::vector<std::string> snapshots_; // oldest first
    std::vector<std::uint8_t> baseImage_; // the written state before the first edit since a write
    std::uint32_t lastBackupTime_ = 0;
    // Why the last backup failed, told the user once; none after a backup.
    std::optional<std::string> lastBackupFailure_;
    bool wroteBackup_ = false;
};
