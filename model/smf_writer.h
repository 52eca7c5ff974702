// Writes a score as a Standard MIDI File of format 1 (or the format it was
// read with), in one of the write modes of CMIDIfile.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class CMIDIevent;
class CMIDIfile;
class CMIDItrack;

namespace smf {

// The whole file, assembled in memory. Throws platform::InvalidArgumentError
// for a score without parts or an unknown mode, FormatLimitError
// (byte_writer.h) for a score the format cannot hold (a delta time or length
// above 0x0FFFFFFF); nothing is made then. Elements with an extra-data object
// let it save itself into their attributes first.
std::vector<std::uint8_t> WriteScore(CMIDIfile& score, int mode);

// The tick at which each note of `part` whose end is not set is saved to
// end: where the song ends, or earlier where the next note of its channel
// and key starts, as striking a key again ends its sound. So the notes of a
// key stay nested as a reader pairs each note-off with the latest note-on.
std::map<const CMIDIevent*, std::int64_t> SavedEndsOfOpenNotes(const CMIDIfile& score, const CMIDItrack& part);

} // namespace smf
