// "attributes" and "barline" elements of a measure: divisions, meter, key
// signatures with their mode, the hand a clef gives a staff, and the markers
// of repeats, volta endings and the final bar.
#include "musicxml/converters.h"
#include "musicxml/measure_timing.h"
#include "musicxml/xml_lookup.h"

#include "model/factories.h"
#include "platform/arithmetic.h"
#include "platform/numbers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

using platform::xml::Node;
using platform::xml::NameSet;
using names::kBeatType;
using names::kBeats;
using names::kClef;
using names::kSign;

// The names the walks of this file look for.
const NameSet kChromatic{"chromatic"};
const NameSet kOctaveChange{"octave-change"};
const NameSet kFifths{"fifths"};
const NameSet kMode{"mode"};
const NameSet kTranspose{"transpose"};
const NameSet kKey{"key"};
const NameSet kBarStyle{"bar-style"};

// More key-signature symbols than this are never drawn for one key.
constexpr std::int32_t kMaxKeySymbols = 12;
// A transposition beyond the keyboard's range means nothing more.
constexpr std::int64_t kHighestKey = 127;

constexpr auto& Saturate = platform::saturateToInt32;

// The key of the j-th accidental of a key signature (j from 0), in the octave
// above middle C: sharps F C G D A E B, flats B E A D G C F, repeating.
std::int32_t KeySymbolKey(bool sharps, std::int32_t j)
{
    return sharps ? 60 + (7 * j + 6) % 12 : 60 + (5 * j + 10) % 12;
}

// The symbol name of a key mode: the church modes have names of their own,
// every other mode (major and minor among them) is named by its text.
std::string ModeIdentifier(Node modeNode)
{
    std::string scratch;
    const std::string_view mode = WordOf(modeNode, scratch);
    struct ModeName {
        std::string_view mode;
        std::string_view identifier;
    };
    static constexpr std::array<ModeName, 7> kModes{{
        {"", "major"},
        {"ionian", "ionic"},
        {"dorian", "doric"},
        {"phrygian", "phrygic"},
        {"lydian", "lydic"},
        {"mixolydian", "mixolydic"},
        {"aeolian", "aeolic"},
    }};
    const auto found = std::find_if(kModes.begin(), kModes.end(),
        [&mode](const ModeName& each) { return each.mode == mode; });
    return found != kModes.end() ? std::string(found->identifier) : TextOf(modeNode);
}

// Where the key-mode symbol of a key sits: the tonic in the octave from C#4
// to B5 (61 to 83). The remainders keep the sign of the fifths.
std::int32_t KeyModePitch(std::int32_t fifths, bool minor)
{
    const std::int32_t tonic = (fifths % 12) * 7 - (minor ? 3 : 0);
    return tonic % 12 + 72;
}

// A symbol at `tick` hanging on the note of key `key`.
std::unique_ptr<CMIDIevent> NoteSymbol(std::int32_t tick, std::string_view name, std::int32_t key)
{
    auto symbol = CreateSymbolElement(tick, name);
    symbol->pos[0].Set(CObjPos::KindNote, key, 0, 0, 0, false);
    return symbol;
}

// Divisions: a positive count becomes the divisions per quarter of every
// staff of the part, since "divisions" belongs to the part as a whole (the
// driver hands "attributes" the map of the part's first staff).
void ImportDivisions(SMusicXmlImport& state, SXmlImportContext& context, Node count)
{
    const std::int32_t divisions = NumberOf(count);
    // A count below 1 would stop or reverse time on the staff.
    if (divisions <= 0)
        return;
    for (const auto& map : state.partMaps) {
        if (map->partIndex == context.partIndex)
            map->m_Div = divisions;
    }
}

// Transposing instruments: the notes are written "chromatic" semitones and
// "octave-change" octaves away from what they sound, and the score holds what
// they sound. A "transpose" with a "number" is for that staff only.
void ImportTranspose(SMusicXmlImport& state, SXmlImportContext& context, Node transpose)
{
    const std::int64_t semitones = std::int64_t{NumberOf(transpose.firstElement(kChromatic))}
        + 12 * std::int64_t{NumberOf(transpose.firstElement(kOctaveChange))};
    const auto shift = static_cast<std::int32_t>(std::clamp<std::int64_t>(semitones, -kHighestKey, kHighestKey));
    if (const auto number = transpose.attributeView("number")) {
        const std::int32_t staff = platform::atoiCompat(*number);
        SPartMap* map = staff >= 1 ? PartMapOf(state, context, staff - 1) : nullptr;
        if (map != nullptr)
            map->transpose = shift;
        return;
    }
    for (const auto& map : state.partMaps) {
        if (map->partIndex == context.partIndex)
            map->transpose = shift;
    }
}

// The key that sounds where a transposing staff's key signature is written:
// moved by the fifths its semitones make, and kept within seven accidentals.
std::int32_t ConcertFifths(std::int32_t fifths, std::int32_t transpose)
{
    if (transpose % 12 == 0)
        return fifths;
    // A semitone is seven fifths (7 x 7 = 49 semitones, one above 4 octaves).
    const std::int64_t moved = std::int64_t{fifths} + (transpose % 12) * 7;
    const std::int64_t sharps = (moved % 12 + 12) % 12; // 0 .. 11
    return static_cast<std::int32_t>(sharps > 6 ? sharps - 12 : sharps);
}

// The meter in force and a Time Sig element in part 0 at the current tick.
// `time` is the first "time" of the attributes; null when there is none.
void ImportTime(SXmlImportContext& context, Node time)
{
    if (time.isNull())
        return;
    context.beats = NumberOf(FirstNamedUnder(time, kBeats));
    context.beatType = NumberOf(FirstNamedUnder(time, kBeatType));
    if (context.beatType != 0 && context.score != nullptr) {
        const std::int64_t length = std::int64_t{context.score->division} * context.beats * 4 / context.beatType;
        context.measureLength
            = static_cast<std::int32_t>(std::clamp<std::int64_t>(length, -kMaxImportTick, kMaxImportTick));
    }
    if (context.globalPart == nullptr)
        return;
    auto signature = NewElement(context, tn_type::TimeSig);
    signature->time = context.currentTick;
    // A meter the element cannot hold (0 beats, a denominator that is no
    // power of two up to 64) leaves its data words unset.
    static_cast<void>(signature->SetTimeSignature(context.beats, context.beatType));
    ReplaceInGlobalPart(context, std::move(signature));
}

// One "key" with its written `fifths`: the key map's entry for its staff,
// and key-signature symbols in that staff's part when the staff's key changes.
void ImportKey(SMusicXmlImport& state, SXmlImportContext& context, Node key, std::int32_t fifths)
{
    const std::int32_t staffNumber = std::max(0, platform::atoiCompat(AttributeWord(key, "number")));
    context.keys.Set(staffNumber, context.currentTick, fifths);
    if (context.score == nullptr)
        return;
    // A key for every staff goes to the part's first staff alone.
    SPartMap* map = PartMapOf(state, context, std::max(0, staffNumber - 1));
    if (map == nullptr || map->part == nullptr)
        return;
    // The notes are held at concert pitch, and so is the key they are drawn in.
    const std::int32_t concert = ConcertFifths(fifths, map->transpose);
    if (map->currentKey == concert)
        return;
    map->currentKey = concert;
    const auto count
        = static_cast<std::int32_t>(std::min<std::int64_t>(std::abs(std::int64_t{concert}), kMaxKeySymbols));
    const bool sharps = concert > 0;
    for (std::int32_t j = 0; j < count; ++j)
        map->part->Add(AddMode::Insert,
            NoteSymbol(context.currentTick, sharps ? "key-sharp" : "key-flat", KeySymbolKey(sharps, j)));
}

// The key-mode symbol at the tonic of the first key. False when one is due
// and there is no part to take it.
// `key` is the first "key" of the attributes; null when there is none.
// `written` is the fifths of that key, 0 when it has none.
bool ImportKeyMode(SXmlImportContext& context, Node key, std::int32_t written)
{
    if (key.isNull())
        return true;
    SPartMap* map = context.currentPartMap;
    const std::int32_t fifths = map != nullptr ? ConcertFifths(written, map->transpose) : written;
    const Node mode = FirstNamedUnder(key, kMode);
    std::string scratch;
    const std::int32_t pitch = KeyModePitch(fifths, WordOf(mode, scratch) == "minor");
    if (pitch == context.lastKeySigPitch)
        return true;
    if (map == nullptr || map->part == nullptr)
        return false;
    // C major and A minor have no accidentals to name a mode beside.
    if (fifths != 0)
        map->part->Add(AddMode::Insert, NoteSymbol(context.currentTick, ModeIdentifier(mode),
            Saturate(std::int64_t{pitch} - map->part->pitchOffset)));
    context.lastKeySigPitch = pitch;
    return true;
}

// Clefs: an F clef makes its staff's part a left-hand part, a G clef a
// right-hand part; other clefs leave the hand as it was.
void ImportClef(SMusicXmlImport& state, SXmlImportContext& context, Node clef)
{
    const auto numberText = clef.attributeView("number");
    const std::int32_t number = numberText ? platform::atoiCompat(*numberText) : 1;
    // Staffs are numbered from 1; a clef for no staff would make a part of its own.
    if (number < 1 || context.score == nullptr)
        return;
    SPartMap* map = PartMapOf(state, context, number - 1);
    if (map == nullptr || map->part == nullptr)
        return;
    std::string scratch;
    const std::string_view sign = WordOf(clef.firstElement(kSign), scratch);
    if (sign == "F")
        map->part->leftHand = 1;
    else if (sign == "G")
        map->part->leftHand = 0;
}

// The marker text of a barline: a repeat's direction, replaced by the number
// of a starting volta ending; "end" for a final bar without either.
std::string BarlineMarkerText(Node barline, std::string_view barStyle)
{
    std::string text;
    // In the order of the places.
    static const NameSet kMarks{"repeat", "ending"};
    platform::xml::FirstChildren<2> marks;
    marks.readFrom(barline, kMarks);
    const Node repeat = marks[0];
    const Node ending = marks[1];
    if (!repeat.isNull()) {
        const std::string_view direction = AttributeWord(repeat, "direction");
        if (direction == "forward")
            text = "repeat-start";
        else if (direction == "backward")
            text = "repeat";
        else
            text = Cp1252Of(direction);
    }
    if (!ending.isNull() && AttributeWord(ending, "type") == "start") {
        const std::string_view number = AttributeWord(ending, "number");
        if (!number.empty())
            text = "repeat-" + Cp1252Of(number);
    }
    if (text.empty() && barStyle == "light-heavy")
        text = "end";
    return text;
}

} // namespace

bool ImportAttributes(SMusicXmlImport& state, SXmlImportContext& context)
{
    // The first child of each name, in one walk; the later ones follow it.
    static const platform::xml::NameSet kNames{"divisions", "transpose", "time", "key", "clef"};
    platform::xml::FirstChildren<5> first;
    first.readFrom(context.currentNode, kNames);
    const Node divisions = first[0];
    const Node firstTranspose = first[1];
    const Node time = first[2];
    const Node firstKey = first[3];
    const Node firstClef = first[4];
    ImportDivisions(state, context, divisions);
    // Before the keys, which sound where a transposition puts them.
    for (Node transpose = firstTranspose; !transpose.isNull(); transpose = transpose.nextElement(kTranspose))
        ImportTranspose(state, context, transpose);
    ImportTime(context, time);
    // Only a key with fifths, as "key[fifths]" selects them.
    // The mode is named from the first key's fifths alone.
    std::int32_t firstFifths = 0;
    for (Node key = firstKey; !key.isNull(); key = key.nextElement(kKey)) {
        if (const Node fifths = key.firstElement(kFifths); !fifths.isNull()) {
            const std::int32_t written = NumberOf(fifths);
            if (key == firstKey)
                firstFifths = written;
            ImportKey(state, context, key, written);
        }
    }
    if (!ImportKeyMode(context, firstKey, firstFifths))
        return false;
    for (Node clef = firstClef; !clef.isNull(); clef = clef.nextElement(kClef))
        ImportClef(state, context, clef);
    return true;
}

bool ImportBarline(SMusicXmlImport&, SXmlImportContext& context)
{
    const Node node = context.currentNode;
    std::string scratch;
    const std::string_view barStyle = WordOf(node.firstElement(kBarStyle), scratch);
    // A heavy bar alone carries nothing the score shows.
    if (barStyle == "heavy" || context.globalPart == nullptr)
        return true;
    auto marker = NewElement(context, tn_type::Marker);
    marker->time = context.currentTick;
    ReplaceInGlobalPart(context, std::move(marker), BarlineMarkerText(node, barStyle));
    return true;
}
