// Reads a Standard MIDI File of format 0, 1 or 2, held in memory, into the
// parts of a score: standard events become elements, the program's records
// become its own elements or are merged into the events they extend. A
// format-0 file is split by channel: the elements without a channel (tempo,
// meter, key, texts) make the global part 0, each channel a part of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

class CMIDIfile;
struct SReadReport;

namespace smf {

// Appends the parts read to `score` and sets its format and division.
// Returns 0 for a Standard MIDI File, also one that ended early or is
// damaged (the report says so and where), and 1 for bytes that are not one:
// no "MThd" header of length 6, or no tracks declared (no part is added then).
// `read` hears, for each track once it is read, the range of file offsets
// [from, to) of its bytes, which are not needed again. Large files have
// their tracks read on several threads: the calls may come from any of them,
// one at a time. `threads` caps the threads; 0 chooses by the file's size
// and the machine.
using ReadProgress = std::function<void(std::uint64_t from, std::uint64_t to)>;
int ReadScore(std::span<const std::uint8_t> bytes, CMIDIfile& score, SReadReport& report, const ReadProgress& read = {},
    unsigned threads = 0);

// A score of a single part that holds notes is a song of one track, as other
// programs write it in format 1 or 2 too: it is split by channel as a
// format-0 file is, and becomes format 1. True when it was split. The
// program's own files keep notes out of the global part, so they never are.
bool SplitSingleTrackSong(CMIDIfile& score);

} // namespace smf
