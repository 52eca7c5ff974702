// Writes the rich-text model as RTF: a font table of the faces in use, a
// colour table of the colours in use, then the paragraphs with their
// alignment and runs. Text goes out as 7-bit RTF (other bytes as \'hh of
// Windows-1252); embedded objects go out as the bytes they were read as.
#pragma once

#include "platform/rich_text_model.h"

#include <string>

namespace platform::rtf {

std::string writeRtf(const Document& document);

} // namespace platform::rtf
