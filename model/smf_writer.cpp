#include "model/smf_writer.h"

#include "model/byte_writer.h"
#include "model/extension_records.h"
#include "model/midi_file.h"
#include "model/program_records.h"
#include "model/smf_event_kinds.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace smf {
namespace {

constexpr std::string_view kHeaderId = "MThd";
constexpr std::string_view kTrackId = "MTrk";
constexpr std::uint32_t kHeaderLength = 6;
constexpr std::uint16_t kFirstOwnType = 0x1001;
// A time signature made from two data words gets the usual clocks: 24 MIDI
// clocks per metronome click and 8 thirty-seconds per quarter note.
constexpr std::uint8_t kDefaultClocksPerClick = 24;
constexpr std::uint8_t kDefaultThirtySecondsPerQuarter = 8;
constexpr std::size_t kBytesPerElementGuess = 6;

using Sequence = std::vector<CMIDIevent*>;

// Notes whose note-off is still to be written, taken by their end and, at
// equal ends, in the order they were written.
class PendingNoteOffs {
public:
    struct NoteOff {
        std::int64_t end = 0;
        std::uint64_t order = 0;
        std::uint8_t status = 0;
        std::uint8_t key = 0;
    };

    void add(std::int64_t end, std::uint8_t status, std::uint8_t key) { queue_.push({end, next_++, status, key}); }
    void clear() { queue_ = {}; }
    bool empty() const { return queue_.empty(); }
    const NoteOff& first() const { return queue_.top(); }
    void removeFirst() { queue_.pop(); }

private:
    struct Later {
        bool operator()(const NoteOff& a, const NoteOff& b) const
        {
            return a.end != b.end ? a.end > b.end : a.order > b.order;
        }
    };

    std::priority_queue<NoteOff, std::vector<NoteOff>, Later> queue_;
    std::uint64_t next_ = 0;
};

std::uint8_t lowByte(std::int32_t value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

std::uint8_t channelStatus(std::uint16_t type, int channel)
{
    return static_cast<std::uint8_t>(channel >= 0 ? type | (channel & 0x0F) : type);
}

bool isChannelMessage(std::uint16_t type)
{
    return type >= 0x80 && type <= 0xEF;
}

bool inOrder(const CMIDIevent& a, const CMIDIevent& b)
{
    return a.time != b.time ? a.time < b.time : CMIDItrack::CompareEvents(b, a) >= 0;
}

// A note's place in the write order of the notes of its channel and key at
// its tick: the reader gives each later note-off to the latest open note of
// its key, so those notes go out longest first. A note without its end is
// written by its closed stand-in, so every length here is the written one.
std::int64_t writeLength(const CMIDIevent& note)
{
    return note.duration;
}

// Whether a note takes part in that order. One of length 0 has its note-off
// written before the next event, so it closes itself wherever it stands.
bool takesWriteOrder(const CMIDIevent& element)
{
    return element.type == tn_type::Note && element.duration != 0;
}

// The channel and key that the note-on of a note goes out with.
std::size_t noteSlot(const CMIDIevent& note)
{
    return static_cast<std::size_t>(channelStatus(tn_type::Note, note.channel) & 0x0F) * 128
        + static_cast<std::size_t>(note.data[0] & 0x7F);
}

// Checks, note by note in write order, that the notes of one channel and key
// at one tick come longest first (notes of length 0 left out).
class RepeatedKeyCheck {
public:
    void clear()
    {
        for (const std::size_t slot : touched_)
            shortest_[slot] = kNone;
        touched_.clear();
    }

    // False when `note` would go out after a shorter note of its channel and
    // key at its tick.
    bool fits(const CMIDIevent& note)
    {
        if (note.time != tick_) {
            clear();
            tick_ = note.time;
        }
        const std::size_t slot = noteSlot(note);
        const std::int64_t length = writeLength(note);
        if (shortest_[slot] == kNone)
            touched_.push_back(slot);
        else if (length > shortest_[slot])
            return false;
        shortest_[slot] = length;
        return true;
    }

private:
    static constexpr std::int64_t kNone = -1;
    static constexpr std::size_t kSlots = 16 * 128;

    std::int32_t tick_ = -1;
    std::vector<std::int64_t> shortest_ = std::vector<std::int64_t>(kSlots, kNone);
    std::vector<std::size_t> touched_;
};

// Orders the notes of one tick, [first, last) of a sorted sequence, for
// writing. Notes equal in the part order keep their order among themselves
// (the reader's sort would not restore it), and the notes of one channel and
// key go out longest first, except those of length 0. A part read from a
// file always allows both; where a part does not, the part's order wins.
class OneTickNoteOrder {
public:
    OneTickNoteOrder(Sequence::iterator first, Sequence::iterator last) : notes_(first, last)
    {
        for (std::size_t i = 0; i < notes_.size(); ++i) {
            if (i == 0 || CMIDItrack::CompareEvents(*notes_[i - 1], *notes_[i]) != 0) {
                next_.push_back(i);
                chainEnds_.push_back(i);
            } else {
                chainEnds_.back() = i;
            }
            if (takesWriteOrder(*notes_[i]))
                pending_[noteSlot(*notes_[i])].insert(writeLength(*notes_[i]));
        }
        for (std::size_t chain = 0; chain < next_.size(); ++chain)
            offer(chain);
    }

    void writeTo(Sequence::iterator out)
    {
        for (std::size_t written = 0; written < notes_.size(); ++written) {
            const std::size_t chain = takeChain();
            CMIDIevent* note = notes_[next_[chain]++];
            *out++ = note;
            if (takesWriteOrder(*note))
                release(noteSlot(*note), writeLength(*note));
            if (next_[chain] <= chainEnds_[chain])
                offer(chain);
        }
    }

private:
    using Blocked = std::multimap<std::int64_t, std::size_t, std::greater<>>;

    // The chain whose next note goes out now: the first that may, else (the
    // part's order cannot be kept together with the lengths) the first.
    std::size_t takeChain()
    {
        if (!ready_.empty())
            return ready_.extract(ready_.begin()).value();
        const std::size_t chain = blockedChains_.extract(blockedChains_.begin()).value();
        const CMIDIevent& note = *notes_[next_[chain]];
        auto& blocked = blocked_[noteSlot(note)];
        const auto [from, to] = blocked.equal_range(writeLength(note));
        blocked.erase(std::find_if(from, to, [chain](const auto& entry) { return entry.second == chain; }));
        return chain;
    }

    // The chain's next note may go out once no longer note of its channel
    // and key is still to go.
    void offer(std::size_t chain)
    {
        const CMIDIevent& note = *notes_[next_[chain]];
        if (!takesWriteOrder(note) || writeLength(note) >= longestPending(noteSlot(note))) {
            ready_.insert(chain);
            return;
        }
        blocked_[noteSlot(note)].emplace(writeLength(note), chain);
        blockedChains_.insert(chain);
    }

    void release(std::size_t slot, std::int64_t length)
    {
        auto& pending = pending_[slot];
        pending.erase(pending.find(length));
        auto& blocked = blocked_[slot];
        const std::int64_t longest = longestPending(slot);
        while (!blocked.empty() && blocked.begin()->first >= longest) {
            ready_.insert(blocked.begin()->second);
            blockedChains_.erase(blocked.begin()->second);
            blocked.erase(blocked.begin());
        }
    }

    std::int64_t longestPending(std::size_t slot) const
    {
        const auto it = pending_.find(slot);
        return it == pending_.end() || it->second.empty() ? -1 : *it->second.rbegin();
    }

    const Sequence notes_;
    // Runs of notes equal in the part order ("chains"): the index of the
    // next note each has to write, and of its last note.
    std::vector<std::size_t> next_;
    std::vector<std::size_t> chainEnds_;
    std::map<std::size_t, std::multiset<std::int64_t>> pending_;
    std::set<std::size_t> ready_;
    std::map<std::size_t, Blocked> blocked_;
    std::set<std::size_t> blockedChains_;
};

// The notes of each tick in their write order. A sorted sequence holds the
// notes of one tick together.
void orderRepeatedKeys(Sequence& sequence)
{
    const auto isNote = [](const CMIDIevent* e) { return e->type == tn_type::Note; };
    for (auto first = std::find_if(sequence.begin(), sequence.end(), isNote); first != sequence.end();
         first = std::find_if(first, sequence.end(), isNote)) {
        const std::int32_t tick = (*first)->time;
        const auto last = std::find_if(
            first, sequence.end(), [tick](const CMIDIevent* e) { return e->time != tick || e->type != tn_type::Note; });
        if (last - first > 1)
            OneTickNoteOrder(first, last).writeTo(first);
        first = last;
    }
}

} // namespace

std::map<const CMIDIevent*, std::int64_t> SavedEndsOfOpenNotes(const CMIDIfile& score, const CMIDItrack& part)
{
    constexpr std::int64_t kNoLaterNote = std::numeric_limits<std::int64_t>::max();
    std::map<const CMIDIevent*, std::int64_t> ends;
    const auto& elements = part.GetElements();
    // Most parts have none: they cost one look at each element.
    if (std::none_of(elements.begin(), elements.end(),
            [](const auto& e) { return e->type == tn_type::Note && e->duration < 0; }))
        return ends;
    std::vector<std::int64_t> nextStart(16 * 128, kNoLaterNote);
    // Backwards, one tick at a time, so that only notes of later ticks end a note.
    for (std::size_t last = elements.size(); last > 0;) {
        std::size_t first = last - 1;
        while (first > 0 && elements[first - 1]->time == elements[last - 1]->time)
            --first;
        // Key-signature notes are saved as symbols or left out: they strike no key.
        const auto strikes = [](const CMIDIevent& e) { return e.type == tn_type::Note && !e.IsAltered(); };
        for (std::size_t i = first; i < last; ++i) {
            const CMIDIevent& e = *elements[i];
            if (strikes(e) && e.duration < 0) {
                const std::int64_t songEnd = std::max<std::int64_t>(score.GetElementEnd(&e), e.time);
                ends.emplace(&e, std::min(songEnd, nextStart[noteSlot(e)]));
            }
        }
        for (std::size_t i = first; i < last; ++i)
            if (strikes(*elements[i]))
                nextStart[noteSlot(*elements[i])] = elements[i]->time;
        last = first;
    }
    return ends;
}

namespace {

// Elements saved in place of a part's own. A key-signature note is saved as
// the symbol it reads back as, in the symbol's place of the part order, so a
// score saves to the same bytes again after it was read. A note whose end is
// not set yet lasts to the end of the song (or to the next stroke of its
// key), so it is saved closed there: every saved note has its note-off, and
// sorts among the notes of its key by that length.
using StandIns = std::map<const CMIDIevent*, std::unique_ptr<CMIDIevent>>;

std::unique_ptr<CMIDIevent> closedAt(std::int64_t end, CMIDIevent& note)
{
    auto closed = CMIDIevent::CopyKeepingExtraData(note);
    const std::int64_t length = end - note.time;
    closed->duration = static_cast<std::int32_t>(std::clamp<std::int64_t>(length, 0, CMIDIfile::MaxTick));
    return closed;
}

StandIns standInsOf(const CMIDIfile& score, const CMIDItrack& part, bool keySymbols)
{
    StandIns standIns;
    const std::map<const CMIDIevent*, std::int64_t> openEnds = SavedEndsOfOpenNotes(score, part);
    for (const auto& element : part.GetElements()) {
        if (keySymbols && element->IsAltered()) {
            auto symbol = CMIDIevent::CopyKeepingExtraData(*element);
            MakeKeySignatureSymbol(*symbol);
            standIns.emplace(element.get(), std::move(symbol));
        } else if (const auto end = openEnds.find(element.get()); end != openEnds.end()) {
            standIns.emplace(element.get(), closedAt(end->second, *element));
        }
    }
    return standIns;
}

// The part's elements in their write order: the part's order, with the
// notes of one channel and key at one tick longest first, each element or its
// stand-in. A copy of the pointers, so a part is written in that order
// without being changed.
Sequence sortedElements(const CMIDItrack& part, const StandIns& standIns)
{
    Sequence sequence;
    sequence.reserve(part.GetElements().size());
    for (const auto& element : part.GetElements()) {
        const auto standIn = standIns.find(element.get());
        sequence.push_back(standIn != standIns.end() ? standIn->second.get() : element.get());
    }
    std::stable_sort(sequence.begin(), sequence.end(),
        [](const CMIDIevent* a, const CMIDIevent* b) { return !inOrder(*b, *a); });
    orderRepeatedKeys(sequence);
    return sequence;
}

Sequence::const_iterator firstAtOrAfter(const Sequence& sequence, std::int32_t tick)
{
    return std::partition_point(sequence.begin(), sequence.end(), [tick](const CMIDIevent* e) { return e->time < tick; });
}

class ScoreWriter {
public:
    ScoreWriter(CMIDIfile& score, int mode);
    std::vector<std::uint8_t> write();

private:
    bool writesPart(std::size_t index) const;
    bool writesElement(const CMIDIevent& element) const;
    void writeHeader();
    void writePart(const CMIDItrack& part);
    template <typename Iterator>
    bool writeChunk(Iterator first, Iterator last, std::int32_t partEnd, bool checkOrder);
    void writeElement(CMIDIevent& element);
    void writeChannelMessage(const CMIDIevent& element);
    void writeSysEx(const CMIDIevent& element);
    void writeSystemByte(const CMIDIevent& element);
    void writeMetaBody(const CMIDIevent& element);
    void writeDataMeta(const CMIDIevent& element);
    void writeTimeSignature(const CMIDIevent& element);
    void writeStatus(std::uint8_t status);
    void writeDeltaTo(std::int64_t tick);
    void writeNoteOffsUpTo(std::int64_t limit);

    CMIDIfile& score_;
    const int mode_;
    const bool timeRange_;
    const std::int32_t baseTime_;
    ByteWriter out_;
    RecordWriter records_;
    std::uint32_t runningStatus_ = 0;
    std::int64_t previousTime_ = 0;
    PendingNoteOffs noteOffs_;
    RepeatedKeyCheck repeatedKeys_;
};

ScoreWriter::ScoreWriter(CMIDIfile& score, int mode)
    : score_(score), mode_(mode), timeRange_(mode == CMIDIfile::WriteTimeRange && score.rangeStart >= 0),
      baseTime_(timeRange_ ? score.rangeStart : 0)
{
    if (mode < CMIDIfile::WriteDocument || mode > CMIDIfile::WriteMidiExport)
        platform::throwInvalidArgument("unknown MIDI file write mode " + std::to_string(mode));
    if (score.parts.empty())
        platform::throwInvalidArgument("a score without parts cannot be written");
}

std::vector<std::uint8_t> ScoreWriter::write()
{
    std::size_t elements = 0;
    for (const auto& part : score_.parts)
        elements += part->GetElements().size();
    out_.reserve(64 + score_.parts.size() * 16 + elements * kBytesPerElementGuess);
    writeHeader();
    for (std::size_t index = 0; index < score_.parts.size(); ++index) {
        if (writesPart(index))
            writePart(*score_.parts[index]);
    }
    return out_.takeBytes();
}

// Part 0, the global part, always goes with the selected parts.
bool ScoreWriter::writesPart(std::size_t index) const
{
    return mode_ != CMIDIfile::WriteSelectedParts || index == 0 || score_.parts[index]->selected != 0;
}

bool ScoreWriter::writesElement(const CMIDIevent& element) const
{
    // Template elements are merged again on opening; the end of a part is
    // written once, at its end.
    if (element.level > 0 || element.time < 0 || element.type == tn_type::EndOfPart)
        return false;
    if (mode_ == CMIDIfile::WriteSelectedElements)
        return element.selected != 0;
    // Other programs refuse system bytes in a Standard MIDI File; the
    // program's own files keep them as they were read.
    if (mode_ == CMIDIfile::WriteMidiExport)
        return !element.IsAltered() && !isSystemByte(element.type);
    return true;
}

void ScoreWriter::writeHeader()
{
    std::size_t tracks = 0;
    for (std::size_t index = 0; index < score_.parts.size(); ++index)
        tracks += writesPart(index) ? 1 : 0;
    if (tracks > std::numeric_limits<std::uint16_t>::max())
        throw FormatLimitError("too many parts for a MIDI file: " + std::to_string(tracks));
    out_.append(kHeaderId);
    out_.u32(kHeaderLength);
    out_.u16(score_.format == 0 ? 1 : score_.format);
    out_.u16(static_cast<std::uint16_t>(tracks));
    out_.u16(static_cast<std::uint16_t>(score_.division));
}

// Parts stand in their write order as a rule, so a chunk is written straight
// from the part while each element is checked against the one before it;
// only a part found out of that order (or a time range, which needs the
// order to find its ends) is written again from a sorted copy.
void ScoreWriter::writePart(const CMIDItrack& part)
{
    const std::size_t chunkStart = out_.size();
    // An export leaves key-signature notes out.
    const StandIns standIns = standInsOf(score_, part, mode_ != CMIDIfile::WriteMidiExport);
    if (!timeRange_ && standIns.empty()) {
        const auto& elements = part.GetElements();
        if (writeChunk(elements.begin(), elements.end(), part.end, true))
            return;
        out_.truncate(chunkStart);
    }
    const Sequence sequence = sortedElements(part, standIns);
    auto first = sequence.cbegin();
    auto last = sequence.cend();
    if (timeRange_) {
        first = firstAtOrAfter(sequence, score_.rangeStart);
        last = std::max(first, firstAtOrAfter(sequence, score_.rangeEnd));
    }
    writeChunk(first, last, part.end, false);
}

// Writes "MTrk" and the chunk of the elements from first to last. With
// checkOrder it gives up, returning false, at the first element that stands
// before the one ahead of it, or a note longer than one of its channel and
// key ahead of it at its tick.
template <typename Iterator>
bool ScoreWriter::writeChunk(Iterator first, Iterator last, std::int32_t partEnd, bool checkOrder)
{
    // Other readers begin every chunk without a running status.
    runningStatus_ = 0;
    previousTime_ = baseTime_;
    noteOffs_.clear();
    repeatedKeys_.clear();
    out_.append(kTrackId);
    const std::size_t lengthAt = out_.size();
    out_.u32(0);
    const CMIDIevent* before = nullptr;
    for (auto it = first; it != last; ++it) {
        CMIDIevent& element = **it;
        if (checkOrder) {
            if (before != nullptr && !inOrder(*before, element))
                return false;
            if (takesWriteOrder(element) && !repeatedKeys_.fits(element))
                return false;
            before = &element;
        }
        if (writesElement(element))
            writeElement(element);
    }
    writeNoteOffsUpTo(std::numeric_limits<std::int64_t>::max());
    writeDeltaTo(std::max<std::int64_t>(partEnd, previousTime_));
    out_.u8(static_cast<std::uint8_t>(kMetaStatus));
    out_.u8(static_cast<std::uint8_t>(tn_type::EndOfPart));
    out_.u8(0);
    const std::size_t length = out_.size() - lengthAt - 4;
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError("a part too long for a MIDI file");
    out_.patchU32(lengthAt, static_cast<std::uint32_t>(length));
    return true;
}

void ScoreWriter::writeElement(CMIDIevent& element)
{
    element.SaveExtraData();
    writeNoteOffsUpTo(element.time);
    writeDeltaTo(element.time);
    if (isChannelMessage(element.type)) {
        writeChannelMessage(element);
    } else if (element.type == tn_type::SysEx || element.type == tn_type::SysExCont) {
        writeSysEx(element);
    } else if (isSystemByte(element.type)) {
        writeSystemByte(element);
    } else {
        out_.u8(static_cast<std::uint8_t>(kMetaStatus));
        writeMetaBody(element);
        runningStatus_ = element.type;
    }
    if (element.type < tn_type::SequencerSpecial && NeedsExtensionRecord(element)) {
        out_.u8(0);
        out_.u8(static_cast<std::uint8_t>(kMetaStatus));
        WriteExtensionRecord(records_, out_, element, baseTime_);
        runningStatus_ = tn_type::ExtensionRecord;
    }
    if (element.type == tn_type::Note) {
        noteOffs_.add(std::int64_t{element.time} + element.duration, channelStatus(tn_type::Note, element.channel),
            static_cast<std::uint8_t>(element.data[0] & 0x7F));
    }
}

// A note-off goes out as a note-on of velocity 0, so that runs of notes
// share one status byte.
void ScoreWriter::writeChannelMessage(const CMIDIevent& element)
{
    const bool noteOff = element.type == tn_type::KeyOff;
    writeStatus(channelStatus(noteOff ? tn_type::Note : element.type, element.channel));
    out_.u8(static_cast<std::uint8_t>(element.data[0] & 0x7F));
    if (channelDataBytes(element.type) == 2)
        out_.u8(noteOff ? 0 : static_cast<std::uint8_t>(element.data[1] & 0x7F));
}

// The bytes read with the event go back unchanged.
void ScoreWriter::writeSysEx(const CMIDIevent& element)
{
    out_.u8(static_cast<std::uint8_t>(element.type));
    out_.varLen(element.text.size());
    out_.append(element.text);
    runningStatus_ = element.type;
}

// The data bytes read with it are in the text; exactly as many as the byte
// takes are written, so that a reader stays in step.
void ScoreWriter::writeSystemByte(const CMIDIevent& element)
{
    out_.u8(static_cast<std::uint8_t>(element.type));
    for (int i = 0; i < systemDataBytes(element.type); ++i) {
        const auto index = static_cast<std::size_t>(i);
        out_.u8(index < element.text.size() ? static_cast<std::uint8_t>(element.text[index]) : 0);
    }
    runningStatus_ = element.type;
}

void ScoreWriter::writeMetaBody(const CMIDIevent& element)
{
    if (element.type >= kFirstOwnType) {
        records_.WriteElement(out_, element);
        return;
    }
    if (element.type >= 0x80) {
        writeDataMeta(element);
        return;
    }
    const auto metaType = static_cast<std::uint8_t>(element.type);
    switch (metaKindOf(metaType)) {
    case MetaKind::Text:
        out_.u8(metaType);
        out_.varLen(element.text.size());
        out_.append(element.text);
        return;
    case MetaKind::Raw:
        // The bytes read with the meta are in the text; data words the
        // program set go before them.
        out_.u8(metaType);
        out_.varLen(static_cast<std::size_t>(std::max<int>(element.ndata, 0)) + element.text.size());
        for (int i = 0; i < element.ndata; ++i)
            out_.u8(lowByte(element.data[static_cast<std::size_t>(i)]));
        out_.append(element.text);
        return;
    case MetaKind::Data:
    case MetaKind::Record:
        if (element.type == tn_type::TimeSig)
            writeTimeSignature(element);
        else
            writeDataMeta(element);
        return;
    }
}

// The type's low byte, then ndata bytes: 0x1000 goes out as meta type 0x00.
void ScoreWriter::writeDataMeta(const CMIDIevent& element)
{
    const int count = std::clamp<int>(element.ndata, 0, CMIDIevent::MaxData);
    out_.u8(lowByte(element.type));
    out_.varLen(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out_.u8(lowByte(element.data[static_cast<std::size_t>(i)]));
}

void ScoreWriter::writeTimeSignature(const CMIDIevent& element)
{
    out_.u8(static_cast<std::uint8_t>(tn_type::TimeSig));
    out_.u8(4);
    out_.u8(lowByte(element.data[0]));
    out_.u8(lowByte(element.data[1]));
    out_.u8(element.data[2] != 0 ? lowByte(element.data[2]) : kDefaultClocksPerClick);
    out_.u8(element.data[3] != 0 ? lowByte(element.data[3]) : kDefaultThirtySecondsPerQuarter);
}

void ScoreWriter::writeStatus(std::uint8_t status)
{
    if (status != runningStatus_) {
        out_.u8(status);
        runningStatus_ = status;
    }
}

void ScoreWriter::writeDeltaTo(std::int64_t tick)
{
    out_.varLen(static_cast<std::uint64_t>(std::max<std::int64_t>(tick - previousTime_, 0)));
    previousTime_ = std::max(tick, previousTime_);
}

void ScoreWriter::writeNoteOffsUpTo(std::int64_t limit)
{
    while (!noteOffs_.empty() && noteOffs_.first().end <= limit) {
        const auto noteOff = noteOffs_.first();
        noteOffs_.removeFirst();
        writeDeltaTo(noteOff.end);
        writeStatus(noteOff.status);
        out_.u8(noteOff.key);
        out_.u8(0);
    }
}

} // namespace

std::vector<std::uint8_t> WriteScore(CMIDIfile& score, int mode)
{
    return ScoreWriter(score, mode).write();
}

} // namespace smf
