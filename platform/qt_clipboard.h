// The system clipboard through QClipboard. Formats travel as MIME types:
// plain text as "text/plain" (UTF-8), rich text as "text/rtf" and
// "application/rtf", a name that is a MIME type as it stands, and any other
// name as "application/x-" followed by the name in lower case (the score
// format "Tirvonote10" as "application/x-tirvonote10").
#pragma once

#include "platform/clipboard.h"

#include <QString>

#include <string>
#include <string_view>

namespace platform {

class QtClipboard final : public Clipboard {
public:
    // The clipboard of the running QGuiApplication; without one it cannot
    // be reached.
    bool isAvailable() const override;

    // The MIME type a format name travels under.
    static QString mimeTypeOf(std::string_view name);
    // The format name of a MIME type: the inverse of mimeTypeOf, names in
    // lower case.
    static std::string formatNameOf(const QString& mimeType);

protected:
    bool store(const std::vector<ClipboardFormat>& formats) override;
    std::vector<std::string> storedFormats() const override;
    std::optional<std::vector<std::uint8_t>> load(std::string_view name, std::size_t maxBytes) const override;
};

} // namespace platform
