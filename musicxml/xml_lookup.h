// Lookups that every MusicXML converter uses: texts and numbers read in
// place, nodes found by one walk over a node's children, and the alteration
// that the key signature in force gives to a step.
#pragma once

#include "musicxml/import_context.h"
#include "platform/numbers.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Element names that the walks of several converters look for: one set of
// each, so that a document numbers it once.
namespace names {
extern const platform::xml::NameSet kPart;
extern const platform::xml::NameSet kMeasure;
extern const platform::xml::NameSet kDuration;
extern const platform::xml::NameSet kBeats;
extern const platform::xml::NameSet kBeatType;
extern const platform::xml::NameSet kClef;
extern const platform::xml::NameSet kSign;
} // namespace names

// The Windows-1252 text of `node` (an element's text is that of all its
// descendants); empty for a null node.
std::string TextOf(platform::xml::Node node);

// A text of the document in Windows-1252.
std::string Cp1252Of(std::string_view text);

// The document's own text of the node's attribute `name` (UTF-8), empty
// when it has none. Like WordOf, it equals a word of ASCII letters exactly
// when the attribute's Windows-1252 text does, and reads as the same number.
std::string_view AttributeWord(platform::xml::Node node, std::string_view name);

// The document's own text of `node` (UTF-8; "" for a null node), viewed as
// Node::textView views it. It equals a word of ASCII letters exactly when
// TextOf does: the conversion keeps every ASCII character and makes every
// other one a byte above 127 or '?'.
// Inline, as the import reads a word or two of every note.
inline std::string_view WordOf(platform::xml::Node node, std::string& scratch)
{
    return node.isNull() ? std::string_view() : node.textView(scratch);
}

// The text read as a decimal integer the way C's atoi reads it (leading
// blanks and a sign, up to the first non-digit; "0.5" gives 0). Inline, as a
// score reads several numbers for each of its notes, nearly all of them a
// digit or two: a few plain digits cannot overflow and are read on the spot,
// everything else as atoi reads it.
inline std::int32_t NumberOfText(std::string_view text)
{
    constexpr std::size_t kSafeDigits = 9;
    if (text.empty() || text.size() > kSafeDigits)
        return platform::atoiCompat(text);
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return platform::atoiCompat(text);
        value = value * 10 + (c - '0');
    }
    return value;
}

// TextOf read as NumberOfText reads it; 0 for a null node. The document's
// own text gives the same number: the conversion keeps every ASCII
// character and turns every other one into a byte above 127 or '?', none of
// which a number is read from.
inline std::int32_t NumberOf(platform::xml::Node node)
{
    if (node.isNull())
        return 0;
    std::string scratch;
    return NumberOfText(node.textView(scratch));
}

// Whether the text is the number 1 as XPath reads numbers ("@number = 1"):
// blanks around an optional minus, digits with an optional fraction.
bool IsXPathNumberOne(std::string_view text);

// The first child element named `name` (or one of the set's names) of
// `first` or of its later siblings of its name: what "name/child" selects
// first under their parent.
template <typename Name>
platform::xml::Node FirstNamedUnder(platform::xml::Node first, const Name& name)
{
    for (platform::xml::Node parent = first; !parent.isNull(); parent = parent.nextOfSameName()) {
        if (const platform::xml::Node found = parent.firstElement(name); !found.isNull())
            return found;
    }
    return {};
}

// Visits every child element named `name` (every element for an empty name,
// or those named one of a set's names) of `first` and of its later siblings
// of its name, in document order: what "name/child" selects under their
// parent.
template <typename Name, typename Visit>
void ForEachUnder(platform::xml::Node first, const Name& name, Visit&& visit)
{
    for (platform::xml::Node parent = first; !parent.isNull(); parent = parent.nextOfSameName()) {
        for (platform::xml::Node child = parent.firstElement(name); !child.isNull(); child = child.nextElement(name))
            visit(child);
    }
}

// The children of a note (or a backup or forward) that the import reads,
// found in one walk over them: the first child of each name, null when the
// note has none. The later ones of a name follow with nextElement(name).
// The walk fills `found` in place; each name reads its own place.
struct SNoteChildren {
    platform::xml::FirstChildren<15> found;

    platform::xml::Node grace() const { return found[0]; }
    platform::xml::Node duration() const { return found[1]; }
    platform::xml::Node rest() const { return found[2]; }
    platform::xml::Node chord() const { return found[3]; }
    platform::xml::Node pitch() const { return found[4]; }
    platform::xml::Node unpitched() const { return found[5]; }
    platform::xml::Node voice() const { return found[6]; }
    platform::xml::Node type() const { return found[7]; }
    platform::xml::Node staff() const { return found[8]; }
    platform::xml::Node lyric() const { return found[9]; }
    platform::xml::Node timeModification() const { return found[10]; }
    platform::xml::Node tie() const { return found[11]; }
    platform::xml::Node beam() const { return found[12]; }
    platform::xml::Node notations() const { return found[13]; }
    platform::xml::Node tuplet() const { return found[14]; }
};

SNoteChildren ReadNoteChildren(platform::xml::Node note);
// The same into `children`, every place of which it sets: a walk over many
// notes reads them all into one.
void ReadNoteChildren(platform::xml::Node note, SNoteChildren& children);

// The alteration that the key signature in force at `tick` gives to `step`
// (one letter "A" to "G", upper case) on the context's current staff: the
// number of times the step occurs in the key's order of accidentals, plus for
// sharps and minus for flats; 0 when no key applies. The key is the latest
// entry at or before the tick of the key map's staff 0 and of the current
// staff's own number, the staff's own winning on equal ticks.
std::int32_t KeyAlterationOf(const SXmlImportContext& context, std::string_view step, std::int32_t tick);
