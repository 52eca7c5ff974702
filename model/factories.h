// Preset elements for items dropped from the symbol palette and for some
// results of the MusicXML import. Each function makes a new element of one
// type at the given tick; fields not mentioned keep their defaults and
// positions not mentioned stay automatic with zero offsets. The caller owns
// the result and inserts it through the document's edit operations.
#pragma once

#include "model/element.h"

#include <cstdint>
#include <memory>
#include <string_view>

// TN:Beatline at `tick` hanging on the note of key `keyOffset` (note kind,
// sub-option 3); data0 = `length` in page units (0.01 mm): the palette gives
// 500, 1000 and 2000, and 0 to remove the automatic beat line.
std::unique_ptr<CMIDIevent> CreateBeatlineElement(std::int32_t tick, std::int32_t keyOffset,
    std::int32_t length);

// Controller at `tick` from a palette code: data0 is the number behind the
// code's first character, data1 is 0 when that character is "!" and 127
// otherwise ("*64" pedal down, "!64" pedal up).
std::unique_ptr<CMIDIevent> CreateControllerElement(std::int32_t tick, std::string_view code);

// TN:Crescendo at `tick` lasting `duration` ticks; `kind` 0 crescendo, 1 diminuendo.
std::unique_ptr<CMIDIevent> CreateCrescendoElement(std::int32_t tick, std::int32_t duration,
    std::int32_t kind);

// TN:Line at `tick` from key `keyOffset` - 3 (pos0) to key `keyOffset` + 3
// (pos1); `style` 1 normal, 2 dashed.
std::unique_ptr<CMIDIevent> CreateLineElement(std::int32_t tick, std::int32_t keyOffset,
    std::int32_t style);

// TN:Slur at `tick` lasting `duration` ticks, its "via" value half of it.
std::unique_ptr<CMIDIevent> CreateSlurElement(std::int32_t tick, std::int32_t duration);

// TN:Stem at `tick` with the stem shape of palette preset 1 to 9 (bends up or
// down at the end or the middle, short stem, four arpeggios); null for any
// other preset.
std::unique_ptr<CMIDIevent> CreateStemElement(std::int32_t tick, int preset);

// TN:Symbol at `tick` with the symbol name as text and the style profile name.
std::unique_ptr<CMIDIevent> CreateSymbolElement(std::int32_t tick, std::string_view symbol,
    std::string_view profile = {});

// An element of `type` at `tick`. A text holding a "." after its first
// character names a profile and a text ("FINGER.1": profile "FINGER", text
// "1"); any other text is the element's text as it stands.
std::unique_ptr<CMIDIevent> CreateElement(std::uint16_t type, std::int32_t tick,
    std::string_view text);
