#include "platform/byte_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

std::string systemReason()
{
    return std::generic_category().message(errno);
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

MemorySource::MemorySource(std::vector<std::uint8_t> bytes) : owned_(std::move(bytes)), view_(owned_) {}

MemorySource MemorySource::view(std::span<const std::uint8_t> bytes)
{
    MemorySource source;
    source.view_ = bytes;
    return source;
}

std::size_t MemorySource::read(void* buffer, std::size_t count)
{
    const std::size_t n = std::min(count, view_.size() - position_);
    if (n > 0)
        std::memcpy(buffer, view_.data() + position_, n);
    position_ += n;
    return n;
}

void MemorySource::seek(std::uint64_t position)
{
    position_ = static_cast<std::size_t>(std::min<std::uint64_t>(position, view_.size()));
}

void MemorySink::write(const void* data, std::size_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + count);
}

FileSource::FileSource(const std::filesystem::path& path) : path_(path), file_(std::fopen(path.c_str(), "rb"))
{
    if (!file_)
        throw FileError(path_, systemReason());
    std::error_code error;
    size_ = std::filesystem::file_size(path_, error);
    if (error)
        throw FileError(path_, error.message());
}

std::size_t FileSource::read(void* buffer, std::size_t count)
{
    const std::size_t n = std::fread(buffer, 1, count, file_.get());
    if (n < count && std::ferror(file_.get()) != 0)
        throw FileError(path_, systemReason());
    position_ += n;
    return n;
}

void FileSource::seek(std::uint64_t position)
{
    position_ = std::min(position, size_);
    if (std::fseek(file_.get(), static_cast<long>(position_), SEEK_SET) != 0)
        throw FileError(path_, systemReason());
}

FileSink::FileSink(const std::filesystem::path& path)
    : path_(path), temporary_(path.string() + ".tmp-write"), file_(std::fopen(temporary_.c_str(), "wb"))
{
    if (!file_)
        throw FileError(path_, systemReason());
}

FileSink::~FileSink()
{
    if (!committed_) {
        file_.reset();
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void FileSink::write(const void* data, std::size_t count)
{
    if (std::fwrite(data, 1, count, file_.get()) != count)
        throw FileError(path_, systemReason());
    position_ += count;
}

void FileSink::commit()
{
    if (std::fflush(file_.get()) != 0)
        throw FileError(path_, systemReason());
    file_.reset();
    std::error_code error;
    std::filesystem::rename(temporary_, path_, error);
    if (error)
        throw FileError(path_, error.message());
    committed_ = true;
}

} // namespace platform
