// Makes the shipped templates. "tn_build_templates <folder>" writes them into
// the folder; "tn_build_templates --check <folder>" compares them with the
// files there and fails when one differs, so the committed files never fall
// behind this program.
//
// "default" is the basic template that documents fall back to: one keyboard
// band of the default staff setup, 4/4 at 120 beats per minute, the style
// profiles, and one right-hand piano part. "DEF", the default choice for new
// documents, is based on it and adds its own title.
//
// The ensemble templates, which the MusicXML import chooses by the staffs of
// a score, stand on their own: bands from low (left) to high (right), one part
// per staff with its band and hand, margins, and the style profiles.
//   OR4BAR  organ: pedal (band 0) and manual (band 1) with both hands
//   FO3BAR  three staffs: bass, middle and treble bands, one part each
//   PISOLO  a solo over a piano: piano (band 0, two hands), solo (band 1)
//   PI2SOLO two solos over a piano: piano (band 0), second and first solo
//   FOSOLO  a solo, a piano and a bass: bass (0), piano (1), solo (2)
#include "model/element_views.h"
#include "model/midi_file.h"
#include "model/profile.h"
#include "platform/byte_io.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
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

struct SProfileStyle {
    const char* name;
    const char* face;
    int tenthsOfPoint;
    bool bold;
    bool italic;
};

// The profiles that the texts of a score name by default or that the
// importers give them: titles, tempo, instructions, dynamics, chords, lyrics,
// time signatures and measure numbers.
constexpr SProfileStyle kTextProfiles[] = {
    {"TITLE", "Times New Roman", 240, true, false},
    {"SUBTITLE", "Times New Roman", 160, false, false},
    {"COMPOSER", "Times New Roman", 110, false, true},
    {"COPYRIGHT", "Times New Roman", 80, false, false},
    {"CATALOGUE", "Times New Roman", 80, false, false},
    {"TEXT", "Times New Roman", 100, false, false},
    {"TEMPO", "Times New Roman", 110, true, false},
    {"INSTR", "Times New Roman", 100, false, true},
    {"DYNAMIC", "Times New Roman", 120, true, true},
    {"CHORD", "Arial", 120, true, false},
    {"LYRIC", "Arial", 100, false, false},
    {"TSIG", "Times New Roman", 140, true, false},
    {"MEASNUM", "Arial", 80, false, false},
};

std::unique_ptr<CMIDIevent> textProfile(const SProfileStyle& style)
{
    auto element = std::make_unique<CMIDIevent>(tn_type::Profile);
    element->text = style.name;
    CED_Profile profile;
    profile.flags = CED_Profile::AspectFont;
    profile.font.faceName = style.face;
    profile.font.height = style.tenthsOfPoint;
    profile.font.weight = style.bold ? 700 : 400;
    profile.font.italic = style.italic ? 1 : 0;
    profile.SaveToEvent(*element);
    return element;
}

// A profile that gives the lines of its kind a pen.
struct SLineStyle {
    const char* name;
    int width;              // 0.01 mm at a line width of 100 %
    std::uint32_t colour;   // 0x00BBGGRR
    const char* description;
};

constexpr std::uint32_t kBlack = 0x000000;
// The F#-G#-A# lines are drawn lighter than the C#-D# pairs, so that the
// two groups of a staff are told apart at a glance.
constexpr std::uint32_t kLightGrey = 0x909090;

// The pens of staff lines, stems, bar lines and symbol lines, and of the
// line-like elements (slurs, crescendi, lines and voice connections,
// ornaments), which have no pen of their own otherwise and would draw nothing.
// Texts, lyrics and symbols get no pen here: their profile pen frames them.
constexpr SLineStyle kLineProfiles[] = {
    {"LINE-STEM$", 18, kBlack, "NL=Stokken;EN=Stems"},
    {"LINE-CD$", 15, kBlack, "NL=Balklijnen C#-D#;EN=Staff lines C#-D#"},
    {"LINE-FGA$", 12, kLightGrey, "NL=Balklijnen F#-G#-A#;EN=Staff lines F#-G#-A#"},
    {"LINE-HBAR$", 20, kBlack, "NL=Maatstrepen;EN=Bar lines"},
    {"LINE-HBARWIDE$", 50, kBlack, "NL=Brede maatstrepen;EN=Wide bar lines"},
    {"LINE-SYMBOL$", 15, kBlack, "NL=Symboollijnen;EN=Symbol lines"},
    {"LINE-SYMBOLWIDE$", 30, kBlack, "NL=Brede symboollijnen;EN=Wide symbol lines"},
    {"SLUR", 15, kBlack, "NL=Bogen;EN=Slurs"},
    {"CRDECR", 15, kBlack, "NL=Crescendo en decrescendo;EN=Crescendo and decrescendo"},
    {"LINE", 15, kBlack, "NL=Lijnen;EN=Lines"},
    {"THRILL", 15, kBlack, "NL=Versieringen;EN=Ornaments"},
};

std::unique_ptr<CMIDIevent> lineProfile(const SLineStyle& style)
{
    auto element = std::make_unique<CMIDIevent>(tn_type::Profile);
    element->text = style.name;
    CED_Profile profile;
    profile.flags = CED_Profile::AspectBorder;
    profile.borderSize = style.width;
    profile.borderColor = style.colour;
    profile.interiorColor = 0;
    profile.description = style.description;
    profile.SaveToEvent(*element);
    return element;
}

// The style profiles every template stands on, so that a score opened on it
// draws its lines and texts: the line pens and the fonts of the texts.
void addStyleProfiles(std::vector<std::unique_ptr<CMIDIevent>>& global)
{
    for (const SLineStyle& style : kLineProfiles)
        global.push_back(lineProfile(style));
    for (const SProfileStyle& style : kTextProfiles)
        global.push_back(textProfile(style));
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
    auto global = list(element(tn_type::Title, "NL=Basis;EN=Basic"),
        element(tn_type::StaffSetup, "Manual,40,80,1000,64"), element(tn_type::TimeSig, {}, {4, 2, 24, 8}),
        std::move(tempo));
    addStyleProfiles(global);
    addPart(score, std::move(global));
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

// --- the ensemble templates -----------------------------------------------

// A part's settings: its band, its hand and its MIDI channel (0 to 15). It
// names no program and no name, so that an imported score keeps its own.
struct SPartSetting {
    int band;
    bool leftHand;
    int channel;
};

std::vector<std::unique_ptr<CMIDIevent>> settingsPart(const SPartSetting& setting)
{
    auto info = element(tn_type::PartInfo, {}, {0, 0, 0, 0, 0});
    const PartInfoView view = AsPartInfo(*info);
    view.SetLeftHand(setting.leftHand ? 1 : 0);
    view.SetBand(setting.band);
    view.SetChannelPlusOne(setting.channel + 1);
    return list(std::move(info));
}

// The first page leaves room for the title above the music.
std::vector<std::unique_ptr<CMIDIevent>> margins()
{
    constexpr int kFirstPage = 0;
    constexpr int kOtherPages = 1;
    return list(element(tn_type::Margins, {}, {kFirstPage, 1500, 2500, 1500, 2000}),
        element(tn_type::Margins, {}, {kOtherPages, 1500, 1500, 1500, 2000}));
}

std::vector<std::uint8_t> ensembleTemplate(
    const char* title, const char* staffSetup, std::initializer_list<SPartSetting> parts)
{
    CMIDIfile score;
    score.division = kDivision;
    auto tempo = element(tn_type::Tempo);
    tempo->SetTempoBpm(120);
    auto global = list(element(tn_type::Title, title), element(tn_type::StaffSetup, staffSetup),
        element(tn_type::TimeSig, {}, {4, 2, 24, 8}), std::move(tempo));
    for (auto& each : margins())
        global.push_back(std::move(each));
    addStyleProfiles(global);
    addPart(score, std::move(global));
    for (const SPartSetting& part : parts)
        addPart(score, settingsPart(part));
    return score.WriteToBytes(CMIDIfile::WriteDocument);
}

constexpr bool kRight = false;
constexpr bool kLeft = true;

std::vector<std::uint8_t> organTemplate()
{
    return ensembleTemplate("NL=Orgel;EN=Organ", "Pedal,C1,G3,800,48:Manual,C2,C7,1000,56",
        {{1, kRight, 0}, {1, kLeft, 0}, {0, kLeft, 1}});
}

std::vector<std::uint8_t> threeStaffTemplate()
{
    return ensembleTemplate("NL=Drie balken;EN=Three staffs",
        "Bass,E1,C4,800,46:Middle,F2,F5,800,46:Treble,C4,C7,1000,46",
        {{2, kRight, 0}, {1, kLeft, 1}, {0, kLeft, 2}});
}

std::vector<std::uint8_t> soloAndPianoTemplate()
{
    return ensembleTemplate("NL=Solo en piano;EN=Solo and piano", "Piano,C1,C7,1000,44:Solo,F3,C7,1000,52",
        {{1, kRight, 1}, {0, kRight, 0}, {0, kLeft, 0}});
}

std::vector<std::uint8_t> twoSolosAndPianoTemplate()
{
    return ensembleTemplate("NL=Twee solo's en piano;EN=Two solos and piano",
        "Piano,C1,C7,800,40:Solo 2,F3,C7,800,44:Solo 1,F3,C7,1000,44",
        {{2, kRight, 1}, {1, kRight, 2}, {0, kRight, 0}, {0, kLeft, 0}});
}

std::vector<std::uint8_t> soloPianoAndBassTemplate()
{
    return ensembleTemplate("NL=Solo, piano en bas;EN=Solo, piano and bass",
        "Bass,E1,G4,800,40:Piano,C1,C7,800,40:Solo,F3,C7,1000,44",
        {{2, kRight, 1}, {1, kRight, 0}, {1, kLeft, 0}, {0, kLeft, 2}});
}

struct SShipped {
    const char* fileName;
    std::vector<std::uint8_t> (*make)();
};

constexpr SShipped kShipped[] = {
    {"default.tnt", &basicTemplate},
    {"DEF.tnt", &defaultChoiceTemplate},
    {"OR4BAR.tnt", &organTemplate},
    {"FO3BAR.tnt", &threeStaffTemplate},
    {"PISOLO.tnt", &soloAndPianoTemplate},
    {"PI2SOLO.tnt", &twoSolosAndPianoTemplate},
    {"FOSOLO.tnt", &soloPianoAndBassTemplate},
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
