/*
 * Reads the version service's answer into a map, prepares text for display, and converts instance
 * requests to and from their line form. Each function works on its argument alone and shares no
 * state. Both parsers are strict: one malformed line makes parseVersionAnswer reject the whole
 * answer, and DecodeInstanceRequest returns nothing for a line it does not fully recognise.
 */
#include "platform/service_lines.h"

#include "platform/text_encoding.h"

#include <algorithm>

namespace platform {
namespace {

bool isControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// The service's keys are words of ASCII letters, digits and underscores.
bool isAnswerKey(std::string_view key)
{
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

} // namespace

std::optional<VersionAnswer> parseVersionAnswer(std::string_view answer)
{
    answer = answer.substr(0, answer.find('\0'));
    VersionAnswer values;
    constexpr std::string_view kLineEnds = "\r\n";
    while (true) {
        const std::size_t end = answer.find_first_of(kLineEnds);
        const std::string_view line = answer.substr(0, end);
        if (line.empty())
            break;
        // The first "=" divides the line, so "a=b=c" stores "b=c" under "a".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !isAnswerKey(line.substr(0, equals)))
            return std::nullopt;
        values.insert_or_assign(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
        if (end == std::string_view::npos)
            break;
        answer.remove_prefix(end);
        // When only line ends are left, the search gives npos; the cap turns that into the rest of
        // the view, and the empty line of the next round ends the loop.
        answer.remove_prefix(std::min(answer.find_first_not_of(kLineEnds), answer.size()));
    }
    if (values.empty())
        return std::nullopt;
    return values;
}

std::string displayableAnswerText(std::string_view text)
{
    // Conversion comes before the filter, which can then go byte by byte because each character is
    // one byte.
    const std::string cp1252 = isValidUtf8(text) ? utf8ToCp1252(text) : std::string(text);
    std::string shown;
    shown.reserve(cp1252.size());
    for (const char c : cp1252) {
        if (!isControl(static_cast<unsigned char>(c)))
            shown += c;
    }
    return shown;
}

std::string EncodeInstanceRequest(const SInstanceRequest& request)
{
    if (request.file.empty())
        return "show\n";
    return "open\t" + request.file.string() + "\n";
}

std::optional<SInstanceRequest> DecodeInstanceRequest(const std::string& line)
{
    if (line == "show\n")
        return SInstanceRequest{};
    const std::string prefix = "open\t";
    // The 1 is for the closing line end, so at least one character of path must remain: "open\t\n"
    // is refused.
    if (line.size() <= prefix.size() + 1 || line.compare(0, prefix.size(), prefix) != 0 || line.back() != '\n')
        return std::nullopt;
    const std::string name = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // A NUL would end the name early when the file is opened: another file.
    if (name.find_first_of(std::string_view("\n\0", 2)) != std::string::npos)
        return std::nullopt;
    std::filesystem::path file = name;
    if (!file.is_absolute())
        return std::nullopt;
    return SInstanceRequest{std::move(file)};
}

} // namespace platform
