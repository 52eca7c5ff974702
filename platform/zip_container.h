// Reads zip containers (".mxl" files): lists the entries and reads one whole
// into memory. Stored, deflate, bzip2, lzma, xz and zstd entries are read.
// Nothing is ever written to disk, so an entry name such as "../x" is only a
// name; every read is bounded by a size cap so that a small container cannot
// expand into an unbounded amount of memory.
#pragma once

#include "platform/expected.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::zip {

// Default cap on the bytes one entry may expand to.
inline constexpr std::uint64_t kDefaultMaxEntryBytes = std::uint64_t{64} << 20;
// Most entries a container may list; real ones hold a handful.
inline constexpr std::size_t kMaxEntries = 65536;

enum class ErrorKind {
    MissingFile, // no file at the path
    Unreadable,  // not a regular file, or the system could not read it
    NotZip,      // the file is not a zip container
    Damaged,     // a zip container whose directory or data is broken
    Unsupported, // an encrypted entry
    NoSuchEntry, // no entry of that name
    TooLarge,    // the entry expands beyond the cap
};

struct Error {
    ErrorKind kind;
    std::string reason; // in English
};

struct Entry {
    std::string name; // exactly as stored; UTF-8 when the container says so
    std::optional<std::uint64_t> size; // uncompressed, as the container states it
};

// A container opened by path. Reading an entry opens the file again, so the
// Container holds no file open between calls.
class Container {
public:
    static Expected<Container, Error> open(const std::filesystem::path& path);

    // The entries in the container's order, directories included.
    const std::vector<Entry>& entries() const { return entries_; }
    // The first entry of exactly this name (case matters); null when absent.
    // The pointer is valid while the Container lives.
    const Entry* find(std::string_view name) const;
    // The whole uncompressed data of the first entry of this name; TooLarge
    // as soon as it is found to exceed maxBytes, whatever size it claims.
    Expected<std::vector<std::uint8_t>, Error> read(std::string_view name,
        std::uint64_t maxBytes = kDefaultMaxEntryBytes) const;

private:
    Container(std::filesystem::path path, std::vector<Entry> entries);

    std::filesystem::path path_;
    std::vector<Entry> entries_;
};

} // namespace platform::zip
