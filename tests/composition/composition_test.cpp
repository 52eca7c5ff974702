// The program's real parts wired by the composition, as start-up wires them:
// the document opens a file of the public MusicXML suite through the real
// importer, merges the shipped template the importer chose and is laid out
// by the real staff-band and measure layout.
#include "shell/composition.h"

#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "model/element_views.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "render/layout_fonts.h"
#include "temp_folder.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

class Composition : public ::testing::Test {
protected:
    testdata::TempFolder home;
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    CFixedLayoutFonts fonts;

    void SetUp() override { platform::overrideDocumentsFolder(home.path()); }
    void TearDown() override { platform::overrideDocumentsFolder({}); }
};

TEST_F(Composition, TheDocumentOpensMusicXmlThroughTheRealImporterTemplatesAndLayout)
{
    const auto suite = testdata::musicXmlSuite();
    if (!suite)
        GTEST_SKIP() << "the public MusicXML suite is not beside the project";
    ASSERT_GT(InstallShippedTemplates(), 0);
    const CComposition composition(SCompositionParts{settings, prompts, &fonts});
    const std::unique_ptr<CTirvonDoc> doc = composition.MakeDocument();

    ASSERT_TRUE(doc->OnOpenDocument(*suite / "01a-Pitches-Pitches.xml"));
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().front().text;

    // The importer's notes: one right-hand part, from G in octave 2 upward.
    ASSERT_EQ(doc->GetScore().GetPartCount(), 2);
    const CMIDItrack& part = *doc->GetPart(1);
    const auto notes = std::count_if(part.GetElements().begin(), part.GetElements().end(),
        [](const auto& e) { return e->type == tn_type::Note; });
    EXPECT_EQ(notes, 110);
    const auto first = std::find_if(part.GetElements().begin(), part.GetElements().end(),
        [](const auto& e) { return e->type == tn_type::Note; });
    EXPECT_EQ(AsNote(**first).Key(), 43);

    // The template the importer chose for one right-hand part, merged from
    // the shipped files one level deep.
    EXPECT_EQ(doc->GetTemplateCode(), "DEF");
    const auto& global = doc->GetPart(0)->GetElements();
    EXPECT_TRUE(std::any_of(global.begin(), global.end(), [](const auto& e) { return e->level == 1; }));

    // The real measure layout: the 110 quarter notes fill 4/4 measures.
    CDocLayout& layout = doc->GetLayout();
    doc->LayOutMeasures();
    const int quarter = doc->GetScore().division;
    EXPECT_EQ(layout.GetMeasureCount(), (110 + 3) / 4); // 27 full, one with the last two notes
    EXPECT_EQ(layout.GetMeasureMeter(0).length, 4 * quarter);
    EXPECT_GE(layout.GetBandCount(), 1);
}

// A piano score names the organ-and-piano template, which ships: opening it
// asks nothing and lays its two hands on the manual's band.
TEST_F(Composition, APianoScoreOpensOnItsShippedTemplate)
{
    const auto suite = testdata::musicXmlSuite();
    if (!suite)
        GTEST_SKIP() << "the public MusicXML suite is not beside the project";
    ASSERT_GT(InstallShippedTemplates(), 0);
    const CComposition composition(SCompositionParts{settings, prompts, &fonts});
    const std::unique_ptr<CTirvonDoc> doc = composition.MakeDocument();
    ASSERT_TRUE(doc->OnOpenDocument(*suite / "43a-PianoStaff.xml"));
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().front().text;
    EXPECT_EQ(doc->GetTemplateCode(), "OR4BAR");
    EXPECT_EQ(doc->GetLayout().GetBandCount(), 2);
    ASSERT_EQ(doc->GetScore().GetPartCount(), 3);
    EXPECT_EQ(doc->GetPart(1)->band, 1);
    EXPECT_EQ(doc->GetPart(2)->band, 1);
    EXPECT_EQ(doc->GetPart(1)->leftHand, 0);
    EXPECT_EQ(doc->GetPart(2)->leftHand, 1);
}

// "SuppressXmlNoteBeams" is read at each import: the file's beams are made
// only while it is off.
TEST_F(Composition, TheImportFollowsTheBeamSettingOfTheMoment)
{
    ASSERT_GT(InstallShippedTemplates(), 0);
    const std::filesystem::path file = home.path() / "beams.xml";
    testdata::writeFile(file,
        "<score-partwise><part-list><score-part id=\"P1\"><part-name>A</part-name></score-part></part-list>"
        "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>2</divisions></attributes>"
        "<note><rest/><duration>1</duration></note>"
        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration><beam number=\"1\">begin</beam>"
        "</note><note><pitch><step>D</step><octave>4</octave></pitch><duration>1</duration>"
        "<beam number=\"1\">end</beam></note></measure></part></score-partwise>");
    const CComposition composition(SCompositionParts{settings, prompts, &fonts});
    for (const int suppress : {0, 1}) {
        settings.setInt("Settings", "SuppressXmlNoteBeams", suppress);
        const std::unique_ptr<CTirvonDoc> doc = composition.MakeDocument();
        ASSERT_TRUE(doc->OnOpenDocument(file));
        const auto& elements = doc->GetPart(1)->GetElements();
        const auto fileBeams = std::count_if(elements.begin(), elements.end(), [](const auto& e) {
            return e->type == tn_type::Beam && e->GetAttrInt("beam.auto_meter") == 0;
        });
        EXPECT_EQ(fileBeams, suppress != 0 ? 0 : 1) << "SuppressXmlNoteBeams " << suppress;
    }
}

// What a MIDI player finds in one track of a Standard MIDI File: its name,
// the channels its channel messages use and its program changes.
struct SSavedTrack {
    std::string name;
    std::set<int> channels;
    std::vector<int> programs;
};

std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}

std::uint32_t VariableLength(const std::vector<std::uint8_t>& bytes, std::size_t& at)
{
    std::uint32_t value = 0;
    std::uint8_t byte = 0;
    do {
        byte = bytes.at(at++);
        value = value << 7 | (byte & 0x7F);
    } while ((byte & 0x80) != 0);
    return value;
}

std::vector<SSavedTrack> TracksOf(const std::vector<std::uint8_t>& bytes)
{
    std::vector<SSavedTrack> tracks;
    std::size_t at = 8 + BigEndian(bytes, 4, 4);
    while (at + 8 <= bytes.size()) {
        const std::size_t end = at + 8 + BigEndian(bytes, at + 4, 4);
        at += 8;
        SSavedTrack track;
        std::uint8_t status = 0;
        while (at < end) {
            VariableLength(bytes, at);
            if (bytes.at(at) & 0x80)
                status = bytes.at(at++);
            if (status == 0xFF) {
                const std::uint8_t type = bytes.at(at++);
                const std::uint32_t length = VariableLength(bytes, at);
                if (type == 0x03)
                    track.name.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
                at += length;
            } else if (status == 0xF0 || status == 0xF7) {
                at += VariableLength(bytes, at);
            } else {
                track.channels.insert(status & 0x0F);
                if ((status & 0xF0) == 0xC0)
                    track.programs.push_back(bytes.at(at));
                at += (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            }
        }
        tracks.push_back(track);
        at = end;
    }
    return tracks;
}

std::string ScorePart(const std::string& id, const std::string& name, const std::string& channel, int program)
{
    return "<score-part id=\"" + id + "\"><part-name>" + name + "</part-name><midi-instrument id=\"" + id + "-I1\">"
        + channel + "<midi-program>" + std::to_string(program) + "</midi-program></midi-instrument></score-part>";
}

// Four string parts, as a fugue for string quartet is written: two name
// their MIDI channel (the viola the one the first violin took already), two
// do not. The template the import names (one for four parts) has settings
// for its first part that would give it another name and channel. Saved as a MIDI file, each part plays on a channel of its own with
// its own name and program, so that a MIDI player sounds four instruments.
TEST_F(Composition, AFourPartScoreIsSavedWithEachPartsNameChannelAndProgram)
{
    ASSERT_GT(InstallShippedTemplates(), 0);
    const std::string note = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration></note>";
    std::string xml = "<score-partwise><part-list>" + ScorePart("P1", "Violin I", "<midi-channel>5</midi-channel>", 41)
        + ScorePart("P2", "Violin II", "", 41) + ScorePart("P3", "Viola", "<midi-channel>5</midi-channel>", 42)
        + ScorePart("P4", "Violoncello", "", 43) + "</part-list>";
    for (const char* id : {"P1", "P2", "P3", "P4"})
        xml += std::string("<part id=\"") + id + "\"><measure number=\"1\">" + note + "</measure></part>";
    xml += "</score-partwise>";
    const std::filesystem::path file = home.path() / "fugue.musicxml";
    testdata::writeFile(file, xml + "\n");
    const CComposition composition(SCompositionParts{settings, prompts, &fonts});
    const std::unique_ptr<CTirvonDoc> doc = composition.MakeDocument();
    ASSERT_TRUE(doc->OnOpenDocument(file));
    const std::filesystem::path saved = home.path() / "fugue.mid";
    ASSERT_TRUE(doc->OnSaveDocument(saved));

    const std::string text = testdata::readFile(saved);
    const std::vector<SSavedTrack> tracks = TracksOf(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_EQ(tracks.size(), 5u) << "the tempo track and the four parts";
    struct SMeant {
        const char* name;
        int channel;
        int program;
    };
    // The file's channel 5 is MIDI channel 4; the others take the lowest free.
    const SMeant meant[] = {{"Violin I", 4, 40}, {"Violin II", 0, 40}, {"Viola", 1, 41}, {"Violoncello", 2, 42}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(meant[i].name);
        EXPECT_EQ(doc->GetPart(static_cast<int>(i) + 1)->channel, meant[i].channel);
        EXPECT_EQ(doc->GetPart(static_cast<int>(i) + 1)->program, meant[i].program);
        const SSavedTrack& track = tracks[i + 1];
        EXPECT_NE(track.name.find(meant[i].name), std::string::npos) << track.name;
        EXPECT_EQ(track.channels, std::set<int>{meant[i].channel});
        EXPECT_EQ(track.programs, std::vector<int>{meant[i].program});
    }
}

TEST(CompositionSettings, TextConventionsComeFromTheSettingsOfTheRun)
{
    platform::MemorySettings settings;
    settings.setInt("Settings", "MetricMode", 1);
    settings.setInt("Settings", "Language", 1043); // Dutch
    const STextConventions texts = ReadTextConventions(settings);
    EXPECT_EQ(texts.measurement, MeasurementSystem::Inches);
    EXPECT_EQ(texts.language, "NLD");
}

} // namespace
