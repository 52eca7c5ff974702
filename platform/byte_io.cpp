#include "platform/byte_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <exception>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string reasonOf(int error)
{
    return std::generic_category().message(error);
}

std::string systemReason()
{
    return reasonOf(errno);
}

// The file a write to `path` must replace: the end of its chain of symbolic
// links, so that saving through a link updates the linked file instead of
// turning the link into a file of its own. The end need not exist yet.
std::filesystem::path resolvedTarget(const std::filesystem::path& path)
{
    // As many links as the system itself follows before it gives up.
    constexpr int kMaxLinks = 40;
    std::filesystem::path target = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code error;
        if (!std::filesystem::is_symlink(target, error))
            return target;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            return target;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return path;
}

// Creates a new, empty file beside `target` under a name nobody else uses
// (O_EXCL) and returns its descriptor, -1 with errno set when none could be made.
// The file gets the permissions the target has, or the usual ones for a new file.
int createTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kDigits - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string hidden = ".tn";
        for (int i = 0; i < 8; ++i)
            hidden += kDigits[pick(random)];
        const std::string name = (target.parent_path() / (hidden + ".tmp")).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = name;
            struct stat existing {};
            if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
                ::fchmod(fd, existing.st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Makes a finished rename survive a crash; a folder that cannot be synced
// changes nothing about the file's contents, so failures are ignored.
void syncFolderOf(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileError::FileError(const std::filesystem::path& path, const std::string& reason)
    : std::runtime_error(path.string() + ": " + reason), path_(path)
{
}

std::vector<std::uint8_t> ByteSource::readAll()
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(remaining()));
    bytes.resize(read(bytes.data(), bytes.size()));
    return bytes;
}

MemorySource::MemorySource(std::vector<std::uint8_t> bytes)
    : owned_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))), view_(*owned_)
{
}

MemorySource MemorySource::view(std::span<const std::uint8_t> bytes)
{
    MemorySource source;
    source.view_ = bytes;
    return source;
}

std::size_t MemorySource::read(void* buffer, std::size_t count)
{
    const std::size_t left = position_ < view_.size() ? view_.size() - position_ : 0;
    const std::size_t n = std::min(count, left);
    if (n > 0)
        std::memcpy(buffer, view_.data() + position_, n);
    position_ += n;
    return n;
}

void MemorySource::seek(std::uint64_t position)
{
    position_ = static_cast<std::size_t>(std::min<std::uint64_t>(position, view_.size()));
}

std::optional<std::span<const std::uint8_t>> MemorySource::viewRest()
{
    const std::span<const std::uint8_t> rest = view_.subspan(position_);
    position_ = view_.size();
    return rest;
}

void MemorySink::write(const void* data, std::size_t count)
{
    if (count == 0)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + count);
}

FileSource::FileSource(const std::filesystem::path& path) : path_(path), file_(std::fopen(path.c_str(), "rb"))
{
    if (!file_)
        throw FileError(path_, systemReason());
    struct stat status {};
    if (::fstat(::fileno(file_.get()), &status) != 0)
        throw FileError(path_, systemReason());
    if (S_ISDIR(status.st_mode))
        throw FileError(path_, reasonOf(EISDIR));
    size_ = static_cast<std::uint64_t>(status.st_size);
}

std::size_t FileSource::read(void* buffer, std::size_t count)
{
    if (count == 0)
        return 0;
    const std::size_t n = std::fread(buffer, 1, count, file_.get());
    if (n < count && std::ferror(file_.get()) != 0)
        throw FileError(path_, systemReason());
    position_ += n;
    return n;
}

void FileSource::seek(std::uint64_t position)
{
    position_ = std::min(position, size_);
    if (::fseeko(file_.get(), static_cast<off_t>(position_), SEEK_SET) != 0)
        throw FileError(path_, systemReason());
}

MappedPages::~MappedPages()
{
    ::munmap(address, bytes);
}

// Reads up to `bytes` from `offset` of the file; fewer at its end.
std::size_t FileSource::readStretch(std::byte* into, std::size_t bytes, std::uint64_t offset) const
{
    const int descriptor = ::fileno(file_.get());
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::pread(descriptor, into + got, bytes - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(path_, systemReason());
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// A large read into fresh pages spends most of its time taking their page
// faults, so it is cut into stretches read on several threads at once. The
// bytes read are those up to the first stretch that came short: the file
// ends there now.
std::size_t FileSource::readAt(std::byte* into, std::size_t bytes, std::uint64_t offset) const
{
    constexpr std::size_t kBytesPerThread = 2 * 1024 * 1024;
    const std::size_t stretches
        = std::clamp<std::size_t>(bytes / kBytesPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
    const std::size_t stretch = (bytes + stretches - 1) / stretches;
    std::vector<std::size_t> got(stretches, 0);
    std::vector<std::exception_ptr> failures(stretches);
    const auto readOne = [&](std::size_t index) {
        try {
            const std::size_t start = index * stretch;
            got[index] = readStretch(into + start, std::min(stretch, bytes - start), offset + start);
        } catch (...) {
            failures[index] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        std::size_t index = 1;
        for (; index < stretches; ++index) {
            try {
                threads.emplace_back(readOne, index);
            } catch (const std::system_error&) {
                break;
            }
        }
        for (; index < stretches; ++index)
            readOne(index);
        readOne(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    std::size_t total = 0;
    for (std::size_t index = 0; index < stretches; ++index) {
        total += got[index];
        if (got[index] < std::min(stretch, bytes - index * stretch))
            break;
    }
    return total;
}

std::optional<std::span<const std::uint8_t>> FileSource::viewRest()
{
    if (position_ >= size_)
        return std::span<const std::uint8_t>();
    // The rest is read into pages of its own rather than mapped from the
    // file: reading a mapped file that shrinks, or whose disk fails, stops
    // the program with a signal, where a read reports an error. The pages
    // the reader is done with are let go (doneWith), so the bytes and what
    // is made of them are not held whole side by side.
    const auto bytes = static_cast<std::size_t>(size_ - position_);
    void* address = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return std::nullopt;
    auto pages = std::make_unique<MappedPages>(address, bytes);
    viewStart_ = position_;
    // A file that became shorter since it was opened shows what it holds now.
    const std::size_t got = readAt(static_cast<std::byte*>(address), bytes, position_);
    seek(position_ + got);
    size_ = position_;
    mapped_ = std::move(pages);
    return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(mapped_->address), got);
}

void FileSource::doneWith(std::uint64_t from, std::uint64_t to)
{
    if (!mapped_ || to <= viewStart_ || to <= from)
        return;
    static const auto pageBytes = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const std::uint64_t first = std::max(from, viewStart_) - viewStart_;
    const std::uint64_t last = std::min<std::uint64_t>(to - viewStart_, mapped_->bytes);
    const std::uint64_t begin = (first + pageBytes - 1) / pageBytes * pageBytes;
    const std::uint64_t end = last / pageBytes * pageBytes;
    if (end > begin)
        ::madvise(static_cast<std::byte*>(mapped_->address) + begin, static_cast<std::size_t>(end - begin), MADV_DONTNEED);
}

ReplacedFile inspectReplacedFile(const std::filesystem::path& path)
{
    ReplacedFile file;
    struct stat existing {};
    const std::filesystem::path target = resolvedTarget(path);
    if (::stat(target.c_str(), &existing) != 0 || S_ISDIR(existing.st_mode))
        return file;
    file.exists = true;
    // The permission bits, not only access(): a privileged user may write
    // anything, yet a file nobody may write was made read-only on purpose.
    file.readOnly = (existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
    file.otherNames = existing.st_nlink > 1;
    return file;
}

FileSink::FileSink(const std::filesystem::path& path) : path_(path), target_(resolvedTarget(path))
{
    const int fd = createTemporaryBeside(target_, temporary_);
    if (fd < 0)
        throw FileError(path_, systemReason());
    file_.reset(::fdopen(fd, "wb"));
    if (!file_) {
        const int error = errno;
        ::close(fd);
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        throw FileError(path_, reasonOf(error));
    }
}

FileSink::~FileSink()
{
    if (!committed_) {
        file_.reset();
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void FileSink::ensureOpen() const
{
    if (!file_)
        throw std::logic_error("FileSink used after commit: " + path_.string());
}

void FileSink::write(const void* data, std::size_t count)
{
    ensureOpen();
    if (count == 0)
        return;
    if (std::fwrite(data, 1, count, file_.get()) != count)
        throw FileError(path_, systemReason());
    position_ += count;
}

void FileSink::commit()
{
    ensureOpen();
    // The bytes must be on the disk before the rename makes them the file;
    // otherwise a crash right after saving could leave an empty score.
    if (std::fflush(file_.get()) != 0 || ::fsync(::fileno(file_.get())) != 0)
        throw FileError(path_, systemReason());
    // fclose reports write errors that only show when the file is closed.
    if (std::fclose(file_.release()) != 0)
        throw FileError(path_, systemReason());
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error)
        throw FileError(path_, error.message());
    committed_ = true;
    syncFolderOf(target_);
}

} // namespace platform
