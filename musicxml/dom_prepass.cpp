#include "musicxml/dom_prepass.h"

#include "musicxml/measure_timing.h"
#include "musicxml/xml_lookup.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::xml::Node;
using platform::xml::NameSet;
using names::kBeatType;
using names::kBeats;
using names::kDuration;
using names::kMeasure;
using names::kPart;
using names::kSign;

// The names the walks of this file look for.
const NameSet kNote{"note"};
const NameSet kRest{"rest"};

// What the pre-pass reads of one measure, gathered in one walk over its
// children before anything is changed: a measure is only ever changed while
// it is normalised itself, so what was read of it holds until then.
struct SMeasureFacts {
    Node measure;
    // The document's own text; empty when none. Read only for a measure
    // with a time signature or without sounding notes.
    std::string_view number;
    Node firstAttributes;
    // A note or forward comes before the first "attributes".
    bool attributesFollowNote = false;
    // The first "divisions" of the measure's attributes.
    Node divisions;
    // The first time signature of the measure's attributes and how many
    // there are, as "attributes/time" selects them.
    Node time;
    std::size_t timeCount = 0;
    // The first time's first beats and beat-type, and their texts read as
    // numbers the way atoi reads them.
    Node beats;
    Node beatType;
    std::int64_t beatsNumber = 0;
    std::int64_t beatTypeNumber = 0;
    // The lengths of both texts.
    std::size_t beatsLength = 0;
    std::size_t beatTypeLength = 0;
    // Both texts are plain digits.
    bool digitsOnly = false;
    // A note or forward comes before the attributes that hold the first time.
    bool timeFollowsNote = false;
    // A time signature that states the meter of its whole measure: the only
    // one there, with plain numbers, before any note or forward of the measure.
    bool cleanTime = false;
    // A note that is no rest, as "note[not(rest)]" asks.
    bool sounding = false;
    // A rest, a backup or a forward: without one the trimming has nothing
    // it could change.
    bool restsOrMoves = false;
    // Read only for a measure with rests, moves or no sounding notes.
    bool implicit = false;
    // A clef of the measure's attributes has the sign "percussion".
    bool percussionClef = false;
};

// The first clean time signature met at one measure position, in part order.
struct SMeasureTimeRef {
    const SMeasureFacts* facts = nullptr;
    bool conflicting = false;
};

// The meter carried from measure to measure within one part.
struct SPartMeter {
    std::int64_t divisions = 1;
    std::int64_t beats = 4;
    std::int64_t beatType = 4;
    bool clean = false;
};

bool IsDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Reads the first time signature's beats and beat-type once, for every
// later question about them.
void ReadFirstTime(Node time, SMeasureFacts& facts)
{
    facts.beats = time.firstElement(kBeats);
    facts.beatType = time.firstElement(kBeatType);
    std::string scratch;
    const std::string_view beats = facts.beats.textView(scratch);
    const bool beatsDigits = IsDigits(beats);
    facts.beatsNumber = NumberOfText(beats);
    facts.beatsLength = beats.size();
    const std::string_view beatType = facts.beatType.textView(scratch);
    const bool beatTypeDigits = IsDigits(beatType);
    facts.beatTypeNumber = NumberOfText(beatType);
    facts.beatTypeLength = beatType.size();
    facts.digitsOnly = beatsDigits && beatTypeDigits;
}

// Whether two time signatures whose texts are plain digits have the same
// texts of beats and beat-type. Texts of one length up to nine digits are the
// same exactly when their numbers are.
bool SameTimeTexts(const SMeasureFacts& a, const SMeasureFacts& b)
{
    constexpr std::size_t kExactDigits = 9;
    if (a.beatsLength != b.beatsLength || a.beatTypeLength != b.beatTypeLength)
        return false;
    if (a.beatsLength <= kExactDigits && a.beatTypeLength <= kExactDigits)
        return a.beatsNumber == b.beatsNumber && a.beatTypeNumber == b.beatTypeNumber;
    std::string scratchA;
    std::string scratchB;
    if (a.beats.textView(scratchA) != b.beats.textView(scratchB))
        return false;
    return a.beatType.textView(scratchA) == b.beatType.textView(scratchB);
}

// Whether one of the clef's signs is the word "percussion": the sign's whole
// text, untrimmed.
bool IsPercussionClef(Node clef)
{
    std::string scratch;
    for (Node sign = clef.firstElement(kSign); !sign.isNull(); sign = sign.nextElement(kSign)) {
        if (sign.valueView(scratch) == "percussion")
            return true;
    }
    return false;
}

// The divisions, time signatures and clefs of one "attributes" of the measure.
void ReadAttributes(Node attributes, bool followsNote, SMeasureFacts& facts)
{
    // In the order of the kinds.
    static const NameSet kNames{"divisions", "time", "clef"};
    enum Kind { kDivisionsKind, kTimeKind, kClefKind };
    for (Node child = attributes.firstElement(kNames); !child.isNull(); child = child.nextElement(kNames)) {
        const int kind = child.nameIndexIn(kNames);
        if (kind == kDivisionsKind) {
            if (facts.divisions.isNull())
                facts.divisions = child;
        } else if (kind == kClefKind) {
            facts.percussionClef = facts.percussionClef || IsPercussionClef(child);
        } else if (facts.timeCount++ == 0) {
            facts.time = child;
            ReadFirstTime(child, facts);
            facts.timeFollowsNote = followsNote;
        }
    }
}

// Reads the measure into `facts`, which are new: the list of every
// measure's facts makes them in place.
void ReadMeasure(Node measure, SMeasureFacts& facts)
{
    // In the order of the kinds.
    static const NameSet kKinds{"note", "forward", "backup", "attributes"};
    enum Kind { kNoteKind, kForwardKind, kBackupKind, kAttributesKind };
    facts.measure = measure;
    bool noteOrForwardBefore = false;
    for (Node child = measure.firstElement(kKinds); !child.isNull(); child = child.nextElement(kKinds)) {
        switch (child.nameIndexIn(kKinds)) {
        case kNoteKind:
            // Once both are known, the notes' rests tell nothing more.
            if (!facts.sounding || !facts.restsOrMoves)
                (child.firstElement(kRest).isNull() ? facts.sounding : facts.restsOrMoves) = true;
            noteOrForwardBefore = true;
            break;
        case kForwardKind:
            facts.restsOrMoves = true;
            noteOrForwardBefore = true;
            break;
        case kBackupKind:
            facts.restsOrMoves = true;
            break;
        default:
            if (facts.firstAttributes.isNull()) {
                facts.firstAttributes = child;
                facts.attributesFollowNote = noteOrForwardBefore;
            }
            ReadAttributes(child, noteOrForwardBefore, facts);
            break;
        }
    }
    // Attributes cost more to read than elements, and most measures need
    // neither: the number matches a measure without a time signature to the
    // one it may take a copy from, which only a measure with a time or
    // without sounding notes takes part in; "implicit" only keeps a measure
    // from the trimming and the filling of measure rests, which a measure of
    // sounding notes alone never needs.
    if (facts.timeCount > 0 || !facts.sounding)
        facts.number = measure.attributeView("number").value_or(std::string_view());
    if (!facts.sounding || facts.restsOrMoves)
        facts.implicit = measure.attributeView("implicit") == "yes";
    facts.cleanTime = facts.timeCount == 1 && facts.digitsOnly && !facts.timeFollowsNote;
}

// divisions x beats x 4 / beat type, in divisions, without overflow.
std::int64_t MeasureLengthInDivisions(const SPartMeter& meter)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(meter.divisions, meter.beats, &product)
        || __builtin_mul_overflow(product, std::int64_t{4}, &product))
        product = std::numeric_limits<std::int64_t>::max();
    return product / meter.beatType;
}

void RecordTime(const SMeasureFacts& facts, SMeasureTimeRef& ref)
{
    if (facts.timeCount == 0)
        return;
    const bool clean = facts.cleanTime && facts.beatsNumber >= 1 && facts.beatTypeNumber >= 1;
    if (!clean)
        ref.conflicting = true;
    else if (ref.facts == nullptr)
        ref.facts = &facts;
    else if (ref.facts->number != facts.number || !SameTimeTexts(*ref.facts, facts))
        ref.conflicting = true;
}

// Places a copy of the position's time signature into the measure's first
// "attributes" (made when there is none), where MusicXML orders it: before
// the staff and clef settings. False when the tree refused a change.
bool CopyTimeInto(SMusicXmlImport& state, const SMeasureFacts& facts, const SMeasureFacts& ref)
{
    Node target = facts.firstAttributes;
    Node measure = facts.measure;
    if (target.isNull()) {
        target = measure.insertBefore(state.document->createElement("attributes"), measure.firstChild());
        if (target.isNull()) {
            state.Fail("A time signature could not be added to a measure");
            return false;
        }
    }
    Node copy = ref.time.clone();
    // The staff the original applied to says nothing about this part.
    if (!copy.removeAttribute("number")) {
        state.Fail("A time signature could not be copied");
        return false;
    }
    // The first child of these names, as their union selects it in document order.
    static const NameSet kAfterTime{
        "staves", "part-symbol", "instruments", "clef", "staff-details", "transpose", "directive", "measure-style"};
    if (target.insertBefore(copy, target.firstElement(kAfterTime)).isNull()) {
        state.Fail("A time signature could not be added to a measure");
        return false;
    }
    return true;
}

// Whether one of the note's rests says it lasts the whole measure.
bool IsMeasureRest(Node note)
{
    for (Node rest = note.firstElement(kRest); !rest.isNull(); rest = rest.nextElement(kRest)) {
        if (rest.anyAttribute("measure", [](std::string_view value) { return value == "yes"; }))
            return true;
    }
    return false;
}

void FillMeasureRests(SMusicXmlImport& state, Node measure, std::int64_t length)
{
    const std::string text = std::to_string(std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max()));
    // The durations of "note[rest/@measure='yes']/duration", in document order.
    for (Node note = measure.firstElement(kNote); !note.isNull(); note = note.nextElement(kNote)) {
        if (!IsMeasureRest(note))
            continue;
        for (Node duration = note.firstElement(kDuration); !duration.isNull();
            duration = duration.nextElement(kDuration)) {
            if (!duration.setText(text))
                state.Fail("A measure rest could not be given its length");
        }
    }
}

void NormalizeMeasure(SMusicXmlImport& state, const SMeasureFacts& facts, const SMeasureTimeRef* ref,
    SPartMeter& meter)
{
    const std::int64_t divisions = NumberOf(facts.divisions);
    if (divisions > 0)
        meter.divisions = divisions;

    const SMeasureFacts* time = facts.time.isNull() ? nullptr : &facts;
    if (time == nullptr && !facts.sounding && ref != nullptr && ref->facts != nullptr && !ref->conflicting
        && facts.number == ref->facts->number) {
        if (!CopyTimeInto(state, facts, *ref->facts))
            return;
        time = ref->facts;
    }

    if (time != nullptr) {
        meter.beats = time->beatsNumber;
        meter.beatType = time->beatTypeNumber;
        // A copied time is the measure's only one, with the plain numbers of
        // its original, and stands in the measure's first attributes.
        meter.clean = time == &facts ? facts.cleanTime : !facts.attributesFollowNote;
    }

    if (!meter.clean || meter.beats < 1 || meter.beatType < 1 || facts.implicit)
        return;
    const std::int64_t length = MeasureLengthInDivisions(meter);
    if (!facts.sounding)
        FillMeasureRests(state, facts.measure, length);
    if (facts.restsOrMoves)
        CheckMeasureTiming(state, facts.measure, length);
}

} // namespace

void NormalizeMusicXmlDom(SMusicXmlImport& state)
{
    if (!state.document)
        return;
    // The parts of "/score-partwise/part", each with its measures.
    const Node root = state.document->documentElement();
    if (root.elementName() != "score-partwise")
        return;
    std::vector<SMeasureFacts> measures;
    std::vector<std::size_t> partEnds;
    state.percussionParts.clear();
    for (Node part = root.firstElement(kPart); !part.isNull(); part = part.nextElement(kPart)) {
        bool percussion = false;
        for (Node measure = part.firstElement(kMeasure); !measure.isNull(); measure = measure.nextElement(kMeasure)) {
            ReadMeasure(measure, measures.emplace_back());
            percussion = percussion || measures.back().percussionClef;
        }
        partEnds.push_back(measures.size());
        if (percussion)
            state.percussionParts.push_back(part);
    }

    std::vector<SMeasureTimeRef> refs;
    std::size_t begin = 0;
    for (const std::size_t end : partEnds) {
        if (refs.size() < end - begin)
            refs.resize(end - begin);
        for (std::size_t i = begin; i < end; ++i)
            RecordTime(measures[i], refs[i - begin]);
        begin = end;
    }

    begin = 0;
    for (const std::size_t end : partEnds) {
        SPartMeter meter;
        for (std::size_t i = begin; i < end && !state.HasFailed(); ++i)
            NormalizeMeasure(state, measures[i], &refs[i - begin], meter);
        begin = end;
    }
}
