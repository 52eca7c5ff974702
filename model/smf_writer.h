// Writes a score as a Standard MIDI File of format 1 (or the format it was
// read with), in one of the write modes of CMIDIfile.
#pragma once

#include <cstdint>
#include <vector>

class CMIDIfile;

namespace smf {

// The whole file, assembled in memory. Throws platform::InvalidArgumentError
// for a score without parts or an unknown mode, FormatLimitError
// (byte_writer.h) for a score the format cannot hold (a delta time or length
// above 0x0FFFFFFF); nothing is made then. Elements with an extra-data object
// let it save itself into their attributes first.
std::vector<std::uint8_t> WriteScore(CMIDIfile& score, int mode);

} // namespace smf
