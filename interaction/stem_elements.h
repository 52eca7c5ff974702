// The stem and beam elements the stem handler writes, and the small edits it
// makes on them. A stem element (TN:Stem) shapes the stem of the chord at its
// tick: its length beyond the outer note in data word 4 (page units, 0 the
// automatic length), "stem.hidden", the bend mode and up to two bend points
// in attributes. A beam element (TN:Beam) sets the grouping of stems from its
// tick: its duration is the group length in ticks, data word 1 is 1 for a
// grouping that holds once and 0 for the default from there on.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CMIDIevent;

namespace stem_edit {

// Stems written here carry at least this many data words.
constexpr int kStemWords = 6;
// The strength of a bend point that names none.
constexpr int kNormalStrength = 1000;

bool IsStem(const CMIDIevent* element);
bool IsHidden(const CMIDIevent& stem);
// Data word 4 := max(0, length); at least six data words; hidden when the
// length is 0 or less, shown otherwise.
void SetStemLength(CMIDIevent& stem, int length);
// "stem.bend.mode" := "middle" or "end".
void SetStemBendMode(CMIDIevent& stem, bool middle);
// Removes both bend points.
void ClearStemBends(CMIDIevent& stem);
// A stem element at `tick` with six data words, data word 4 = `length`.
std::unique_ptr<CMIDIevent> MakeStem(std::int32_t tick, std::int32_t length);

// A beam element at `tick`: data words 0 and `once`, two words.
std::unique_ptr<CMIDIevent> MakeBeam(std::int32_t tick, std::int32_t duration, bool once);

// The words a handler's edit may change are equal: time, duration, data
// words in use, text, profile, positions and attributes. An edit that would
// leave them so records no undo step.
bool SameContent(const CMIDIevent& a, const CMIDIevent& b);

// What a live drag changes on the document's element, to put it back.
struct SStemWords {
    std::int8_t ndata = 0;
    std::array<std::int32_t, 11> data {};
    std::map<std::string, std::string> attributes;
};
SStemWords SaveWords(const CMIDIevent& stem);
void RestoreWords(CMIDIevent& stem, const SStemWords& words);

} // namespace stem_edit
