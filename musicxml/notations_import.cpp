// What a MusicXML note carries besides its pitch and length: a lyric
// syllable, an arpeggio stem, slurs, tuplet numbers, articulation symbols, a
// fingering and beams, each as one of the program's own notation elements in
// the note's part.
#include "musicxml/converters.h"
#include "model/element_views.h"
#include "musicxml/xml_lookup.h"

#include "model/factories.h"
#include "platform/numbers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

using platform::xml::Node;
using platform::xml::NameSet;

// The names the walks of this file look for.
const NameSet kArpeggiate{"arpeggiate"};
const NameSet kSlur{"slur"};
const NameSet kTuplet{"tuplet"};
const NameSet kActualNotes{"actual-notes"};
const NameSet kArticulations{"articulations"};
const NameSet kTechnical{"technical"};
const NameSet kLyricParts{"text", "syllabic"};
const NameSet kBeam{"beam"};

// The marks the steps read under a note's notations, in the order of the
// places of NoteStep::marks.
const NameSet kMarks{"arpeggiate", "slur", "tuplet", "articulations", "technical"};
enum Mark { kArpeggiateMark, kSlurMark, kTupletMark, kArticulationsMark, kTechnicalMark };

// The arpeggio stem: its end height in page units (0.01 mm) and its shape word.
constexpr std::int32_t kArpeggioEndHeight = 200;
constexpr std::int32_t kArpeggioShape = 1;

// The text of a tuplet number whose note does not say how many notes it has.
constexpr std::string_view kDefaultTupletCount = "3";

// What one notation step needs: the note, its part and the context.
struct NoteStep {
    SMusicXmlImport& state;
    SXmlImportContext& context;
    const SNoteChildren& children;
    CMIDItrack& part;
    // The first mark of each kind under the note's first notations, found in
    // one walk over it; a note seldom has more notations than one.
    std::array<Node, 5> marks;
};

// The first mark of the kind named `name` under the note's notations.
Node FirstMark(const NoteStep& step, Mark kind, const NameSet& name)
{
    const Node found = step.marks[kind];
    return found.isNull() ? FirstNamedUnder(step.children.notations().nextOfSameName(), name) : found;
}

// Visits every mark of the kind named `name` under the note's notations, in
// document order.
template <typename Visit>
void ForEachMark(const NoteStep& step, Mark kind, const NameSet& name, Visit&& visit)
{
    for (Node mark = step.marks[kind]; !mark.isNull(); mark = mark.nextElement(name))
        visit(mark);
    ForEachUnder(step.children.notations().nextOfSameName(), name, visit);
}

// The first lyric's first text; the last syllable of a word ("single" or
// "end") is followed by a blank, the syllables inside a word are not. A lyric
// without a syllabic is a whole word, as MusicXML reads a missing one as
// "single".
void ImportLyric(SXmlImportContext& context, const SNoteChildren& children, CMIDItrack& part)
{
    const Node lyric = children.lyric();
    if (lyric.isNull())
        return;
    platform::xml::FirstChildren<2> found;
    found.readFrom(lyric, kLyricParts);
    std::string text = TextOf(found[0]);
    std::string scratch;
    const std::string_view syllabic = WordOf(found[1], scratch);
    if (syllabic.empty() || syllabic == "single" || syllabic == "end")
        text += ' ';
    part.Add(AddMode::Insert, TextElement(context, tn_type::Lyric, context.currentTick, std::move(text), "LYRIC"));
}

// One arpeggio stem at the chord's start, however many of its notes carry
// the sign.
void ImportArpeggio(const NoteStep& step)
{
    if (FirstMark(step, kArpeggiateMark, kArpeggiate).isNull())
        return;
    const bool chordMember = !step.children.chord().isNull();
    auto stem = NewElement(step.context, tn_type::Stem);
    stem->time = chordMember ? step.context.chordStartTick : step.context.currentTick;
    AsStem(*stem).SetBendAmount(kArpeggioEndHeight);
    AsStem(*stem).SetBendKind(kArpeggioShape);
    stem->ndata = 6;
    step.part.Add(AddMode::ReplaceSameTime, std::move(stem));
}

// Slurs by number 1 to 32: a start marks the note's tick; a stop makes a slur
// from the mark to the note and marks its own tick for the next stop. A chord
// member starts with its chord, so that the slur begins and ends at notes.
void ImportSlurs(const NoteStep& step)
{
    auto& starts = step.context.slurStartTicks;
    const std::int32_t tick = !step.children.chord().isNull() ? step.context.chordStartTick : step.context.currentTick;
    ForEachMark(step, kSlurMark, kSlur, [&](const Node& slur) {
        const auto numberText = slur.attributeView("number");
        const std::int32_t number = numberText ? platform::atoiCompat(*numberText) : 1;
        if (number < 1 || number > static_cast<std::int32_t>(starts.size()))
            return;
        std::int32_t& start = starts[static_cast<std::size_t>(number - 1)];
        const std::string_view type = AttributeWord(slur, "type");
        if (type == "start") {
            start = tick;
        } else if (type == "stop") {
            const std::int32_t duration = tick - start;
            if (duration > 0)
                step.part.Add(AddMode::Insert, CreateSlurElement(start, duration));
            start = tick;
        }
    });
}

// A tuplet's number, midway between the starts of its first and last notes.
// One start serves every tuplet, whatever its number.
void ImportTuplets(const NoteStep& step)
{
    ForEachMark(step, kTupletMark, kTuplet, [&](const Node& tuplet) {
        const std::string_view type = AttributeWord(tuplet, "type");
        if (type == "start") {
            step.context.tupletStartTick = step.context.currentTick;
        } else if (type == "stop") {
            std::string count = TextOf(FirstNamedUnder(step.children.timeModification(), kActualNotes));
            if (count.empty())
                count = kDefaultTupletCount;
            const std::int32_t start = step.context.tupletStartTick;
            const std::int32_t tick = start + (step.context.currentTick - start) / 2;
            step.part.Add(AddMode::Insert,
                TextElement(step.context, tn_type::Text, tick, std::move(count), "ANTIMETRIC"));
        }
    });
}

// The symbol name of an articulation: most are named as in MusicXML; the
// staccatissimo wedge points to the side of the hand that plays it.
std::string ArticulationSymbol(std::string_view name, bool leftHand)
{
    if (name == "accent")
        return "l-accent";
    if (name == "staccatissimo")
        return leftHand ? "stac-l" : "stac-r";
    return std::string(name);
}

void ImportArticulations(const NoteStep& step)
{
    const Node articulations = FirstMark(step, kArticulationsMark, kArticulations);
    // Elements only: a comment among the articulations names no symbol.
    for (Node articulation = articulations.firstElement(); !articulation.isNull();
        articulation = articulation.nextElement()) {
        const std::string symbol = ArticulationSymbol(articulation.elementName(), step.part.leftHand != 0);
        step.part.Add(AddMode::Insert, CreateSymbolElement(step.context.currentTick, symbol, "ARTIC"));
    }
}

void ImportFingering(const NoteStep& step)
{
    // The first of "technical/fingering" under the notations.
    static const NameSet kFingering{"fingering"};
    Node found = FirstNamedUnder(step.marks[kTechnicalMark], kFingering);
    for (Node notations = step.children.notations().nextOfSameName(); !notations.isNull() && found.isNull();
        notations = notations.nextOfSameName())
        found = FirstNamedUnder(notations.firstElement(kTechnical), kFingering);
    std::string fingering = TextOf(found);
    if (!fingering.empty())
        step.part.Add(AddMode::Insert,
            TextElement(step.context, tn_type::RichText, step.context.currentTick, std::move(fingering), "FINGERING"));
}

// A beam that spans exactly one beat from a beat's start is what the layout
// draws anyway; u is the measure length over the beat type.
bool IsPlainBeat(const SXmlImportContext& context, std::int32_t start, std::int32_t duration)
{
    const std::int64_t unit = std::int64_t{context.measureLength} / context.beatType;
    return unit != 0 && duration == unit && start % unit == 0;
}

CMIDItrack* CurrentPart(const SXmlImportContext& context)
{
    return context.currentPartMap != nullptr ? context.currentPartMap->part : nullptr;
}

// Whether one of the beam's "number" attributes is the number 1. Nearly
// every beam has a single one that reads "1", which the first look answers.
bool IsBeamNumberOne(Node beam)
{
    return beam.attributeView("number") == "1" || beam.anyAttribute("number", &IsXPathNumberOne);
}

// The first beam numbered 1, as "beam[@number = 1]" finds it.
Node FirstBeamNumberOne(Node beam)
{
    while (!beam.isNull() && !IsBeamNumberOne(beam))
        beam = beam.nextElement(kBeam);
    return beam;
}

} // namespace

void ImportNoteNotations(SMusicXmlImport& state, SXmlImportContext& context)
{
    ImportNoteNotationsFrom(state, context, ReadNoteChildren(context.currentNode));
}

void ImportNoteNotationsFrom(SMusicXmlImport& state, SXmlImportContext& context, const SNoteChildren& children)
{
    CMIDItrack* part = CurrentPart(context);
    if (part == nullptr)
        return;
    ImportLyric(context, children, *part);
    // Every step but the lyric reads the notations, which most notes lack.
    if (children.notations().isNull())
        return;
    NoteStep step{state, context, children, *part, {}};
    children.notations().firstElementsNamed(kMarks, step.marks);
    using Converter = void (*)(const NoteStep&);
    static constexpr std::array<Converter, 5> kSteps{
        ImportArpeggio, ImportSlurs, ImportTuplets, ImportArticulations, ImportFingering};
    for (const Converter convert : kSteps)
        convert(step);
}

void ImportNoteBeam(SMusicXmlImport& state, SXmlImportContext& context)
{
    ImportNoteBeamFrom(state, context, ReadNoteChildren(context.currentNode));
}

void ImportNoteBeamFrom(SMusicXmlImport&, SXmlImportContext& context, const SNoteChildren& children)
{
    Node found = FirstBeamNumberOne(children.beam());
    if (found.isNull())
        found = children.tuplet();
    if (found.isNull())
        return;
    std::string scratch;
    const std::string_view value = WordOf(found, scratch);
    if (value == "begin" || value == "start") {
        context.beamStartTick = context.chordStartTick;
        return;
    }
    if (value != "end" && value != "stop")
        return;
    CMIDItrack* part = CurrentPart(context);
    const std::int32_t start = context.beamStartTick;
    // A beam that would end before it starts comes from a start of another
    // part: the start tick is kept across parts.
    const std::int32_t duration = context.currentTick - start;
    if (part == nullptr || duration <= 0 || context.beatType == 0 || context.suppressXmlNoteBeams
        || IsPlainBeat(context, start, duration))
        return;
    auto beam = NewElement(context, tn_type::Beam);
    beam->time = start;
    beam->duration = duration;
    AsBeam(*beam).SetSubdivision(0);
    AsBeam(*beam).SetFlags(WordOf(BeamFlag::Once));
    beam->ndata = 2;
    part->Add(AddMode::Insert, std::move(beam));
}
