// Makes the shipped templates. "tn_build_templates <folder>" writes them into
// the folder; "tn_build_templates --check <folder>" compares them with the
// files there and fails when one differs, so the committed files never fall
// behind this program.
//
// "default" is the basic template that documents fall back to: one keyboard
// band of the default staff setup, 4/4 at 120 beats per minute, and one
// right-hand piano part. "DEF", the default choice for new documents, is based
// on it and adds its own title.
#include "model/element_views.h"
#include "model/midi_file.h"
#include "platform/byte_io.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t kDivision = 480;

std::unique_ptr<CMIDIevent> element(std::uint16_t type, std::string text = {}, std::vector<std::int32_t> data = {})
{
    auto e = std::make_unique<CMIDIevent>(type);
    e->text = std::move(text);
    SetDataWords(*e, data);
    return e;
}

CMIDItrack& addPart(CMIDIfile& score, std::vector<std::unique_ptr<CMIDIevent>> elements)
{
    auto part = std::make_unique<CMIDItrack>();
    for (auto& e : elements)
        part->Add(AddMode::Insert, std::move(e));
    score.parts.push_back(std::move(part));
    return *score.parts.back();
}

template <typename... Items>
std::vector<std::unique_ptr<CMIDIevent>> list(Items&&... items)
{
    std::vector<std::unique_ptr<CMIDIevent>> elements;
    (elements.push_back(std::forward<Items>(items)), ...);
    return elements;
}

// One right-hand piano part on band 0, channel 1, program 1 (as stored, + 1).
std::vector<std::unique_ptr<CMIDIevent>> pianoPart()
{
    return list(element(tn_type::Name, "NL=Piano;EN=Piano"), element(tn_type::PartInfo, {}, {0, 0, 0, 1, 1}));
}

std::vector<std::uint8_t> basicTemplate()
{
    CMIDIfile score;
    score.division = kDivision;
    auto tempo = element(tn_type::Tempo);
    tempo->SetTempoBpm(120);
    addPart(score, list(element(tn_type::Title, "NL=Basis;EN=Basic"),
                       element(tn_type::StaffSetup, "Manual,40,80,1000,64"),
                       element(tn_type::TimeSig, {}, {4, 2, 24, 8}), std::move(tempo)));
    addPart(score, pianoPart());
    return score.WriteToBytes(CMIDIfile::WriteDocument);
}

std::vector<std::uint8_t> defaultChoiceTemplate()
{
    CMIDIfile score;
    score.division = kDivision;
    addPart(score, list(element(tn_type::Template, "default"), element(tn_type::Title, "NL=Standaard;EN=Default")));
    addPart(score, pianoPart());
    return score.WriteToBytes(CMIDIfile::WriteDocument);
}

struct SShipped {
    const char* fileName;
    std::vector<std::uint8_t> (*make)();
};

constexpr SShipped kShipped[] = {
    {"default.tnt", &basicTemplate},
    {"DEF.tnt", &defaultChoiceTemplate},
};

bool sameAsFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    try {
        platform::FileSource source(path);
        return source.readAll() == bytes;
    } catch (const platform::FileError&) {
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const bool check = !args.empty() && args[0] == "--check";
    if (args.size() != (check ? 2u : 1u)) {
        std::fprintf(stderr, "usage: tn_build_templates [--check] <folder>\n");
        return 2;
    }
    const std::filesystem::path folder(args.back());
    int result = 0;
    for (const SShipped& shipped : kShipped) {
        const std::filesystem::path path = folder / shipped.fileName;
        const std::vector<std::uint8_t> bytes = shipped.make();
        if (check) {
            if (!sameAsFile(path, bytes)) {
                std::fprintf(stderr, "%s differs from what tn_build_templates makes\n", path.c_str());
                result = 1;
            }
            continue;
        }
        platform::FileSink sink(path);
        sink.write(bytes.data(), bytes.size());
        sink.commit();
    }
    return result;
}
