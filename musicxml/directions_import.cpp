// "direction" and "harmony" elements of a measure: tempo and velocity from a
// sound, crescendo and diminuendo wedges, words, dynamics, sustain pedal and
// chord symbols.
#include "musicxml/converters.h"
#include "model/element_views.h"
#include "musicxml/measure_timing.h"
#include "musicxml/xml_lookup.h"

#include "model/factories.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

using platform::xml::Node;
using platform::xml::NameSet;

constexpr std::int32_t kDefaultBpm = 120;
constexpr std::int32_t kSustainController = 64;
constexpr std::int32_t kPedalDown = 127;

// Where an element of the direction or harmony lies: the current tick moved
// by its first "offset" (divisions of the staff; none is 0). Below 0 when the
// offset reaches back before the score's start; the part then refuses the
// element.
std::int32_t OffsetTick(const SXmlImportContext& context, Node offsetNode)
{
    const std::int32_t offset = DivisionsToTicks(context, NumberOf(offsetNode));
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{context.currentTick} + offset, kMaxImportTick));
}

CMIDItrack* CurrentPart(const SXmlImportContext& context)
{
    return context.currentPartMap != nullptr ? context.currentPartMap->part : nullptr;
}

// What one step of a direction needs: the direction, the tick of what it
// makes and the part that receives it (null when the staff has none).
struct DirectionStep {
    SMusicXmlImport& state;
    SXmlImportContext& context;
    // The direction's first "sound".
    Node sound;
    // The first mark of each kind under the direction-types, in the order of
    // kMarks.
    std::array<Node, 6> marks;
    std::int32_t tick;
    CMIDItrack* part;
};

// The marks of a direction, in the order of the places of DirectionStep::marks.
const NameSet kMarks{"wedge", "words", "dynamics", "pedal", "segno", "coda"};
enum Mark { kWedgeMark, kWordsMark, kDynamicsMark, kPedalMark, kSegnoMark, kCodaMark };

// The first mark of each kind under the first "direction-type" or, where it
// has none, under the later ones: what "direction-type/wedge" and the like
// select.
std::array<Node, 6> MarksUnder(Node directionType)
{
    std::array<Node, 6> marks;
    platform::xml::FirstChildren<6> found;
    for (Node type = directionType; !type.isNull(); type = type.nextOfSameName()) {
        found.readFrom(type, kMarks);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (marks[i].isNull() && found.has(i))
                marks[i] = found[i];
        }
    }
    return marks;
}

// A sound: a Tempo element in part 0, and the velocity of later notes from
// its dynamics, used as it stands.
void ImportSound(const DirectionStep& step)
{
    const Node sound = step.sound;
    if (sound.isNull())
        return;
    const std::int32_t bpm = platform::atoiCompat(AttributeWord(sound, "tempo"));
    if (step.context.globalPart != nullptr) {
        auto tempo = NewElement(step.context, tn_type::Tempo);
        tempo->time = step.tick;
        // No tempo, or none that runs forward, is the default tempo.
        tempo->SetTempoBpm(bpm > 0 ? bpm : kDefaultBpm);
        ReplaceInGlobalPart(step.context, std::move(tempo));
    }
    if (const auto dynamics = sound.attributeView("dynamics"))
        step.context.currentVelocity = platform::atoiCompat(*dynamics);
}

// A wedge ends the open one at its tick; a crescendo or diminuendo opens a
// new one.
void ImportWedge(const DirectionStep& step)
{
    const Node wedge = step.marks[kWedgeMark];
    if (wedge.isNull())
        return;
    if (step.context.openWedge != nullptr) {
        step.context.openWedge->duration = step.tick - step.context.openWedge->time;
        step.context.openWedge = nullptr;
    }
    const std::string_view type = AttributeWord(wedge, "type");
    const bool louder = type == "crescendo";
    // A stop (or any other type) only ends the open wedge.
    if ((!louder && type != "decrescendo" && type != "diminuendo") || step.part == nullptr)
        return;
    auto crescendo = CreateCrescendoElement(step.tick, 0, louder ? 0 : 1);
    CMIDIevent* opened = crescendo.get();
    if (step.part->Add(AddMode::Insert, std::move(crescendo)) >= 0)
        step.context.openWedge = opened;
}

// The repeat signs of the symbol font, and the codes that music fonts give
// them in a direction's words (UTF-8).
struct SRepeatSign {
    Mark element;
    std::string_view symbol;
    std::string_view musicFontCode;
};
constexpr std::array<SRepeatSign, 2> kRepeatSigns{{
    {kSegnoMark, "segno", "\xEE\x81\x87"},
    {kCodaMark, "coda", "\xEE\x81\x88"},
}};

// A segno or coda sign left of the bar line, as the measure menu writes one.
void AddRepeatSign(const DirectionStep& step, std::string_view symbol)
{
    if (step.context.globalPart == nullptr)
        return;
    auto sign = NewElement(step.context, tn_type::Symbol);
    sign->time = step.tick;
    sign->text = symbol;
    sign->profile = "MEASLEFT";
    step.context.globalPart->Add(AddMode::Insert, std::move(sign));
}

void ImportRepeatSigns(const DirectionStep& step)
{
    for (const SRepeatSign& sign : kRepeatSigns) {
        if (!step.marks[sign.element].isNull())
            AddRepeatSign(step, sign.symbol);
    }
}

// Words are a text; a segno or coda that a music font writes in them becomes
// the sign itself, as the symbol font draws it, and leaves the words.
void ImportWords(const DirectionStep& step)
{
    const Node words = step.marks[kWordsMark];
    if (words.isNull())
        return;
    std::string text = words.text();
    bool signOnly = false;
    for (const SRepeatSign& sign : kRepeatSigns) {
        for (std::size_t at = text.find(sign.musicFontCode); at != std::string::npos;
            at = text.find(sign.musicFontCode)) {
            text.erase(at, sign.musicFontCode.size());
            AddRepeatSign(step, sign.symbol);
            signOnly = true;
        }
    }
    signOnly = signOnly && text.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!signOnly && step.part != nullptr)
        step.part->Add(AddMode::Insert,
            TextElement(step.context, tn_type::Text, step.tick, platform::utf8ToCp1252(text), "INSTR"));
}

// Dynamics are named by their first child element (p, mf, sfz, ...), except
// for other dynamics, which give their own text; an empty dynamics names
// nothing and makes nothing.
void ImportDynamics(const DirectionStep& step)
{
    const Node dynamics = step.marks[kDynamicsMark];
    const Node mark = dynamics.firstElement();
    if (mark.isNull() || step.part == nullptr)
        return;
    std::string text = mark.elementName() == "other-dynamics" ? mark.textCp1252() : std::string(mark.elementName());
    if (!text.empty())
        step.part->Add(AddMode::Insert,
            TextElement(step.context, tn_type::Text, step.tick, std::move(text), "DYNAMIC"));
}

// Whether the part holds a pressed sustain pedal at the tick.
bool HasPedalDownAt(const CMIDItrack& part, std::int32_t tick)
{
    for (int i = part.LowerBound(tick); i < part.GetSize() && part.GetAt(i)->time == tick; ++i) {
        const CMIDIevent& element = *part.GetAt(i);
        if (element.TypeCode() == tn_type::Controller && element.ndata >= 2
            && AsController(element).Number() == kSustainController && AsController(element).Value() != 0)
            return true;
    }
    return false;
}

// A pedal start presses the sustain pedal unless it is pressed at the tick
// already; every other pedal type releases it, replacing a press at the tick.
void ImportPedal(const DirectionStep& step)
{
    const Node pedal = step.marks[kPedalMark];
    if (pedal.isNull() || step.part == nullptr)
        return;
    const bool down = AttributeWord(pedal, "type") == "start";
    auto controller = NewElement(step.context, tn_type::Controller);
    controller->time = step.tick;
    AsController(*controller).SetNumber(kSustainController);
    AsController(*controller).SetValue(down ? kPedalDown : 0);
    controller->ndata = 2;
    if (!down)
        step.part->Add(AddMode::ReplaceSameTime | ReplaceTest::Data0, std::move(controller));
    else if (!HasPedalDownAt(*step.part, step.tick))
        step.part->Add(AddMode::ReplaceSameTime | ReplaceTest::Data, std::move(controller));
}

// ---- harmonies ------------------------------------------------------------

struct ChordKind {
    std::string_view kind;
    std::string_view suffix;
};

// The chord suffix of each MusicXML chord kind, as the chord commands read it.
constexpr std::array<ChordKind, 30> kChordKinds{{
    {"none", ""},
    {"major", ""},
    {"minor", "m"},
    {"augmented", "aug"},
    {"diminished", "dim"},
    {"dominant", "7"},
    {"major-seventh", "maj7"},
    {"minor-seventh", "m7"},
    {"diminished-seventh", "dim7"},
    {"half-diminished", "m7b5"},
    {"minor-11th", "m11"},
    {"major-11th", "maj11"},
    {"major-13th", "maj13"},
    {"dominant-sharp-9", "7#9"},
    {"sus4add7", "7sus4"},
    {"major-minor", "m(maj7)"},
    {"suspended-fourth", "sus4"},
    {"suspended-second", "sus2"},
    {"power", "5"},
    {"minor-sixth", "m6"},
    {"major-sixth", "6"},
    {"minor-ninth", "m9"},
    {"major-ninth", "maj9"},
    {"dominant-ninth", "9"},
    {"dominant-11th", "11"},
    {"dominant-13th", "13"},
    {"minor-13th", "m13"},
    {"dominant-flat-9", "7b9"},
    {"altered", "7alt"},
    {"sus2add7", "7sus2"},
}};

const ChordKind* FindChordKind(std::string_view kind)
{
    const auto found = std::find_if(kChordKinds.begin(), kChordKinds.end(),
        [kind](const ChordKind& each) { return each.kind == kind; });
    return found != kChordKinds.end() ? &*found : nullptr;
}

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// The accidental of a root, bass or degree alteration; none beyond double ones.
std::string_view AlterationText(std::int32_t alteration)
{
    switch (alteration) {
    case -2: return "bb";
    case -1: return "b";
    case 1: return "#";
    case 2: return "##";
    default: return "";
    }
}

// The suffix of the kind, or the kind's own text for a kind the table lacks,
// followed by the first degree's alteration or addition.
std::string ChordSuffix(Node kind, Node degree)
{
    const ChordKind* known = FindChordKind(LowerCase(kind.textCp1252()));
    std::string suffix = known != nullptr ? std::string(known->suffix) : LowerCase(Cp1252Of(AttributeWord(kind, "text")));
    // In the order of the places.
    static const NameSet kDegreeParts{"degree-value", "degree-alter", "degree-type"};
    std::array<Node, 3> parts;
    degree.firstElementsNamed(kDegreeParts, parts);
    const auto& [valueNode, alter, type] = parts;
    const std::string value = TextOf(valueNode);
    if (!value.empty()) {
        const std::int32_t alteration = NumberOf(alter);
        std::string scratch;
        if (alteration != 0)
            suffix += std::string(AlterationText(alteration)) + value;
        else if (WordOf(type, scratch) == "add")
            suffix += "add" + value;
    }
    // A kind text that names a kind stands for that kind's suffix.
    if (const ChordKind* named = FindChordKind(suffix); named != nullptr)
        suffix = named->suffix;
    return suffix;
}

} // namespace

void ImportDirection(SMusicXmlImport& state, SXmlImportContext& context)
{
    // In the order of the places.
    static const NameSet kParts{"direction-type", "sound", "offset"};
    platform::xml::FirstChildren<3> parts;
    parts.readFrom(context.currentNode, kParts);
    const Node directionType = parts[0];
    const Node sound = parts[1];
    const Node offset = parts[2];
    const DirectionStep step{
        state, context, sound, MarksUnder(directionType), OffsetTick(context, offset), CurrentPart(context)};
    using Converter = void (*)(const DirectionStep&);
    static constexpr std::array<Converter, 6> kSteps{
        ImportSound, ImportWedge, ImportWords, ImportDynamics, ImportPedal, ImportRepeatSigns};
    for (const Converter convert : kSteps)
        convert(step);
}

bool ImportHarmony(SMusicXmlImport&, SXmlImportContext& context)
{
    const Node harmony = context.currentNode;
    // Without its kind a harmony names no chord: like an empty dynamics it
    // makes nothing, and the rest of the file is read.
    // In the order of the places.
    static const NameSet kHarmonyParts{"kind", "root", "bass", "degree", "offset"};
    static const NameSet kRootStep{"root-step"};
    static const NameSet kRootAlter{"root-alter"};
    static const NameSet kBassStep{"bass-step"};
    static const NameSet kBassAlter{"bass-alter"};
    std::array<Node, 5> parts;
    harmony.firstElementsNamed(kHarmonyParts, parts);
    const auto& [kind, root, bassNode, degree, offset] = parts;
    if (kind.isNull())
        return true;
    std::string chord = TextOf(FirstNamedUnder(root, kRootStep))
        + std::string(AlterationText(NumberOf(FirstNamedUnder(root, kRootAlter)))) + ChordSuffix(kind, degree);
    const std::string bass = TextOf(FirstNamedUnder(bassNode, kBassStep));
    if (!bass.empty())
        chord += "/" + bass + std::string(AlterationText(NumberOf(FirstNamedUnder(bassNode, kBassAlter))));
    if (CMIDItrack* part = CurrentPart(context); part != nullptr)
        part->Add(AddMode::Insert,
            TextElement(context, tn_type::Text, OffsetTick(context, offset), std::move(chord), "CHORD"));
    return true;
}
