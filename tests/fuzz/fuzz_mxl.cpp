// The ".mxl" container and the import of the score it holds. The input is
// written to a file, as the container reader opens one by path; a failure
// is one message and no part, a success a score that can be saved.
#include "fuzz_support.h"

#include "musicxml/musicxml_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = fuzz::writeScratchFile("score.mxl", fuzz::bytesOf(data, size));
    CMIDIfile score;
    platform::ScriptedPrompts prompts;
    if (ImportMusicXml(score, path, prompts) != 0) {
        fuzz::check(score.parts.empty(), "a failed import leaves no part");
        fuzz::check(prompts.messages().size() == 1, "a failed import says why once");
        return 0;
    }
    score.WriteToBytes(CMIDIfile::WriteDocument);
    return 0;
}
