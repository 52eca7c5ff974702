// The attribute keys that more than one place of the program reads or
// writes, each named once with the type of its value. A flag is "1" or
// absent, and any number other than 0 reads as set (an older file may hold
// "2"); a number is decimal text, 0 and absent meaning the same; a text
// key's value is kept as written, and its presence may matter by itself.
#pragma once

#include "model/element.h"

#include <string>

struct SFlagAttribute {
    const char* key;
    bool absent = false;  // the value of an element without the key

    bool Of(const CMIDIevent& element) const { return element.GetAttrBool(key, absent); }
    // true stores "1"; false removes the key.
    void Set(CMIDIevent& element, bool on) const { element.SetAttrBool(key, on); }
};

struct SNumberAttribute {
    const char* key;
    int absent = 0;

    int Of(const CMIDIevent& element) const { return element.GetAttrInt(key, absent); }
    // 0 removes the key.
    void Set(CMIDIevent& element, int value) const { element.SetAttrInt(key, value); }
};

struct STextAttribute {
    const char* key;

    bool IsOn(const CMIDIevent& element) const { return element.attributes.contains(key); }
};

namespace tn_attr {

// Notes and symbols.
inline constexpr SFlagAttribute NextBar{"layout.nextbar"};  // drawn at the start of the next system
inline constexpr SFlagAttribute GraceNote{"grace.note"};
inline constexpr SNumberAttribute GraceRelative{"grace.relative"};  // -1 or 1: before or after its target
inline constexpr SFlagAttribute GraceIndependent{"grace.independent"};  // no target note
inline constexpr SFlagAttribute NoteCenterFixed{"note.center.fixed"};
inline constexpr SNumberAttribute NoteCenterX{"note.center.x"};
inline constexpr SNumberAttribute NoteCenterY{"note.center.y"};
inline constexpr SFlagAttribute AccordionSingle{"accordion.single"};
// "1" a Stradella root, "0" one of its companions; absent on other notes.
inline constexpr STextAttribute StradRoot{"strad.root"};
// "*" hides the voice connection that starts at the note.
inline constexpr STextAttribute VoiceConnectionHidden{"voice.connection.hidden"};

// Stems and beams.
inline constexpr SFlagAttribute StemHidden{"stem.hidden"};
inline constexpr STextAttribute StemBendMode{"stem.bend.mode"};  // "middle" or "end"
inline constexpr SFlagAttribute BeamAutoMeter{"beam.auto_meter"};
inline constexpr SNumberAttribute BeamMeterNumerator{"beam.meter.numerator"};
inline constexpr SNumberAttribute BeamMeterDenominator{"beam.meter.denominator"};

// Lines.
inline constexpr SFlagAttribute LineStartNextBar{"line.start.nextbar"};
inline constexpr SFlagAttribute LineEndNextBar{"line.end.nextbar"};
inline constexpr SNumberAttribute LineStartMargin{"line.start.margin"};
inline constexpr SNumberAttribute LineEndMargin{"line.end.margin"};
inline constexpr SNumberAttribute LineNoteMargin{"line.note.margin"};
inline constexpr SFlagAttribute LeftTail{"horizontal.line.left.tail", true};
inline constexpr SFlagAttribute RightTail{"horizontal.line.right.tail", true};

// Texts.
inline constexpr SFlagAttribute TempoRange{"tempo.range"};  // a tempo text that runs over its duration
inline constexpr SFlagAttribute TemplateText{"template.text"};

} // namespace tn_attr
