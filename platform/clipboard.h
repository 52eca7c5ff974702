// The system clipboard: named formats, each carrying bytes. The program puts
// several formats on it at once (a score block in its own format, rich text,
// plain text, a picture) and reads one format back by name. What is put there
// belongs to the clipboard, not to the document that put it: it stays after
// that document closes.
//
// Format names are compared without regard to ASCII case. Plain text
// (ClipboardText) is Windows-1252 inside the program, like every other text;
// the clipboard holds it as UTF-8 for other programs, and the conversion
// happens here, on both ways. Every other format's bytes pass unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Plain text.
inline constexpr std::string_view ClipboardText = "Text";
// An RTF stream.
inline constexpr std::string_view ClipboardRichText = "Rich Text Format";

struct ClipboardFormat {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool operator==(const ClipboardFormat&) const = default;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // False when the clipboard cannot be reached; reading then finds
    // nothing and writing fails.
    virtual bool isAvailable() const = 0;

    // Replaces the whole content by `formats` (plain text given in
    // Windows-1252). False, with the content unchanged, when the clipboard
    // cannot be reached.
    bool setFormats(const std::vector<ClipboardFormat>& formats);
    // The names of the formats present.
    std::vector<std::string> formats() const;
    bool hasFormat(std::string_view name) const;
    // At most `maxBytes` bytes of the format (plain text: of its
    // Windows-1252 form); none when the format is absent.
    std::optional<std::vector<std::uint8_t>> read(std::string_view name, std::size_t maxBytes) const;

protected:
    // The same in the clipboard's own form (plain text in UTF-8).
    virtual bool store(const std::vector<ClipboardFormat>& formats) = 0;
    virtual std::vector<std::string> storedFormats() const = 0;
    virtual std::optional<std::vector<std::uint8_t>> load(std::string_view name, std::size_t maxBytes) const = 0;
};

// True when the two format names name one format.
bool isSameClipboardFormat(std::string_view a, std::string_view b);

// The test double, and the clipboard of a run without a windowing system: the
// content in memory, in the clipboard's own form.
class MemoryClipboard final : public Clipboard {
public:
    bool isAvailable() const override { return available_; }
    // A clipboard that cannot be reached (another program holds it open).
    void setAvailable(bool available) { available_ = available; }

    // Places content as another program would, in the clipboard's own form
    // (plain text as UTF-8).
    void placeForeign(const std::vector<ClipboardFormat>& formats);
    // A format's bytes in the clipboard's own form; empty when absent.
    std::vector<std::uint8_t> storedBytes(std::string_view name) const;
    // How often the content was replaced.
    int changeCount() const { return changes_; }

protected:
    bool store(const std::vector<ClipboardFormat>& formats) override;
    std::vector<std::string> storedFormats() const override;
    std::optional<std::vector<std::uint8_t>> load(std::string_view name, std::size_t maxBytes) const override;

private:
    const ClipboardFormat* find(std::string_view name) const;

    bool available_ = true;
    std::vector<ClipboardFormat> content_;
    int changes_ = 0;
};

} // namespace platform
