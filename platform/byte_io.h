// Byte sources and sinks on disk and in memory: what documents, templates,
// snapshots, clipboard blocks and exports are read from and written to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A file that could not be opened, read or written. The message names the file
// and the system's reason.
class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path& path, const std::string& reason);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `count` bytes; returns how many were read, fewer only at the end.
    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    // Bytes from the start to the read position.
    virtual std::uint64_t position() const = 0;
    // Total length in bytes.
    virtual std::uint64_t size() const = 0;
    // Moves the read position; positions beyond the end clamp to the end.
    virtual void seek(std::uint64_t position) = 0;

    // Bytes from the read position to the end; 0 when a file grew past the
    // size it had when opened and the position went beyond it.
    std::uint64_t remaining() const { return position() < size() ? size() - position() : 0; }
    // Reads everything from the read position to the end.
    std::vector<std::uint8_t> readAll();

    // For a reader that walks the bytes once from the front: the bytes from
    // the read position to the end, viewed where they lie without a copy,
    // valid while the source lives; the read position moves to the end.
    // Nothing for a source that cannot show its bytes (nothing is read then).
    virtual std::optional<std::span<const std::uint8_t>> viewRest() { return std::nullopt; }
    // The viewed bytes from `from` up to `to` (positions from the start of
    // the source) will not be read again: a file source lets the pages that
    // lie wholly among them go, and they must not be touched after that.
    // Safe to call from several threads at once for ranges apart.
    virtual void doneWith(std::uint64_t from, std::uint64_t to)
    {
        static_cast<void>(from);
        static_cast<void>(to);
    }
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all `count` bytes or throws FileError.
    virtual void write(const void* data, std::size_t count) = 0;
    virtual std::uint64_t position() const = 0;
};

// Reads from bytes held in memory; the bytes are copied in or viewed. Copies
// share the bytes they read and keep their own read position.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes);
    // Views bytes that must outlive the source.
    static MemorySource view(std::span<const std::uint8_t> bytes);

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t position() const override { return position_; }
    std::uint64_t size() const override { return view_.size(); }
    void seek(std::uint64_t position) override;
    std::optional<std::span<const std::uint8_t>> viewRest() override;

private:
    MemorySource() = default;
    // Shared so that copies and moves keep view_ pointing at live bytes.
    std::shared_ptr<const std::vector<std::uint8_t>> owned_;
    std::span<const std::uint8_t> view_;
    std::size_t position_ = 0;
};

class MemorySink final : public ByteSink {
public:
    void write(const void* data, std::size_t count) override;
    std::uint64_t position() const override { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> takeBytes() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Pages of memory of the process's own; unmapped when they go.
struct MappedPages {
    void* address = nullptr;
    std::size_t bytes = 0;
    MappedPages(void* address, std::size_t bytes) : address(address), bytes(bytes) {}
    ~MappedPages();
    MappedPages(const MappedPages&) = delete;
    MappedPages& operator=(const MappedPages&) = delete;
};

// Reads a file on disk; throws FileError when it cannot be opened or read.
// Its bytes are viewed after reading the rest of the file into pages of
// their own, which the reader lets go as it is done with them.
class FileSource final : public ByteSource {
public:
    explicit FileSource(const std::filesystem::path& path);

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t position() const override { return position_; }
    std::uint64_t size() const override { return size_; }
    void seek(std::uint64_t position) override;
    std::optional<std::span<const std::uint8_t>> viewRest() override;
    void doneWith(std::uint64_t from, std::uint64_t to) override;

private:
    std::size_t readStretch(std::byte* into, std::size_t bytes, std::uint64_t offset) const;
    std::size_t readAt(std::byte* into, std::size_t bytes, std::uint64_t offset) const;

    std::filesystem::path path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::unique_ptr<MappedPages> mapped_;  // the viewed bytes, read into pages of their own
    std::uint64_t viewStart_ = 0;          // the file position of the first viewed byte
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

// Writes a file on disk, replacing it. The bytes go to a new temporary file
// beside it that only commit() flushes to the disk and moves over the target,
// so a failed or abandoned write never leaves a half-written file in place of
// an intact one; without commit() the temporary file is removed. A target that
// is a symbolic link is written through the link (a link to a file not yet
// there makes that file), and a replaced file keeps its permissions; a file of
// several hard links becomes a file of its own under this name. The temporary
// name is short and fixed in length, so any name the folder can hold can be
// written. Throws FileError; writing after commit() is a logic_error.
// The file that writing `path` through a FileSink would replace, as it is now.
struct ReplacedFile {
    bool exists = false;     // a file (not a folder) is there
    bool readOnly = false;   // its permissions let nobody write it, or not this user
    bool otherNames = false; // it has hard links besides this name
};
ReplacedFile inspectReplacedFile(const std::filesystem::path& path);

class FileSink final : public ByteSink {
public:
    explicit FileSink(const std::filesystem::path& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void write(const void* data, std::size_t count) override;
    std::uint64_t position() const override { return position_; }
    // Flushes and moves the written bytes over the target.
    void commit();

private:
    void ensureOpen() const;

    std::filesystem::path path_;
    std::filesystem::path target_; // path_ with symbolic links resolved
    std::filesystem::path temporary_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uint64_t position_ = 0;
    bool committed_ = false;
};

} // namespace platform
