// "note": a Note element with key, velocity, voice and length at the running
// tick; chords, grace notes waiting for their main note, and ties merged into
// the note they continue.
#include "musicxml/converters.h"

#include "model/element_views.h"
#include "musicxml/measure_timing.h"
#include "musicxml/xml_lookup.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace {

using platform::xml::Node;

constexpr std::int32_t kHighestKey = 127;
constexpr std::int32_t kHighestVelocity = 127;

// The children a pitch is read from: step, octave and (pitched) alter.
const platform::xml::NameSet kPitched{"step", "octave", "alter"};
const platform::xml::NameSet kUnpitched{"display-step", "display-octave"};
const platform::xml::NameSet kTie{"tie"};

// Semitone of a step letter above C, in either case; none for another text.
std::optional<std::int32_t> SemitoneOf(std::string_view step)
{
    static constexpr std::string_view kSteps = "CDEFGAB";
    static constexpr std::array<std::int32_t, 7> kSemitones = {0, 2, 4, 5, 7, 9, 11};
    if (step.size() != 1)
        return std::nullopt;
    const char upper = step[0] >= 'a' && step[0] <= 'z' ? static_cast<char>(step[0] - 'a' + 'A') : step[0];
    const auto index = kSteps.find(upper);
    if (index == std::string_view::npos)
        return std::nullopt;
    return kSemitones[index];
}

// The length a grace note takes from the time before its main note: half the
// length its "type" names (a sixteenth's when it names none of these).
std::int32_t GraceDuration(std::string_view type, std::int32_t division)
{
    struct SGraceLength {
        std::string_view type;
        std::int32_t perQuarter; // base length = division / perQuarter
    };
    static constexpr std::array<SGraceLength, 4> kLengths = {{
        {"32nd", 8}, {"16th", 4}, {"eighth", 2}, {"quarter", 1}}};
    std::int32_t perQuarter = 4;
    for (const SGraceLength& each : kLengths) {
        if (each.type == type)
            perQuarter = each.perQuarter;
    }
    return division / perQuarter / 2;
}

struct SPitch {
    char step = 'C'; // 'C' to 'B' as written in the file, in either case
    std::int32_t key = 0;
    std::int32_t alter = 0;
};

// The sounding pitch of a pitched note (the written one moved by its staff's
// transposition), or the staff position of an unpitched one (percussion),
// which is where it is drawn. None when the note names no step or its key
// lies outside the keyboard's 0 to 127.
std::optional<SPitch> ReadPitch(const SNoteChildren& children, std::int32_t transpose)
{
    const bool pitched = !children.pitch().isNull();
    const Node pitch = pitched ? children.pitch() : children.unpitched();
    // The first of each name, in one walk.
    platform::xml::FirstChildren<3> found;
    found.readFrom(pitch, pitched ? kPitched : kUnpitched);
    const Node step = found[0];
    const Node octaveNode = found[1];
    const Node alter = found[2];
    SPitch result;
    // A step is one ASCII letter, which the document's own text names as
    // its Windows-1252 text does.
    std::string scratch;
    const std::string_view written = WordOf(step, scratch);
    const std::int64_t octave = NumberOf(octaveNode);
    result.alter = NumberOf(alter);
    const auto semitone = SemitoneOf(written);
    if (!semitone)
        return std::nullopt;
    result.step = written[0];
    const std::int64_t key = 12 * (octave + 1) + *semitone + result.alter + (pitched ? transpose : 0);
    if (key < 0 || key > kHighestKey)
        return std::nullopt;
    result.key = static_cast<std::int32_t>(key);
    return result;
}

bool MergeIntoTiedNoteOf(CMIDItrack& part, const CMIDIevent& note, std::int32_t measureLength, bool sameVoice)
{
    for (int index = part.GetSize() - 1; index >= 0; --index) {
        CMIDIevent& candidate = *part.GetAt(index);
        if (candidate.TypeCode() != tn_type::Note || candidate.IsAltered())
            continue;
        const ConstNoteView earlier = AsNote(std::as_const(candidate));
        const ConstNoteView later = AsNote(note);
        if (earlier.Key() != later.Key())
            continue;
        if (sameVoice && earlier.HasVoice() && later.HasVoice() && earlier.Voice() != later.Voice())
            continue;
        const std::int64_t end = std::int64_t{candidate.time} + candidate.duration;
        if (end == note.time) {
            candidate.duration = AddTicks(candidate.duration, note.duration);
            part.end = std::max<std::int32_t>(part.end, AddTicks(candidate.time, candidate.duration));
            return true;
        }
        if (end + measureLength < note.time)
            return false;
    }
    return false;
}

// A note tied to an earlier one of the same key that ends where it starts
// lengthens that note instead of standing on its own: one of its own voice
// (where both have one) first, else one of another voice of the staff, as
// ties may cross voices. Notes that end within one measure length before the
// start are passed over; an earlier one ends the search.
bool MergeIntoTiedNote(CMIDItrack& part, const CMIDIevent& note, std::int32_t measureLength)
{
    return MergeIntoTiedNoteOf(part, note, measureLength, true)
        || MergeIntoTiedNoteOf(part, note, measureLength, false);
}

bool IsTiedFromBefore(const SNoteChildren& children)
{
    for (Node tie = children.tie(); !tie.isNull(); tie = tie.nextElement(kTie)) {
        if (tie.attributeView("type") == "stop")
            return true;
    }
    return false;
}

// The Note element of a pitched note: key, velocity, voice and alteration
// against the key signature in force where it starts.
std::unique_ptr<CMIDIevent> MakeNote(SXmlImportContext& context, const SNoteChildren& children, const SPitch& pitch,
    bool chordMember, std::int32_t length)
{
    auto note = NewElement(context, tn_type::Note);
    AsNote(*note).SetKey(pitch.key);
    AsNote(*note).SetVelocity(std::clamp<std::int32_t>(context.currentVelocity, 0, kHighestVelocity));
    note->ndata = 2;

    const std::int32_t keyTick = chordMember ? context.chordStartTick : context.currentTick;
    const std::int32_t k = KeyAlterationOf(context, std::string_view(&pitch.step, 1), keyTick);
    if (pitch.alter != k)
        note->attributes["alterated"] = pitch.alter > k ? "1" : "-1";

    const std::int32_t voice = NumberOf(children.voice());
    if (voice > 0) {
        AsNote(*note).SetClass(0);
        AsNote(*note).SetShape(0);
        AsNote(*note).SetVoice(voice);
        note->ndata = 5;
        context.currentPartMap->lowestVoice = std::min(context.currentPartMap->lowestVoice, voice);
    }
    note->duration = length;
    return note;
}

// Places the grace notes from `first` to `last` back to back right before
// `tick`, in their document order, each taking its own length from the time
// before it; the members of a grace chord start with its first note. Each
// goes into the part of its own staff, which then owns it.
void PlaceGraceRun(std::vector<SPendingGrace>::iterator first, std::vector<SPendingGrace>::iterator last,
    std::int32_t tick)
{
    std::int32_t t = tick;
    std::vector<CMIDIevent*> chord;
    for (auto it = std::make_reverse_iterator(last); it != std::make_reverse_iterator(first); ++it) {
        chord.push_back(it->note.get());
        if (it->chordMember)
            continue;
        t = std::max<std::int32_t>(0, t - it->note->duration);
        for (CMIDIevent* member : chord)
            member->time = t;
        chord.clear();
    }
    for (auto it = first; it != last; ++it)
        it->map->part->Add(AddMode::Insert, std::move(it->note));
}

} // namespace

void PlacePendingGraceNotes(SXmlImportContext& context, std::int32_t tick)
{
    std::vector<SPendingGrace>& pending = context.pendingGraces;
    if (pending.empty())
        return;
    const auto carried = std::find_if(pending.begin(), pending.end(),
        [tick](const SPendingGrace& grace) { return !grace.closesAt || *grace.closesAt == tick; });
    if (carried != pending.begin())
        PlaceGraceRun(pending.begin(), carried, *pending.front().closesAt);
    PlaceGraceRun(carried, pending.end(), tick);
    pending.clear();
}

void CloseMeasureGraceNotes(SXmlImportContext& context)
{
    std::vector<SPendingGrace>& pending = context.pendingGraces;
    const auto fresh
        = std::find_if(pending.begin(), pending.end(), [](const SPendingGrace& grace) { return !grace.closesAt; });
    if (fresh != pending.begin()) {
        PlaceGraceRun(pending.begin(), fresh, *pending.front().closesAt);
        pending.erase(pending.begin(), fresh);
    }
    for (SPendingGrace& grace : pending)
        grace.closesAt = context.currentTick;
}

bool ImportNote(SMusicXmlImport& state, SXmlImportContext& context)
{
    return ImportNoteFrom(state, context, ReadNoteChildren(context.currentNode));
}

bool ImportNoteFrom(SMusicXmlImport& state, SXmlImportContext& context, const SNoteChildren& children)
{
    SPartMap* map = context.currentPartMap;
    if (map == nullptr || map->part == nullptr || context.score == nullptr)
        return false;
    ImportNoteNotationsFrom(state, context, children);

    // Tick length 0 marks a grace note: so does a note shorter than a tick.
    std::int32_t length = 0;
    if (children.grace().isNull()) {
        const std::int32_t duration = NumberOf(children.duration());
        if (duration < 1)
            return false;
        length = DivisionsToTicks(context, duration);
    }

    if (!children.rest().isNull()) {
        context.currentTick = AddTicks(context.currentTick, length);
        context.highestTick = std::max(context.highestTick, context.currentTick);
        return true;
    }

    const bool chordMember = !children.chord().isNull();
    const auto pitch = ReadPitch(children, map->transpose);
    if (!pitch) {
        // No playable key: nothing is made, but time goes on as for a note.
        if (!chordMember && length > 0) {
            context.chordStartTick = context.currentTick;
            context.currentTick = AddTicks(context.currentTick, length);
        }
        return true;
    }
    auto note = MakeNote(context, children, *pitch, chordMember, length);

    if (length == 0) {
        std::string scratch;
        note->duration = GraceDuration(WordOf(children.type(), scratch), context.score->division);
        AsNote(*note).SetClass(1);
        note->ndata = 3;
        // The first grace note of a run cannot be a chord member.
        const bool graceChordMember = chordMember && !context.pendingGraces.empty();
        context.pendingGraces.push_back({std::move(note), map, graceChordMember, std::nullopt});
        context.highestTick = std::max(context.highestTick, context.currentTick);
        return true;
    }

    // Most notes have no grace notes before them.
    if (!context.pendingGraces.empty())
        PlacePendingGraceNotes(context, chordMember ? context.chordStartTick : context.currentTick);
    if (chordMember) {
        note->time = context.chordStartTick;
    } else {
        note->time = context.currentTick;
        context.chordStartTick = context.currentTick;
        context.currentTick = AddTicks(context.currentTick, note->duration);
    }

    const bool merged = IsTiedFromBefore(children) && MergeIntoTiedNote(*map->part, *note, context.measureLength);
    if (!merged)
        map->part->Add(AddMode::Insert, std::move(note));
    ImportNoteBeamFrom(state, context, children);
    return true;
}
