#include "model/smf_reader.h"

#include "model/byte_cursor.h"
#include "model/element_arena.h"
#include "model/extension_records.h"
#include "model/midi_file.h"
#include "model/program_records.h"
#include "model/smf_event_kinds.h"
#include "model/string_ids.h"
#include "platform/message_format.h"
#include "platform/string_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <iterator>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace smf {
namespace {

constexpr std::uint32_t chunkId(const char (&id)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(id[0])) << 24
        | static_cast<std::uint32_t>(static_cast<unsigned char>(id[1])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(id[2])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(id[3]));
}

constexpr std::uint32_t kHeaderId = chunkId("MThd");
constexpr std::uint32_t kTrackId = chunkId("MTrk");
constexpr std::uint32_t kHeaderLength = 6;
constexpr std::uint32_t kChunkLengthSize = 4;
constexpr std::int32_t kDefaultDivision = 120;
constexpr int kChannels = 16;
constexpr int kMaxStatusBytesInARow = 3;
// A guess of the bytes per kept element (a note with its note-off takes
// about eight) to size the element array once for most files.
constexpr std::size_t kBytesPerElementGuess = 8;
constexpr std::size_t kBytesPerThread = 64 * 1024;

using Elements = CMIDItrack::Elements;

bool isChannelStatus(std::uint8_t byte)
{
    return byte >= 0x80 && byte < 0xF0;
}

// Four printable characters: the id of a chunk of another kind, which is
// passed over by its length.
bool isPrintableId(std::uint32_t id)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t c = (id >> shift) & 0xFFu;
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

bool inOrder(const CMIDIevent& a, const CMIDIevent& b)
{
    return a.time != b.time ? a.time < b.time : CMIDItrack::CompareEvents(b, a) >= 0;
}

// Only an attribute makes a note a key-signature note; notes read from MIDI
// bytes have none.
bool isKeySignatureNote(const CMIDIevent& note)
{
    return !note.attributes.empty() && note.IsAltered();
}

// Ticks and part ends within what a file can hold, so that the part saves
// and reads back.
std::int32_t clampTick(std::int64_t tick)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(tick, 0, CMIDIfile::MaxTick));
}

// Notes waiting for their note-off: one stack per channel and key, the
// latest on top, linked through the notes' element indexes.
class OpenNotes {
public:
    void clear()
    {
        tops_.assign(kSlots, kNone);
        below_.clear();
    }

    // Keys outside 0..255 come only from damaged records; such notes stay open.
    void add(int channel, std::int32_t key, std::size_t index)
    {
        if (key < 0 || key >= kKeys)
            return;
        if (below_.size() <= index)
            below_.resize(index + 1, kNone);
        std::uint32_t& top = tops_[slot(channel, key)];
        below_[index] = top;
        top = static_cast<std::uint32_t>(index);
    }

    // A note that its extension record made a key-signature note is never
    // closed; it is the latest of its key unless a note-off already came.
    void forget(int channel, std::int32_t key, std::size_t index)
    {
        if (key < 0 || key >= kKeys)
            return;
        std::uint32_t& top = tops_[slot(channel, key)];
        if (top == index)
            top = below_[index];
    }

    // The note a note-off of `channel` and `key` at tick `now` closes: the
    // latest open one of that channel that began before `now` (files write a
    // repeated key as note-on, then note-off at one tick, and that note-off
    // ends the older note), else the latest open one of that channel; without
    // one, the same of the other channels.
    CMIDIevent* take(int channel, std::int32_t key, const Elements& elements, std::int64_t now)
    {
        if (key < 0 || key >= kKeys)
            return nullptr;
        const std::size_t own = slot(channel, key);
        if (hasOpenNote(own))
            return takeStartedBefore(own, elements, now);
        std::size_t latest = kSlots;
        std::size_t latestBefore = kSlots;
        for (int other = 0; other < kChannels; ++other) {
            const std::size_t candidate = slot(other, key);
            if (other == channel || !hasOpenNote(candidate))
                continue;
            if (latest == kSlots || tops_[candidate] > tops_[latest])
                latest = candidate;
            const std::uint32_t* before = linkStartedBefore(candidate, elements, now);
            if (*before != kNone
                && (latestBefore == kSlots || *before > *linkStartedBefore(latestBefore, elements, now)))
                latestBefore = candidate;
        }
        if (latestBefore != kSlots)
            return takeStartedBefore(latestBefore, elements, now);
        return latest != kSlots ? pop(latest, elements) : nullptr;
    }

private:
    static constexpr int kKeys = 256;
    static constexpr std::size_t kSlots = kChannels * kKeys;
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    static std::size_t slot(int channel, std::int32_t key)
    {
        return static_cast<std::size_t>(channel) * kKeys + static_cast<std::size_t>(key);
    }

    bool hasOpenNote(std::size_t slot) const { return tops_[slot] != kNone; }

    // The link to the latest open note of the slot that began before `now`;
    // it holds kNone when there is none.
    std::uint32_t* linkStartedBefore(std::size_t slot, const Elements& elements, std::int64_t now)
    {
        std::uint32_t* link = &tops_[slot];
        while (*link != kNone && elements[*link]->time >= now)
            link = &below_[*link];
        return link;
    }

    CMIDIevent* takeStartedBefore(std::size_t slot, const Elements& elements, std::int64_t now)
    {
        std::uint32_t* link = linkStartedBefore(slot, elements, now);
        if (*link == kNone)
            return pop(slot, elements);
        CMIDIevent* note = elements[*link].get();
        *link = below_[*link];
        return note;
    }

    CMIDIevent* pop(std::size_t slot, const Elements& elements)
    {
        std::uint32_t& top = tops_[slot];
        CMIDIevent* note = elements[top].get();
        top = below_[top];
        return note;
    }

    std::vector<std::uint32_t> tops_ = std::vector<std::uint32_t>(kSlots, kNone);
    std::vector<std::uint32_t> below_;
};

// Elements that belong to the part without channel when a format-0 file is
// split: copyright, marker, cue point, tempo, SMPTE offset, time and key
// signature, and everything without a channel.
bool isGlobalElement(const CMIDIevent& element)
{
    switch (element.type) {
    case 0x02: case 0x06: case 0x07: case 0x51: case 0x54: case 0x58: case 0x59:
        return true;
    default:
        return element.channel < 0 || element.channel >= kChannels;
    }
}

// Index among the parts of a split file: 0 the part without channel, then
// one part per channel.
std::size_t splitPartIndex(const CMIDIevent& element)
{
    return isGlobalElement(element) ? 0 : static_cast<std::size_t>(element.channel) + 1;
}

bool holdsNotes(const CMIDItrack& part)
{
    const auto& elements = part.GetElements();
    return std::any_of(elements.begin(), elements.end(), [](const auto& e) { return e->type == tn_type::Note; });
}

// Names a part of a split file "MIDI Channel %1" with its channel + 1, so the
// part without channel is "MIDI Channel 0".
void addChannelName(CMIDItrack& part)
{
    auto name = std::make_unique<CMIDIevent>(tn_type::Name);
    name->text = platform::formatMessage(
        platform::loadString(str::MidiChannelPartName), {std::to_string(part.channel + 1)});
    name->channel = static_cast<std::int8_t>(part.channel);
    part.Add(AddMode::Insert, std::move(name));
}

// A format-0 file holds all channels in one track: its elements go to a part
// without channel (always kept, as the global part 0) and one part per
// channel that has any. Further track chunks, which such a file should not
// have, follow as parts of their own.
void splitByChannel(std::vector<std::unique_ptr<CMIDItrack>>& parts)
{
    constexpr std::size_t kSplitParts = kChannels + 1;
    const std::int32_t trackEnd = parts.front()->end;
    Elements source;
    parts.front()->SwapEvents(source);
    std::array<Elements, kSplitParts> byPart;
    std::array<std::int32_t, kSplitParts> ends{};
    for (auto& element : source) {
        const std::size_t index = splitPartIndex(*element);
        ends[index] = std::max(ends[index], clampTick(std::int64_t{element->time} + std::max(element->duration, 0)));
        byPart[index].push_back(std::move(element));
    }
    std::vector<std::unique_ptr<CMIDItrack>> further(std::make_move_iterator(parts.begin() + 1),
        std::make_move_iterator(parts.end()));
    parts.clear();
    for (std::size_t index = 0; index < kSplitParts; ++index) {
        if (index > 0 && byPart[index].empty())
            continue;
        auto part = std::make_unique<CMIDItrack>();
        part->channel = static_cast<std::int32_t>(index) - 1;
        part->SwapEvents(byPart[index]);
        part->end = ends[index];
        addChannelName(*part);
        parts.push_back(std::move(part));
    }
    // The track's end (its end-of-part event) keeps the length of the music.
    parts.front()->end = std::max(parts.front()->end, trackEnd);
    for (auto& part : further)
        parts.push_back(std::move(part));
}

// A track chunk of the file: its bytes, cut to what the file holds, and
// whether the file ended inside it.
struct TrackChunk {
    ByteCursor bytes;
    bool cutByFileEnd = false;
};

// What reading one track chunk gives.
struct TrackRead {
    std::unique_ptr<CMIDItrack> part;
    SReadReport report;
    // The track ran on a status it did not set while the status the track
    // before it left was not known yet: nothing of it was kept, and it must
    // be read again with that status.
    bool needsIncomingStatus = false;
    // The running status at the track's end, where the track set one.
    std::optional<std::uint8_t> lastStatus;
};

std::size_t trackBytes(const std::vector<TrackChunk>& chunks)
{
    std::size_t bytes = 0;
    for (const TrackChunk& chunk : chunks)
        bytes += chunk.bytes.remaining();
    return bytes;
}

void addProblems(SReadReport& into, const SReadReport& track)
{
    if (track.ok())
        return;
    if (into.ok())
        into.offset = track.offset;
    into.endedEarly = into.endedEarly || track.endedEarly;
    into.damaged = into.damaged || track.damaged;
}

// Reads track chunks one after another. Each reading thread has its own,
// so that its elements lie together in its own arena's blocks.
class TrackReader {
public:
    explicit TrackReader(std::size_t expectedElements) : arena_(expectedElements) {}

    // `incomingStatus` is the running status the track before left, where
    // it is known: the running status lasts across chunks.
    TrackRead read(const TrackChunk& chunk, std::optional<std::uint8_t> incomingStatus);

private:
    // What reading one track chunk gathers.
    struct Track {
        Elements elements;
        CMIDIevent* previous = nullptr; // the element stored last, for an extension record
        std::int64_t time = 0;
        // Files this program wrote come in the part's order. Each element is
        // compared with the one before it once it can no longer change, that
        // is when the next one arrives (a record merges only into the
        // element directly before it).
        bool inOrder = true;
        // A status byte stood where a data byte belongs: it starts the next
        // event, which therefore has no delta time of its own.
        bool statusWithoutDelta = false;
        bool needsIncomingStatus = false;

        void checkLastPair()
        {
            const std::size_t n = elements.size();
            if (inOrder && n >= 2)
                inOrder = smf::inOrder(*elements[n - 2], *elements[n - 1]);
        }
    };

    std::unique_ptr<CMIDItrack> readTrack(ByteCursor chunk, bool cutByFileEnd, bool& needsIncomingStatus);
    bool readEvent(ByteCursor& chunk, Track& track);
    bool readChannelEvent(std::uint8_t first, ByteCursor& chunk, Track& track);
    bool startsNewEvent(std::uint8_t dataByte, ByteCursor& chunk, Track& track);
    bool readMeta(ByteCursor& chunk, Track& track);
    void readRecord(std::span<const std::uint8_t> payload, Track& track);
    std::unique_ptr<CMIDIevent> dataMeta(std::uint8_t metaType, std::span<const std::uint8_t> payload, const Track& track);
    std::unique_ptr<CMIDIevent> bytesMeta(std::uint8_t metaType, std::span<const std::uint8_t> payload, const Track& track);
    bool readSystemEvent(std::uint8_t status, ByteCursor& chunk, Track& track);
    void store(std::unique_ptr<CMIDIevent> element, Track& track);
    void closeNote(int channel, std::int32_t key, Track& track);
    void forgetOpenNote(const CMIDIevent& note, const Track& track);
    std::unique_ptr<CMIDIevent> newElement(const Track& track);
    void setRunningStatus(std::uint8_t status);
    void reportProblem(bool endedEarly, std::uint64_t offset);

    SReadReport report_;
    CElementArena arena_;
    std::uint8_t runningStatus_ = 0;
    bool statusKnown_ = true;
    bool statusSet_ = false;
    OpenNotes openNotes_;
    RecordReader records_;
};

void TrackReader::reportProblem(bool endedEarly, std::uint64_t offset)
{
    if (report_.ok())
        report_.offset = offset;
    (endedEarly ? report_.endedEarly : report_.damaged) = true;
}

TrackRead TrackReader::read(const TrackChunk& chunk, std::optional<std::uint8_t> incomingStatus)
{
    report_ = SReadReport();
    runningStatus_ = incomingStatus.value_or(0);
    statusKnown_ = incomingStatus.has_value();
    statusSet_ = false;
    TrackRead result;
    result.part = readTrack(chunk.bytes, chunk.cutByFileEnd, result.needsIncomingStatus);
    result.report = report_;
    if (statusSet_)
        result.lastStatus = runningStatus_;
    return result;
}

std::unique_ptr<CMIDItrack> TrackReader::readTrack(ByteCursor chunk, bool cutByFileEnd, bool& needsIncomingStatus)
{
    Track track;
    track.elements.reserve(chunk.remaining() / kBytesPerElementGuess);
    openNotes_.clear();
    while (!chunk.empty()) {
        const std::uint64_t start = chunk.fileOffset();
        const std::int64_t before = track.time;
        if (!track.statusWithoutDelta)
            track.time += chunk.varLen();
        track.statusWithoutDelta = false;
        // Later times could never be saved again; the part ends where the
        // last event stood.
        if (track.time > CMIDIfile::MaxTick) {
            track.time = before;
            reportProblem(false, start);
            break;
        }
        if (!readEvent(chunk, track)) {
            if (track.needsIncomingStatus) {
                needsIncomingStatus = true;
                return nullptr;
            }
            // The delta of an event that was cut off, read in part or from
            // the bytes missing past the end, is no time of the part.
            track.time = before;
            reportProblem(cutByFileEnd, start);
            break;
        }
    }
    track.checkLastPair();
    auto part = std::make_unique<CMIDItrack>();
    const std::int32_t tail = track.previous != nullptr ? std::max(track.previous->duration, 0) : 0;
    part->SwapEvents(track.elements);
    part->end = clampTick(track.time + tail);
    if (!track.inOrder)
        part->Sort();
    return part;
}

// Reads one event after its delta. False when the chunk ended inside it;
// nothing of such an event is kept.
bool TrackReader::readEvent(ByteCursor& chunk, Track& track)
{
    const std::uint8_t first = chunk.u8();
    if (chunk.exhausted())
        return false;
    if (first < 0xF0)
        return readChannelEvent(first, chunk, track);
    if (first == kMetaStatus)
        return readMeta(chunk, track);
    return readSystemEvent(first, chunk, track);
}

void TrackReader::setRunningStatus(std::uint8_t status)
{
    runningStatus_ = status;
    statusKnown_ = true;
    statusSet_ = true;
}

bool TrackReader::readChannelEvent(std::uint8_t first, ByteCursor& chunk, Track& track)
{
    std::uint8_t byte = first;
    if (isChannelStatus(byte)) {
        setRunningStatus(byte);
        byte = chunk.u8();
        for (int statusBytes = 1; statusBytes < kMaxStatusBytesInARow && isChannelStatus(byte); ++statusBytes) {
            setRunningStatus(byte);
            byte = chunk.u8();
        }
    } else if (!statusKnown_) {
        track.needsIncomingStatus = true;
        return false;
    }
    if (runningStatus_ == 0) {
        // A data byte with no status to run on: kept as an empty element,
        // but the file is damaged there.
        reportProblem(false, chunk.fileOffset() - 1);
        auto element = newElement(track);
        element->type = 0;
        element->channel = 0;
        store(std::move(element), track);
        return true;
    }
    std::uint16_t type = runningStatus_ & 0xF0;
    const int channel = runningStatus_ & 0x0F;
    const int dataBytes = channelDataBytes(type);
    if (chunk.exhausted())
        return false;
    if (startsNewEvent(byte, chunk, track))
        return true;
    const std::uint8_t second = dataBytes == 2 ? chunk.u8() : 0;
    if (chunk.exhausted())
        return false;
    if (dataBytes == 2 && startsNewEvent(second, chunk, track))
        return true;
    if (type == tn_type::Note && second == 0)
        type = tn_type::KeyOff;
    if (type == tn_type::KeyOff) {
        closeNote(channel, byte, track);
        return true;
    }
    auto element = newElement(track);
    element->type = type;
    element->channel = static_cast<std::int8_t>(channel);
    element->data[0] = byte;
    element->data[1] = second;
    element->ndata = static_cast<std::int8_t>(dataBytes);
    store(std::move(element), track);
    return true;
}

// A byte of 0x80 or more where a data byte belongs is the status of the
// next event: the message it broke off is dropped, the file counts as
// damaged there, and reading goes on from that byte. Keeping such a byte
// would save it masked to 7 bits: a velocity of 128 as 0, a note-off.
bool TrackReader::startsNewEvent(std::uint8_t dataByte, ByteCursor& chunk, Track& track)
{
    if (dataByte < 0x80)
        return false;
    chunk.back();
    reportProblem(false, chunk.fileOffset());
    track.statusWithoutDelta = true;
    return true;
}

bool TrackReader::readMeta(ByteCursor& chunk, Track& track)
{
    const std::uint8_t metaType = chunk.u8();
    const std::uint32_t length = chunk.varLen();
    const auto payload = chunk.take(length);
    if (chunk.exhausted())
        return false;
    if (metaType == tn_type::EndOfPart) {
        track.previous = nullptr;
        return true;
    }
    // Meta types end at 0x7F; higher ones would pass for channel messages.
    if (metaType >= 0x80)
        return true;
    switch (metaKindOf(metaType)) {
    case MetaKind::Record:
        readRecord(payload, track);
        return true;
    case MetaKind::Data:
        store(dataMeta(metaType, payload, track), track);
        return true;
    case MetaKind::Text:
    case MetaKind::Raw:
        store(bytesMeta(metaType, payload, track), track);
        return true;
    }
    return true;
}

// The first bytes, up to eleven, become the data words.
std::unique_ptr<CMIDIevent> TrackReader::dataMeta(std::uint8_t metaType, std::span<const std::uint8_t> payload, const Track& track)
{
    auto element = newElement(track);
    element->type = metaType;
    const std::size_t count = std::min<std::size_t>(payload.size(), CMIDIevent::MaxData);
    std::copy_n(payload.begin(), count, element->data.begin());
    element->ndata = static_cast<std::int8_t>(count);
    return element;
}

// Texts, and the bytes of metas the program does not interpret, in the text.
std::unique_ptr<CMIDIevent> TrackReader::bytesMeta(std::uint8_t metaType, std::span<const std::uint8_t> payload, const Track& track)
{
    auto element = newElement(track);
    element->type = metaType;
    element->text.assign(reinterpret_cast<const char*>(payload.data()), payload.size());
    return element;
}

// An extension record merges into the event stored directly before it when
// it belongs to that event, and is dropped otherwise; a key-signature note's
// record becomes a symbol; every other record is an element.
void TrackReader::readRecord(std::span<const std::uint8_t> payload, Track& track)
{
    records_.Read(payload);
    const bool keySignature = IsKeySignatureRecord(records_);
    if (records_.Type() == tn_type::ExtensionRecord && !keySignature) {
        if (track.previous != nullptr && ExtensionMatches(*track.previous, records_)) {
            MergeExtensionRecord(*track.previous, records_);
            if (isKeySignatureNote(*track.previous))
                forgetOpenNote(*track.previous, track);
            track.previous = nullptr;
        }
        return;
    }
    auto element = newElement(track);
    records_.MakeElement(*element);
    if (keySignature)
        MakeKeySignatureSymbol(*element);
    store(std::move(element), track);
}

// SysEx keeps its bytes, and so does a system byte its data bytes: read as
// deltas, they would shift every later event of the track.
bool TrackReader::readSystemEvent(std::uint8_t status, ByteCursor& chunk, Track& track)
{
    std::string bytes;
    if (status == tn_type::SysEx || status == tn_type::SysExCont) {
        const std::uint32_t length = chunk.varLen();
        bytes = chunk.takeString(length);
    } else {
        bytes = chunk.takeString(static_cast<std::size_t>(systemDataBytes(status)));
    }
    if (chunk.exhausted())
        return false;
    auto element = newElement(track);
    element->type = status;
    element->text = std::move(bytes);
    store(std::move(element), track);
    return true;
}

// Records may also give an end of part, a note-off or a note; they count as
// those events.
void TrackReader::store(std::unique_ptr<CMIDIevent> element, Track& track)
{
    switch (element->type) {
    case tn_type::EndOfPart:
        track.previous = nullptr;
        return;
    case tn_type::KeyOff:
        if (element->channel >= 0 && element->channel < kChannels)
            closeNote(element->channel, element->data[0], track);
        return;
    case tn_type::Note:
        element->duration = -1;
        if (element->channel >= 0 && element->channel < kChannels && !isKeySignatureNote(*element))
            openNotes_.add(element->channel, element->data[0], track.elements.size());
        break;
    default:
        break;
    }
    track.checkLastPair();
    track.previous = element.get();
    track.elements.push_back(std::move(element));
}

// The element stored last is the note.
void TrackReader::forgetOpenNote(const CMIDIevent& note, const Track& track)
{
    if (note.channel >= 0 && note.channel < kChannels)
        openNotes_.forget(note.channel, note.data[0], track.elements.size() - 1);
}

void TrackReader::closeNote(int channel, std::int32_t key, Track& track)
{
    if (CMIDIevent* note = openNotes_.take(channel, key, track.elements, track.time))
        note->duration = clampTick(track.time - note->time);
}

std::unique_ptr<CMIDIevent> TrackReader::newElement(const Track& track)
{
    auto element = arena_.Make();
    element->time = static_cast<std::int32_t>(track.time);
    return element;
}


// Reads the chunks of one file. The track chunks are found first; large
// files then have their tracks read on several threads at once, each track
// that runs on the status the track before it left being read again once
// that status is known.
class ScoreReader {
public:
    ScoreReader(SReadReport& report, const ReadProgress& progress, unsigned threads)
        : report_(report), progress_(progress), threads_(threads)
    {
    }

    int read(std::span<const std::uint8_t> bytes, CMIDIfile& score);

private:
    std::vector<TrackChunk> findTracks(ByteCursor& file, int declaredTracks);
    static bool isForeignChunk(std::uint32_t id, const ByteCursor& file);
    unsigned workersFor(const std::vector<TrackChunk>& chunks) const;
    std::vector<TrackRead> readInOrder(const std::vector<TrackChunk>& chunks);
    std::vector<TrackRead> readAtOnce(const std::vector<TrackChunk>& chunks, unsigned workers);
    std::vector<std::unique_ptr<CMIDItrack>> takeParts(const std::vector<TrackChunk>& chunks, std::vector<TrackRead>& reads);
    void doneWith(const TrackChunk& chunk);
    void reportProblem(bool endedEarly, std::uint64_t offset);

    SReadReport& report_;
    const ReadProgress& progress_;
    std::mutex progressLock_;
    const unsigned threads_;
    // Where the file ended before all its declared tracks were found.
    std::optional<std::uint64_t> endedEarlyAt_;
};

void ScoreReader::reportProblem(bool endedEarly, std::uint64_t offset)
{
    addProblems(report_, SReadReport{endedEarly, !endedEarly, offset, 0});
}

int ScoreReader::read(std::span<const std::uint8_t> bytes, CMIDIfile& score)
{
    ByteCursor file(bytes);
    if (file.u32() != kHeaderId || file.u32() != kHeaderLength)
        return CMIDIfile::ReadNotMidi;
    score.format = static_cast<std::uint8_t>(file.u16());
    const int declaredTracks = file.u16();
    const std::int32_t division = file.u16();
    score.division = division == 0 ? kDefaultDivision : division;
    if (file.exhausted())
        reportProblem(true, file.fileOffset());
    if (declaredTracks == 0)
        return CMIDIfile::ReadNotMidi;

    const std::vector<TrackChunk> chunks = findTracks(file, declaredTracks);
    const unsigned workers = workersFor(chunks);
    std::vector<TrackRead> reads = workers > 1 ? readAtOnce(chunks, workers) : readInOrder(chunks);
    std::vector<std::unique_ptr<CMIDItrack>> parts = takeParts(chunks, reads);
    if (endedEarlyAt_)
        reportProblem(true, *endedEarlyAt_);
    if (score.format == 0 && !parts.empty()) {
        report_.furtherSingleTrackChunks = static_cast<int>(parts.size()) - 1;
        splitByChannel(parts);
        score.format = 1;
    }
    for (auto& part : parts)
        score.parts.push_back(std::move(part));
    if (!score.parts.empty())
        score.parts.front()->band = -1;
    return CMIDIfile::ReadOk;
}

std::vector<TrackChunk> ScoreReader::findTracks(ByteCursor& file, int declaredTracks)
{
    std::vector<TrackChunk> chunks;
    std::uint32_t id = file.u32();
    while (static_cast<int>(chunks.size()) < declaredTracks) {
        if (file.exhausted()) {
            endedEarlyAt_ = file.fileOffset();
            break;
        }
        if (id == kTrackId) {
            const std::uint32_t length = file.u32();
            const bool cut = length > file.remaining();
            chunks.push_back(TrackChunk{file.sub(length), cut});
            if (cut) {
                endedEarlyAt_ = file.fileOffset();
                break;
            }
            if (static_cast<int>(chunks.size()) < declaredTracks)
                id = file.u32();
            continue;
        }
        if (isForeignChunk(id, file)) {
            file.skip(file.u32());
            id = file.u32();
            continue;
        }
        // Not a chunk: look for the next "MTrk" one byte further on.
        id = id << 8 | file.u8();
    }
    return chunks;
}

bool ScoreReader::isForeignChunk(std::uint32_t id, const ByteCursor& file)
{
    if (!isPrintableId(id) || file.remaining() < kChunkLengthSize)
        return false;
    ByteCursor probe = file;
    const std::uint32_t length = probe.u32();
    return length <= probe.remaining();
}

// One thread per track, as many as the machine runs at once, and none for
// less than kBytesPerThread of tracks: starting a thread costs about as much
// as reading a few kilobytes.
unsigned ScoreReader::workersFor(const std::vector<TrackChunk>& chunks) const
{
    const auto tracks = static_cast<unsigned>(std::min<std::size_t>(chunks.size(), std::numeric_limits<unsigned>::max()));
    if (threads_ != 0)
        return std::max(1u, std::min(threads_, tracks));
    const auto bySize = static_cast<unsigned>(std::min<std::size_t>(trackBytes(chunks) / kBytesPerThread, tracks));
    return std::max(1u, std::min(std::thread::hardware_concurrency(), bySize));
}

std::vector<TrackRead> ScoreReader::readInOrder(const std::vector<TrackChunk>& chunks)
{
    TrackReader reader(trackBytes(chunks) / kBytesPerElementGuess);
    std::vector<TrackRead> reads;
    std::uint8_t status = 0;
    for (const TrackChunk& chunk : chunks) {
        reads.push_back(reader.read(chunk, status));
        status = reads.back().lastStatus.value_or(status);
        doneWith(chunk);
    }
    return reads;
}

// The largest tracks go first, so that the threads end at about the same
// time. Only the first track's incoming status is known here.
std::vector<TrackRead> ScoreReader::readAtOnce(const std::vector<TrackChunk>& chunks, unsigned workers)
{
    std::vector<std::size_t> order(chunks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
        [&chunks](std::size_t a, std::size_t b) { return chunks[a].bytes.remaining() > chunks[b].bytes.remaining(); });
    const std::size_t elementsPerWorker = trackBytes(chunks) / workers / kBytesPerElementGuess;
    std::vector<TrackRead> reads(chunks.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(workers);
    const auto work = [&](unsigned worker) {
        try {
            TrackReader reader(elementsPerWorker);
            for (std::size_t taken = next++; taken < order.size(); taken = next++) {
                const std::size_t index = order[taken];
                reads[index] = reader.read(chunks[index], index == 0 ? std::optional<std::uint8_t>(0) : std::nullopt);
                if (!reads[index].needsIncomingStatus)
                    doneWith(chunks[index]);
            }
        } catch (...) {
            failures[worker] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        for (unsigned worker = 1; worker < workers; ++worker) {
            try {
                threads.emplace_back(work, worker);
            } catch (const std::system_error&) {
                // No more threads to be had: those running take the rest.
                break;
            }
        }
        work(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return reads;
}

// The parts in file order, each track that waited for its incoming status
// read again with it, and the tracks' problems in file order.
std::vector<std::unique_ptr<CMIDItrack>> ScoreReader::takeParts(
    const std::vector<TrackChunk>& chunks, std::vector<TrackRead>& reads)
{
    std::vector<std::unique_ptr<CMIDItrack>> parts;
    parts.reserve(reads.size());
    std::optional<TrackReader> again;
    std::uint8_t status = 0;
    for (std::size_t index = 0; index < reads.size(); ++index) {
        TrackRead& track = reads[index];
        if (track.needsIncomingStatus) {
            if (!again)
                again.emplace(chunks[index].bytes.remaining() / kBytesPerElementGuess);
            track = again->read(chunks[index], status);
            doneWith(chunks[index]);
        }
        status = track.lastStatus.value_or(status);
        addProblems(report_, track.report);
        parts.push_back(std::move(track.part));
    }
    return parts;
}

void ScoreReader::doneWith(const TrackChunk& chunk)
{
    if (!progress_)
        return;
    const std::uint64_t end = chunk.bytes.fileOffset() + chunk.bytes.remaining();
    const std::lock_guard lock(progressLock_);
    progress_(chunk.bytes.fileOffset(), end);
}

} // namespace

int ReadScore(std::span<const std::uint8_t> bytes, CMIDIfile& score, SReadReport& report, const ReadProgress& read,
    unsigned threads)
{
    report = SReadReport();
    return ScoreReader(report, read, threads).read(bytes, score);
}

bool SplitSingleTrackSong(CMIDIfile& score)
{
    if (score.parts.size() != 1 || !holdsNotes(*score.parts.front()))
        return false;
    const std::int32_t band = score.parts.front()->band;
    splitByChannel(score.parts);
    score.parts.front()->band = band;
    score.format = 1;
    return true;
}

} // namespace smf
