/*
 * Plays a copied score back in tick order by merging two sources per part: a cursor walking the
 * element list, and a heap of entries that are due later. PrepareTracks sets both for a start
 * tick; without that call the cursors stand at 0 and nothing has been chased. NextEvent compares
 * the front of each source and lets takeSounding or takeCursor consume the winner. A note taken
 * from the cursor goes into its part's heap, which is how its note-off comes out later.
 */
#include "playback/play_sequence.h"

#include "model/element_types.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace playback {

namespace {

// Room for the notes a part usually holds at once, so that refills on the
// stream's thread do not allocate.
constexpr std::size_t kSoundingReserve = 32;

bool isChased(const PlayElement& element, std::int32_t startTick)
{
    switch (element.type) {
    case tn_type::Tempo:
    case tn_type::Program:
        return true;
    case tn_type::Note:
        // A note that ends exactly at the start is already silent: with end 480 and start 480 it
        // is left out, with end 481 it is chased.
        return element.end > startTick;
    default:
        return false;
    }
}

} // namespace

PlaySequence::PlaySequence(PlaySnapshot snapshot)
    : snapshot_(std::move(snapshot))
    , states_(snapshot_.size())
{
}

void PlaySequence::PrepareTracks(std::int32_t startTick)
{
    for (std::size_t p = 0; p < snapshot_.size(); ++p) {
        const auto& elements = snapshot_[p].elements;
        PartState& state = states_[p];
        // Starting from a fresh state drops the entries of an earlier run, so the sequence can be
        // prepared again for another start.
        state = PartState{};
        state.sounding.reserve(kSoundingReserve);
        state.cursor = elements.size();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            // The elements must be in time order, because the scan ends at the first one at or
            // after the start and whatever stands behind it is not chased.
            if (elements[i].time >= startTick) {
                state.cursor = i;
                break;
            }
            if (isChased(elements[i], startTick))
                addSounding(state, elements[i], i);
        }
    }
    lastTick = startTick;
}

const PlayElement* PlaySequence::NextEvent(int& partChannel)
{
    std::optional<std::size_t> bestPart;
    std::int32_t bestTime = 0;
    bool bestSounding = false;
    const auto offer = [&](std::size_t part, std::int32_t time, bool sounding) {
        // The strict comparison lets the first offer win a tie. Within a part, a note ending at
        // 480 is therefore released before the next note at 480 is struck, even on the same key.
        if (!bestPart || time < bestTime) {
            bestPart = part;
            bestTime = time;
            bestSounding = sounding;
        }
    };
    for (std::size_t p = 0; p < snapshot_.size(); ++p) {
        const PartState& state = states_[p];
        if (!state.sounding.empty())
            offer(p, state.sounding.front().time, true);
        if (state.cursor < snapshot_[p].elements.size())
            offer(p, snapshot_[p].elements[state.cursor].time, false);
    }
    if (!bestPart)
        return nullptr;
    partChannel = snapshot_[*bestPart].channel;
    return bestSounding ? takeSounding(*bestPart) : takeCursor(*bestPart);
}

bool PlaySequence::later(const Sounding& a, const Sounding& b)
{
    // A heap does not keep equal entries in order of insertion, so the running order number
    // decides between them.
    return a.time != b.time ? a.time > b.time : a.order > b.order;
}

void PlaySequence::addSounding(PartState& state, const PlayElement& element, std::size_t index)
{
    // A chased tempo or program change is due at its own tick, before the start, so it comes out
    // ahead of everything due at or after the start.
    const std::int32_t due = element.type == tn_type::Note ? element.end : element.time;
    state.sounding.push_back({due, state.nextOrder++, index});
    std::push_heap(state.sounding.begin(), state.sounding.end(), later);
}

const PlayElement* PlaySequence::takeSounding(std::size_t part)
{
    auto& sounding = states_[part].sounding;
    std::pop_heap(sounding.begin(), sounding.end(), later);
    const Sounding entry = sounding.back();
    sounding.pop_back();
    // The change to a note-off is made in a copy, so the snapshot keeps its note for a later
    // PrepareTracks.
    noteOff_ = snapshot_[part].elements[entry.index];
    if (noteOff_.type == tn_type::Note) {
        noteOff_.type = tn_type::KeyOff;
        noteOff_.time = noteOff_.end;
    }
    return &noteOff_;
}

const PlayElement* PlaySequence::takeCursor(std::size_t part)
{
    PartState& state = states_[part];
    const std::size_t index = state.cursor++;
    const PlayElement& element = snapshot_[part].elements[index];
    if (element.type == tn_type::Note)
        addSounding(state, element, index);
    return &element;
}

} // namespace playback
