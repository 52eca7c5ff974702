// The extension record (type 0x107E): a program record that follows a
// standard event at the same tick and carries what the event's MIDI bytes
// cannot: further data words, text, profile, positions, the bar-line flag
// and every attribute that is not a reserved key. Files may also hold a
// key-signature note in this form, which reads as its symbol (the writer
// saves the symbol itself). Extension records never stay in memory: the
// reader merges them into the event before them or turns them into symbols.
#pragma once

#include "model/byte_writer.h"
#include "model/element.h"
#include "model/program_records.h"

#include <cstdint>

namespace smf {

// True when a standard event (type below 0x1000) has more to say than its
// MIDI bytes.
bool NeedsExtensionRecord(const CMIDIevent& event);

// True when a note saves in the accordion form: its extension record
// carries data words 2 to 5, and words after them are not saved.
bool SavesAccordionForm(const CMIDIevent& event);

// Appends the meta body (after 0xFF) of the event's extension record. Its
// data0 identifies the event: (time - baseTime) * 128 + type, in 32-bit
// arithmetic; baseTime is the start of a written time range, else 0.
void WriteExtensionRecord(RecordWriter& records, ByteWriter& out, const CMIDIevent& event, std::int32_t baseTime);

// Appends the meta body of a key-signature note in that form: the note's
// fields and attributes as a record of type 0x107E marked
// "key.signature.note". The seed maker writes files that hold it.
void WriteKeySignatureNote(RecordWriter& records, ByteWriter& out, const CMIDIevent& note);

// A key-signature note's record (type 0x107E), which reads back as a symbol.
bool IsKeySignatureRecord(const RecordReader& record);
// Turns the element made from such a record into a "key-sharp" or
// "key-flat" symbol at its pitch.
void MakeKeySignatureSymbol(CMIDIevent& element);

// The extension record belongs to `element`: its data0 is the element's
// time * 128 + type, in 32-bit arithmetic.
bool ExtensionMatches(const CMIDIevent& element, const RecordReader& record);
// Takes the extension record's positions, profile, bar-line flag, text,
// data words and attributes into the element.
void MergeExtensionRecord(CMIDIevent& element, const RecordReader& record);

} // namespace smf
