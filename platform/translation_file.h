// Reads a compiled translation file (.qm, as lrelease writes it) into memory,
// checking every length and offset it holds against the file's size, so that
// a damaged file is refused as a whole instead of being read past its end.
// Layout: a 16-byte signature, then sections (one tag byte, a 32-bit big-endian
// length, the bytes). The hash section lists (hash, offset) pairs, eight bytes
// each, that point into the message section; a message is a run of tagged
// fields ended by the end tag: translations in UTF-16BE, and the source text,
// context and comment it answers to as bytes.
#pragma once

#include "platform/expected.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Why a file was refused, and the byte offset in the file where it was seen.
struct TranslationFileDamage {
    std::string reason;
    std::size_t offset = 0;
};

class CompiledTranslations {
public:
    // The file's messages, or the first damage found in its sections, its hash
    // table or any message the table points at. A file without a hash or
    // message section is no translation file.
    static Expected<CompiledTranslations, TranslationFileDamage> Read(std::string_view bytes);

    // The first translation (UTF-8) of the message with this source text, no
    // context and no comment: in id-based files the source text is the message
    // id. Null when the file has none.
    std::optional<std::string> Find(std::string_view sourceText) const;

private:
    struct Message {
        std::optional<std::string> sourceText;
        std::optional<std::string> context;
        std::optional<std::string> comment;
        std::optional<std::string> translation;
    };

    // Messages by hash, in the order of the hash table.
    std::map<std::uint32_t, std::vector<Message>> messages_;
};

// The hash the hash table is sorted by: the ELF hash of the source text and
// the comment, one run over both; never 0.
std::uint32_t translationHash(std::string_view sourceText, std::string_view comment);

} // namespace platform
