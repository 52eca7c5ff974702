// The player's private copy of a score: what the stream thread reads while
// the user goes on editing the document. It holds only the elements that can
// sound, with the fields and attributes the player reads, and each note's end
// worked out when the copy is taken, so playing never looks at the score.
#pragma once

#include "model/element_views.h"

#include <array>
#include <cstdint>
#include <vector>

class CMIDIfile;

namespace playback {

// One element that can be sent: a tempo change or a channel message.
struct PlayElement {
    std::int32_t time = 0;          // ticks
    std::int32_t end = 0;           // notes: the tick where the note stops sounding
    std::uint16_t type = 0;         // tempo 0x51, note 0x90, note-off 0x80, 0xA0..0xE0
    std::int8_t channel = -1;       // 0..15; any other value: the part's channel
    std::int8_t ndata = 0;          // data words in use
    std::array<std::int32_t, 4> data{}; // key/velocity/.../accordion chord kind, whole values
    bool accordionSingle = false;   // "accordion.single" present and non-zero
    bool stradRoot = false;         // "strad.root" present (either value)
};

// The snapshot's words by their names.
using PlayNoteView = tn_view::BasicNoteView<const PlayElement>;
using PlayTempoView = tn_view::BasicTempoView<const PlayElement>;
using PlayMessageView = tn_view::BasicChannelMessageView<const PlayElement>;

struct PlayPart {
    int channel = -1; // the part's channel, -1 for none
    std::vector<PlayElement> elements; // in the part's order
};

using PlaySnapshot = std::vector<PlayPart>;

// Copies every part of `score` with its tempo changes and channel messages
// (types compared whole, so superseded elements stay out). Key-signature
// notes ("alterated" "#" or "b") only mark an alteration and are left out.
// A note's end is CMIDIfile::GetElementEnd.
PlaySnapshot TakeSnapshot(const CMIDIfile& score);

} // namespace playback
