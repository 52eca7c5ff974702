// The merge of all parts of a snapshot into one time-ordered sequence: per
// part a cursor on the next element and the list of elements whose end is
// still to be sent (sounding notes, and the tempo and program changes chased
// from before the start), from which the earliest element is taken each time.
#pragma once

#include "playback/play_snapshot.h"

#include <cstdint>
#include <vector>

namespace playback {

class PlaySequence {
public:
    explicit PlaySequence(PlaySnapshot snapshot);

    // Sets every part for a start at `startTick` (ticks): its cursor on the
    // first element at or after the start (none when there is none), and its
    // sounding list with the tempo changes, program changes and still
    // sounding notes before the start, in part order. lastTick becomes the
    // start.
    void PrepareTracks(std::int32_t startTick);

    // The element with the smallest time over all parts, or null when every
    // part is exhausted; `partChannel` receives its part's channel. Ties go
    // to the earlier part, within a part to the sounding list before the
    // cursor and to the earlier list entry. A sounding entry comes back as
    // the note-off copy: type note-off (0x80) at the note's end for a note,
    // else the chased element as it is. The result is valid until the next
    // call.
    const PlayElement* NextEvent(int& partChannel);

    // Tick of the last event written into the stream; deltas count from it.
    std::int32_t lastTick = 0;

private:
    // A sounding entry: the tick it is due and its place in the list.
    struct Sounding {
        std::int32_t time;
        std::uint64_t order;
        std::size_t index; // into the part's elements
    };
    struct PartState {
        std::vector<Sounding> sounding; // a min-heap on (time, order)
        std::size_t cursor = 0;         // elements.size(): exhausted
        std::uint64_t nextOrder = 0;
    };

    // The heap order (std::push_heap keeps the largest on top): the
    // earliest entry, and of equal times the first listed, comes out first.
    static bool later(const Sounding& a, const Sounding& b);
    void addSounding(PartState& state, const PlayElement& element, std::size_t index);
    const PlayElement* takeSounding(std::size_t part);
    const PlayElement* takeCursor(std::size_t part);

    PlaySnapshot snapshot_;
    std::vector<PartState> states_;
    PlayElement noteOff_; // reused for every sounding entry sent
};

} // namespace playback
