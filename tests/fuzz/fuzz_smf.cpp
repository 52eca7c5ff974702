// The Standard MIDI File reader, with the extra-data objects the elements
// make from their attributes. A file that reads without a problem is written
// back and read again: the second read must give the same parts, and writing
// them the same bytes.
#include "fuzz_support.h"

namespace {

void makeExtraData(CMIDIfile& score)
{
    for (const auto& part : score.parts) {
        for (const auto& element : part->GetElements())
            element->GetExtraData(element->type);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMIDIfile first;
    if (first.Read(fuzz::bytesOf(data, size)) != CMIDIfile::ReadOk || !first.GetReadReport().ok())
        return 0;
    makeExtraData(first);
    const fuzz::Bytes written = first.WriteToBytes(CMIDIfile::WriteDocument);
    fuzz::applySavedForms(first);
    const std::string firstDump = fuzz::dumpScore(first);

    CMIDIfile second;
    fuzz::check(second.Read(written) == CMIDIfile::ReadOk, "a written score reads as a MIDI file");
    fuzz::check(second.GetReadReport().ok(), "a written score reads without a problem",
        "problem at " + std::to_string(second.GetReadReport().offset) + " of:\n" + fuzz::dumpScore(first));
    makeExtraData(second);
    const fuzz::Bytes rewritten = second.WriteToBytes(CMIDIfile::WriteDocument);
    const std::string secondDump = fuzz::dumpScore(second);
    fuzz::check(firstDump == secondDump, "a written score reads back to the same parts",
        "first:\n" + firstDump + "second:\n" + secondDump);
    fuzz::check(written == rewritten, "a score read back writes the same bytes");
    return 0;
}
