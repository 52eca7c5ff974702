// XML loading and the MusicXML import of a loaded document. Whatever loads
// and imports must give a score whose parts are in order and that can be
// saved; a failed import leaves the score empty.
#include "fuzz_support.h"

#include "musicxml/musicxml_import.h"
#include "platform/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto document = platform::xml::Document::loadBytes(fuzz::bytesOf(data, size));
    if (!document)
        return 0;
    SMusicXmlImport state;
    state.document.emplace(std::move(document).value());
    CMIDIfile score;
    platform::ScriptedPrompts prompts;
    if (ImportMusicXmlDocument(state, score, prompts) != 0) {
        fuzz::check(score.parts.empty(), "a failed import leaves no part");
        fuzz::check(prompts.messages().size() == 1, "a failed import says why once");
        return 0;
    }
    fuzz::check(score.GetPartCount() >= 1, "an imported score has its global part");
    for (const auto& part : score.parts) {
        const auto& elements = part->GetElements();
        for (std::size_t i = 1; i < elements.size(); ++i)
            fuzz::check(elements[i - 1]->time <= elements[i]->time, "imported parts are in time order");
    }
    // Throws, and so stops the run, when a time or length cannot be saved.
    score.WriteToBytes(CMIDIfile::WriteDocument);
    return 0;
}
