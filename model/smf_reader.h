// Reads a Standard MIDI File of format 0, 1 or 2, held in memory, into the
// parts of a score: standard events become elements, the program's records
// become its own elements or are merged into the events they extend.
#pragma once

#include <cstdint>
#include <span>

class CMIDIfile;
struct SReadReport;

namespace smf {

// Appends the parts read to `score` and sets its format and division.
// Returns 0 for a Standard MIDI File, also one that ended early or is
// damaged (the report says so and where), and 1 for bytes that are not one:
// no "MThd" header of length 6, or no tracks declared (no part is added then).
int ReadScore(std::span<const std::uint8_t> bytes, CMIDIfile& score, SReadReport& report);

} // namespace smf
