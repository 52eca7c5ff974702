/*
 * Finds the map that ties one staff of a MusicXML part to its part in the score, making both when
 * a further staff first turns up. PartMapOf tries the context's current map and otherwise hands
 * over to FindOrCreatePartMap, which searches state.partMaps. A new staff takes its settings from
 * a map with the same partIndex, so one such map must exist beforehand; without it the result is
 * null.
 */
#include "musicxml/import_context.h"

#include <algorithm>

namespace {

// Where `part` stands in the score's part list; the list's end when absent.
std::size_t IndexOfPart(const CMIDIfile& score, const CMIDItrack* part)
{
    const auto found = std::find_if(score.parts.begin(), score.parts.end(),
        [part](const std::unique_ptr<CMIDItrack>& each) { return each.get() == part; });
    return static_cast<std::size_t>(found - score.parts.begin());
}

} // namespace

std::unique_ptr<CMIDItrack> NewImportPart()
{
    // Most staffs of a score take more elements than this.
    constexpr std::size_t kFirstElements = 16;
    auto part = std::make_unique<CMIDItrack>();
    part->Reserve(kFirstElements);
    return part;
}

SPartMap* FindOrCreatePartMap(SMusicXmlImport& state, CMIDIfile& score, std::int32_t partIndex,
    std::int32_t staffIndex)
{
    const SPartMap* sibling = nullptr;
    for (const auto& map : state.partMaps) {
        if (map->partIndex != partIndex)
            continue;
        if (map->staffIndex == staffIndex)
            return map.get();
        // Each match overwrites the last, so the loop ends on the part's newest map: with staffs 0
        // and 1 mapped in that order, staff 2 goes in behind staff 1.
        sibling = map.get();
    }
    if (sibling == nullptr)
        return nullptr;

    // The staffs of one MusicXML part stay together, in the order in which
    // they first appear.
    auto part = NewImportPart();
    if (sibling->part != nullptr)
        part->channel = sibling->part->channel;
    // Taken before the move into score.parts, which then owns the part and leaves `part` empty.
    CMIDItrack* newPart = part.get();
    const std::size_t siblingIndex = IndexOfPart(score, sibling->part);
    // An absent sibling gives the list's size, and one past that would lie beyond the end, so the
    // new part is appended.
    const auto at = siblingIndex < score.parts.size()
        ? score.parts.begin() + static_cast<std::ptrdiff_t>(siblingIndex) + 1
        : score.parts.end();
    score.parts.insert(at, std::move(part));

    auto map = std::make_unique<SPartMap>();
    map->partIndex = partIndex;
    map->staffIndex = staffIndex;
    map->part = newPart;
    map->m_Div = sibling->m_Div;
    map->transpose = sibling->transpose;
    state.partMaps.push_back(std::move(map));
    return state.partMaps.back().get();
}

SPartMap* PartMapOf(SMusicXmlImport& state, const SXmlImportContext& context, std::int32_t staffIndex)
{
    if (context.score == nullptr)
        return nullptr;
    SPartMap* current = context.currentPartMap;
    if (current != nullptr && current->partIndex == context.partIndex && current->staffIndex == staffIndex)
        return current;
    return FindOrCreatePartMap(state, *context.score, context.partIndex, staffIndex);
}
