// The keys an accordion bass note sounds: a note that carries a chord kind
// in data word 3 (9 major, 10 minor, 11 seventh, 12 diminished) stands for
// the whole chord on the bass root, as a Stradella button does.
#pragma once

#include "playback/play_snapshot.h"

#include <array>
#include <cstddef>

namespace playback {

struct ChordKeys {
    std::array<int, 4> keys{};
    std::size_t count = 0;
};

// The keys to send for a note or note-off, in order. A chord when the note
// has at least 4 data words, no "strad.root" (the notes of a chord placed
// on an accordion staff are separate elements already), "accordion.single"
// absent or 0, a key in 0..127 and a chord kind of 9 to 12; the root is the
// key moved down by whole octaves into 48..59 when it is 60 or above. Any
// other note sends its key alone, as it stands.
ChordKeys KeysToSend(const PlayElement& note);

} // namespace playback
