// A text block's formatted text together with the RTF stream it was read
// from. A stored stream is written back byte for byte until the text is
// edited, so opening and saving a score never rewrites text nobody touched.
#pragma once

#include "platform/rich_text_model.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::rtf {

class RichText {
public:
    struct LoadResult {
        std::size_t consumed = 0; // bytes of the stream read
        bool complete = true;     // false: damaged, the text holds what could be read
    };

    // Replaces the content with what `stream` holds and keeps the stream to
    // write back; the text counts as unedited.
    LoadResult load(std::string_view stream);

    // The stream to store: the loaded bytes while unedited, else the RTF of
    // the content, or nothing when it holds neither text nor object.
    std::string save() const;

    const Document& document() const { return document_; }
    // The content to change; from now on it counts as edited.
    Document& edit();
    bool edited() const { return edited_; }
    // Puts back a content and its edited state taken earlier (undo).
    void restore(Document document, bool edited);

private:
    Document document_;
    std::string stream_;
    bool edited_ = false;
};

} // namespace platform::rtf
