// Template texts: the placeholder texts ("%T", page numbers) that a template
// gives a document, and the document's own copies that stand in for them.
#pragma once

#include "model/element.h"

#include <string>

// The text by which a template text is recognised: a text meta's text; for a
// rich-text element (0x1091) the plain text of its editor; empty for every
// other type.
std::string GetEventTemplateText(const CMIDIevent& element);

// Whether `other` stands for the same template text as `self`: never for
// another type (the superseded bit aside); by "template.text.original" and
// "template.text.original.profile" when `other` carries an original; else by
// equal, non-empty profile names, or, without profile names, by equal
// non-empty template texts.
bool IsSameTemplateText(const CMIDIevent& self, const CMIDIevent& other);
