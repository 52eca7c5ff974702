// One staff band of the band layout and the keyboard arithmetic of the bands.
//
// The staff setup text (the text of a Staff setup element) is one or more
// bands separated by ":", each a comma-separated list:
//   keyboard:  name, low note, high note, gap, size
//   guitar:    name, "GTR", gap, size
//   accordion: name, "ACC", gap, size
// Notes are note names or MIDI key numbers; gap (the space after the band)
// and size (the width of one key slot) are page units of 0.01 mm.
#pragma once

#include "model/profile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tn_band {
constexpr std::int32_t Keyboard = 0;
constexpr std::int32_t Guitar = 1;    // "GTR"
constexpr std::int32_t Accordion = 2; // "ACC"

// The face of the program's symbol font.
inline constexpr const char* SymbolFace = "TirvonSymbols Normal";
} // namespace tn_band

struct SBarLayoutInfo {
    std::string name;
    std::int32_t kind = tn_band::Keyboard;
    std::int32_t lowNote = 0;   // folded to its C or F; 60 for guitar and accordion
    std::int32_t highNote = 0;  // folded to its C or F; 69 for guitar and accordion
    std::int32_t gap = 0;       // space after the band
    std::int32_t size = 0;      // key slot width; negative for guitar and accordion
    // Computed by the layout, x from the left edge of the column area:
    std::int32_t leftX = 0;          // the slot of the low note
    std::int32_t lastLineOffset = 0; // from leftX to the band's last staff line
    std::int32_t rightX = 0;
    // x at 3/8, 5/8, 1/8 and 7/8 of the way from leftX to rightX.
    std::array<std::int32_t, 4> inner{};
    SLogFont font; // the symbol font at the band's size (height in page units)

    std::int32_t AbsSize() const { return size < 0 ? -size : size; }
};

// A band read from one band text, with its note range (the high note minus
// the low note before folding; 0 for guitar and accordion).
struct SParsedBand {
    SBarLayoutInfo band;
    std::int32_t noteRange = 0;
};

// The key slot of note n: 14 slots per octave, the 12 keys plus an empty slot
// between E and F and one between B and C (C 0, C# 1 ... E 4, F 6 ... B 12).
// Black keys are the odd slots. Floored, so notes below 0 continue the row.
std::int64_t KeySlot(std::int64_t note);

// The octave sign of a note drawn `octavesMoved` octaves higher (above 0)
// or lower (below 0) than it sounds: "8va bassa", "15ma bassa" ... for the
// first, "8va", "15ma" ... for the second; empty for 0.
std::string OctaveSign(int octavesMoved);

// The note folded down to the C or the F of its half octave.
std::int32_t FoldToHalfOctave(std::int32_t note);

// Splits at `separator` the way band texts are read: a separator starts a new
// piece only when it is not the first character of what is left, so empty
// pieces never occur and a rest beginning with the separator stays whole.
std::vector<std::string_view> SplitBandText(std::string_view text, char separator);

// Reads one band text; none when it has too few fields. `scale` (percent)
// sizes the band font only.
std::optional<SParsedBand> ParseBand(std::string_view bandText, double scale);

// The font of the symbol face at `height` page units.
SLogFont SymbolFont(std::int32_t height);
