// The nine line pens a page is painted with, made at once from the line
// profiles in force and the line-width percentage.
#pragma once

#include "document/tirvon_doc.h"
#include "model/profile.h"

#include <array>

struct SLinePens {
    static constexpr int Count = 9;
    std::array<SProfilePen, Count> pens;

    const SProfilePen& Of(CTirvonDoc::LinePen pen) const { return pens[static_cast<std::size_t>(pen)]; }
};

// The stem, staff-line, bar (with its blue and silver copies), wide bar and
// symbol pens of the document as its profiles stand.
SLinePens BuildLinePens(CTirvonDoc& doc);
