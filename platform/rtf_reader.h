// Reads an RTF stream into the rich-text model. The stream comes from score
// files and the clipboard, so it is outside input: every size and depth is
// bounded, embedded objects are kept as raw bytes and never interpreted, and a
// damaged stream yields what could be read.
#pragma once

#include "platform/rich_text_model.h"

#include <cstddef>
#include <string_view>

namespace platform::rtf {

// Bytes read at most; the rest of a longer stream is left unread.
inline constexpr std::size_t kMaxRtfBytes = 16 * 1024 * 1024;
// Groups open at once at most; reading stops at a deeper one.
inline constexpr std::size_t kMaxGroupDepth = 100;

struct ReadResult {
    Document document;
    std::size_t consumed = 0; // bytes of the stream read
    // False when the stream broke off, nested too deeply, went on beyond
    // kMaxRtfBytes or closed more groups than it opened; the document then
    // holds what came before.
    bool complete = true;
};

// A stream that does not begin with "{\rtf" is read as plain text (lines
// become paragraphs). Understood: the font and colour tables, \par \line
// \tab \b \i \ul \ulnone \plain \pard \ql \qr \qc \qj \f \fs \cf \deff,
// \'hh bytes (Windows-1252), \uN with its \ucN fallback skipped (characters
// outside Windows-1252 become "?"), and the common typographic symbols.
// Other control words are ignored; groups marked \* and destinations that
// carry no body text are skipped; \object, \pict and \*\shppict groups
// become embedded-object runs holding their bytes.
ReadResult readRtf(std::string_view stream);

} // namespace platform::rtf
