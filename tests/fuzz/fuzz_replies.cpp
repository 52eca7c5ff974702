// The two readers of lines that come from outside the program: the version
// service's answer and a request on the single-instance socket. The first
// byte of an input chooses the reader. An answer is refused or read into
// keys of word characters, and its texts shown are free of control
// characters; a request is refused or names an absolute path without a NUL
// or a line feed, and encoding it again reads back the same request.
#include "fuzz_support.h"

#include "platform/service_lines.h"

namespace {

bool isWordKey(const std::string& key)
{
    return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

void readAnswer(std::string_view answer)
{
    const auto read = platform::parseVersionAnswer(answer);
    if (!read)
        return;
    for (const auto& [key, value] : *read) {
        fuzz::check(isWordKey(key), "a key is a word", key);
        const std::string shown = platform::displayableAnswerText(value);
        fuzz::check(std::none_of(shown.begin(), shown.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }),
            "a shown text holds no control character", shown);
    }
}

void readRequest(const std::string& line)
{
    const auto request = platform::DecodeInstanceRequest(line);
    if (!request)
        return;
    const std::string path = request->file.string();
    fuzz::check(path.find('\0') == std::string::npos && path.find('\n') == std::string::npos,
        "a requested path holds no NUL or line end", path);
    fuzz::check(path.empty() || request->file.is_absolute(), "a requested path is absolute", path);
    const std::string encoded = platform::EncodeInstanceRequest(*request);
    const auto again = platform::DecodeInstanceRequest(encoded);
    fuzz::check(again && *again == *request, "a request encoded again reads the same", encoded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest = fuzz::textOf(data + 1, size - 1);
    if (data[0] % 2 == 0)
        readAnswer(rest);
    else
        readRequest(std::string(rest));
    return 0;
}
