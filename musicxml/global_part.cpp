#include "musicxml/import_context.h"

namespace {

// Every field a reader of the score sees. Elements with an extra-data
// object are never taken for the same.
bool SameContent(const CMIDIevent& a, const CMIDIevent& b)
{
    return a.type == b.type && a.bot == b.bot && a.channel == b.channel && a.time == b.time
        && a.duration == b.duration && a.selected == b.selected && a.level == b.level && a.ndata == b.ndata
        && a.data == b.data && a.pos == b.pos && a.text == b.text && a.profile == b.profile
        && a.attributes == b.attributes && !a.HasExtraData() && !b.HasExtraData();
}

// Whether the one element of the element's time, type and level in `part`
// is equal to it in every field, and no other element of its time ranks
// with its type in the order. Replacing that element would then put an
// element equal to it in its place, between the same neighbours.
bool HoldsAlready(const CMIDItrack& part, const CMIDIevent& element)
{
    const CMIDItrack::Elements& elements = part.GetElements();
    const CMIDIevent* match = nullptr;
    for (auto it = elements.begin() + part.LowerBound(element.time); it != elements.end(); ++it) {
        const CMIDIevent& each = **it;
        if (each.time != element.time)
            break;
        if (each.type == element.type && each.level == element.level) {
            if (match != nullptr)
                return false;
            match = &each;
        } else if (CMIDItrack::TypeRank(each.type) == CMIDItrack::TypeRank(element.type)) {
            return false;
        }
    }
    return match != nullptr && SameContent(*match, element);
}

} // namespace

void ReplaceInGlobalPart(SXmlImportContext& context, std::unique_ptr<CMIDIevent> element)
{
    CMIDItrack& part = *context.globalPart;
    if (!HoldsAlready(part, *element))
        part.Add(AddMode::ReplaceSameTime, std::move(element));
}
