#include "platform/zip_container.h"

#include "platform/byte_io.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <locale.h>
#include <memory>
#include <system_error>

namespace platform::zip {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

struct ArchiveFree {
    void operator()(archive* handle) const { archive_read_free(handle); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

// The library hands entry names over in the thread's locale and fails on
// names the locale cannot hold. Zip names are UTF-8 (or bytes of an older
// code page that no conversion would restore), so the thread reads them under
// a UTF-8 locale while an archive is in use, whatever the user's locale.
class Utf8Names {
public:
    Utf8Names() : utf8_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{}))
    {
        if (utf8_ != locale_t{})
            previous_ = ::uselocale(utf8_);
    }
    ~Utf8Names()
    {
        if (utf8_ != locale_t{}) {
            ::uselocale(previous_);
            ::freelocale(utf8_);
        }
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t utf8_;
    locale_t previous_{};
};

Unexpected<Error> failure(ErrorKind kind, std::string reason)
{
    return Unexpected(Error{kind, std::move(reason)});
}

std::string libraryReason(archive* handle)
{
    const char* reason = archive_error_string(handle);
    return reason != nullptr ? reason : "unknown error";
}

// The first bytes of the file, read before the library sees it so that an
// unreadable file and a file of another kind are told apart.
Expected<std::array<char, 2>, Error> signatureOf(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return failure(ErrorKind::MissingFile, path.string() + ": no such file");
    if (error)
        return failure(ErrorKind::Unreadable, path.string() + ": " + error.message());
    // Only a regular file: reading a named pipe or a device could block.
    if (!std::filesystem::is_regular_file(status))
        return failure(ErrorKind::Unreadable, path.string() + ": not a regular file");
    try {
        FileSource source(path);
        std::array<char, 2> signature{};
        source.read(signature.data(), signature.size());
        return signature;
    } catch (const FileError& fault) {
        return failure(ErrorKind::Unreadable, fault.what());
    }
}

// Opens the container for reading its directory from the end of the file, as
// every zip reader does; a container cut short has lost its directory and is
// damaged, not read in part.
Expected<ArchivePtr, Error> openArchive(const std::filesystem::path& path)
{
    auto signature = signatureOf(path);
    if (!signature)
        return Unexpected(signature.error());
    ArchivePtr handle(archive_read_new());
    if (!handle)
        return failure(ErrorKind::Unreadable, path.string() + ": out of memory");
    archive_read_support_format_zip_seekable(handle.get());
    if (archive_read_open_filename(handle.get(), path.c_str(), kBlockBytes) != ARCHIVE_OK) {
        const bool looksLikeZip = signature.value() == std::array<char, 2>{'P', 'K'};
        if (looksLikeZip)
            return failure(ErrorKind::Damaged, path.string() + ": " + libraryReason(handle.get()));
        return failure(ErrorKind::NotZip, path.string() + ": not a zip container");
    }
    return handle;
}

// The next entry's header; null at the end of the directory.
Expected<archive_entry*, Error> nextEntry(archive* handle, const std::filesystem::path& path)
{
    archive_entry* entry = nullptr;
    const int result = archive_read_next_header(handle, &entry);
    if (result == ARCHIVE_EOF)
        return nullptr;
    // A warning is about a name that could not be converted; the name is
    // still there.
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN)
        return failure(ErrorKind::Damaged, path.string() + ": " + libraryReason(handle));
    return entry;
}

Entry describe(archive_entry* entry)
{
    Entry described;
    if (const char* name = archive_entry_pathname(entry))
        described.name = name;
    else if (const char* utf8 = archive_entry_pathname_utf8(entry))
        described.name = utf8;
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) >= 0)
        described.size = static_cast<std::uint64_t>(archive_entry_size(entry));
    return described;
}

std::string tooLarge(std::string_view name, std::uint64_t maxBytes)
{
    return std::string(name) + ": the entry expands beyond " + std::to_string(maxBytes) + " bytes";
}

// Reads the current entry's data, at most maxBytes of it: the stated size is
// checked first, but the data itself decides, as the stated size may lie.
Expected<std::vector<std::uint8_t>, Error> readData(archive* handle, const Entry& entry, std::uint64_t maxBytes)
{
    if (entry.size && *entry.size > maxBytes)
        return failure(ErrorKind::TooLarge, tooLarge(entry.name, maxBytes));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(std::min(entry.size.value_or(0), maxBytes)));
    for (;;) {
        // One byte past the cap is enough to know the entry is too large.
        const std::uint64_t room = maxBytes - bytes.size() + 1;
        const std::size_t request = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, room));
        const std::size_t start = bytes.size();
        bytes.resize(start + request);
        const la_ssize_t count = archive_read_data(handle, bytes.data() + start, request);
        if (count < 0)
            return failure(ErrorKind::Damaged, entry.name + ": " + libraryReason(handle));
        bytes.resize(start + static_cast<std::size_t>(count));
        if (bytes.size() > maxBytes)
            return failure(ErrorKind::TooLarge, tooLarge(entry.name, maxBytes));
        if (count == 0)
            return bytes;
    }
}

} // namespace

Container::Container(std::filesystem::path path, std::vector<Entry> entries)
    : path_(std::move(path)), entries_(std::move(entries))
{
}

Expected<Container, Error> Container::open(const std::filesystem::path& path)
{
    const Utf8Names names;
    auto handle = openArchive(path);
    if (!handle)
        return Unexpected(handle.error());
    std::vector<Entry> entries;
    for (;;) {
        auto entry = nextEntry(handle->get(), path);
        if (!entry)
            return Unexpected(entry.error());
        if (entry.value() == nullptr)
            return Container(path, std::move(entries));
        if (entries.size() == kMaxEntries)
            return failure(ErrorKind::Damaged,
                path.string() + ": more than " + std::to_string(kMaxEntries) + " entries");
        entries.push_back(describe(entry.value()));
    }
}

const Entry* Container::find(std::string_view name) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [name](const Entry& entry) {
        return entry.name == name;
    });
    return found != entries_.end() ? &*found : nullptr;
}

Expected<std::vector<std::uint8_t>, Error> Container::read(std::string_view name, std::uint64_t maxBytes) const
{
    const Entry* wanted = find(name);
    if (wanted == nullptr)
        return failure(ErrorKind::NoSuchEntry, path_.string() + ": no entry named " + std::string(name));
    const Utf8Names names;
    auto handle = openArchive(path_);
    if (!handle)
        return Unexpected(handle.error());
    // The library reads entries in order: walk to the wanted one.
    const auto index = static_cast<std::size_t>(wanted - entries_.data());
    archive_entry* entry = nullptr;
    for (std::size_t i = 0; i <= index; ++i) {
        auto next = nextEntry(handle->get(), path_);
        if (!next)
            return Unexpected(next.error());
        entry = next.value();
        if (entry == nullptr)
            break;
    }
    if (entry == nullptr || describe(entry).name != wanted->name)
        return failure(ErrorKind::Damaged, path_.string() + ": the container changed since it was opened");
    if (archive_entry_is_encrypted(entry))
        return failure(ErrorKind::Unsupported, wanted->name + ": the entry is encrypted");
    return readData(handle->get(), describe(entry), maxBytes);
}

} // namespace platform::zip
