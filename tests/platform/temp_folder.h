// A temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace platform::test {

// The folder lives as long as the object. It cannot be copied, because QTemporaryDir cannot.
class TempFolder {
public:
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    QTemporaryDir dir_;
    // Must stay below dir_, whose path it reads while being built.
    std::filesystem::path path_ = dir_.path().toStdString();
};

inline void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    // Replaces an existing file; binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& path)
{
    // A missing file gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace platform::test
