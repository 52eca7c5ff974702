#include "musicxml/import_context.h"

namespace {

// Whether `held` equals `element` with the text `text` in every field a
// reader of the score sees. Elements with an extra-data object are never
// taken for the same.
bool SameContent(const CMIDIevent& held, const CMIDIevent& element, std::string_view text)
{
    return held.type == element.type && held.bot == element.bot && held.channel == element.channel
        && held.time == element.time && held.duration == element.duration && held.selected == element.selected
        && held.level == element.level && held.ndata == element.ndata && held.data == element.data
        && held.pos == element.pos && held.text == text && held.profile == element.profile
        && held.attributes == element.attributes && !held.HasExtraData() && !element.HasExtraData();
}

// Whether the one element of the element's time, type and level in `part`
// is equal to it in every field, and no other element of its time ranks
// with its type in the order. Replacing that element would then put an
// element equal to it in its place, between the same neighbours.
bool HoldsAlready(const CMIDItrack& part, const CMIDIevent& element, std::string_view text)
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
    return match != nullptr && SameContent(*match, element, text);
}

} // namespace

void ReplaceInGlobalPart(SXmlImportContext& context, std::unique_ptr<CMIDIevent> element, std::string_view text)
{
    CMIDItrack& part = *context.globalPart;
    if (HoldsAlready(part, *element, text))
        return;
    element->text = text;
    part.Add(AddMode::ReplaceSameTime, std::move(element));
}
