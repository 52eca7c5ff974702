// The first page of an imported score as it prints: the real importer, the
// shipped template it chose and the real layout. A score that names its
// title, composer and copyright shows them on page 1, and every note head
// lies inside the staff band of its part.
#include "shell/composition.h"

#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/recording_canvas.h"
#include "platform/settings.h"
#include "platform/text_metrics.h"
#include "render/core_view.h"
#include "render/layout_fonts.h"
#include "render/page_painter.h"
#include "render/score_layout.h"
#include "temp_folder.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// --- scores written as a real file would be ---------------------------------

struct SStaff {
    const char* clef; // "G", "F" or "C"
    // Played in order without gaps; a list shorter than the part's longest staff is filled up with
    // rests.
    std::vector<int> keys; // quarter notes, MIDI note numbers
};

// A part with two or more staffs is written as one MusicXML part with a staves count, its staffs
// numbered from 1 in list order.
struct SXmlPart {
    const char* name;
    std::vector<SStaff> staffs;
};

// Black keys are always spelled as sharps. Key 61 has semitone 1 and gives step C, alter 1, octave
// 61 / 12 - 1 = 4; key 21 gives A in octave 0. The key must not be negative, since the remainder
// indexes both tables.
std::string pitchXml(int key)
{
    static constexpr const char* kSteps[] = {"C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B"};
    static constexpr int kAlters[] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    const int semitone = key % 12;
    std::string xml = "<pitch><step>" + std::string(kSteps[semitone]) + "</step>";
    if (kAlters[semitone] != 0)
        xml += "<alter>1</alter>";
    return xml + "<octave>" + std::to_string(key / 12 - 1) + "</octave></pitch>";
}

// The number ties the clef to the staff element of the notes, so it has to count from 1 in the
// same order as partXml does.
std::string clefXml(const SStaff& staff, std::size_t number)
{
    const char* line = std::string_view(staff.clef) == "G" ? "2" : std::string_view(staff.clef) == "F" ? "4" : "3";
    return "<clef number=\"" + std::to_string(number) + "\"><sign>" + staff.clef + "</sign><line>" + line
        + "</line></clef>";
}

// Four quarters a measure in every staff, one measure after the other.
std::string partXml(const SXmlPart& part, const std::string& id)
{
    // The longest staff decides, rounded up to whole measures: the piano's 12 bass keys need 3 and
    // its 8 treble keys 2, so the part gets 3 and the treble rests in the last.
    std::size_t measures = 0;
    for (const SStaff& staff : part.staffs)
        measures = std::max(measures, (staff.keys.size() + 3) / 4);
    std::string xml = "<part id=\"" + id + "\">";
    for (std::size_t m = 0; m < measures; ++m) {
        xml += "<measure number=\"" + std::to_string(m + 1) + "\">";
        // Attributes stay in force until changed, so the first measure alone carries them. With
        // one division to the quarter, a duration of 1 is a quarter note.
        if (m == 0) {
            xml += "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>";
            if (part.staffs.size() > 1)
                xml += "<staves>" + std::to_string(part.staffs.size()) + "</staves>";
            for (std::size_t s = 0; s < part.staffs.size(); ++s)
                xml += clefXml(part.staffs[s], s + 1);
            xml += "</attributes>";
        }
        // Staffs are written one after another within the measure. The backup of 4 divisions
        // returns to the measure's start, without which the second staff would sound after the
        // first instead of with it.
        for (std::size_t s = 0; s < part.staffs.size(); ++s) {
            if (s > 0)
                xml += "<backup><duration>4</duration></backup>";
            const std::vector<int>& keys = part.staffs[s].keys;
            for (std::size_t beat = 0; beat < 4; ++beat) {
                // Measure 2 (m = 1) takes keys 4 to 7. Past the end of the list a rest is written,
                // so each staff fills its four quarters and the fixed backup of 4 stays right.
                const std::size_t i = 4 * m + beat;
                xml += "<note>" + (i < keys.size() ? pitchXml(keys[i]) : std::string("<rest/>"))
                    + "<duration>1</duration><voice>" + std::to_string(s + 1) + "</voice><type>quarter</type><staff>"
                    + std::to_string(s + 1) + "</staff></note>";
            }
        }
        xml += "</measure>";
    }
    return xml + "</part>";
}

// The texts go into the XML unescaped, so they must not contain characters such as & or <. An
// empty title leaves out the work element, while composer and rights are written in every case.
struct SRealScore {
    const char* name;
    const char* title;
    const char* composer;
    const char* rights;
    std::vector<SXmlPart> parts;
};

std::string scoreXml(const SRealScore& score)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\">";
    if (*score.title != '\0')
        xml += "<work><work-title>" + std::string(score.title) + "</work-title></work>";
    xml += "<identification><creator type=\"composer\">" + std::string(score.composer) + "</creator><rights>"
        + score.rights + "</rights></identification><part-list>";
    // The ids P1, P2 and so on are built the same way here and in the loop over the part bodies; a
    // reader matches the two by id, so they must stay in step.
    for (std::size_t p = 0; p < score.parts.size(); ++p)
        xml += "<score-part id=\"P" + std::to_string(p + 1) + "\"><part-name>" + score.parts[p].name
            + "</part-name></score-part>";
    xml += "</part-list>";
    for (std::size_t p = 0; p < score.parts.size(); ++p)
        xml += partXml(score.parts[p], "P" + std::to_string(p + 1));
    return xml + "</score-partwise>";
}

// The ranges real parts reach (MIDI note numbers): a piano's bass down to
// A0 with the D2 to B2 of its left hand, its treble up to C8.
const std::vector<int> kPianoBass{21, 24, 38, 40, 41, 43, 45, 47, 36, 48, 55, 60};
const std::vector<int> kPianoTreble{60, 64, 67, 72, 76, 84, 96, 108};
const std::vector<int> kViolin{55, 62, 69, 76, 88, 100};
const std::vector<int> kFlute{60, 72, 84, 96};
const std::vector<int> kCello{36, 43, 50, 57, 64, 69, 76, 81};
const std::vector<int> kContrabass{28, 33, 38, 43, 55};
const std::vector<int> kTuba{26, 29, 34, 41, 53, 58};

// The treble comes first and so becomes staff 1, the bass staff 2, as in ordinary piano notation.
SXmlPart piano(const char* name)
{
    return {name, {{"G", kPianoTreble}, {"F", kPianoBass}}};
}

// One run of the test: where the score comes from and what is expected after opening it. In a case
// with a suite file, written is value-initialized: its pointers are null and its parts empty, so
// it must not be passed to scoreXml.
struct SImportCase {
    std::string name;
    std::string file;     // a file of the public suite, or empty for the written score
    SRealScore written;
    std::string templateCode;
    std::string title;    // empty: the file names none
    std::string composer;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of dumping the object's bytes.
void PrintTo(const SImportCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<SImportCase> ImportCases()
{
    std::vector<SImportCase> cases;
    // The expected title and composer are taken from the score itself, so only the template code
    // has to be given apart.
    const auto written = [&](SRealScore score, const char* code) {
        cases.push_back({score.name, {}, score, code, score.title, score.composer});
    };
    written({"Nocturne", "Nocturne", "F. Example", "(c) 2026 Example Editions", {piano("Piano")}}, "OR4BAR");
    written({"Quartet", "String Quartet", "J. Example", "Public domain",
                {{"Violin I", {{"G", kViolin}}}, {"Violin II", {{"G", kViolin}}}, {"Viola", {{"C", {48, 55, 62, 79}}}},
                    {"Violoncello", {{"F", kCello}}}}},
        "DEF");
    written({"ViolinSonata", "Sonata", "L. Example", "(c) Example", {{"Violin", {{"G", kViolin}}}, piano("Piano")}},
        "PISOLO");
    written({"TrioSonata", "Trio Sonata", "G. Example", "(c) Example",
                {{"Flute", {{"G", kFlute}}}, {"Violin", {{"G", kViolin}}}, piano("Harpsichord")}},
        "PI2SOLO");
    written({"PianoTrio", "Trio", "C. Example", "(c) Example",
                {{"Flute", {{"G", kFlute}}}, piano("Piano"), {"Cello", {{"F", kCello}}}}},
        "FOSOLO");
    written({"PianoAndBass", "Blues", "W. Example", "(c) Example", {piano("Piano"), {"Bass", {{"F", kContrabass}}}}},
        "FO3BAR");
    written({"LowBrass", "Chorale", "H. Example", "(c) Example",
                {{"Trombone", {{"F", {40, 47, 52, 59}}}}, {"Cello", {{"F", kCello}}}, {"Tuba", {{"F", kTuba}}}}},
        "FO3BAR");
    written({"TwoCellos", "Duet", "D. Example", "(c) Example",
                {{"Cello 1", {{"F", kCello}}}, {"Cello 2", {{"F", kCello}}}}},
        "OR4BAR");
    // Title and composer are the text expected on the page; an empty one means that no check is
    // made for it.
    const auto suite
        = [&](const char* name, const char* file, const char* code, const char* title, const char* composer) {
              cases.push_back({name, file, {}, code, title, composer});
          };
    suite("Suite01a", "01a-Pitches-Pitches.xml", "DEF", "Pitches and accidentals", "");
    suite("Suite03d", "03d-Rhythm-DottedDurations-Factors.xml", "DEF", "", "");
    suite("Suite24a", "24a-GraceNotes.xml", "DEF", "", "");
    suite("Suite24e", "24e-GraceNote-StaffChange.xml", "DEF", "", "");
    suite("Suite31a", "31a-Directions.xml", "DEF", "MusicXML directions (attached to staff)", "");
    suite("Suite33c", "33c-Spanners-Slurs.xml", "DEF", "", "");
    suite("Suite42a", "42a-MultiVoice-TwoVoicesOnStaff-Lyrics.xml", "DEF", "", "");
    suite("Suite43a", "43a-PianoStaff.xml", "OR4BAR", "", "");
    suite("Suite46a", "46a-Barlines.xml", "DEF", "", "");
    // The quotation marks belong to the expected text, which must match a drawn text box as a
    // whole.
    suite("Suite51b", "51b-Header-Quotes.xml", "DEF", "\"Quotes\" in header fields", "Some \"Tester\" Name");
    suite("Suite61a", "61a-Lyrics.xml", "DEF", "", "");
    suite("Suite71a", "71a-Chordnames.xml", "DEF", "", "");
    suite("Suite75a", "75a-AccordionRegistrations.xml", "DEF", "", "");
    return cases;
}

// The fonts keep to the same metrics the view is given later. Since they take the address of
// metrics, that member has to be declared before them.
class ImportedFirstPage : public ::testing::TestWithParam<SImportCase> {
protected:
    testdata::TempFolder home;
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    platform::FixedTextMetrics metrics;
    CFixedLayoutFonts fonts{true, &metrics};

    void SetUp() override { platform::overrideDocumentsFolder(home.path()); }
    void TearDown() override { platform::overrideDocumentsFolder({}); }
};

// Note heads whose centre lies outside the band of their part, as
// "part N key K".
std::vector<std::string> HeadsOutsideTheirBand(CTirvonDoc& doc, const CDrawObjectList& objects)
{
    const CLayoutGenerator& bands = ScoreLayoutOf(doc).GetBands();
    std::vector<std::string> outside;
    for (std::size_t i = 0; i < objects.GetCount(); ++i) {
        const CTirvonDrawObject& o = objects.At(i);
        // A string_view must not be built from a null pointer, so an object without a label counts
        // as having an empty one.
        const std::string_view label = o.label != nullptr ? o.label : "";
        // Not each object of kind Note is tested as a head: those labelled "." or "v" are passed
        // over, as are those with no element or measure to compare with.
        if (!o.IsKind(tn_type::Note) || o.element == nullptr || o.measure == nullptr || label == "." || label == "v")
            continue;
        const int band = doc.GetPart(o.part)->band;
        // The band's edges are relative to the measure, so the measure's left is added to bring
        // them into the coordinates of the object's rectangle.
        const std::int32_t left = o.measure->measureRect.left + bands.GetBandLeft(band);
        const std::int32_t right = o.measure->measureRect.left + bands.GetBandRight(band);
        // Bands are bounded in x, so the horizontal centre decides: a head from 10 to 17 is tested
        // at 13. It may overhang an edge or have its centre exactly on it and still pass.
        const std::int32_t x = (o.rect.left + o.rect.right) / 2;
        if (x < left || x > right)
            outside.push_back("part " + std::to_string(o.part) + " key " + std::to_string(o.element->data[0]));
    }
    return outside;
}

// Each case goes the whole way: get the file, open it, build the draw objects, check the heads
// against the bands, then paint page 1 on a recording canvas and look for the header texts among
// what was drawn.
TEST_P(ImportedFirstPage, ShowsItsTitleAndComposerAndKeepsEveryNoteOnItsStaff)
{
    const SImportCase& c = GetParam();
    std::filesystem::path file;
    if (c.file.empty()) {
        file = home.path() / (c.name + ".musicxml");
        testdata::writeFile(file, scoreXml(c.written));
    } else {
        const auto folder = testdata::musicXmlSuite();
        // Only suite cases depend on that folder; the written scores run without it.
        if (!folder)
            GTEST_SKIP() << "the public MusicXML suite is not beside the project";
        file = *folder / c.file;
    }
    // The templates have to be in place before the document is opened, because the import merges
    // the one it chooses.
    ASSERT_GT(InstallShippedTemplates(), 0);
    const CComposition composition(SCompositionParts{settings, prompts, &fonts});
    const std::unique_ptr<CTirvonDoc> doc = composition.MakeDocument();
    ASSERT_TRUE(doc->OnOpenDocument(file));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().front().text;
    EXPECT_EQ(doc->GetTemplateCode(), c.templateCode);

    CTirvonCoreView view(*doc, settings, metrics);
    // The draw objects used below for both the band check and the painting come from this call.
    view.Rebuild();
    const CDrawObjectList& objects = view.GetDrawObjects();
    const auto heads = std::count_if(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(objects.GetCount()),
        [](const CTirvonDrawObject* o) { return o->IsKind(tn_type::Note); });
    // With no heads at all the band check below would pass without testing anything. A written
    // score must therefore draw some, while a suite file is allowed to have none.
    EXPECT_TRUE(heads > 0 || !c.file.empty()) << "the written score draws its notes";
    const std::vector<std::string> outside = HeadsOutsideTheirBand(*doc, objects);
    EXPECT_TRUE(outside.empty()) << outside.size() << " heads outside their band, the first " << outside.front();

    platform::RecordingCanvas canvas(platform::CanvasTarget::Printer);
    SPaintTextServices texts;
    // Header texts may hold placeholders, which the view resolves from the object's text, its
    // measure and the page. The callback refers to the view, so the view must outlive the
    // painting.
    texts.expandPlaceholders = [&view](const CTirvonDrawObject& object, int page) {
        return view.ExpandTextPlaceholders(object.element->text, object.measure, page);
    };
    // Pages count from 0 here, so this paints the first page only.
    CPagePainter(*doc, objects, canvas, SPaintSettings{}, texts).PaintDrawObjects(0);
    const std::vector<platform::RecordedOp> drawn = canvas.OpsOf(platform::RecordedOp::TextBox);
    // The whole text of a box has to be equal; a title that is split over two boxes or joined with
    // other words is not found.
    const auto onFirstPage = [&](const std::string& text) {
        return std::any_of(drawn.begin(), drawn.end(), [&](const platform::RecordedOp& op) { return op.text == text; });
    };
    EXPECT_TRUE(c.title.empty() || onFirstPage(c.title)) << c.title;
    EXPECT_TRUE(c.composer.empty() || onFirstPage(c.composer)) << c.composer;
    // The rights are checked for written scores alone. Testing parts first keeps the null rights
    // pointer of a suite case from being turned into a string.
    EXPECT_TRUE(c.written.parts.empty() || onFirstPage(c.written.rights)) << c.written.rights;
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Scores, ImportedFirstPage, ::testing::ValuesIn(ImportCases()),
    [](const auto& info) { return info.param.name; });

} // namespace
