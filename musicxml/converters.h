// The converters of the MusicXML measure walk. Each works on the context's
// current node (the element being converted), current part map and current
// tick, and puts what it makes into the score's parts. A converter that meets
// a failure it cannot pass over records it in the import state
// (SMusicXmlImport::Fail); the driver then ends the import as failed.
#pragma once

#include "musicxml/import_context.h"
#include "musicxml/xml_lookup.h"

// "attributes": divisions, time signature, key signatures and clefs. False
// only when a key-mode symbol is due and there is no part to put it in.
bool ImportAttributes(SMusicXmlImport& state, SXmlImportContext& context);

// "barline": a marker in part 0 naming repeats, volta endings and the final
// bar. Always true.
bool ImportBarline(SMusicXmlImport& state, SXmlImportContext& context);

// "direction": tempo and velocity from a sound, wedges, words, dynamics and
// pedal marks.
void ImportDirection(SMusicXmlImport& state, SXmlImportContext& context);

// "harmony": a chord-symbol text with the profile name "CHORD". Always true.
bool ImportHarmony(SMusicXmlImport& state, SXmlImportContext& context);

// "note": the note with its pitch, length, voice, grace and tie handling, and
// the notations it carries. False when the note was dropped for want of a
// positive duration.
bool ImportNote(SMusicXmlImport& state, SXmlImportContext& context);
// The same for a note whose children were read already.
bool ImportNoteFrom(SMusicXmlImport& state, SXmlImportContext& context, const SNoteChildren& children);

// The notations of the current note that ImportNote makes before the note's
// timing is handled, at the current tick as it stands when the note is read:
// the first lyric, an arpeggio, slurs, tuplet numbers, articulations and the
// fingering.
void ImportNoteNotations(SMusicXmlImport& state, SXmlImportContext& context);
// The same for a note whose children were read already.
void ImportNoteNotationsFrom(SMusicXmlImport& state, SXmlImportContext& context, const SNoteChildren& children);

// The beam of the current note, made after the note has been placed: the
// current tick lies after the note, the chord start tick at its start.
void ImportNoteBeam(SMusicXmlImport& state, SXmlImportContext& context);
void ImportNoteBeamFrom(SMusicXmlImport& state, SXmlImportContext& context, const SNoteChildren& children);

// The grace notes waiting in the part go right before `tick`, the start of
// the note they lead to, in their document order, each run of them back to
// back and each taking its own length from the time before it; the members
// of a grace chord start with its first note. Those that closed an earlier
// measure go right before its end instead, unless `tick` is that end: then
// they lead into the grace notes of the note that opens the next measure.
// Each goes into the part of the staff it is written on.
void PlacePendingGraceNotes(SXmlImportContext& context, std::int32_t tick);

// At the end of a measure (the current tick): grace notes that closed the
// measure before and found no note in this one are placed before that
// measure's end; those of this measure now close it and wait for the first
// note of the next.
void CloseMeasureGraceNotes(SXmlImportContext& context);
