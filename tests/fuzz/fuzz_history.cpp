// History snapshots: decoding their text and restoring the score they hold.
// The input's first byte chooses what the rest is: a snapshot text as a file
// stores it, or a document image that the snapshot encoder packs first, so
// that restoring sees damaged scores and not only damaged packing. A
// restored score must save, and its own snapshot restore to the same bytes.
#include "fuzz_support.h"

#include "document/doc_history_codec.h"
#include "document/doc_templates.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::scratchFolder();
    InstallShippedTemplates();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto rest = fuzz::bytesOf(data + 1, size - 1);
    std::string text;
    if (data[0] % 2 == 0) {
        text.assign(fuzz::textOf(rest.data(), rest.size()));
    } else {
        const std::optional<std::string> encoded = EncodeSnapshotImage(rest);
        if (!encoded)
            return 0;
        const auto decoded = DecodeSnapshotImage(*encoded);
        fuzz::check(decoded && *decoded == fuzz::Bytes(rest.begin(), rest.end()), "a snapshot decodes to its image");
        text = *encoded;
    }
    fuzz::DocumentServices services;
    std::unique_ptr<CTirvonDoc> doc = services.makeDocument();
    doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    // A restore raises the change counter even when no template could be
    // applied to the restored score.
    const int changes = doc->GetChangeCounter();
    const bool templateApplied = doc->RestoreSnapshot(text);
    if (doc->GetChangeCounter() == changes)
        return 0;
    const fuzz::Bytes restored = doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument);
    std::string again;
    fuzz::check(doc->GetHistory().MakeSnapshot(again), "a restored score makes a snapshot");
    fuzz::check(doc->RestoreSnapshot(again) == templateApplied, "a restored score's snapshot restores alike");
    fuzz::check(doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument) == restored,
        "a restored score's snapshot gives the same score");
    return 0;
}
