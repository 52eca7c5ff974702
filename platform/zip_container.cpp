#include "platform/zip_container.h"

#include "platform/byte_io.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <locale.h>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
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

// LZMA and xz decoders allocate their dictionary as soon as they start, as
// large as the entry's own first bytes ask: 4 GiB from a file of a few
// hundred bytes. Those bytes are read here, from the raw container, before
// the library sees the entry; compressors use 64 MiB at the most.
constexpr std::uint64_t kMaxDictionaryBytes = std::uint64_t{64} << 20;
constexpr std::uint16_t kMethodLzma = 14;
constexpr std::uint16_t kMethodXz = 95;
constexpr std::size_t kEndRecordBytes = 22;
constexpr std::size_t kMaxCommentBytes = 0xFFFF;
constexpr std::size_t kDirectoryEntryBytes = 46;
constexpr std::size_t kLocalHeaderBytes = 30;
// Enough of an entry's data for the LZMA properties or the xz stream header
// and its first block header.
constexpr std::size_t kDecoderHeaderBytes = 64;
// Larger central directories are left to the library unchecked.
constexpr std::uint64_t kMaxDirectoryBytes = std::uint64_t{16} << 20;

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        const std::size_t index = at + static_cast<std::size_t>(i);
        value = value << 8 | (index < bytes.size() ? bytes[index] : 0);
    }
    return value;
}

std::vector<std::uint8_t> bytesAt(FileSource& source, std::uint64_t offset, std::uint64_t count)
{
    source.seek(offset);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(count, source.remaining())));
    bytes.resize(source.read(bytes.data(), bytes.size()));
    return bytes;
}

// An xz number: seven bits a byte, low bits first; none when it runs off.
std::optional<std::uint64_t> xzNumber(std::span<const std::uint8_t> bytes, std::size_t& at)
{
    std::uint64_t value = 0;
    for (int shift = 0; shift < 63 && at < bytes.size(); shift += 7) {
        const std::uint8_t byte = bytes[at++];
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0)
            return value;
    }
    return std::nullopt;
}

// The dictionary the LZMA2 filter of an xz stream's first block asks for;
// unreadable headers ask for everything, as the decoder will refuse them.
std::uint64_t xzDictionaryBytes(std::span<const std::uint8_t> data)
{
    constexpr std::size_t kStreamHeaderBytes = 12;
    constexpr std::uint64_t kLzma2Filter = 0x21;
    constexpr std::uint64_t kAll = ~std::uint64_t{0};
    if (data.size() <= kStreamHeaderBytes + 1 || data[kStreamHeaderBytes] == 0)
        return 0; // no block: nothing to decode
    const std::uint8_t flags = data[kStreamHeaderBytes + 1];
    std::size_t at = kStreamHeaderBytes + 2;
    for (const std::uint8_t sizeFlag : {std::uint8_t{0x40}, std::uint8_t{0x80}}) {
        if ((flags & sizeFlag) != 0 && !xzNumber(data, at))
            return kAll;
    }
    std::uint64_t largest = 0;
    for (int filter = 0; filter <= (flags & 0x03); ++filter) {
        const auto id = xzNumber(data, at);
        const auto propertiesSize = xzNumber(data, at);
        if (!id || !propertiesSize || *propertiesSize > data.size() - at)
            return kAll;
        if (*id == kLzma2Filter) {
            const unsigned bits = *propertiesSize == 1 ? data[at] & 0x3Fu : 41u;
            if (bits > 40)
                return kAll;
            largest = std::max<std::uint64_t>(largest,
                bits == 40 ? 0xFFFFFFFFu : std::uint64_t{2 | (bits & 1)} << (bits / 2 + 11));
        }
        at += static_cast<std::size_t>(*propertiesSize);
    }
    return largest;
}

// The dictionary an entry's decoder will allocate, from the first bytes of
// its data; 0 for methods that need no large one.
std::uint64_t dictionaryBytes(std::uint16_t method, std::span<const std::uint8_t> data)
{
    // LZMA: a version word, the size of the properties (5), then the
    // properties byte and the dictionary size.
    if (method == kMethodLzma)
        return littleEndian(data, 5, 4);
    if (method == kMethodXz)
        return xzDictionaryBytes(data);
    return 0;
}

// The largest dictionary that an LZMA or xz entry named `name` asks for, as
// the container's central directory and local headers give it; 0 when none
// asks or the directory cannot be found (the library then judges).
std::uint64_t largestDictionary(const std::filesystem::path& path, std::string_view name)
{
    FileSource source(path);
    const std::uint64_t size = source.size();
    const std::uint64_t tailStart = size - std::min<std::uint64_t>(size, kEndRecordBytes + kMaxCommentBytes);
    const std::vector<std::uint8_t> tail = bytesAt(source, tailStart, size - tailStart);
    std::size_t end = tail.size() < kEndRecordBytes ? 0 : tail.size() - kEndRecordBytes + 1;
    while (end > 0 && littleEndian(tail, end - 1, 4) != 0x06054B50)
        --end;
    if (end == 0)
        return 0;
    const std::size_t record = end - 1;
    const std::uint64_t directorySize = littleEndian(tail, record + 12, 4);
    const std::uint64_t directoryOffset = littleEndian(tail, record + 16, 4);
    if (directorySize > kMaxDirectoryBytes)
        return 0;
    const std::vector<std::uint8_t> directory = bytesAt(source, directoryOffset, directorySize);
    std::uint64_t largest = 0;
    for (std::size_t at = 0; at + kDirectoryEntryBytes <= directory.size()
         && littleEndian(directory, at, 4) == 0x02014B50;) {
        const auto method = static_cast<std::uint16_t>(littleEndian(directory, at + 10, 2));
        const std::size_t nameBytes = littleEndian(directory, at + 28, 2);
        const std::size_t extraBytes = littleEndian(directory, at + 30, 2);
        const std::size_t commentBytes = littleEndian(directory, at + 32, 2);
        const std::uint64_t localOffset = littleEndian(directory, at + 42, 4);
        const std::size_t nameAt = at + kDirectoryEntryBytes;
        const std::string_view entryName = nameAt + nameBytes <= directory.size()
            ? std::string_view(reinterpret_cast<const char*>(directory.data() + nameAt), nameBytes)
            : std::string_view();
        if ((method == kMethodLzma || method == kMethodXz) && entryName == name) {
            const std::vector<std::uint8_t> local = bytesAt(source, localOffset, kLocalHeaderBytes);
            const std::uint64_t dataOffset = localOffset + kLocalHeaderBytes + littleEndian(local, 26, 2)
                + littleEndian(local, 28, 2);
            largest = std::max(largest, dictionaryBytes(method, bytesAt(source, dataOffset, kDecoderHeaderBytes)));
        }
        at += kDirectoryEntryBytes + nameBytes + extraBytes + commentBytes;
    }
    return largest;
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
    try {
        if (largestDictionary(path_, wanted->name) > kMaxDictionaryBytes)
            return failure(ErrorKind::Unsupported, wanted->name + ": the entry's decoder asks for more than "
                    + std::to_string(kMaxDictionaryBytes >> 20) + " MiB of memory");
    } catch (const FileError& fault) {
        return failure(ErrorKind::Unreadable, fault.what());
    }
    return readData(handle->get(), describe(entry), maxBytes);
}

} // namespace platform::zip
