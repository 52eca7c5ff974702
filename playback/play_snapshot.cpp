/*
 * Walks the parts of a score in order and copies each element that isPlayable accepts, while
 * copyOf works out note ends and attributes from the score. A part without playable elements still
 * gets an entry, so part indices are the same in the snapshot and the score.
 */
#include "playback/play_snapshot.h"

#include "model/attribute_keys.h"
#include "model/midi_file.h"

#include <algorithm>

namespace playback {

namespace {

bool isPlayable(const CMIDIevent& element)
{
    switch (element.type) {
    case tn_type::Tempo:
    case tn_type::Aftertouch:
    case tn_type::Controller:
    case tn_type::Program:
    case tn_type::ChannelAT:
    case tn_type::PitchBend:
        return true;
    case tn_type::Note:
        return !element.IsAltered();
    default:
        return false;
    }
}

PlayElement copyOf(const CMIDIevent& element, const CMIDIfile& score)
{
    PlayElement copy;
    copy.time = element.time;
    // Elements other than notes have no length here: their end equals their time.
    copy.end = element.type == tn_type::Note ? score.GetElementEnd(&element) : element.time;
    copy.type = element.type;
    copy.channel = element.channel;
    copy.ndata = element.ndata;
    // The count comes from the copy's four words, so the element's data must hold at least that
    // many.
    std::copy_n(element.data.begin(), copy.data.size(), copy.data.begin());
    copy.accordionSingle = tn_attr::AccordionSingle.Of(element);
    copy.stradRoot = element.attributes.contains(tn_attr::StradRoot.key);
    return copy;
}

} // namespace

PlaySnapshot TakeSnapshot(const CMIDIfile& score)
{
    PlaySnapshot snapshot;
    snapshot.reserve(score.parts.size());
    for (const auto& part : score.parts) {
        PlayPart& copy = snapshot.emplace_back();
        copy.channel = part->channel;
        for (const auto& element : part->GetElements()) {
            if (isPlayable(*element))
                copy.elements.push_back(copyOf(*element, score));
        }
    }
    return snapshot;
}

} // namespace playback
