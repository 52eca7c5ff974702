// The state of one MusicXML import and the context that the import driver
// hands to every converter.
//
// Ticks are the score's ticks (CMIDIfile::division per quarter note);
// "divisions" are the file's own per-staff unit (SPartMap::m_Div per quarter
// note). Texts read from the document are Windows-1252 unless a function says
// otherwise.
#pragma once

#include "model/element_arena.h"
#include "model/midi_file.h"
#include "platform/xml_document.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Ticks and lengths that the import computes are kept within 0..kMaxImportTick
// (negative offsets down to -kMaxImportTick), the latest tick a score file
// can hold, so that every imported score can be saved and a tick plus a
// length never leaves the 32-bit range, whatever numbers a file holds.
inline constexpr std::int32_t kMaxImportTick = CMIDIfile::MaxTick;

// One (MusicXML part, staff) pair met in the file.
struct SPartMap {
    // Position of the MusicXML part among the score-parts that carry an id.
    std::int32_t partIndex = 0;
    // MusicXML staff number minus 1.
    std::int32_t staffIndex = 0;
    // The score's part that receives this staff's elements; owned by the
    // score, valid for the whole import (parts are only ever added).
    CMIDItrack* part = nullptr;
    // Divisions per quarter note on this staff; never 0.
    std::int32_t m_Div = 1;
    // Lowest voice number above 0 met on this staff; 256 while none was.
    std::int32_t lowestVoice = 256;
    // Fifths of the key signature last applied to this staff, at concert
    // pitch.
    std::int32_t currentKey = 0;
    // Semitones from the written to the sounding pitch of a transposing
    // instrument ("transpose": chromatic + 12 x octave-change); 0 for others.
    std::int32_t transpose = 0;
};

// The key signatures met so far in a part: for each staff number (0 = every
// staff of the part, n = staff n) the fifths in force from each tick on. A
// part has few of them, set in the order of their ticks as a rule, and the
// notes ask for the latest one, so each staff keeps a list by tick.
class CKeySignatures {
public:
    struct SEntry {
        std::int32_t tick = 0;
        std::int32_t fifths = 0;
    };

    // The key of `staff` from `tick` on; replaces one set at that tick.
    void Set(std::int32_t staff, std::int32_t tick, std::int32_t fifths);
    void Clear() { staffs_.clear(); }
    // The latest key of `staff` set at or before `tick`; null when none.
    const SEntry* At(std::int32_t staff, std::int32_t tick) const;
    // Every key of `staff`, by tick.
    std::span<const SEntry> Of(std::int32_t staff) const;

private:
    struct SStaffKeys {
        std::int32_t staff = 0;
        std::vector<SEntry> entries; // by tick, each tick once
    };

    std::vector<SStaffKeys> staffs_;
};

// A grace note waiting for the note it leads to, which may stand on another
// staff of its part; it goes into the part of the staff it is written on. A
// member of a grace chord sounds with the grace note before it (the first of
// a run never is one).
struct SPendingGrace {
    std::unique_ptr<CMIDIevent> note;
    SPartMap* map = nullptr;
    bool chordMember = false;
    // The end of the measure it closes, once that measure has ended without
    // a note for it.
    std::optional<std::int32_t> closesAt;
};

// The state of one import: the parsed document, the part maps and the first
// failure met. Made by ImportMusicXml (or by a test) and destroyed after the
// import, which frees the maps.
struct SMusicXmlImport {
    std::optional<platform::xml::Document> document;
    // The root element ("score-partwise"); valid while `document` lives.
    platform::xml::Node documentElement;
    std::vector<std::unique_ptr<SPartMap>> partMaps;
    // The "part" elements that set the percussion clef in a measure's
    // attributes, in document order: the pre-pass finds them while it reads
    // the measures.
    std::vector<platform::xml::Node> percussionParts;

    // Why the import cannot go on (in English), once something failed: a
    // DOM edit of the pre-pass that did not take. The first failure is kept;
    // the driver checks after every converter and ends the import as failed.
    std::optional<std::string> failure;

    void Fail(std::string reason);
    bool HasFailed() const { return failure.has_value(); }
};

// The converter context: where the measure walk stands. The driver resets the
// per-part fields at the start of every part.
struct SXmlImportContext {
    CMIDIfile* score = nullptr;       // the score being built
    CMIDItrack* globalPart = nullptr; // part 0 of the score
    // The map of the element being converted; owned by the import state.
    SPartMap* currentPartMap = nullptr;
    // The element being converted; valid while the import state's document lives.
    platform::xml::Node currentNode;

    std::int32_t currentTick = 0;      // per part: 0
    std::int32_t highestTick = 0;      // highest current tick in the measure; per part: 0
    std::int32_t measureStartTick = 0; // per part: 0
    std::int32_t chordStartTick = 0;   // start of the last note that began a chord; per part: 0
    std::int32_t beamStartTick = 0;    // once per import: 0
    std::int32_t tupletStartTick = 0;  // once per import: 0
    // Start tick of slur numbers 1 to 32 (index number - 1); per part: all 0.
    std::array<std::int32_t, 32> slurStartTicks{};
    // Pitch of the last key-mode symbol decided on; per part: -1.
    std::int32_t lastKeySigPitch = -1;
    // The key signatures met so far. Per part: none.
    CKeySignatures keys;
    std::int32_t currentVelocity = 90; // once per import: 90
    std::int32_t beats = 4;            // per part: 4
    std::int32_t beatType = 4;         // per part: 4
    std::int32_t measureLength = 0;    // ticks; per part: division x 4
    std::int32_t partIndex = 0;        // the MusicXML part being walked
    // The crescendo or diminuendo begun and not yet closed; an element owned
    // by its part, which keeps it for the whole import. Per part: null.
    CMIDIevent* openWedge = nullptr;
    // Grace notes of the part waiting for their note, in document order.
    // Per part: none (the driver places what is left at the part's end).
    std::vector<SPendingGrace> pendingGraces;

    // The user's setting "SuppressXmlNoteBeams" (section "Settings"): no beam
    // elements from the file's beams.
    bool suppressXmlNoteBeams = false;

    // The elements the converters make share its blocks of memory; each
    // still belongs to its part alone and outlives the import.
    CElementArena elements;
};

// A new element of `type` with all other fields at their defaults, made in
// the context's blocks.
inline std::unique_ptr<CMIDIevent> NewElement(SXmlImportContext& context, std::uint16_t type)
{
    auto element = context.elements.Make();
    element->type = type;
    return element;
}

// Adds `element` with the text `text` to part 0 (the context's global part,
// which must be set) in place of the elements of its time, type and level.
// Every part restates its meter and its final bar line there, most of them
// as the parts before stated them: an element equal in every field to the
// one it would replace leaves that one in place and is dropped, with the
// same score as a result. The text is given apart from the element, which
// holds none, so that a dropped element never stores one.
void ReplaceInGlobalPart(SXmlImportContext& context, std::unique_ptr<CMIDIevent> element, std::string_view text = {});

// A new empty part for a staff of the file, with room for its first
// elements.
std::unique_ptr<CMIDItrack> NewImportPart();

// The map of the given part and staff. A staff not seen before gets a new
// part, with the channel of the part's other staff, inserted into the score
// directly after the part of the part's last map (appended when that part is
// not in the score), and a map with that map's m_Div and transposition. Null
// when the part index has no map at all (the driver makes one for every
// score-part).
SPartMap* FindOrCreatePartMap(SMusicXmlImport& state, CMIDIfile& score, std::int32_t partIndex,
    std::int32_t staffIndex);

// FindOrCreatePartMap for the context's part and score: the current map when
// it is that staff's, as most elements stay on the staff of the one before.
// Null when the context has no score.
SPartMap* PartMapOf(SMusicXmlImport& state, const SXmlImportContext& context, std::int32_t staffIndex);

// A text-carrying element of `type` at `tick` with its text and style
// profile, as the converters make lyrics, words, dynamics and chord symbols.
inline std::unique_ptr<CMIDIevent> TextElement(SXmlImportContext& context, std::uint16_t type, std::int32_t tick,
    std::string text, std::string_view profile)
{
    auto element = NewElement(context, type);
    element->time = tick;
    // The element's strings share its arena block, as most of a score's
    // texts come from these.
    element->text.assign(std::move(text), context.elements);
    element->profile.assign(std::string(profile), context.elements);
    return element;
}
