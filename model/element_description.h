// The one-line description of an element: what the element list shows in its
// last column, what status texts and undo-step names ("Move %1 %2") quote.
#pragma once

#include "model/element.h"
#include "model/objpos.h"

#include <functional>
#include <string>
#include <string_view>

// The texts a description takes from outside the element kernel.
struct DescriptionTexts {
    // A length in page units (0.01 mm) as the user reads it: mm, cm or inches.
    CObjPos::LengthText lengthText = CObjPos::MetricLengthText;
    // A possibly bilingual text ("NL=...;EN=...") resolved to the interface
    // language; by default the text as it stands.
    std::function<std::string(std::string_view)> languageText = [](std::string_view text) {
        return std::string(text);
    };
};

// The description of `element` chosen by its type code (the superseded mark
// does not count); empty for types without one, "(this is null)" without an
// element. A profile element is described by its "descr" attribute, so a live
// profile object must have written itself back (SaveExtraData) first.
std::string Describe(const CMIDIevent* element, const DescriptionTexts& texts = {});
