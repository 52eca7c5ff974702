// The program's own records inside sequencer-specific meta events (FF 7F).
//
// The current record is "TiNo20" followed by entries (key length, key, value
// type 1 = text, value length, value; lengths as variable-length quantities)
// and a key length of 0. It carries every element of the program's own types
// (above 0x1000) and the extension records that follow standard events. The
// fixed fields of an element travel under reserved keys ("type", "ndata",
// "data0".."data10", "str", "chan", "dur", "bot", "prof", "pos0".."pos2",
// "posX0".., "posY0".., "posXG0".., "posYG0"..); every other entry is an
// attribute. The older "TiNo10" and "TiNo11" layouts are read, never written.
#pragma once

#include "model/byte_writer.h"
#include "model/element.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace smf {

// True for the keys under which records carry the fixed fields.
bool IsReservedKey(std::string_view key);

// The fixed fields a record carries; views into strings that must outlive it.
struct RecordFields {
    std::uint16_t type = 0;
    int ndata = 0; // 0..11
    std::array<std::int32_t, 11> data{};
    std::string_view text;
    std::string_view profile;
    int channel = -1;
    std::int32_t duration = 0;
    bool bot = false;
    std::array<CObjPos, 3> pos{};
    // The accordion form of a note's extension record writes "data4" and
    // "data5" also when they are 0.
    bool alwaysData4And5 = false;

    static RecordFields Of(const CMIDIevent& element);
};

// Mirrors the fixed fields into the element's own attribute map under the
// reserved keys; a value of 0 or an empty text leaves its key out, and stale
// reserved keys are removed.
void FieldsToAttributes(CMIDIevent& element);

// Builds records in memory; keeps its scratch space between records.
class RecordWriter {
public:
    using Attributes = std::map<std::string, std::string>;
    using Entry = std::pair<std::string_view, std::string_view>;
    // Decides which attribute entries go into a record beside the fields.
    using AttributeFilter = bool (*)(const std::string& key, const std::string& value);

    // Appends the meta body after 0xFF: 0x7F, the record length and the
    // record. The record holds the fields, the attributes that pass the
    // filter (none passes with a reserved key or an empty key, which would
    // end the record) and the extra entries, which take the place of
    // attributes of the same key. Throws platform::InvalidArgumentError for
    // a record too long for the format.
    void Write(ByteWriter& out, const RecordFields& fields, const Attributes& attributes,
        AttributeFilter filter, std::span<const Entry> extras = {});

    // The meta body of an element of the program's own types: its fields and
    // all its attributes; another program's record (0x10FF) goes out as the
    // bytes it came with. The element is not changed.
    void WriteElement(ByteWriter& out, const CMIDIevent& element);

private:
    std::vector<Entry> entries_;
};

// Decodes the bytes of FF 7F metas: a current or older record of the
// program, or another program's bytes (type 0x10FF, kept unchanged). Every
// length is cut to the bytes present. The decoded texts point into the
// bytes, which must outlive the reader's use of them; one reader serves many
// records and keeps its scratch space.
class RecordReader {
public:
    struct Entry {
        std::string_view key;
        std::string_view value;
        bool reserved = false;
    };

    void Read(std::span<const std::uint8_t> payload);

    // The fields, decoded from the reserved keys of a current record.
    const RecordFields& Fields() const { return fields_; }
    std::uint16_t Type() const { return fields_.type; }
    // Every entry in the order of the record; applied in that order, a later
    // entry of a key replaces an earlier one.
    std::span<const Entry> Entries() const { return entries_; }
    // The value of the last entry under `key`, null when there is none.
    const std::string_view* Find(std::string_view key) const;
    // The value under `key` read as an integer is not 0.
    bool GetBool(std::string_view key) const;

    // Fills a freshly reset element with the record: its fields, and every
    // entry as an attribute (the reserved keys stay in the map).
    void MakeElement(CMIDIevent& element) const;

private:
    void readCurrent(std::span<const std::uint8_t> body);
    void readOlder(std::span<const std::uint8_t> body);

    RecordFields fields_;
    std::vector<Entry> entries_;
    std::string richText_; // the older layout's rich text, escaped
};

// Decodes the bytes of an FF 7F meta into a freshly reset element.
void ReadSequencerRecord(std::span<const std::uint8_t> payload, CMIDIevent& element);

} // namespace smf
