#include "musicxml/dom_prepass.h"

#include "musicxml/measure_timing.h"
#include "musicxml/xml_lookup.h"
#include "platform/numbers.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::xml::Node;
using platform::xml::NameSet;

// The names the walks of this file look for.
const NameSet kNote{"note"};
const NameSet kDuration{"duration"};
const NameSet kRest{"rest"};

const NameSet kAttributes{"attributes"};
const NameSet kTime{"time"};
const NameSet kDivisions{"divisions"};

// The first clean time signature met at one measure position, in part order.
struct SMeasureTimeRef {
    Node time;
    std::string measureNumber;
    std::string beats;
    std::string beatType;
    bool conflicting = false;
};

// The meter carried from measure to measure within one part.
struct SPartMeter {
    std::int64_t divisions = 1;
    std::int64_t beats = 4;
    std::int64_t beatType = 4;
    bool clean = false;
};

bool IsDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::vector<Node> Measures(Node part)
{
    static const NameSet kMeasure{"measure"};
    std::vector<Node> measures;
    for (Node measure = part.firstElement(kMeasure); !measure.isNull(); measure = measure.nextElement(kMeasure))
        measures.push_back(measure);
    return measures;
}

// The measure's time signatures, as "attributes/time" selects them.
std::vector<Node> TimesOf(Node measure)
{
    std::vector<Node> times;
    ForEachUnder(measure.firstElement(kAttributes), kTime, [&times](const Node& time) { times.push_back(time); });
    return times;
}

// What the pre-pass needs to know of a measure's notes and moves.
struct SMeasureContent {
    // A note that is no rest, as "note[not(rest)]" asks.
    bool sounding = false;
    // A rest, a backup or a forward: without one the trimming has nothing
    // it could change.
    bool restsOrMoves = false;
};

SMeasureContent ContentOf(Node measure)
{
    // A note first, then the moves.
    static const NameSet kKinds{"note", "backup", "forward"};
    SMeasureContent content;
    for (Node child = measure.firstElement(kKinds); !child.isNull(); child = child.nextElement(kKinds)) {
        if (child.nameIndexIn(kKinds) == 0)
            (child.firstElement(kRest).isNull() ? content.sounding : content.restsOrMoves) = true;
        else
            content.restsOrMoves = true;
        if (content.sounding && content.restsOrMoves)
            break;
    }
    return content;
}

// Whether a note or a forward comes before `node` among its siblings.
bool FollowsNoteOrForward(Node node)
{
    if (node.isNull())
        return false;
    for (Node sibling = node.parent().firstElement(); !sibling.isNull() && sibling != node;
        sibling = sibling.nextElement()) {
        const std::string_view name = sibling.elementName();
        if (name == "note" || name == "forward")
            return true;
    }
    return false;
}

// A time signature that states the meter of its whole measure: the only one
// there (`timesInMeasure` counts them), with plain numbers, before any note
// or forward of the measure. The count is taken once per measure, so that a
// measure's time signatures are looked at in linear time.
bool IsCleanTime(std::size_t timesInMeasure, Node time, const std::string& beats, const std::string& beatType)
{
    return timesInMeasure == 1 && IsDigits(beats) && IsDigits(beatType) && !FollowsNoteOrForward(time.parent());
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

void RecordTimes(const std::vector<Node>& measures, std::vector<SMeasureTimeRef>& refs)
{
    if (refs.size() < measures.size())
        refs.resize(measures.size());
    for (std::size_t i = 0; i < measures.size(); ++i) {
        SMeasureTimeRef& ref = refs[i];
        const std::string number = GetXmlNumberAttrW(measures[i]);
        const std::vector<Node> times = TimesOf(measures[i]);
        for (const Node& time : times) {
            const std::string beats = GetXmlChildTextW(time, "beats");
            const std::string beatType = GetXmlChildTextW(time, "beat-type");
            const bool clean = IsCleanTime(times.size(), time, beats, beatType)
                && platform::atoiCompat(beats) >= 1 && platform::atoiCompat(beatType) >= 1;
            if (!clean)
                ref.conflicting = true;
            else if (ref.time.isNull())
                ref = {time, number, beats, beatType, ref.conflicting};
            else if (ref.measureNumber != number || ref.beats != beats || ref.beatType != beatType)
                ref.conflicting = true;
        }
    }
}

// Places a copy of the position's time signature into the measure's first
// "attributes" (made when there is none), where MusicXML orders it: before
// the staff and clef settings. Returns the placed copy.
Node CopyTimeInto(SMusicXmlImport& state, Node measure, const SMeasureTimeRef& ref)
{
    Node target = measure.firstElement(kAttributes);
    if (target.isNull()) {
        target = measure.insertBefore(state.document->createElement("attributes"), measure.firstChild());
        if (target.isNull()) {
            state.Fail("A time signature could not be added to a measure");
            return {};
        }
    }
    Node copy = ref.time.clone();
    // The staff the original applied to says nothing about this part.
    if (!copy.removeAttribute("number")) {
        state.Fail("A time signature could not be copied");
        return {};
    }
    const Node before = SelectXmlNode(state, target,
        "staves | part-symbol | instruments | clef | staff-details | transpose | directive | measure-style");
    Node placed = target.insertBefore(copy, before);
    if (placed.isNull())
        state.Fail("A time signature could not be added to a measure");
    return placed;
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

void NormalizeMeasure(SMusicXmlImport& state, Node measure, const SMeasureTimeRef* ref, SPartMeter& meter)
{
    const Node attributes = measure.firstElement(kAttributes);
    const std::int64_t divisions = NumberOf(FirstNamedUnder(attributes, kDivisions));
    if (divisions > 0)
        meter.divisions = divisions;

    Node time = FirstNamedUnder(attributes, kTime);
    const SMeasureContent content = ContentOf(measure);
    const bool sounding = content.sounding;
    if (time.isNull() && !sounding && ref != nullptr && !ref->time.isNull() && !ref->conflicting
        && GetXmlNumberAttrW(measure) == ref->measureNumber)
        time = CopyTimeInto(state, measure, *ref);

    if (!time.isNull()) {
        const std::string beats = GetXmlChildTextW(time, "beats");
        const std::string beatType = GetXmlChildTextW(time, "beat-type");
        meter.beats = platform::atoiCompat(beats);
        meter.beatType = platform::atoiCompat(beatType);
        meter.clean = IsCleanTime(TimesOf(measure).size(), time, beats, beatType);
    }

    const bool implicit = measure.attributeView("implicit") == "yes";
    if (!meter.clean || meter.beats < 1 || meter.beatType < 1 || implicit)
        return;
    const std::int64_t length = MeasureLengthInDivisions(meter);
    if (!sounding)
        FillMeasureRests(state, measure, length);
    if (content.restsOrMoves)
        CheckMeasureTiming(state, measure, length);
}

} // namespace

void NormalizeMusicXmlDom(SMusicXmlImport& state)
{
    if (!state.document)
        return;
    const Node root = state.document->root();
    const std::vector<Node> parts = SelectXmlNodes(state, root, "/score-partwise/part");

    std::vector<SMeasureTimeRef> refs;
    for (const Node& part : parts)
        RecordTimes(Measures(part), refs);

    for (const Node& part : parts) {
        SPartMeter meter;
        const std::vector<Node> measures = Measures(part);
        for (std::size_t i = 0; i < measures.size() && !state.HasFailed(); ++i)
            NormalizeMeasure(state, measures[i], i < refs.size() ? &refs[i] : nullptr, meter);
    }
}
