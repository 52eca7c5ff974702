// The one-line description of an element: what the element list shows in its
// last column, what status texts and undo-step names ("Move %1 %2") quote.
#pragma once

#include "model/element.h"
#include "model/objpos.h"

#include <string>
#include <string_view>

// The description of `element` chosen by its type code (the superseded mark
// does not count); empty for types without one, "(this is null)" without an
// element. A profile element is described by its "descr" attribute, so a live
// profile object must have written itself back (SaveExtraData) first.
// Lengths are shown in the run's measurement system, bilingual texts in the
// interface language.
std::string Describe(const CMIDIevent* element);
