// The formatted text of a text block as a QTextDocument, for painting it and
// for the in-place editor. Positions agree with the model's: each character
// of a run is one position and each paragraph break one more; embedded
// objects are left out (they take no position in the model either).
#pragma once

#include "platform/rich_text_model.h"

#include <memory>

class QTextDocument;

namespace platform {

// `unitsPerTwip` scales the character sizes (1/1440 inch) into the units the
// document is laid out in: 2540 / 1440 for page units, pixels per inch / 1440
// for the screen.
std::unique_ptr<QTextDocument> MakeTextDocument(const rtf::Document& text, double unitsPerTwip);

} // namespace platform
