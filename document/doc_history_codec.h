// The text form of a history snapshot: "1:" + the decimal length of the
// document image + ":" + the base64 of its zlib stream. A document keeps its
// snapshots in this form and stores them in its file as text elements.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Images of 1 byte to 256 MiB are accepted back from a snapshot text.
constexpr std::uint32_t kMaxSnapshotImage = 0x10000000;

// Standard base64 (A-Z, a-z, 0-9, "+", "/") with the fill character "=".
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// False, with `bytes` emptied, for a text whose length is not a multiple of
// 4, a character outside the alphabet, "=" in the first two places of a
// group, or a third "=" followed by anything else. An empty text gives no
// bytes and succeeds.
bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes);

// The snapshot text of a document image; nullopt when the image is empty,
// longer than 0xFFFFFFFF bytes, or zlib fails.
std::optional<std::string> EncodeSnapshotImage(std::span<const std::uint8_t> image);
// The payload alone (the base64 of the zlib stream) and the image's length.
std::optional<std::string> EncodeSnapshotPayload(std::span<const std::uint8_t> image, std::uint32_t& length);
// The document image of a snapshot text; nullopt unless its version is 1, its
// length 1 to kMaxSnapshotImage, its payload valid base64 of a zlib stream
// that gives exactly that many bytes.
std::optional<std::vector<std::uint8_t>> DecodeSnapshotImage(std::string_view text);
