// What the fuzz harnesses share: a check that stops the run with a message
// (libFuzzer keeps the input that broke it), a readable dump of a score to
// compare two reads, a private folder for inputs that must be files, and a
// document over in-memory settings and silent prompts.
#pragma once

#include "document/tirvon_doc.h"
#include "model/extension_records.h"
#include "model/midi_file.h"
#include "model/program_records.h"
#include "model/smf_writer.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "render/score_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] inline void fail(const char* what, const std::string& detail = {})
{
    // The detail may hold any byte, NUL included.
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fwrite(detail.data(), 1, detail.size(), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

inline void check(bool holds, const char* what, const std::string& detail = {})
{
    if (!holds)
        fail(what, detail);
}

inline std::span<const std::uint8_t> bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {data, size};
}

inline std::string_view textOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Every field of an element on one line. The attributes under the reserved
// keys of the program's records only mirror the fields, in whatever spelling
// the record had, so they are left out; so is the channel of metas and
// system events, which their bytes do not carry (a split format-0 file names
// its parts with metas of their channel).
inline std::string dumpElement(const CMIDIevent& e)
{
    const bool carriesChannel = (e.type >= 0x80 && e.type < 0xF0) || e.type >= tn_type::SequencerSpecial;
    std::string dump = std::to_string(e.time) + " " + std::to_string(e.type) + " ch"
        + std::to_string(carriesChannel ? e.channel : -1)
        + " d" + std::to_string(e.duration) + " b" + std::to_string(e.bot) + " n" + std::to_string(e.ndata) + " [";
    for (int i = 0; i < e.ndata && i < CMIDIevent::MaxData; ++i)
        dump += std::to_string(e.data[static_cast<std::size_t>(i)]) + ",";
    dump += "] '" + e.text + "' '" + e.profile + "'";
    for (const CObjPos& pos : e.pos)
        dump += " " + std::to_string(pos.ref) + "/" + std::to_string(pos.x) + "/" + std::to_string(pos.y);
    for (const auto& [key, value] : e.attributes) {
        if (!smf::IsReservedKey(key))
            dump += " " + key + "=" + value;
    }
    return dump + "\n";
}

// Every element of every part, so that two reads of a score can be compared
// and a difference shows where it is.
inline std::string dumpScore(const CMIDIfile& score)
{
    std::string dump = "format " + std::to_string(score.format) + " division " + std::to_string(score.division) + "\n";
    for (int p = 0; p < score.GetPartCount(); ++p) {
        const CMIDItrack& part = *score.GetPart(p);
        dump += "part " + std::to_string(p) + " end " + std::to_string(part.end) + "\n";
        for (const auto& e : part.GetElements())
            dump += dumpElement(*e);
    }
    return dump;
}

// What saving a score that was read changes by design, applied to the score
// read first so that it compares with the score read back: a key-signature
// note is saved as the symbol it reads back as, a time signature gets its
// four bytes, with the usual clocks where it has none (further data words go
// with it in its extension record and come back as they were), and a note
// in the accordion form keeps its first six data words.
inline void applySavedForms(CMIDIfile& score)
{
    constexpr std::int8_t kAccordionFormDataWords = 6;
    // A note whose end is not set is saved ending where the writer ends it,
    // and its part lasts at least as long.
    for (const auto& part : score.parts) {
        const auto ends = smf::SavedEndsOfOpenNotes(score, *part);
        for (const auto& e : part->GetElements()) {
            if (e->type == tn_type::Note && e->duration < 0 && !e->IsAltered()) {
                e->duration = static_cast<std::int32_t>(std::min<std::int64_t>(ends.at(e.get()) - e->time, CMIDIfile::MaxTick));
                part->end = std::max(part->end, e->time + e->duration);
            }
        }
    }
    for (const auto& part : score.parts) {
        for (const auto& e : part->GetElements()) {
            if (e->type == tn_type::Note && e->IsAltered()) {
                smf::MakeKeySignatureSymbol(*e);
            } else if (smf::SavesAccordionForm(*e)) {
                e->ndata = kAccordionFormDataWords;
            } else if (e->type == tn_type::TimeSig) {
                e->data[2] = e->data[2] != 0 ? e->data[2] & 0xFF : 24;
                e->data[3] = e->data[3] != 0 ? e->data[3] & 0xFF : 8;
                e->ndata = std::max<std::int8_t>(e->ndata, 4);
            }
        }
        part->Sort();
    }
}

// A folder of this process under the temporary folder, made on first use;
// the user data folder points into it, so opening never touches the user's.
inline const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tn-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            fail("no temporary folder");
        std::filesystem::path made(pattern);
        platform::overrideDocumentsFolder(made / "Documents");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

inline std::filesystem::path writeScratchFile(const std::string& name, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path path = scratchFolder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A document with the real layout, in-memory settings and prompts that
// answer every question with their default. The services must outlive it.
struct DocumentServices {
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;

    std::unique_ptr<CTirvonDoc> makeDocument()
    {
        SDocServices services{settings, prompts, MakeScoreLayoutFactory(nullptr)};
        return std::make_unique<CTirvonDoc>(services);
    }
};

} // namespace fuzz
