// The score: its parts and the two header values of a Standard MIDI File,
// the format and the division (ticks per quarter note). Documents, templates,
// clipboard blocks, history snapshots and MIDI exports are all Standard MIDI
// Files read and written here.
#pragma once

#include "model/part.h"
#include "platform/byte_io.h"
#include "platform/expected.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// What reading found wrong with a file it could still read. Either way the
// parts hold everything up to the problem.
struct SReadReport {
    // The file ended inside its header or a chunk, or before all the chunks
    // its header declares: saving over it would lose what is missing here.
    bool endedEarly = false;
    // An event ran past the end of its chunk, or times grew beyond what a
    // score can hold; the rest of that chunk was not read.
    bool damaged = false;
    // File offset of the first problem.
    std::uint64_t offset = 0;

    bool ok() const { return !endedEarly && !damaged; }
};

class CMIDIfile {
public:
    // The latest tick a file can hold: times are written as deltas of at
    // most this many ticks from 0.
    static constexpr std::int64_t MaxTick = 0x0FFFFFFF;

    static constexpr int ReadOk = 0;
    static constexpr int ReadNotMidi = 1;

    // What Write puts into the file.
    enum WriteMode : int {
        WriteDocument = 0,         // documents, templates, snapshots: everything
        WriteSelectedParts = 1,    // part 0 and the parts whose selected flag is set
        WriteSelectedElements = 2, // every part, only the selected elements
        WriteTimeRange = 3,        // elements in [rangeStart, rangeEnd), times relative to rangeStart
        WriteMidiExport = 4,       // everything but key-signature notes
    };

    std::vector<std::unique_ptr<CMIDItrack>> parts; // part 0 is the global part
    std::uint8_t format = 0;                         // as read; a split format-0 file becomes 1
    std::int32_t division = 120;                     // ticks per quarter note
    // The tick range of WriteTimeRange; a negative start writes everything.
    std::int32_t rangeStart = -1;
    std::int32_t rangeEnd = -1;

    CMIDIfile();
    virtual ~CMIDIfile();
    CMIDIfile(const CMIDIfile&) = delete;
    CMIDIfile& operator=(const CMIDIfile&) = delete;

    // Reads the whole source and appends its parts (callers pass an empty
    // score). ReadOk for a Standard MIDI File, also one that ended early or
    // is damaged (see GetReadReport); ReadNotMidi when it is none, and then
    // no part is added. Errors of the source itself are its FileError.
    int Read(platform::ByteSource& source);
    int Read(std::span<const std::uint8_t> bytes);
    // The report of the last Read.
    const SReadReport& GetReadReport() const { return readReport_; }

    // The file of the score in one of the WriteMode modes, assembled in
    // memory; instead, the reason when the format cannot hold the score (a
    // time or length whose delta is above 0x0FFFFFFF ticks, more than 65535
    // parts, a part above 4 GB). A score without parts or an unknown mode is
    // a programming error: platform::InvalidArgumentError. Elements with an
    // extra-data object let it save itself into their attributes first;
    // nothing else of the score changes.
    platform::Expected<std::vector<std::uint8_t>, std::string> Write(int mode);
    // The same handed to the sink in one call, so nothing is written when the
    // score is refused; the number of bytes written. Errors of the sink are
    // its FileError.
    platform::Expected<std::size_t, std::string> Write(platform::ByteSink& sink, int mode);
    // Write(mode) for a score made to fit (tests, builders, the clipboard's
    // selection): a refusal is a programming error and throws
    // platform::InvalidArgumentError with the reason.
    std::vector<std::uint8_t> WriteToBytes(int mode);

    int GetPartCount() const { return static_cast<int>(parts.size()); }
    // The part at `index`, null outside 0..GetPartCount()-1.
    CMIDItrack* GetPart(int index) const;

    // Sorts every part.
    void SortTracks();
    // The largest end tick over all parts; 0 without parts.
    std::int32_t GetLength() const;
    // Where an element stops sounding: time + duration when the duration is
    // positive, else the score length, cut back to the first Marker "end"
    // after the element's time in any part. 0 for null.
    std::int32_t GetElementEnd(const CMIDIevent* element) const;
    // Some part holds a Marker "end" at exactly `tick`.
    bool HasEndMarkerAt(std::int32_t tick) const;

private:
    SReadReport readReport_;
};
