// Texts on real pages: scores of the shared MusicXML suite with directions,
// dynamics, lyrics and chord names, and MIDI files written here with track
// names, lyrics, markers and texts, opened as the program opens them. On the
// drawn objects no two texts overlap, no text reaches beyond the page's
// printable area, no text lies over a note head or a symbol and every note
// head stands on a staff; pictures of a four-part score, a piano score and a
// lead sheet go to the build's render-view/texts/.
#include "view_test_support.h"

#include "temp_folder.h"
#include "test_data.h"

#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "musicxml/musicxml_import.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/qt_canvas.h"
#include "platform/settings.h"
#include "render/core_view.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"
#include "render/view/core_view_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The printable area: the page less the border a printer cannot reach.
constexpr std::int32_t kPrintBorder = 500;

// Goes by the resolved kind and does not look at the element, unlike IsDrawnSymbol. A negative
// page or the select-only flag takes an object out of the checks.
bool IsDrawnText(const CTirvonDrawObject& o)
{
    if (o.page < 0 || o.selectOnly)
        return false;
    const std::int32_t kind = o.ResolvedKind();
    return kind == tn_type::Text || kind == tn_type::Lyric;
}

// A drawn symbol: a glyph of the symbol font (segno, coda, articulations), a
// pedal mark, a wedge or an ornament line.
bool IsDrawnSymbol(const CTirvonDrawObject& o)
{
    // The null test has to stay ahead of the read of element->type below: an object without an
    // element is simply no symbol.
    if (o.page < 0 || o.selectOnly || o.element == nullptr)
        return false;
    const std::int32_t type = o.element->type;
    return type == tn_type::Symbol || type == tn_type::Controller || type == tn_type::Crescendo
        || type == tn_type::Ornament;
}

// Names an object in a failure message by its label, its zero-based page and its rectangle as
// stored, before Normalized. A null label prints as an empty pair of quotes, since streaming a
// null char pointer is undefined.
std::string Describe(const CTirvonDrawObject& o)
{
    std::ostringstream out;
    out << '"' << (o.label != nullptr ? o.label : "") << "\" p" << o.page << " [" << o.rect.left << ','
        << o.rect.top << ' ' << o.rect.right << ',' << o.rect.bottom << ']';
    return out.str();
}

// A text right of its staff's middle pushed back from the printable area's
// right edge in over the staff's right bar line, onto the staff's lines.
bool PushedBackOverItsStaff(const CTirvonDrawObject& text, const SPageRect& box, const SPageRect& printable)
{
    // Doubling box.left compares it with the middle of the two bar lines without a division. With
    // bar lines at 1000 and 20000 and a printable right edge of 20500, a box from 18000 to 20500
    // is reported: 36000 > 21000, 18000 < 20000 and 20500 >= 20500. A box starting at 20100 is
    // not, as it begins past the bar line. A text without a measure has no staff to be judged by.
    const CVisMeasure* m = text.measure;
    return m != nullptr && 2 * box.left > m->barLeftX + m->barRightX && box.left < m->barRightX
        && box.right >= printable.right;
}

// One list for each kind of fault, holding ready-made descriptions, so that a failing test can
// print every offender at once.
struct STextFaults {
    std::vector<std::string> overlaps;
    std::vector<std::string> offPage;
    std::vector<std::string> overHeads;
    std::vector<std::string> overSymbols;
    std::vector<std::string> overStaff;
};

// Sorts the drawn objects into texts, heads and symbols in one pass, then holds each text against
// the page, the later texts, the heads and the symbols. The lists keep pointers into `objects`,
// which must stay unchanged meanwhile.
STextFaults FindTextFaults(const CDrawObjectList& objects, std::int32_t pageWidth, std::int32_t pageHeight)
{
    std::vector<const CTirvonDrawObject*> texts;
    std::vector<const CTirvonDrawObject*> heads;
    std::vector<const CTirvonDrawObject*> symbols;
    for (const CTirvonDrawObject* o : objects) {
        // The text test comes first, so a drawn text that belongs to a symbol element lands among
        // the texts alone. Listed as a symbol too, it would be reported as lying over itself.
        // Texts of no width are not collected as texts.
        if (IsDrawnText(*o) && o->rect.Width() > 0)
            texts.push_back(o);
        else if (o->ResolvedKind() == tn_kind::NoteHead && o->page >= 0)
            heads.push_back(o);
        else if (IsDrawnSymbol(*o))
            symbols.push_back(o);
    }
    STextFaults faults;
    // In page units of 0.01 mm the border of 500 is 5 mm, so a page of 21000 by 29700 leaves 500
    // to 20500 across and 500 to 29200 down.
    const SPageRect printable{kPrintBorder, kPrintBorder, pageWidth - kPrintBorder, pageHeight - kPrintBorder};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const CTirvonDrawObject& a = *texts[i];
        const SPageRect box = Normalized(a.rect);
        // The comparisons are strict: a text that ends exactly on the printable edge is still on
        // the page. PushedBackOverItsStaff, in contrast, counts that exact edge as reached.
        if (box.left < printable.left || box.right > printable.right || box.top < printable.top
            || box.bottom > printable.bottom)
            faults.offPage.push_back(Describe(a));
        // Starting at i + 1 reports each pair once and keeps a text from being compared with
        // itself. Pages must match first, because equal coordinates on two pages do not touch.
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[j]->page == a.page && Normalized(texts[j]->rect).Intersects(box))
                faults.overlaps.push_back(Describe(a) + " / " + Describe(*texts[j]));
        for (const CTirvonDrawObject* head : heads)
            if (head->page == a.page && Normalized(head->rect).Intersects(box))
                faults.overHeads.push_back(Describe(a) + " over " + Describe(*head));
        // Needs no page test, as the text is compared with the bar lines of its own measure.
        if (PushedBackOverItsStaff(a, box, printable))
            faults.overStaff.push_back(Describe(a));
        for (const CTirvonDrawObject* symbol : symbols)
            if (symbol->page == a.page && Normalized(symbol->rect).Intersects(box))
                faults.overSymbols.push_back(Describe(a) + " over " + Describe(*symbol));
    }
    return faults;
}

// Note heads whose centre lies in no staff band of their column.
std::vector<std::string> HeadsOutsideEveryBand(const CLayoutGenerator& bands, const CDrawObjectList& objects)
{
    std::vector<std::string> outside;
    for (const CTirvonDrawObject* o : objects) {
        if (o->ResolvedKind() != tn_kind::NoteHead || o->page < 0 || o->measure == nullptr)
            continue;
        // The bands are measured from the left edge of the column, so the head's centre is shifted
        // by the measure's left. A head from 4200 to 4400 in a measure starting at 1000 gives
        // 3300, which lies in a band from 3000 to 3600. Both band edges count as inside.
        const std::int32_t x = (o->rect.left + o->rect.right) / 2 - o->measure->measureRect.left;
        bool inside = false;
        for (int band = 0; band < bands.GetBandCount() && !inside; ++band)
            inside = x >= bands.GetBandLeft(band) && x <= bands.GetBandRight(band);
        if (!inside)
            outside.push_back(Describe(*o));
    }
    return outside;
}

// Puts each entry on an indented line of its own below the message; an empty list gives an empty
// string.
std::string Listed(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

// A score opened as the program opens a file, on the shipped templates.
class OpenedScore {
public:
    // The document is built from the settings, prompts and fonts members, so these must be
    // constructed before it. The body then prepares the surroundings, and opening the file is its
    // last step.
    explicit OpenedScore(const std::filesystem::path& file)
        : doc_(SDocServices{settings_, prompts_, MakeScoreLayoutFactory(&fonts_)})
    {
        // The folder is redirected before the templates are installed, so that whatever is looked
        // up through the documents folder resolves inside the temporary one.
        platform::overrideDocumentsFolder(folder_.path() / "Documents");
        InstallShippedTemplates();
        // Every prompt without a scripted answer is taken as confirmed, so opening a file does not
        // wait for a person.
        prompts_.setDefaultAnswer(platform::PromptAnswer::Ok);
        // The importer has to be handed over before OnOpenDocument runs, since the document
        // reaches MusicXML import through these services.
        SDocFileServices files;
        files.importMusicXml = [](CMIDIfile& score, const std::filesystem::path& path, platform::Prompts& p) {
            return ImportMusicXml(score, path, p);
        };
        doc_.SetFileServices(std::move(files));
        // A score with part 0 alone counts as not opened: the music is expected in the parts after
        // it. The count is read only if opening succeeded.
        opened_ = doc_.OnOpenDocument(file) && doc_.GetScore().GetPartCount() > 1;
    }
    // The destructor body runs before the members are destroyed, so the override is lifted while
    // the temporary folder still exists. The override is shared by the whole process, so two of
    // these objects must not be alive together: the first to go would lift it for the other.
    ~OpenedScore() { platform::overrideDocumentsFolder({}); }
    // A copy would share the process-wide override, and its document would still be tied to the
    // members of the original.
    OpenedScore(const OpenedScore&) = delete;
    OpenedScore& operator=(const OpenedScore&) = delete;

    bool Opened() const { return opened_; }
    CTirvonDoc& Doc() { return doc_; }
    platform::Settings& Settings() { return settings_; }
    const platform::TextMetrics& Metrics() const { return metrics_; }

private:
    // The order of the members matters. They are built from top to bottom and destroyed in
    // reverse, so the document goes before the fonts, metrics, prompts and settings it was given,
    // and the folder goes last.
    testdata::TempFolder folder_;
    platform::MemorySettings settings_;
    platform::ScriptedPrompts prompts_;
    platform::QtTextMetrics metrics_;
    // Holds the address of metrics_, which must therefore be declared above it.
    CFixedLayoutFonts fonts_{true, &metrics_};
    CTirvonDoc doc_;
    bool opened_ = false;
};

// Lays the score out in a view without a window, checks its draw objects, then opens a window on
// the same document to save the pages. The fatal assertions return from this function, so it has
// to be void, and a score that did not open is not laid out.
void ExpectTextsClear(OpenedScore& score, const std::string& name)
{
    ASSERT_TRUE(score.Opened()) << name;
    CTirvonCoreView view(score.Doc(), score.Settings(), score.Metrics());
    ASSERT_EQ(view.Rebuild(), 0) << name;
    // The checks from here on are non-fatal: one run reports all kinds of faults and still writes
    // the pictures, which show where the texts lie.
    const STextFaults faults = FindTextFaults(view.GetDrawObjects(), view.GetPageWidth(), view.GetPageHeight());
    EXPECT_TRUE(faults.overlaps.empty()) << name << ": texts over each other" << Listed(faults.overlaps);
    EXPECT_TRUE(faults.offPage.empty()) << name << ": texts beyond the page" << Listed(faults.offPage);
    EXPECT_TRUE(faults.overHeads.empty()) << name << ": texts over note heads" << Listed(faults.overHeads);
    EXPECT_TRUE(faults.overSymbols.empty()) << name << ": texts over symbols" << Listed(faults.overSymbols);
    EXPECT_TRUE(faults.overStaff.empty()) << name << ": texts over their staff" << Listed(faults.overStaff);
    // The bands are read after Rebuild, so they belong to the same layout as the draw objects they
    // are compared with.
    const std::vector<std::string> outside
        = HeadsOutsideEveryBand(ScoreLayoutOf(score.Doc()).GetBands(), view.GetDrawObjects());
    EXPECT_TRUE(outside.empty()) << name << ": note heads outside every staff" << Listed(outside);
    CCoreViewWindow window(score.Doc(), score.Settings(), score.Metrics());
    // The window gets its size and its initial update before any page is rendered, in the same
    // order as the title page pictures.
    window.resize(900, 700);
    window.OnInitialUpdate();
    const std::filesystem::path folder = view_test::OutputFolder() / "texts";
    std::filesystem::create_directories(folder);
    // GetLastPage is the index of the last page, hence the inclusive bound. File names count from
    // one: page 0 of LeadSheet becomes LeadSheet-1.png.
    for (int page = 0; page <= window.GetLastPage(); ++page)
        EXPECT_TRUE(window.RenderPageImage(page, 100).save(
            QString::fromStdString((folder / (name + "-" + std::to_string(page + 1) + ".png")).string())));
}

// The name becomes both the test's suffix and the stem of its pictures, and the file is taken
// relative to the suite's folder.
struct SuiteCase {
    const char* name;
    const char* file;
};

class SuiteTexts : public ::testing::TestWithParam<SuiteCase> {};

TEST_P(SuiteTexts, StandApartInsideThePageOffHeadsAndSigns)
{
    // Without the suite each of these tests is skipped, not failed; GTEST_SKIP returns before the
    // missing path is used.
    const auto suite = testdata::musicXmlSuite();
    if (!suite)
        GTEST_SKIP() << "the shared MusicXML suite is not there";
    OpenedScore score(*suite / GetParam().file);
    ExpectTextsClear(score, GetParam().name);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique.
// They must also differ from the names of the other two suites here, as all pictures go to one
// folder and an equal name would overwrite a page.
INSTANTIATE_TEST_SUITE_P(Files, SuiteTexts,
    ::testing::Values(SuiteCase{"Pitches", "01a-Pitches-Pitches.xml"},
        SuiteCase{"DottedDurations", "03d-Rhythm-DottedDurations-Factors.xml"},
        SuiteCase{"GraceNotes", "24a-GraceNotes.xml"},
        SuiteCase{"GraceStaffChange", "24e-GraceNote-StaffChange.xml"},
        SuiteCase{"Directions", "31a-Directions.xml"}, SuiteCase{"Slurs", "33c-Spanners-Slurs.xml"},
        SuiteCase{"TwoVoicesLyrics", "42a-MultiVoice-TwoVoicesOnStaff-Lyrics.xml"},
        SuiteCase{"PianoStaff", "43a-PianoStaff.xml"}, SuiteCase{"Barlines", "46a-Barlines.xml"},
        SuiteCase{"Lyrics", "61a-Lyrics.xml"}, SuiteCase{"Chordnames", "71a-Chordnames.xml"},
        SuiteCase{"Accordion", "75a-AccordionRegistrations.xml"}),
    [](const ::testing::TestParamInfo<SuiteCase>& info) { return std::string(info.param.name); });

// A MusicXML score made here: `parts` parts of `measures` 4/4 measures of
// quarter notes, each beat given what `extras` returns for (part, measure,
// beat): directions, harmonies and the note's lyric.
std::string MusicXmlScore(int parts, int measures, const std::function<std::string(int, int, int)>& extras,
    const std::function<int(int, int)>& key)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise><part-list>";
    for (int p = 0; p < parts; ++p)
        out << "<score-part id=\"P" << p + 1 << "\"><part-name>Part " << p + 1 << "</part-name></score-part>";
    out << "</part-list>";
    const char* steps[] = {"C", "D", "E", "F", "G", "A", "B"};
    const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
    for (int p = 0; p < parts; ++p) {
        out << "<part id=\"P" << p + 1 << "\">";
        for (int m = 0; m < measures; ++m) {
            out << "<measure number=\"" << m + 1 << "\">";
            // The attributes stand in the first measure and stay in force for the rest of the
            // part. With one division to the quarter, a duration of 1 is a quarter note.
            if (m == 0)
                out << "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                       "</attributes>";
            for (int beat = 0; beat < 4; ++beat) {
                // Directions and harmonies must stand before the note, a lyric inside it, so the
                // text is cut at the first "<lyric". The callback has to put its lyric last,
                // because everything after the cut goes into the note. Without a lyric the
                // position is npos and the whole text goes in front.
                const std::string more = extras(p, m, beat);
                const std::size_t lyric = more.find("<lyric");
                out << more.substr(0, lyric);
                // The note index runs on over the bar lines: beat 3 of measure 2, both counted
                // from zero, is 11.
                const int k = key(p, m * 4 + beat);
                int step = 0;
                // Finds the highest natural step not above the key, and a remaining semitone
                // becomes a sharp. Key 70 has remainder 10, which stops at A (9) and is raised by
                // one, and 70 / 12 - 1 gives octave 4. The bound of 6 keeps step + 1 inside the
                // seven entries.
                while (step < 6 && semitones[step + 1] <= k % 12)
                    ++step;
                out << "<note><pitch><step>" << steps[step] << "</step>";
                if (semitones[step] != k % 12)
                    out << "<alter>1</alter>";
                out << "<octave>" << k / 12 - 1 << "</octave></pitch><duration>1</duration><voice>1</voice>"
                    << "<type>quarter</type>" << (lyric != std::string::npos ? more.substr(lyric) : "") << "</note>";
            }
            out << "</measure>";
        }
        out << "</part>";
    }
    out << "</score-partwise>\n";
    return out.str();
}

// The text goes into the XML unescaped, here as in the helpers below, so an ampersand or angle
// bracket must come already escaped.
std::string Words(const std::string& text)
{
    return "<direction placement=\"above\"><direction-type><words>" + text + "</words></direction-type></direction>";
}

// The mark is the name of the element itself: "mf" becomes <mf/>, so it has to be a dynamics name
// that MusicXML knows.
std::string Dynamic(const std::string& mark)
{
    return "<direction placement=\"below\"><direction-type><dynamics><" + mark
        + "/></dynamics></direction-type></direction>";
}

// The root is a plain step letter; an altered root such as B flat cannot be expressed here.
std::string Harmony(const std::string& root, const std::string& kind)
{
    return "<harmony><root><root-step>" + root + "</root-step></root><kind>" + kind + "</kind></harmony>";
}

// The result must begin with "<lyric", the text by which MusicXmlScore finds where the note's own
// content starts.
std::string Lyric(const std::string& text, const char* syllabic = "single")
{
    return std::string("<lyric number=\"1\"><syllabic>") + syllabic + "</syllabic><text>" + text + "</text></lyric>";
}

// Four voices with their dynamics at the same beats and a tempo mark
// above the first.
std::string FourPartScore()
{
    // The index (part + measure / 4) % 4 gives the four voices four different marks at every
    // fourth measure and moves them on by one each time. At measure 4 the voices have mp, f, p and
    // mf.
    const char* dynamics[] = {"mf", "mp", "f", "p"};
    return MusicXmlScore(
        4, 24,
        [&](int part, int measure, int beat) {
            std::string more;
            if (beat == 0 && measure % 4 == 0)
                more += Dynamic(dynamics[(part + measure / 4) % 4]);
            if (part == 0 && beat == 0 && measure % 8 == 0)
                more += "<direction placement=\"above\"><direction-type><words>Allegretto</words></direction-type>"
                        "<sound tempo=\"108\"/></direction>";
            // Measures count from zero, so 23 is the last of the 24; the number must follow the
            // count passed above.
            if (part == 0 && measure == 23 && beat == 0)
                more += Words("D.S. al Coda");
            return more;
        },
        [](int part, int index) { return 76 - 7 * part + index % 5; });
}

// A lead sheet: a melody with chord names, words of the form and lyrics at
// the same beats, and a repeat instruction at its last measure.
std::string LeadSheet()
{
    // The chords repeat every four measures. Measure 0 is the most crowded, with a chord name,
    // words, a dynamic mark and a lyric all on its first beat.
    const std::pair<const char*, const char*> chords[] = {
        {"C", "sus4add7"}, {"F", "major-seventh"}, {"D", "minor-seventh"}, {"G", "dominant-ninth"}};
    const char* syllables[] = {"Hold", "the", "line", "on"};
    return MusicXmlScore(
        1, 40,
        [&](int, int measure, int beat) {
            std::string more;
            if (beat == 0)
                more += Harmony(chords[measure % 4].first, chords[measure % 4].second);
            if (beat == 0 && measure % 8 == 0)
                more += Words(measure == 8 ? "Solo over form" : "tempo primo");
            if (measure == 39 && beat == 0)
                more += Words("D.S. al Coda");
            if (measure % 2 == 0 && beat == 0)
                more += Dynamic(measure % 4 == 0 ? "mf" : "p");
            // The lyric is appended last, as MusicXmlScore requires; the four syllables fill each
            // measure, one to a beat.
            return more + Lyric(syllables[beat]);
        },
        [](int, int index) { return 67 + index % 7; });
}

// Holds a function and not the finished text, so a score is generated when its test runs, not
// while the tests are being registered.
struct GeneratedCase {
    const char* name;
    std::string (*xml)();
};

class GeneratedTexts : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedTexts, StandApartInsideThePageOffHeadsAndSigns)
{
    // Declared before the score, so the written file outlives the document opened from it.
    testdata::TempFolder folder;
    const std::filesystem::path file = folder.path() / (std::string(GetParam().name) + ".musicxml");
    testdata::writeFile(file, GetParam().xml());
    OpenedScore score(file);
    ExpectTextsClear(score, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Files, GeneratedTexts,
    ::testing::Values(GeneratedCase{"FourPartScore", &FourPartScore}, GeneratedCase{"LeadSheet", &LeadSheet}),
    [](const ::testing::TestParamInfo<GeneratedCase>& info) { return std::string(info.param.name); });

// A Standard MIDI File of format 1 made here: each track a list of events
// with their ticks, written with running deltas.
class CMidiFileBytes {
public:
    // Has to be called before the first Meta or Note, since Add appends to the last track.
    void BeginTrack() { tracks_.emplace_back(); }
    void Meta(std::int32_t tick, std::uint8_t type, const std::string& text)
    {
        // A meta event is FF, the type, the length in bytes and the text: "Intro" as a marker is
        // FF 06 05 and five letters.
        std::string bytes{char(0xFF), char(type)};
        bytes += Quantity(static_cast<std::uint32_t>(text.size())) + text;
        Add(tick, bytes);
    }
    void Note(std::int32_t tick, std::int32_t length, int channel, int key)
    {
        // The braces build the string from a list of characters, so zero bytes such as key 0 or
        // the release velocity are kept. The channel must be 0 to 15 and the key 0 to 127, or they
        // would spill into other bits of the message.
        Add(tick, {char(0x90 | channel), char(key), char(90)});
        Add(tick + length, {char(0x80 | channel), char(key), char(0)});
    }
    std::string Bytes() const
    {
        std::string out = "MThd" + Word32(6) + Word16(1) + Word16(static_cast<int>(tracks_.size())) + Word16(480);
        for (const auto& track : tracks_) {
            auto events = track;
            // Events may be added in any order of time, but deltas cannot be negative. The sort
            // must be stable: at tick 480 the release of the first note was added before the start
            // of the second, and a repeated key would otherwise be cut off at once.
            std::stable_sort(events.begin(), events.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
            std::string body;
            std::int32_t last = 0;
            for (const auto& [tick, bytes] : events) {
                body += Quantity(static_cast<std::uint32_t>(tick - last)) + bytes;
                last = tick;
            }
            // Each track must close with the end-of-track event, which counts towards the length
            // in the track header; the header is therefore written after the body is complete.
            body += Quantity(0) + std::string{char(0xFF), char(0x2F), char(0)};
            out += "MTrk" + Word32(static_cast<std::uint32_t>(body.size())) + body;
        }
        return out;
    }

private:
    void Add(std::int32_t tick, std::string bytes) { tracks_.back().emplace_back(tick, std::move(bytes)); }
    // Writes seven bits to a byte, the highest group first, with the top bit set on all bytes but
    // the last. 480 leaves 0x60 and then 3, giving 83 60; zero still gives one byte.
    static std::string Quantity(std::uint32_t value)
    {
        std::string out(1, char(value & 0x7F));
        while ((value >>= 7) != 0)
            out.insert(out.begin(), char(0x80 | (value & 0x7F)));
        return out;
    }
    // The file format wants the high byte first, whatever the machine's own order: 480 as a 16-bit
    // word is 01 E0.
    static std::string Word32(std::uint32_t v)
    {
        return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
    }
    static std::string Word16(int v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }

    // Each event keeps its absolute tick; deltas arise in Bytes.
    std::vector<std::vector<std::pair<std::int32_t, std::string>>> tracks_;
};

// Must equal the division that Bytes writes into the header, or the notes would no longer be
// quarters.
constexpr std::int32_t kQuarter = 480;

// A song: a conductor track with its name, a marker and a text, then a
// melody with a name, a lyric on every note and markers of its sections.
std::string SongWithLyrics()
{
    CMidiFileBytes file;
    file.BeginTrack();
    file.Meta(0, 0x03, "Song of the texts");
    file.Meta(0, 0x01, "Words and music: nobody");
    file.Meta(0, 0x06, "Intro");
    file.BeginTrack();
    file.Meta(0, 0x03, "Melody");
    // A trailing space ends a word, so "Ev" and "ery " belong together. The eight syllables run
    // twice over the sixteen notes, and the marker at quarter 8 falls where they begin again.
    const char* syllables[] = {"Ev", "ery ", "word ", "has ", "its ", "own ", "place ", "here "};
    for (int i = 0; i < 16; ++i) {
        file.Note(i * kQuarter, kQuarter, 0, 60 + (i * 5) % 12);
        file.Meta(i * kQuarter, 0x05, syllables[i % 8]);
    }
    file.Meta(8 * kQuarter, 0x06, "Chorus");
    return file.Bytes();
}

// Four voices, each with its name, a text at the start and a lyric on every
// note, all at the same ticks.
std::string FourVoiceChoir()
{
    CMidiFileBytes file;
    file.BeginTrack();
    file.Meta(0, 0x03, "Choir");
    const char* names[] = {"Soprano", "Alto", "Tenor", "Bass"};
    for (int voice = 0; voice < 4; ++voice) {
        file.BeginTrack();
        file.Meta(0, 0x03, names[voice]);
        file.Meta(0, 0x01, std::string("cantabile ") + names[voice]);
        for (int i = 0; i < 12; ++i) {
            // The voices lie seven keys apart and each spans three, so their ranges, 72 to 74 down
            // to 51 to 53, do not meet.
            file.Note(i * kQuarter, kQuarter, voice, 72 - 7 * voice + (i % 3));
            file.Meta(i * kQuarter, 0x05, i % 2 == 0 ? "la" : "lu ");
        }
    }
    return file.Bytes();
}

// A piano piece: both hands on one channel in two tracks, chords in the
// left hand, markers at the sections.
std::string PianoWithMarkers()
{
    CMidiFileBytes file;
    file.BeginTrack();
    file.Meta(0, 0x03, "Piano piece");
    file.Meta(0, 0x06, "A");
    file.Meta(8 * kQuarter, 0x06, "B section");
    file.BeginTrack();
    file.Meta(0, 0x03, "Right hand");
    for (int i = 0; i < 16; ++i)
        file.Note(i * kQuarter, kQuarter, 0, 72 + (i % 5));
    file.BeginTrack();
    file.Meta(0, 0x03, "Left hand");
    // Eight half-note chords last as long as the sixteen quarters above. Every second one is moved
    // up by 5, from 48, 52, 55 to 53, 57, 60, and stays below the right hand's lowest key, 72, so
    // the shared channel has no key in both hands.
    for (int i = 0; i < 8; ++i)
        for (int key : {48, 52, 55})
            file.Note(i * 2 * kQuarter, 2 * kQuarter, 0, key + (i % 2) * 5);
    return file.Bytes();
}

// A melody that runs over every MIDI key, below and above the piano's
// keyboard, as files of drum machines and sound effects do.
std::string KeysBeyondTheKeyboard()
{
    CMidiFileBytes file;
    file.BeginTrack();
    file.Meta(0, 0x03, "Every key");
    // Since 41 and 128 share no factor, the 32 notes have 32 different keys: 0, 41, 82, 123, 36
    // and so on, with some below 21 and some above 108, the ends of a piano's keyboard.
    for (int i = 0; i < 32; ++i)
        file.Note(i * kQuarter, kQuarter, 0, (i * 41) % 128);
    return file.Bytes();
}

struct MidiCase {
    const char* name;
    std::string (*bytes)();
};

class MidiTexts : public ::testing::TestWithParam<MidiCase> {};

TEST_P(MidiTexts, StandApartInsideThePageOffHeadsAndSigns)
{
    testdata::TempFolder folder;
    const std::filesystem::path file = folder.path() / (std::string(GetParam().name) + ".mid");
    testdata::writeFile(file, GetParam().bytes());
    OpenedScore score(file);
    ExpectTextsClear(score, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Files, MidiTexts,
    ::testing::Values(MidiCase{"SongWithLyrics", &SongWithLyrics}, MidiCase{"FourVoiceChoir", &FourVoiceChoir},
        MidiCase{"PianoWithMarkers", &PianoWithMarkers}, MidiCase{"KeysBeyondTheKeyboard", &KeysBeyondTheKeyboard}),
    [](const ::testing::TestParamInfo<MidiCase>& info) { return std::string(info.param.name); });

} // namespace
