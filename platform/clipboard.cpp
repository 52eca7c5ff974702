/*
 * Converts plain text between the program's Windows-1252 and the clipboard's UTF-8, and keeps a
 * clipboard in memory. The base class's public calls check availability and convert, then hand
 * over to the virtual store, storedFormats and load, which deal only in the clipboard's own form.
 * The in-memory class implements those three over one list of formats.
 */
#include "platform/clipboard.h"

#include "platform/text_encoding.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

// A character takes at most four bytes in UTF-8, so this many bytes hold at
// least the characters asked for; a character cut at the end lands behind
// them and is dropped with the rest.
constexpr std::size_t kMaxUtf8BytesPerChar = 4;

std::vector<std::uint8_t> toBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string_view asText(const std::vector<std::uint8_t>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

// Names of different length never match, since both ends are compared. Only A to Z are folded,
// whatever the locale; other bytes must be equal.
bool isSameClipboardFormat(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool Clipboard::setFormats(const std::vector<ClipboardFormat>& formats)
{
    if (!isAvailable())
        return false;
    // Converted in a copy, so the caller's formats keep their Windows-1252 bytes.
    std::vector<ClipboardFormat> stored = formats;
    for (ClipboardFormat& format : stored) {
        if (isSameClipboardFormat(format.name, ClipboardText))
            format.bytes = toBytes(cp1252ToUtf8(asText(format.bytes)));
    }
    return store(stored);
}

std::vector<std::string> Clipboard::formats() const
{
    if (!isAvailable())
        return {};
    return storedFormats();
}

bool Clipboard::hasFormat(std::string_view name) const
{
    const std::vector<std::string> present = formats();
    return std::any_of(present.begin(), present.end(),
        [name](const std::string& each) { return isSameClipboardFormat(each, name); });
}

std::optional<std::vector<std::uint8_t>> Clipboard::read(std::string_view name, std::size_t maxBytes) const
{
    if (!isAvailable())
        return std::nullopt;
    if (!isSameClipboardFormat(name, ClipboardText))
        return load(name, maxBytes);
    // Capped at the largest size, because a product that wrapped round would ask for too few
    // bytes.
    const std::size_t utf8Limit = maxBytes > std::numeric_limits<std::size_t>::max() / kMaxUtf8BytesPerChar
        ? std::numeric_limits<std::size_t>::max()
        : maxBytes * kMaxUtf8BytesPerChar;
    std::optional<std::vector<std::uint8_t>> utf8 = load(name, utf8Limit);
    if (!utf8)
        return std::nullopt;
    std::vector<std::uint8_t> text = toBytes(utf8ToCp1252(asText(*utf8)));
    // With maxBytes 3, up to 12 bytes are loaded; four two-byte characters fill 8 of them and
    // convert to 4 bytes, cut here to 3.
    if (text.size() > maxBytes)
        text.resize(maxBytes);
    return text;
}

// Goes straight to store, so nothing is converted, availability is not checked and the change
// count still rises.
void MemoryClipboard::placeForeign(const std::vector<ClipboardFormat>& formats)
{
    store(formats);
}

std::vector<std::uint8_t> MemoryClipboard::storedBytes(std::string_view name) const
{
    const ClipboardFormat* format = find(name);
    return format == nullptr ? std::vector<std::uint8_t>{} : format->bytes;
}

bool MemoryClipboard::store(const std::vector<ClipboardFormat>& formats)
{
    content_ = formats;
    ++changes_;
    return true;
}

std::vector<std::string> MemoryClipboard::storedFormats() const
{
    std::vector<std::string> names;
    for (const ClipboardFormat& format : content_)
        names.push_back(format.name);
    return names;
}

std::optional<std::vector<std::uint8_t>> MemoryClipboard::load(std::string_view name, std::size_t maxBytes) const
{
    const ClipboardFormat* format = find(name);
    if (format == nullptr)
        return std::nullopt;
    // A limit of 0 gives an empty value for a present format, not the nullopt of an absent one.
    const std::size_t count = std::min(maxBytes, format->bytes.size());
    return std::vector<std::uint8_t>(format->bytes.begin(), format->bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

// The first match wins when names repeat. The pointer leads into content_ and holds only until the
// next store.
const ClipboardFormat* MemoryClipboard::find(std::string_view name) const
{
    const auto it = std::find_if(content_.begin(), content_.end(),
        [name](const ClipboardFormat& format) { return isSameClipboardFormat(format.name, name); });
    return it == content_.end() ? nullptr : &*it;
}

} // namespace platform
