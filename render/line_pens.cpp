/*
 * Fetches each line pen from the document by index into one set.
 */
#include "render/line_pens.h"

SLinePens BuildLinePens(CTirvonDoc& doc)
{
    SLinePens pens;
    for (int i = 0; i < SLinePens::Count; ++i)
        pens.pens[static_cast<std::size_t>(i)] = doc.GetLinePen(static_cast<CTirvonDoc::LinePen>(i));
    return pens;
}
