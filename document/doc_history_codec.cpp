/*
 * Turns a document image into snapshot text and back, with its own base64 coder. Encoding
 * compresses the image, codes the stream and puts version and length in front. Decoding goes the
 * other way and gives up at the first part that does not fit; it needs the stored length before it
 * can uncompress.
 */
#include "document/doc_history_codec.h"

#include "platform/numbers.h"
#include "platform/zlib_buffer.h"

#include <array>
#include <limits>

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kFill = '=';
constexpr int kNotInAlphabet = -1;
// Differs from kNotInAlphabet so that decodeGroup can accept fill in some places; both are
// negative, outside the values 0 to 63.
constexpr int kFillValue = -2;
constexpr int kCompressionLevel = 9;
constexpr std::string_view kVersion = "1";

// Inverts kAlphabet, so 'A' gives 0 and 'B' gives 1. With 256 entries every byte value has a
// place.
constexpr std::array<int, 256> decodingTable()
{
    std::array<int, 256> table{};
    table.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    table[static_cast<unsigned char>(kFill)] = kFillValue;
    return table;
}

constexpr std::array<int, 256> kDecoding = decodingTable();

// Decodes one group of four characters; false when it breaks the rules.
bool decodeGroup(std::string_view group, std::vector<std::uint8_t>& bytes)
{
    std::array<int, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast keeps characters above 127 from becoming negative indexes where char is signed.
        v[i] = kDecoding[static_cast<unsigned char>(group[i])];
        if (v[i] == kNotInAlphabet)
            return false;
    }
    // Lets through "TWE=" and "TQ==" but not "TQ=A". It must come before the shifts, which expect
    // values of 0 to 63.
    if (v[0] == kFillValue || v[1] == kFillValue || (v[2] == kFillValue && v[3] != kFillValue))
        return false;
    // "TWFu" has the values 19, 22, 5 and 46, which give the bytes 77, 97 and 110. One "=" leaves
    // out the third byte, two also the second.
    bytes.push_back(static_cast<std::uint8_t>((v[0] << 2) | (v[1] >> 4)));
    if (v[2] != kFillValue)
        bytes.push_back(static_cast<std::uint8_t>(((v[1] & 0x0F) << 4) | (v[2] >> 2)));
    if (v[2] != kFillValue && v[3] != kFillValue)
        bytes.push_back(static_cast<std::uint8_t>(((v[2] & 0x03) << 6) | v[3]));
    return true;
}

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Missing bytes count as zero bits. The single byte 77 gives the values 19 and 16, hence
        // "TQ==".
        const std::uint32_t word = (std::uint32_t{bytes[i]} << 16) | (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0)
            | (left > 2 ? std::uint32_t{bytes[i + 2]} : 0);
        text += kAlphabet[(word >> 18) & 0x3F];
        text += kAlphabet[(word >> 12) & 0x3F];
        text += left > 1 ? kAlphabet[(word >> 6) & 0x3F] : kFill;
        text += left > 2 ? kAlphabet[word & 0x3F] : kFill;
    }
    return text;
}

bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    // Ensures that decodeGroup, which reads four characters unchecked, gets a full group each
    // time.
    if (text.size() % 4 != 0)
        return false;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        if (!decodeGroup(text.substr(i, 4), bytes)) {
            bytes.clear();
            return false;
        }
    }
    return true;
}

std::optional<std::string> EncodeSnapshotPayload(std::span<const std::uint8_t> image, std::uint32_t& length)
{
    // The length must fit the 32-bit `length`, or the cast below would cut it.
    if (image.empty() || image.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    const auto stream = platform::compressBuffer(image, kCompressionLevel);
    if (!stream)
        return std::nullopt;
    length = static_cast<std::uint32_t>(image.size());
    return Base64Encode(*stream);
}

std::optional<std::string> EncodeSnapshotImage(std::span<const std::uint8_t> image)
{
    std::uint32_t length = 0;
    const auto payload = EncodeSnapshotPayload(image, length);
    if (!payload)
        return std::nullopt;
    return std::string(kVersion) + ":" + std::to_string(length) + ":" + *payload;
}

std::optional<std::vector<std::uint8_t>> DecodeSnapshotImage(std::string_view text)
{
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos || first == 0)
        return std::nullopt;
    // In "1:300:" the colons are at 1 and 5, so the length is the three characters from 2 on.
    const std::size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos || platform::atoiCompat(text.substr(0, first)) != 1)
        return std::nullopt;
    const long long length = platform::atollCompat(text.substr(first + 1, second - first - 1));
    // Checked before uncompressing, because the length from the text is passed on as the expected
    // size.
    if (length < 1 || length > kMaxSnapshotImage)
        return std::nullopt;
    std::vector<std::uint8_t> stream;
    // An empty payload is valid base64, so the empty stream needs its own test.
    if (!Base64Decode(text.substr(second + 1), stream) || stream.empty())
        return std::nullopt;
    auto image = platform::uncompressBuffer(stream, static_cast<std::size_t>(length));
    // A stream that gives fewer bytes than the text states is refused, not returned in part.
    if (!image || image->size() != static_cast<std::size_t>(length))
        return std::nullopt;
    return image;
}
