// One score element of any kind: a note, a MIDI channel message, a meta event
// or one of the program's notation elements. A part owns its elements; an
// element owns its attribute map and its extra-data object, which share one
// side block made when the element first needs either.
#pragma once

#include "model/attribute_map.h"
#include "model/element_text.h"
#include "model/element_types.h"
#include "model/extra_data.h"
#include "model/objpos.h"
#include "model/text_conventions.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>

class CMIDIevent {
public:
    static constexpr int MaxData = 11;

    // The fields are ordered so that they pack without gaps: a large score
    // holds millions of elements.
    std::uint16_t type = 0x90;       // bits 0-14 type code, bit 15 superseded
    std::uint8_t bot = 0;            // 0/1: on a bar line, belongs to the previous measure
    std::int8_t channel = -1;        // 0..15, -1 none
    std::int32_t time = 0;           // ticks from the start of the score
    std::int32_t duration = 0;       // ticks, -1 = open note (end never read)
    std::uint8_t selected = 0;       // 0/1
    std::int8_t level = 0;           // template depth: 0 own, n > 0 merged n deep
    std::int8_t ndata = 0;           // meaningful data words, 0..11
private:
    friend class CElementArena;
    // 0: the element has a heap allocation of its own; else it lives in a
    // block of an element arena, of 2^storage_ bytes.
    std::uint8_t storage_ = 0;

public:
    // The data words take the padding after the positions' words.
    [[no_unique_address]] CObjPositions pos; // pos[0] own placement; lines and slurs use more
    std::array<std::int32_t, 11> data{};
    CElementText text;               // Windows-1252
    CElementText profile;            // style profile name, Windows-1252
    CAttributeMap attributes;        // lower-case keys, text values; also holds the extra-data object

    CMIDIevent() = default;
    // An element with all defaults, then `type` and data0 = the byte value.
    explicit CMIDIevent(std::uint16_t type, std::uint8_t data0 = 0);
    ~CMIDIevent();
    // An element made with new has a heap allocation of its own; deleting
    // gives the memory back where it came from: the heap or the element's
    // arena block (model/element_arena.h).
    static void* operator new(std::size_t bytes);
    static void* operator new(std::size_t, void* slot) noexcept { return slot; }
    void operator delete(CMIDIevent* element, std::destroying_delete_t);

    // Copying moves the extra-data object, so it is explicit: Assign, Clone.
    CMIDIevent(const CMIDIevent&) = delete;
    CMIDIevent& operator=(const CMIDIevent&) = delete;

    // Every field back to its default; the extra-data object is released.
    void Reset();

    // Copies every field of `source`. Its extra-data object first writes
    // itself into the source's attributes, then moves to this element (the
    // source re-creates one from its attributes when next asked).
    void Assign(CMIDIevent& source);

    // A new element made by Assign from `source`.
    static std::unique_ptr<CMIDIevent> Clone(CMIDIevent& source);

    // A copy of every field and attribute that leaves `source` its live
    // extra-data object (an editor may be open on it, or the document's
    // profile holds it): the extra data first writes itself into the source's
    // attributes, and the copy makes its own from them when first asked.
    static std::unique_ptr<CMIDIevent> CopyKeepingExtraData(CMIDIevent& source);

    // The type code without the superseded bit.
    std::uint16_t TypeCode() const { return ::TypeCode(type); }
    bool IsSuperseded() const { return ::IsSuperseded(type); }

    // Attributes: integers are decimal text, flags "1" or absent.
    // GetAttrInt reads the leading integer (text without digits gives 0).
    int GetAttrInt(const std::string& key, int defaultValue = 0) const;
    bool GetAttrBool(const std::string& key, bool defaultValue = false) const;
    // Stores the value as decimal text; 0 removes the key.
    void SetAttrInt(const std::string& key, int value);
    // Stores "1" for true; false removes the key.
    void SetAttrBool(const std::string& key, bool value);

    // +1 for "alterated" "#", -1 for "b"; with acceptNumbers also +1 for "1"
    // and -1 for "-1"; 0 otherwise.
    int GetAlteration(bool acceptNumbers = false) const;
    // A key-signature note: a note whose "alterated" is "#" or "b".
    bool IsAltered() const;
    // "stem.bend.mode" is "middle" (any case); the default is "end".
    bool IsStemBendMiddle() const;

    // The extra-data object when `type` is this element's full type, made
    // from the attributes on first use; null for types that have none.
    CExtraData* GetExtraData(std::uint16_t type);
    // Lets an attached object write itself into the attributes.
    void SaveExtraData();
    bool HasExtraData() const { return attributes.ExtraData() != nullptr; }
    // Attaches an object (releasing a previous one); for readers and tests.
    void AttachExtraData(std::unique_ptr<CExtraData> extraData);
    // Releases and deletes the attached object without saving it first.
    void ReleaseExtraData();
    // Sets the type field. An attached extra-data object belongs to the old
    // type: it first writes itself into the attributes and is released, so
    // the next GetExtraData makes the object of the new type.
    void ChangeType(std::uint16_t newType);

    // The display name of the type: string-table entry code + 8192, with the
    // template level as ".n" and superseded elements in parentheses.
    std::string GetTypeName() const;
    // The one-line description the element list shows and undo-step names
    // quote ("Move %1 %2"), chosen by the type code; empty for types without
    // one. Lengths are shown in the conventions' measurement system,
    // bilingual texts in their interface language. A profile is described by its "descr"
    // attribute, so a live profile object writes itself back (SaveExtraData)
    // first.
    std::string Describe(const STextConventions& conventions) const;

    // Tempo (type 0x51): beats per minute from the microseconds per quarter
    // note in data0..data2; 120 when the tempo word is 0.
    int GetTempoBpm() const;
    // Sets data0..data2 (ndata 3) to 60000000 / bpm microseconds per quarter,
    // kept within 1..0xFFFFFF; bpm 0 counts as 120.
    void SetTempoBpm(int bpm);

    // Time signature (type 0x58) from a text "n/d": data0 = n (1..255),
    // data1 = log2 d for d in 1..64, ndata 2; 0 on success. A text beginning
    // with "/" sets 4/4. -1 and no change for anything else.
    int SetTimeSignature(std::string_view text);
    // The same for the numbers n and d of such a text.
    int SetTimeSignature(int numerator, int denominator);

    // Bend point 0 or 1 of a stem (type 0x10A0): offsets in page units and
    // the strength (1000 = normal). False outside stems and points 0 and 1.
    bool GetStemBend(int point, int& x, int& y, int& strength) const;
    void SetStemBend(int point, int x, int y, int strength);

    // Stores ParsePitchName(text) in data word `index` (0..10) and returns it.
    int SetPitchData(std::string_view text, int index);

private:
    void ReleaseExtraDataObject();
};

// The name of a key: "C3" for 60, sharps only, octave key / 12 - 2. The key is
// data word `dataIndex` of `element` when the index is 0 or more, else
// `pitch`. "(none)" for a negative key, empty for 0; only the low byte counts.
std::string PitchToName(const CMIDIevent* element, int dataIndex, int pitch = 0);
std::string PitchToName(int pitch);

// A key from a name: a letter C..B (either case), optionally "#" or "+" (up)
// or "-" or "b" (down), then the octave: semitone + 12 * octave + 24, so "C3"
// is 60 and "Bb2" 58. "-1" or "-2" right after the letter is a negative
// octave ("C-1" is 12, as PitchToName writes it), otherwise "-" is a flat
// ("E-3" is 63). Text not beginning with a letter is read as a number.
int ParsePitchName(std::string_view text);
// The semitone of a note letter (C 0, D 2 ... B 11, either case) within its
// octave; -1 for any other character.
int NoteLetterIndex(char letter);
// The key (any octave, negative keys too) is a black key of the keyboard.
bool IsBlackKey(int key);
