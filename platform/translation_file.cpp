/*
 * Reads a compiled Qt translation file into a map from hash to messages and looks texts up in it.
 * After the signature the file is a run of sections, each a tag byte, a length and that many
 * bytes; readSections picks out the hash table and the messages, and Read follows each table entry
 * to its message. Reader checks the bounds, and a length or offset that does not fit ends the
 * reading with a reason and a file offset. Texts are copied, so the result does not depend on the
 * bytes given to Read.
 */
#include "platform/translation_file.h"

#include "platform/text_encoding.h"

#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<unsigned char, 16> kSignature{
    0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95, 0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

constexpr unsigned char kHashesSection = 0x42;
constexpr unsigned char kMessagesSection = 0x69;

constexpr unsigned char kEndTag = 1;
constexpr unsigned char kTranslationTag = 3;
constexpr unsigned char kObsoleteTag = 5;
constexpr unsigned char kSourceTextTag = 6;
constexpr unsigned char kContextTag = 7;
constexpr unsigned char kCommentTag = 8;

// The length a null text is stored with; it has no bytes.
constexpr std::uint32_t kNullLength = 0xFFFFFFFF;

using Damage = Unexpected<TranslationFileDamage>;

Damage damage(std::string reason, std::size_t offset)
{
    return Damage(TranslationFileDamage{std::move(reason), offset});
}

// Big-endian reads over one region of the file, never past its end; `base` is
// the region's offset in the file, for the damage reports.
class Reader {
public:
    Reader(std::string_view bytes, std::size_t base) : bytes_(bytes), base_(base) {}

    bool atEnd() const { return position_ >= bytes_.size(); }
    // The subtraction is unsigned: a position past the end would wrap it and let the length checks
    // pass. Code that calls seek must therefore check the position first, as readSections and Read
    // do.
    std::size_t remaining() const { return bytes_.size() - position_; }
    std::size_t fileOffset() const { return base_ + position_; }
    void seek(std::size_t position) { position_ = position; }

    std::optional<std::uint8_t> byte()
    {
        if (remaining() < 1)
            return std::nullopt;
        return static_cast<std::uint8_t>(bytes_[position_++]);
    }

    // Takes four bytes or none; on failure the position stays where it was.
    std::optional<std::uint32_t> word()
    {
        if (remaining() < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes_[position_++]);
        return value;
    }

    // Gives a view into the file's bytes, not a copy, so a text that is to be kept must be copied.
    // A length of 0 succeeds even at the end.
    std::optional<std::string_view> take(std::uint32_t length)
    {
        if (remaining() < length)
            return std::nullopt;
        const std::string_view piece = bytes_.substr(position_, length);
        position_ += length;
        return piece;
    }

private:
    std::string_view bytes_;
    std::size_t base_;
    std::size_t position_ = 0;
};

std::string utf16BigEndianToUtf8(std::string_view bytes)
{
    constexpr char32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        return static_cast<char32_t>((static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]));
    };
    // An odd last byte would be passed over here, but Read refuses odd lengths before it calls
    // this.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t first = unit(i);
        const bool high = first >= 0xD800 && first < 0xDC00;
        const bool low = first >= 0xDC00 && first < 0xE000;
        if (high && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step then skips
            // the second half of the pair.
            appendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
            i += 2;
        } else {
            appendUtf8(out, high || low ? kReplacement : first);
        }
    }
    return out;
}

// Stored texts may carry their terminating zero.
std::string withoutTerminator(std::string_view text)
{
    if (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

// Hashes both texts as if they were joined, four bits of shift per byte: "12" gives 0x31, then
// 0x310 + 0x32 = 0x342. Zero is replaced by 1, so two empty texts give 1. The file's table holds
// hashes made by the same rule, so a change here would make lookups miss.
std::uint32_t translationHash(std::string_view sourceText, std::string_view comment)
{
    std::uint32_t h = 0;
    for (const std::string_view text : {sourceText, comment}) {
        for (const char c : text) {
            h = (h << 4) + static_cast<unsigned char>(c);
            // The top four bits are folded into bits 4 to 7 and then cleared, so the next shift
            // pushes no set bit out of the word.
            const std::uint32_t g = h & 0xF0000000u;
            if (g != 0)
                h ^= g >> 24;
            h &= ~g;
        }
    }
    return h == 0 ? 1 : h;
}

namespace {

// Each pair is a section's content and its offset in the file, which becomes the base of a Reader.
// An absent section differs from an empty one: without a hash table the file is damaged, while an
// empty table just yields no messages.
struct Sections {
    std::optional<std::pair<std::string_view, std::size_t>> hashes;
    std::optional<std::pair<std::string_view, std::size_t>> messages;
};

Expected<Sections, TranslationFileDamage> readSections(std::string_view bytes)
{
    if (bytes.size() < kSignature.size()
        || bytes.substr(0, kSignature.size()) != std::string_view(reinterpret_cast<const char*>(kSignature.data()),
               kSignature.size()))
        return damage("no translation file signature", 0);
    Sections sections;
    Reader file(bytes, 0);
    file.seek(kSignature.size());
    while (!file.atEnd()) {
        const std::size_t start = file.fileOffset();
        const std::optional<std::uint8_t> tag = file.byte();
        const std::optional<std::uint32_t> length = file.word();
        if (!tag || !length)
            return damage("section header cut short", start);
        const std::size_t body = file.fileOffset();
        const std::optional<std::string_view> content = file.take(*length);
        if (!content)
            return damage("section runs past the end of the file", start);
        // Sections with other tags are skipped, and a repeated section replaces the earlier one.
        if (*tag == kHashesSection)
            sections.hashes.emplace(*content, body);
        else if (*tag == kMessagesSection)
            sections.messages.emplace(*content, body);
    }
    if (!sections.hashes || !sections.messages)
        return damage("no hash table or no messages", bytes.size());
    // An entry is two words of four bytes, a hash and an offset into the messages.
    if (sections.hashes->first.size() % 8 != 0)
        return damage("hash table of a broken length", sections.hashes->second);
    return sections;
}

} // namespace

Expected<CompiledTranslations, TranslationFileDamage> CompiledTranslations::Read(std::string_view bytes)
{
    const auto sections = readSections(bytes);
    if (!sections)
        return Damage(sections.error());
    CompiledTranslations result;
    Reader table(sections->hashes->first, sections->hashes->second);
    Reader messages(sections->messages->first, sections->messages->second);
    while (!table.atEnd()) {
        const std::size_t entry = table.fileOffset();
        // The table's length is a multiple of eight: both words are there.
        const std::uint32_t hash = table.word().value_or(0);
        const std::uint32_t offset = table.word().value_or(0);
        // Checked before the seek, which has no check of its own. An offset equal to the size is
        // refused as well, since a message needs at least its end tag.
        if (offset >= sections->messages->first.size())
            return damage("hash table entry points past the messages", entry);
        messages.seek(offset);
        Message message;
        for (;;) {
            const std::size_t field = messages.fileOffset();
            const std::optional<std::uint8_t> tag = messages.byte();
            if (!tag)
                return damage("message without its end", field);
            if (*tag == kEndTag)
                break;
            const std::optional<std::uint32_t> length = messages.word();
            if (!length)
                return damage("message field cut short", field);
            // For this tag the word just read is the whole content, so no text is taken after it.
            if (*tag == kObsoleteTag)
                continue;
            // Must come before the test for odd lengths, which 0xFFFFFFFF would fail. A message
            // with no other translation stays without one, and Find passes over it.
            if (*tag == kTranslationTag && *length == kNullLength)
                continue;
            if (*tag == kTranslationTag && *length % 2 != 0)
                return damage("translation of an odd length", field);
            const std::optional<std::string_view> text = messages.take(*length);
            if (!text)
                return damage("message field runs past the messages", field);
            switch (*tag) {
            case kTranslationTag:
                // The first translation counts; further ones, such as plural forms, are read past.
                if (!message.translation)
                    message.translation = utf16BigEndianToUtf8(*text);
                break;
            case kSourceTextTag:
                message.sourceText = withoutTerminator(*text);
                break;
            case kContextTag:
                message.context = withoutTerminator(*text);
                break;
            case kCommentTag:
                message.comment = withoutTerminator(*text);
                break;
            default:
                return damage("unknown message field", field);
            }
        }
        // The hash comes from the table and is not compared with the message's own texts. Messages
        // with equal hashes share a list, in table order.
        result.messages_[hash].push_back(std::move(message));
    }
    return result;
}

// Looks up a text that has no context or comment, and copies the translation out.
std::optional<std::string> CompiledTranslations::Find(std::string_view sourceText) const
{
    const auto found = messages_.find(translationHash(sourceText, ""));
    if (found == messages_.end())
        return std::nullopt;
    for (const Message& message : found->second) {
        // A field the file left out counts as a match, for then only the hash speaks for the
        // message. A stored source text is compared in full, which sorts out different texts with
        // the same hash. A message with a context or a comment of its own does not match.
        const bool matches = (!message.sourceText || *message.sourceText == sourceText)
            && (!message.context || message.context->empty())
            && (!message.comment || message.comment->empty() || message.comment->front() == '\0');
        // A match without a translation does not end the search, since a later message in the list
        // may have one.
        if (matches && message.translation)
            return message.translation;
    }
    return std::nullopt;
}

} // namespace platform
