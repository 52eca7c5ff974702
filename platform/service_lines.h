// The two line formats that reach the program from outside its own files:
// the version service's answer ("key=value" lines) and a request on the
// single-instance socket ("open\t<path>\n" or "show\n", UTF-8). Both are
// read here, apart from the windows and the network that carry them, so
// that a test or a fuzz harness can read them alone.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Key to value, filled from the answer's "key=value" lines; a key given twice
// keeps its last value.
using VersionAnswer = std::map<std::string, std::string, std::less<>>;

// The answer's lines, split at every run of "\r" and "\n" and read up to the
// first empty line (or a NUL byte). Each line gives key (before its first "=")
// and value (after it). Null when the answer is not in that form: a line whose
// key is not a word of ASCII letters, digits and underscores (an HTML page, an
// error text), or no line at all (an answer that starts with a line end).
std::optional<VersionAnswer> parseVersionAnswer(std::string_view answer);

// A text of the answer made fit to show: UTF-8 taken as such (else the bytes
// are Windows-1252), and every control character removed. Windows-1252.
std::string displayableAnswerText(std::string_view text);

struct SInstanceRequest {
    // The file to open; empty: only come to the front.
    std::filesystem::path file;
    bool operator==(const SInstanceRequest&) const = default;
};

// The request line for a request: "open\t<path>\n" or "show\n" (UTF-8).
// Decoding refuses a path that is relative or holds a NUL or a line end. A
// connection may carry several lines; each is answered "ok\n" or "bad\n".
std::string EncodeInstanceRequest(const SInstanceRequest& request);
std::optional<SInstanceRequest> DecodeInstanceRequest(const std::string& line);

} // namespace platform
