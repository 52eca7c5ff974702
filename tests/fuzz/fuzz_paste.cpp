// A block of the private clipboard format pasted into a small score as one
// undo step. The input's first two bytes give the tick (in steps of 120
// ticks) and the target part (-1: each element's own); the rest is the
// block. Undo must give back the score's bytes before the paste and redo
// those after it.
#include "fuzz_support.h"

#include "document/string_ids.h"

#include "score_builders.h"

namespace {

constexpr std::size_t kPlacementBytes = 2;
constexpr int kTickStep = 120;

std::unique_ptr<CMIDIevent> note(int time, int key, int duration)
{
    auto made = testdata::element(tn_type::Note, time, {key, 80}, {}, 0);
    made->duration = duration;
    return made;
}

void buildTarget(CTirvonDoc& doc)
{
    CMIDIfile& score = doc.GetScore();
    testdata::addPart(score,
        testdata::elements(testdata::element(tn_type::Template, 0, {}, "DEF"),
            testdata::element(tn_type::TimeSig, 0, {4, 2, 24, 8})),
        AddMode::Insert);
    testdata::addPart(
        score, testdata::elements(note(0, 60, 240), note(240, 64, 240), note(480, 67, 480)), AddMode::Insert);
    testdata::addPart(score, testdata::elements(note(0, 48, 960)), AddMode::Insert);
    for (int i = 0; i < score.GetPartCount(); ++i)
        doc.NormalizeTrack(i);
    doc.ValidatePartStaffs();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kPlacementBytes)
        return 0;
    fuzz::DocumentServices services;
    std::unique_ptr<CTirvonDoc> doc = services.makeDocument();
    buildTarget(*doc);
    const fuzz::Bytes block(data + kPlacementBytes, data + size);
    std::unique_ptr<CTirvonDoc> fragment = doc->ReadClipboardBlock(block);
    if (!fragment)
        return 0;
    const int tick = data[0] * kTickStep;
    const int part = data[1] % 4 - 1;

    const fuzz::Bytes before = doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument);
    doc->BeginAction(str::PasteStep);
    const bool pasted = doc->Paste(fragment.get(), tick, part);
    const fuzz::Bytes after = doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument);
    if (!pasted)
        fuzz::check(after == before, "a refused paste changes nothing");
    doc->Undo();
    fuzz::check(doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument) == before, "undo gives back the score");
    doc->Redo();
    fuzz::check(doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument) == after, "redo gives back the paste");
    return 0;
}
