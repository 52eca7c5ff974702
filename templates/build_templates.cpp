// Makes the shipped templates. "tn_build_templates <folder>" writes them into
// the folder; "tn_build_templates --check <folder>" compares them with the
// files there and fails when one differs, so the committed files never fall
// behind this program.
//
// Every template carries the title page: the texts of the title, subtitle,
// composer, copyright and catalogue number, placed by their style profiles
// on the first page (the title large and centred at the top, the subtitle
// centred below it, the composer at the right margin level with the
// subtitle, catalogue number and copyright small at the foot), and first-page
// margins that leave the title room above the music. Texts the title dialog
// inserts later take the same profiles, so they go to the same places.
//
// "default" is the basic template that documents fall back to: one keyboard
// band over the whole piano keyboard, 4/4 at 120 beats per minute, the style
// profiles, the title page and one piano part. "DEF", the default choice for
// new documents and for MusicXML scores of no other layout, is based on it and
// adds its own title.
//
// The ensemble templates, which the MusicXML import chooses by the staffs of
// a score, stand on their own: bands from low (left) to high (right), one part
// per staff with its band, hand, name and program, margins, the style
// profiles and the title page. A band holds the whole range of what the
// import puts on it: a piano staff the keyboard from A0 to C8, a treble solo
// from F2 up to C8, a bass staff from A0 up to C6 (MIDI note numbers, so that
// the low notes need no octave below zero).
//   OR4BAR  organ: pedal (band 0) and manual (band 1) with both hands; a
//           piano alone has both its staffs on the manual
//   FO3BAR  three staffs: bass, middle and treble bands, one part each; the
//           treble and middle bands hold a piano's two hands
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

// Where a profile places the texts that name it: on the first page, x and y
// from the page's left and top edge, or from its right and bottom edge when
// negative (0.01 mm).
struct SPagePlace {
    bool placed;
    std::int32_t x;
    std::int32_t y;
};

constexpr SPagePlace kNotPlaced{false, 0, 0};
constexpr std::int32_t kPageWidth = 21000; // A4, the page every template is laid out for
constexpr std::int32_t kSideMargin = 1500;
constexpr std::int32_t kTitleTop = 600;
constexpr std::int32_t kSubtitleTop = 1650;
// The copyright stands on the lowest line of the page; the catalogue number
// centred on the line above it, where the title-block rules set one the
// score gives itself: its height above the bottom margin of the later pages.
constexpr std::int32_t kCopyrightLine = -900;
constexpr std::int32_t kCatalogueLine = -1500;
constexpr std::int32_t kLaterPagesBottom = 1200;
// The music of the first page starts below the title block.
constexpr std::int32_t kFirstPageTop = 2600;
constexpr std::int32_t kOtherPageTop = 1500;
constexpr std::int32_t kBottomMargin = 2000;

struct SProfileStyle {
    const char* name;
    const char* face;
    int tenthsOfPoint;
    bool bold;
    bool italic;
    SPagePlace place;
};

// The profiles that the texts of a score name by default or that the
// importers give them: the title page, tempo, instructions, dynamics,
// chords, lyrics, time signatures and measure numbers. The title, the
// subtitle and the catalogue number are centred on their x (their texts say
// so); the composer ends at the right margin.
constexpr SProfileStyle kTextProfiles[] = {
    {"TITLE", "Times New Roman", 240, true, false, {true, kPageWidth / 2, kTitleTop}},
    {"SUBTITLE", "Times New Roman", 160, false, false, {true, kPageWidth / 2, kSubtitleTop}},
    {"COMPOSER", "Times New Roman", 110, false, true, {true, -kSideMargin, kSubtitleTop}},
    {"COPYRIGHT", "Times New Roman", 80, false, false, {true, kSideMargin, kCopyrightLine}},
    {"CATALOGUE", "Times New Roman", 80, false, false, {true, kPageWidth / 2, kCatalogueLine}},
    {"TEXT", "Times New Roman", 100, false, false, kNotPlaced},
    {"TEMPO", "Times New Roman", 110, true, false, kNotPlaced},
    {"INSTR", "Times New Roman", 100, false, true, kNotPlaced},
    {"DYNAMIC", "Times New Roman", 120, true, true, kNotPlaced},
    {"CHORD", "Arial", 120, true, false, kNotPlaced},
    {"LYRIC", "Arial", 100, false, false, kNotPlaced},
    {"TSIG", "Times New Roman", 140, true, false, kNotPlaced},
    {"MEASNUM", "Arial", 80, false, false, kNotPlaced},
};

void placeOnFirstPage(CMIDIevent& profileElement, CED_Profile& profile, const SPagePlace& place)
{
    constexpr int kFirstPage = 0;
    profile.flags |= CED_Profile::AspectPosition;
    profileElement.pos[0].Set(CObjPos::KindPage, kFirstPage, 0, place.x, place.y, false);
}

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
    if (style.place.placed)
        placeOnFirstPage(*element, profile, style.place);
    profile.SaveToEvent(*element);
    return element;
}

// The block the title dialog inserts with the title texts covers the top of
// the first page from its left edge; it has no frame of its own.
std::unique_ptr<CMIDIevent> titleFillerProfile()
{
    auto element = std::make_unique<CMIDIevent>(tn_type::Profile);
    element->text = "TITLEFILLER";
    CED_Profile profile;
    placeOnFirstPage(*element, profile, {true, 0, 0});
    profile.SaveToEvent(*element);
    return element;
}

// Articulations (staccato, accents, tenuto) that carry no place of their
// own stand just beyond the free end of their note's stem, on the hand's
// side, at the stem's height.
std::unique_ptr<CMIDIevent> articulationProfile()
{
    constexpr int kHandSide = 3;
    constexpr std::int32_t kBeyondStemEnd = 80;
    auto element = std::make_unique<CMIDIevent>(tn_type::Profile);
    element->text = "ARTIC";
    CED_Profile profile;
    profile.flags = CED_Profile::AspectPosition;
    profile.description = "NL=Articulaties;EN=Articulations";
    element->pos[0].Set(CObjPos::KindStem, kBeyondStemEnd, kHandSide, 0, 0, false);
    profile.SaveToEvent(*element);
    return element;
}

// The title-page texts: placeholders that show the score's own title,
// subtitle, composer, copyright and catalogue number where their profiles
// place them.
void addTitlePage(std::vector<std::unique_ptr<CMIDIevent>>& global)
{
    constexpr std::int32_t kCentred = 2;
    struct STitleText {
        const char* placeholder;
        const char* profile;
        bool centred;
    };
    constexpr STitleText kTitleTexts[] = {{"%T", "TITLE", true}, {"%s", "SUBTITLE", true},
        {"%C", "COMPOSER", false}, {"%c", "COPYRIGHT", false}, {"%n", "CATALOGUE", true}};
    for (const STitleText& each : kTitleTexts) {
        auto text = each.centred ? element(tn_type::Text, each.placeholder, {kCentred})
                                 : element(tn_type::Text, each.placeholder);
        text->profile = each.profile;
        global.push_back(std::move(text));
    }
}

// The first page leaves room for the title above the music; the margins of
// the first page are also those of every page without margins of its own.
// The later pages' bottom margin places the catalogue number.
void addMargins(std::vector<std::unique_ptr<CMIDIevent>>& global)
{
    constexpr int kFirstPage = 0;
    constexpr int kOtherPages = 1;
    global.push_back(
        element(tn_type::Margins, {}, {kFirstPage, kSideMargin, kFirstPageTop, kSideMargin, kBottomMargin}));
    global.push_back(
        element(tn_type::Margins, {}, {kOtherPages, kSideMargin, kOtherPageTop, kSideMargin, kLaterPagesBottom}));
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
    global.push_back(titleFillerProfile());
    global.push_back(articulationProfile());
}

// What every template's global part holds besides its own title, staff
// setup, meter and tempo.
void addTitlePageAndStyle(std::vector<std::unique_ptr<CMIDIevent>>& global)
{
    addMargins(global);
    addStyleProfiles(global);
    addTitlePage(global);
}

// The band ranges, as MIDI note numbers: the piano keyboard (A0 to C8), a
// treble solo (F2 to C8) and a bass staff (A0 to C6).
constexpr const char* kPianoRange = "21,108";
constexpr const char* kSoloRange = "41,108";
constexpr const char* kBassRange = "21,84";

struct SBand {
    const char* name;
    const char* range;
    int gap;
    int size;
};

// The staff setup text of the bands, from left to right.
std::string staffSetup(std::initializer_list<SBand> bands)
{
    std::string text;
    for (const SBand& band : bands) {
        if (!text.empty())
            text += ':';
        text += std::string(band.name) + ',' + band.range + ',' + std::to_string(band.gap) + ','
            + std::to_string(band.size);
    }
    return text;
}

// General MIDI programs, counted from 0.
constexpr int kPiano = 0;
constexpr int kChurchOrgan = 19;
constexpr int kAcousticBass = 32;
constexpr int kViolin = 40;
constexpr int kFlute = 73;

// A part's settings: its band, its hand, its MIDI channel (0 to 15), its
// name (Dutch and English) and its program. The PartInfo element names no
// program: the program element does, and a score opened on the template
// whose parts have programs of their own keeps them.
struct SPartSetting {
    int band;
    bool leftHand;
    int channel;
    const char* name;
    int program;
};

std::vector<std::unique_ptr<CMIDIevent>> settingsPart(const SPartSetting& setting)
{
    auto info = element(tn_type::PartInfo, {}, {0, 0, 0, 0, 0});
    const PartInfoView view = AsPartInfo(*info);
    view.SetLeftHand(setting.leftHand ? 1 : 0);
    view.SetBand(setting.band);
    view.SetChannelPlusOne(setting.channel + 1);
    auto program = element(tn_type::Program, {}, {setting.program});
    program->channel = static_cast<std::int8_t>(setting.channel);
    return list(element(tn_type::Name, setting.name), std::move(info), std::move(program));
}

constexpr bool kRight = false;
constexpr bool kLeft = true;

// One right-hand piano part on band 0, channel 1, program 1 (as stored, + 1).
std::vector<std::unique_ptr<CMIDIevent>> pianoPart()
{
    auto program = element(tn_type::Program, {}, {kPiano});
    program->channel = 0;
    return list(element(tn_type::Name, "NL=Piano;EN=Piano"), element(tn_type::PartInfo, {}, {0, 0, 0, 1, 1}),
        std::move(program));
}

std::unique_ptr<CMIDIevent> tempo120()
{
    auto tempo = element(tn_type::Tempo);
    tempo->SetTempoBpm(120);
    return tempo;
}

std::vector<std::uint8_t> basicTemplate()
{
    CMIDIfile score;
    score.division = kDivision;
    auto global = list(element(tn_type::Title, "NL=Basis;EN=Basic"),
        element(tn_type::StaffSetup, staffSetup({{"Manual", kPianoRange, 1000, 56}})),
        element(tn_type::TimeSig, {}, {4, 2, 24, 8}), tempo120());
    addTitlePageAndStyle(global);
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

std::vector<std::uint8_t> ensembleTemplate(
    const char* title, const std::string& bands, std::initializer_list<SPartSetting> parts)
{
    CMIDIfile score;
    score.division = kDivision;
    auto global = list(element(tn_type::Title, title), element(tn_type::StaffSetup, bands),
        element(tn_type::TimeSig, {}, {4, 2, 24, 8}), tempo120());
    addTitlePageAndStyle(global);
    addPart(score, std::move(global));
    for (const SPartSetting& part : parts)
        addPart(score, settingsPart(part));
    return score.WriteToBytes(CMIDIfile::WriteDocument);
}

std::vector<std::uint8_t> organTemplate()
{
    return ensembleTemplate("NL=Orgel;EN=Organ",
        staffSetup({{"Pedal", "C1,G3", 800, 48}, {"Manual", kPianoRange, 1000, 48}}),
        {{1, kRight, 0, "NL=Rechterhand;EN=Right hand", kChurchOrgan},
            {1, kLeft, 0, "NL=Linkerhand;EN=Left hand", kChurchOrgan},
            {0, kLeft, 1, "NL=Pedaal;EN=Pedal", kChurchOrgan}});
}

std::vector<std::uint8_t> threeStaffTemplate()
{
    return ensembleTemplate("NL=Drie balken;EN=Three staffs",
        staffSetup(
            {{"Bass", kBassRange, 800, 40}, {"Middle", kPianoRange, 800, 40}, {"Treble", kPianoRange, 1000, 40}}),
        {{2, kRight, 0, "NL=Bovenstem;EN=Upper part", kPiano},
            {1, kLeft, 0, "NL=Middenstem;EN=Middle part", kPiano},
            {0, kLeft, 1, "NL=Bas;EN=Bass", kAcousticBass}});
}

std::vector<std::uint8_t> soloAndPianoTemplate()
{
    return ensembleTemplate("NL=Solo en piano;EN=Solo and piano",
        staffSetup({{"Piano", kPianoRange, 1000, 40}, {"Solo", kSoloRange, 1000, 44}}),
        {{1, kRight, 1, "NL=Solo;EN=Solo", kViolin},
            {0, kRight, 0, "NL=Piano rechterhand;EN=Piano right hand", kPiano},
            {0, kLeft, 0, "NL=Piano linkerhand;EN=Piano left hand", kPiano}});
}

std::vector<std::uint8_t> twoSolosAndPianoTemplate()
{
    return ensembleTemplate("NL=Twee solo's en piano;EN=Two solos and piano",
        staffSetup(
            {{"Piano", kPianoRange, 800, 40}, {"Solo 2", kSoloRange, 800, 40}, {"Solo 1", kSoloRange, 1000, 40}}),
        {{2, kRight, 1, "NL=Solo 1;EN=Solo 1", kViolin}, {1, kRight, 2, "NL=Solo 2;EN=Solo 2", kFlute},
            {0, kRight, 0, "NL=Piano rechterhand;EN=Piano right hand", kPiano},
            {0, kLeft, 0, "NL=Piano linkerhand;EN=Piano left hand", kPiano}});
}

std::vector<std::uint8_t> soloPianoAndBassTemplate()
{
    return ensembleTemplate("NL=Solo, piano en bas;EN=Solo, piano and bass",
        staffSetup({{"Bass", kBassRange, 800, 40}, {"Piano", kPianoRange, 800, 40}, {"Solo", kSoloRange, 1000, 40}}),
        {{2, kRight, 1, "NL=Solo;EN=Solo", kViolin},
            {1, kRight, 0, "NL=Piano rechterhand;EN=Piano right hand", kPiano},
            {1, kLeft, 0, "NL=Piano linkerhand;EN=Piano left hand", kPiano},
            {0, kLeft, 2, "NL=Bas;EN=Bass", kAcousticBass}});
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
