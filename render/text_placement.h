// The parts of text placement that need no build: a text measured in its
// profile's font, a box placed by a page reference, and the placeholders of
// a text expanded. Page units of 0.01 mm.
#pragma once

#include "model/objpos.h"
#include "platform/text_metrics.h"
#include "render/page_geometry.h"

#include <string>
#include <string_view>

class CMIDIevent;
class CTirvonDoc;
class CVisMeasure;
class CVisMeasCreator;

// The extent of `text` (Windows-1252; a blank when empty) in the font of
// the element's profile variant.
platform::TextExtent MeasureProfileText(CTirvonDoc& doc, const platform::TextMetrics& metrics,
    const CMIDIevent& element, std::string_view text, int variant = 0);

// The box of `size` a page reference with `offsets` places on a page of
// `pageSize`: a negative x counts from the right edge and the box then
// extends leftwards (its width comes back negated in `size`), a negative y
// counts from the bottom edge. `extra` (may be null) is added to the
// offsets: an element's own offsets to those of its profile's reference.
// The rectangle is well ordered.
SPageRect PlaceBoxOnPage(SPagePoint pageSize, const CObjPos::Offsets& offsets, const CObjPos::Offsets* extra,
    SPagePoint& size);

// The text (Windows-1252) with its placeholders expanded for measure `m` of
// `measures` (the text as it stands without a measure): %T title, %s
// subtitle, %C composer, %c copyright, %n catalogue number, %f the file's
// path and %F its name without folder and extension, %p the page number
// (`pageOverride` when not negative, else the measure's page), %P the last
// page's number, %Q the last page index, %M the number of measures, %m the
// measure's number, %{...} nothing, %% a percent sign.
std::string ExpandTextPlaceholders(const CTirvonDoc& doc, const CVisMeasCreator& measures, std::string_view text,
    const CVisMeasure* m, int pageOverride = -1);
