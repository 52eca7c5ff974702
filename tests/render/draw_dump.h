// The draw objects of a view as text, one line per object in list order:
// page, layer, resolved kind, rectangle, label, tick, part and index.
#pragma once

#include "render/draw_object.h"

#include <cstdio>
#include <string>

namespace build_test {

inline std::string DumpObject(const CTirvonDrawObject& o)
{
    char line[256];
    std::snprintf(line, sizeof line, "p%d L%d k%04X [%d,%d %d,%d] '%s' t%d part%d i%d", o.page, o.layer,
        static_cast<unsigned>(o.ResolvedKind()) & 0xFFFF, o.rect.left, o.rect.top, o.rect.right, o.rect.bottom,
        o.label != nullptr ? o.label : "", o.GetTick(), o.part, o.index);
    return line;
}

inline std::string DumpObjects(const CDrawObjectList& list)
{
    std::string text;
    for (const CTirvonDrawObject* o : list)
        text += DumpObject(*o) + "\n";
    return text;
}

} // namespace build_test
