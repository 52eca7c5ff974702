// Opening a document of each kind, as the File menu does: the input's first
// byte chooses a score (.tnc), a template (.tnt), a MIDI file (.mid) or a
// MusicXML file (.xml); the rest is the file. An opened document is laid out
// and saved, and what it saves must read back as a whole score.
#include "fuzz_support.h"

#include "document/doc_file_services.h"
#include "document/doc_templates.h"
#include "musicxml/musicxml_import.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kNames = {"open.tnc", "open.tnt", "open.mid", "open.xml"};

SDocFileServices fileServices(fuzz::Bytes& saved)
{
    SDocFileServices services;
    services.importMusicXml = [](CMIDIfile& score, const std::filesystem::path& path, platform::Prompts& prompts) {
        return ImportMusicXml(score, path, prompts);
    };
    services.askSavePath = [](const SSaveDialogRequest&) { return std::optional<std::filesystem::path>(); };
    services.addToRecentFiles = [](const std::filesystem::path&) {};
    services.writeFile = [&saved](const std::filesystem::path&, std::span<const std::uint8_t> bytes) {
        saved.assign(bytes.begin(), bytes.end());
    };
    services.versionText = "v2.0.24";
    return services;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::scratchFolder();
    // The shipped templates, as the program installs them at start-up.
    InstallShippedTemplates();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::filesystem::path path
        = fuzz::writeScratchFile(kNames[data[0] % kNames.size()], fuzz::bytesOf(data + 1, size - 1));
    fuzz::DocumentServices services;
    services.prompts.setDefaultAnswer(platform::PromptAnswer::No);
    std::unique_ptr<CTirvonDoc> doc = services.makeDocument();
    fuzz::Bytes saved;
    doc->SetFileServices(fileServices(saved));
    if (!doc->OnOpenDocument(path))
        return 0;
    doc->LayOutMeasures();
    fuzz::check(doc->SaveToPath(fuzz::scratchFolder() / "saved.tnc", true), "an opened document saves");
    CMIDIfile reread;
    const int read = reread.Read(saved);
    const SReadReport& report = reread.GetReadReport();
    fuzz::check(read == CMIDIfile::ReadOk && report.ok(), "a saved document reads back whole",
        "ended early " + std::to_string(report.endedEarly) + ", damaged " + std::to_string(report.damaged) + " at "
            + std::to_string(report.offset) + "\n" + fuzz::dumpScore(doc->GetScore()));
    fuzz::check(reread.GetPartCount() == doc->GetScore().GetPartCount(), "a saved document keeps its parts");
    return 0;
}
