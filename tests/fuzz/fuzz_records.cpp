// The program's records inside FF 7F metas and the merge of an extension
// record into the event it follows. The input's first three bytes give a
// note (time, key, velocity), the rest is the body of one record. A record
// read alone is written and read again and must give the same element; then
// the record follows the note in a file, where an extension record of the
// note's time is merged into it, and that file must read, write and read
// back to the same parts.
#include "fuzz_support.h"

#include "model/byte_writer.h"

namespace {

constexpr std::size_t kNoteBytes = 3;

std::string elementOfRecord(std::span<const std::uint8_t> payload, smf::RecordReader& reader)
{
    CMIDIevent element;
    element.Reset();
    reader.Read(payload);
    reader.MakeElement(element);
    return fuzz::dumpElement(element);
}

// The record's own round trip: element, meta body, element.
void checkRecordAlone(std::span<const std::uint8_t> payload)
{
    smf::RecordReader reader;
    CMIDIevent element;
    element.Reset();
    reader.Read(payload);
    reader.MakeElement(element);
    if (element.type < tn_type::SequencerSpecial || element.type == tn_type::ExtensionRecord)
        return; // merged into another element or read as a standard event: checked in a file below
    smf::ByteWriter out;
    smf::RecordWriter writer;
    writer.WriteElement(out, element);
    // The body after the meta type (0x7F) and its length.
    const fuzz::Bytes& body = out.bytes();
    std::size_t start = 1;
    while (start < body.size() && (body[start] & 0x80) != 0)
        ++start;
    ++start;
    fuzz::check(start <= body.size(), "a written record has its length");
    const std::string again = elementOfRecord(std::span(body).subspan(start), reader);
    fuzz::check(fuzz::dumpElement(element) == again, "a record reads back to the same element",
        fuzz::dumpElement(element) + again);
}

// Header, then one track: the note, the record, the note's end.
fuzz::Bytes fileWithRecord(const std::uint8_t* note, std::span<const std::uint8_t> payload)
{
    smf::ByteWriter track;
    const std::uint32_t time = note[0];
    track.varLen(time);
    track.u8(0x90);
    track.u8(note[1] & 0x7F);
    track.u8(static_cast<std::uint8_t>((note[2] & 0x7F) | 1));
    track.u8(0);
    track.u8(0xFF);
    track.u8(0x7F);
    track.varLen(payload.size());
    for (const std::uint8_t byte : payload)
        track.u8(byte);
    track.u8(0x60);
    track.u8(0x90);
    track.u8(note[1] & 0x7F);
    track.u8(0);
    track.u8(0);
    track.u8(0xFF);
    track.u8(0x2F);
    track.u8(0);

    smf::ByteWriter file;
    for (const char c : std::string_view("MThd"))
        file.u8(static_cast<std::uint8_t>(c));
    file.u32(6);
    file.u16(1);
    file.u16(1);
    file.u16(120);
    for (const char c : std::string_view("MTrk"))
        file.u8(static_cast<std::uint8_t>(c));
    file.u32(static_cast<std::uint32_t>(track.size()));
    for (const std::uint8_t byte : track.bytes())
        file.u8(byte);
    return file.takeBytes();
}

void checkRecordInFile(const std::uint8_t* note, std::span<const std::uint8_t> payload)
{
    CMIDIfile first;
    if (first.Read(fileWithRecord(note, payload)) != CMIDIfile::ReadOk || !first.GetReadReport().ok())
        return;
    const fuzz::Bytes written = first.WriteToBytes(CMIDIfile::WriteDocument);
    fuzz::applySavedForms(first);
    CMIDIfile second;
    fuzz::check(second.Read(written) == CMIDIfile::ReadOk && second.GetReadReport().ok(),
        "a written score reads without a problem");
    fuzz::check(fuzz::dumpScore(first) == fuzz::dumpScore(second), "a merged record reads back the same",
        "first:\n" + fuzz::dumpScore(first) + "second:\n" + fuzz::dumpScore(second));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kNoteBytes)
        return 0;
    const auto payload = fuzz::bytesOf(data + kNoteBytes, size - kNoteBytes);
    checkRecordAlone(payload);
    checkRecordInFile(data, payload);
    return 0;
}
