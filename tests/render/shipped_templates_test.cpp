// The templates that ship with the program, applied as the MusicXML import
// names them: each sets up its staff bands and parts without a warning, its
// bands hold the range of what the import puts on them, its parts have names
// and programs, it gives the texts of a score their style profiles and it
// prints the score's title page; a score on any of them draws its staff
// lines, bar lines and stems.
#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "model/element_views.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/recording_canvas.h"
#include "platform/settings.h"
#include "platform/text_metrics.h"
#include "render/core_view.h"
#include "render/layout_fonts.h"
#include "render/page_painter.h"
#include "render/score_layout.h"

#include "shipped_templates_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A part's band and hand, and the lowest and highest keys (MIDI note
// numbers) its band must hold.
struct SPartExpected {
    int band;
    int leftHand;
    int lowestKey;
    int highestKey;
};

constexpr int kA0 = 21;
constexpr int kF2 = 41;
constexpr int kC2 = 36;
constexpr int kG4 = 67;
constexpr int kC6 = 84;
constexpr int kC8 = 108;

struct ShippedCase {
    const char* code;
    int bands;
    std::vector<SPartExpected> parts; // parts 1 on
};

template <typename Case>
class ShippedTemplates : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { ASSERT_GT(templates.installed(), 0); }

    testdata::ShippedTemplatesFolder templates;
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    CFixedLayoutFonts fonts;
};

using ShippedTemplate = ShippedTemplates<ShippedCase>;

TEST_P(ShippedTemplate, SetsUpItsBandsPartsAndProfiles)
{
    const ShippedCase& c = GetParam();
    CTirvonDoc doc(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)});
    CMIDIfile& score = doc.GetScore();
    score.division = 480;
    for (std::size_t i = 0; i <= c.parts.size(); ++i)
        score.parts.push_back(std::make_unique<CMIDItrack>());
    ASSERT_EQ(doc.ApplyTemplate(c.code, 0), 0);
    for (int i = 0; i < score.GetPartCount(); ++i)
        doc.NormalizeTrack(i);
    doc.ValidatePartStaffs();

    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().front().text;
    EXPECT_EQ(doc.GetLayout().GetBandCount(), c.bands);
    const CLayoutGenerator& bands = ScoreLayoutOf(doc).GetBands();
    // A key lies in a band when the centre of its head does.
    const auto holds = [&](int band, int key) {
        const SPageRect head = bands.GetNoteRect(key, band);
        const std::int32_t x = (head.left + head.right) / 2;
        return x >= bands.GetBandLeft(band) && x <= bands.GetBandRight(band);
    };
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        SCOPED_TRACE("part " + std::to_string(i + 1));
        const CMIDItrack& part = *score.parts[i + 1];
        const SPartExpected& expected = c.parts[i];
        EXPECT_EQ(part.band, expected.band);
        EXPECT_EQ(part.leftHand, expected.leftHand);
        EXPECT_TRUE(holds(part.band, expected.lowestKey)) << expected.lowestKey;
        EXPECT_TRUE(holds(part.band, expected.highestKey)) << expected.highestKey;
        // A new score's parts are named in both languages and have a sound.
        EXPECT_TRUE(part.name.starts_with("NL=") && part.name.find(";EN=") != std::string::npos) << part.name;
        EXPECT_GE(part.program, 0);
    }
    for (const char* profile : {"TITLE", "COMPOSER", "TEXT", "TEMPO", "INSTR", "DYNAMIC", "CHORD", "LYRIC"})
        EXPECT_EQ(doc.GetProfileMap().count(profile), 1u) << profile;
    // The bands fit a page side by side with room for the music.
    const int lastPage = doc.LayOutMeasures();
    EXPECT_EQ(lastPage, 0);
    EXPECT_GT(ScoreLayoutOf(doc).GetBands().GetTotalWidth(), 0);
    EXPECT_LT(ScoreLayoutOf(doc).GetBands().GetTotalWidth(), doc.GetPageWidth() - 3000);
}

// The piano staffs hold the keyboard, solo staffs the treble from F2 up,
// bass staffs from A0 to C6 and the organ's pedal its two octaves and a half.
INSTANTIATE_TEST_SUITE_P(Templates, ShippedTemplate,
    ::testing::Values(ShippedCase{"default", 1, {{0, 0, kA0, kC8}}}, ShippedCase{"DEF", 1, {{0, 0, kA0, kC8}}},
        ShippedCase{"OR4BAR", 2, {{1, 0, kA0, kC8}, {1, 1, kA0, kC8}, {0, 1, kC2, kG4}}},
        ShippedCase{"FO3BAR", 3, {{2, 0, kA0, kC8}, {1, 1, kA0, kC8}, {0, 1, kA0, kC6}}},
        ShippedCase{"PISOLO", 2, {{1, 0, kF2, kC8}, {0, 0, kA0, kC8}, {0, 1, kA0, kC8}}},
        ShippedCase{"PI2SOLO", 3, {{2, 0, kF2, kC8}, {1, 0, kF2, kC8}, {0, 0, kA0, kC8}, {0, 1, kA0, kC8}}},
        ShippedCase{"FOSOLO", 3, {{2, 0, kF2, kC8}, {1, 0, kA0, kC8}, {1, 1, kA0, kC8}, {0, 1, kA0, kC6}}}),
    [](const auto& info) { return std::string(info.param.code); });

struct PaintedCase {
    const char* code;
    int musicParts; // parts 1 on, as the template sets them up
};

using PaintedTemplate = ShippedTemplates<PaintedCase>;

// The lines drawn with a pen, by the pen.
std::vector<platform::RecordedOp> LinesDrawnWith(const platform::RecordingCanvas& canvas, const platform::PenSpec& pen)
{
    std::vector<platform::RecordedOp> lines = canvas.OpsOf(platform::RecordedOp::Line);
    std::erase_if(lines, [&](const platform::RecordedOp& op) { return !(op.pen == pen); });
    return lines;
}

bool IsVertical(const platform::RecordedOp& line)
{
    return line.points[0].x == line.points[1].x && line.points[0].y != line.points[1].y;
}

bool IsHorizontal(const platform::RecordedOp& line)
{
    return line.points[0].y == line.points[1].y && line.points[0].x != line.points[1].x;
}

// A score of two measures of quarter notes (a chord on each beat) on the
// template, built and its first page painted as the page view paints it.
TEST_P(PaintedTemplate, DrawsStaffLinesBarLinesAndStemsWithRealPens)
{
    const PaintedCase& c = GetParam();
    CTirvonDoc doc(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)});
    CMIDIfile& score = doc.GetScore();
    score.division = 480;
    for (int i = 0; i <= c.musicParts; ++i)
        score.parts.push_back(std::make_unique<CMIDItrack>());
    ASSERT_EQ(doc.ApplyTemplate(c.code, 0), 0);
    for (int beat = 0; beat < 8; ++beat) {
        for (const int key : {60, 64, 67}) {
            auto note = std::make_unique<CMIDIevent>(tn_type::Note);
            note->time = beat * 480;
            note->duration = 480;
            SetDataWords(*note, {key, 80, 0, 0, 0});
            score.parts[1]->Add(AddMode::Insert, std::move(note));
        }
    }
    for (int i = 0; i < score.GetPartCount(); ++i)
        doc.NormalizeTrack(i);
    doc.ValidatePartStaffs();
    score.parts[1]->end = std::max(score.parts[1]->end, 2 * 1920);
    doc.LayOutMeasures();
    platform::FixedTextMetrics metrics;
    CTirvonCoreView view(doc, settings, metrics);
    view.Rebuild();
    platform::RecordingCanvas canvas(platform::CanvasTarget::Printer);
    CPagePainter(doc, view.GetDrawObjects(), canvas, SPaintSettings{}).PaintDrawObjects(0);

    struct Expected {
        const char* what;
        CTirvonDoc::LinePen pen;
        bool (*direction)(const platform::RecordedOp&);
    };
    for (const Expected& e : {Expected{"C#-D# staff lines", CTirvonDoc::LinePen::StaffCD, &IsVertical},
             Expected{"F#-G#-A# staff lines", CTirvonDoc::LinePen::StaffFGA, &IsVertical},
             Expected{"bar lines", CTirvonDoc::LinePen::Bar, &IsHorizontal},
             Expected{"stems", CTirvonDoc::LinePen::Stem, &IsHorizontal}}) {
        SCOPED_TRACE(e.what);
        const SProfilePen pen = doc.GetLinePen(e.pen);
        ASSERT_FALSE(pen.null);
        EXPECT_GT(pen.width, 0);
        const auto lines = LinesDrawnWith(canvas, {platform::PenStyle::Solid, pen.width, pen.color});
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), e.direction));
    }
    for (const CTirvonDoc::LinePen wide : {CTirvonDoc::LinePen::BarWide, CTirvonDoc::LinePen::Symbol,
             CTirvonDoc::LinePen::SymbolWide})
        EXPECT_FALSE(doc.GetLinePen(wide).null) << static_cast<int>(wide);
    // The line-like elements and the voice connections have pens too.
    for (const std::uint16_t type : {tn_type::Slur, tn_type::Crescendo, tn_type::Line, tn_type::Ornament}) {
        const CMIDIevent probe(type);
        EXPECT_FALSE(doc.GetProfileBrushAndPen(&probe).pen.null) << type;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, PaintedTemplate,
    ::testing::Values(PaintedCase{"default", 1}, PaintedCase{"DEF", 1}, PaintedCase{"OR4BAR", 3},
        PaintedCase{"FO3BAR", 3}, PaintedCase{"PISOLO", 3}, PaintedCase{"PI2SOLO", 4}, PaintedCase{"FOSOLO", 4}),
    [](const auto& info) { return std::string(info.param.code); });

// --- the title page ----------------------------------------------------------

constexpr const char* kTitle = "Sonatina";
constexpr const char* kSubtitle = "for piano";
constexpr const char* kComposer = "A. Composer";
constexpr const char* kCopyright = "(c) 2026 The Publisher";
constexpr const char* kCatalogue = "Op. 36";

using TitlePage = ShippedTemplates<PaintedCase>;

// A score with the five title texts of its own and a note on every beat of
// eight measures in each part, on the template.
class CTitledScore {
public:
    CTitledScore(const PaintedCase& c, platform::Settings& settings, platform::Prompts& prompts,
        const CLayoutFonts& fonts)
        : doc(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)})
        , viewSettings_(settings)
    {
        CMIDIfile& score = doc.GetScore();
        score.division = 480;
        score.parts.push_back(std::make_unique<CMIDItrack>());
        for (const auto& [type, text] : {std::pair{tn_type::Title, kTitle}, std::pair{tn_type::SubTitle, kSubtitle},
                 std::pair{tn_type::Author, kComposer}, std::pair{tn_type::Copyright, kCopyright},
                 std::pair{tn_type::CatalogueNumber, kCatalogue}}) {
            auto e = std::make_unique<CMIDIevent>(type);
            e->text = text;
            score.parts[0]->Add(AddMode::Insert, std::move(e));
        }
        for (int i = 1; i <= c.musicParts; ++i) {
            score.parts.push_back(std::make_unique<CMIDItrack>());
            for (int beat = 0; beat < 32; ++beat) {
                auto note = std::make_unique<CMIDIevent>(tn_type::Note);
                note->time = beat * 480;
                note->duration = 480;
                SetDataWords(*note, {48 + 12 * (i % 3), 80, 0, 0, 0});
                score.parts[static_cast<std::size_t>(i)]->Add(AddMode::Insert, std::move(note));
            }
        }
        EXPECT_EQ(doc.ApplyTemplate(c.code, 0), 0);
        for (int i = 0; i < score.GetPartCount(); ++i)
            doc.NormalizeTrack(i);
        doc.ValidatePartStaffs();
    }

    // Page 1 as it prints, its texts filled in.
    platform::RecordingCanvas PrintFirstPage()
    {
        doc.LayOutMeasures();
        CTirvonCoreView view(doc, viewSettings_, metrics_);
        view.Rebuild();
        platform::RecordingCanvas canvas(platform::CanvasTarget::Printer);
        SPaintTextServices texts;
        texts.expandPlaceholders = [&view](const CTirvonDrawObject& object, int page) {
            return view.ExpandTextPlaceholders(object.element->text, object.measure, page);
        };
        CPagePainter(doc, view.GetDrawObjects(), canvas, SPaintSettings{}, texts).PaintDrawObjects(0);
        firstMeasureTop = ScoreLayoutOf(doc).GetMeasures().GetMeasure(0).measureRect.top;
        return canvas;
    }

    CTirvonDoc doc;
    std::int32_t firstMeasureTop = 0;

private:
    platform::Settings& viewSettings_;
    platform::FixedTextMetrics metrics_;
};

// The box of the one text drawn with exactly this content; fails when it is
// drawn never or twice.
platform::CanvasRect BoxOf(const platform::RecordingCanvas& canvas, const std::string& text)
{
    std::vector<platform::RecordedOp> drawn = canvas.OpsOf(platform::RecordedOp::TextBox);
    std::erase_if(drawn, [&](const platform::RecordedOp& op) { return op.text != text; });
    EXPECT_EQ(drawn.size(), 1u) << text;
    return drawn.empty() ? platform::CanvasRect{} : drawn.front().rect;
}

bool Overlap(const platform::CanvasRect& a, const platform::CanvasRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The title large and centred at the top, the subtitle centred below it, the
// composer at the right margin below the title, copyright and catalogue
// number small at the foot: each once, inside the page, none over another
// or over the music.
TEST_P(TitlePage, PrintsTheScoresTitleTextsWhereAPrintedScoreHasThem)
{
    CTitledScore titled(GetParam(), settings, prompts, fonts);
    const platform::RecordingCanvas canvas = titled.PrintFirstPage();
    const std::int32_t width = titled.doc.GetPageWidth();
    const std::int32_t height = titled.doc.GetPageHeight();
    const platform::CanvasRect title = BoxOf(canvas, kTitle);
    const platform::CanvasRect subtitle = BoxOf(canvas, kSubtitle);
    const platform::CanvasRect composer = BoxOf(canvas, kComposer);
    const platform::CanvasRect copyright = BoxOf(canvas, kCopyright);
    const platform::CanvasRect catalogue = BoxOf(canvas, kCatalogue);

    EXPECT_LE(std::abs((title.left + title.right) / 2 - width / 2), 1);
    EXPECT_LE(std::abs((subtitle.left + subtitle.right) / 2 - width / 2), 1);
    EXPECT_GE(subtitle.top, title.bottom);
    EXPECT_GE(composer.top, title.bottom);
    EXPECT_EQ(composer.right, width - titled.doc.GetFirstPageMargins().right);
    EXPECT_LT(composer.bottom, titled.firstMeasureTop);
    EXPECT_LT(subtitle.bottom, titled.firstMeasureTop);
    EXPECT_GT(copyright.top, height - titled.doc.GetFirstPageMargins().bottom);
    EXPECT_GT(catalogue.top, height - titled.doc.GetFirstPageMargins().bottom);
    const auto fontOf = [&](const char* text) {
        for (const platform::RecordedOp& op : canvas.OpsOf(platform::RecordedOp::TextBox))
            if (op.text == text)
                return op.font;
        return platform::FontSpec{};
    };
    EXPECT_GT(std::abs(fontOf(kTitle).height), std::abs(fontOf(kComposer).height));
    EXPECT_GT(std::abs(fontOf(kComposer).height), std::abs(fontOf(kCopyright).height));

    const std::vector<platform::CanvasRect> boxes{title, subtitle, composer, copyright, catalogue};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const platform::CanvasRect& box = boxes[i];
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height) << i;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(box, boxes[j])) << i << " over " << j;
    }
}

// "Insert in document" of the title dialog puts the document's own title
// texts where the template has its own, and they stand in for the
// template's: each text is printed once, in the same place, and the title
// block's filler lies on the page.
TEST_P(TitlePage, InsertInDocumentPutsTheTextsWhereTheTemplatePlacesThem)
{
    CTitledScore titled(GetParam(), settings, prompts, fonts);
    const platform::RecordingCanvas before = titled.PrintFirstPage();
    titled.doc.EditDocumentProperties([](STitleTexts&) { return CTirvonDoc::PropertiesInsert; });
    const platform::RecordingCanvas after = titled.PrintFirstPage();
    for (const char* text : {kTitle, kSubtitle, kComposer, kCopyright}) {
        const platform::CanvasRect placed = BoxOf(after, text);
        const platform::CanvasRect byTemplate = BoxOf(before, text);
        EXPECT_EQ(placed.left, byTemplate.left) << text;
        EXPECT_EQ(placed.top, byTemplate.top) << text;
    }
    // The title-block rules set the document's own catalogue number centred
    // above the later pages' bottom margin: below the music, above the
    // copyright.
    const platform::CanvasRect catalogue = BoxOf(after, kCatalogue);
    EXPECT_LE(std::abs((catalogue.left + catalogue.right) / 2 - titled.doc.GetPageWidth() / 2), 1);
    EXPECT_GT(catalogue.top, titled.doc.GetPageHeight() - titled.doc.GetFirstPageMargins().bottom);
    EXPECT_LE(catalogue.bottom, BoxOf(after, kCopyright).top);
    const platform::FixedTextMetrics metrics;
    CTirvonCoreView view(titled.doc, settings, metrics);
    view.Rebuild();
    const CDrawObjectList& objects = view.GetDrawObjects();
    int fillers = 0;
    for (std::size_t i = 0; i < objects.GetCount(); ++i) {
        const CTirvonDrawObject& o = objects.At(i);
        if (o.element == nullptr || o.element->type != tn_type::RichText)
            continue;
        ++fillers;
        EXPECT_EQ(o.page, 0);
        EXPECT_GE(o.rect.left, 0);
        EXPECT_LE(o.rect.right, titled.doc.GetPageWidth());
        EXPECT_GE(o.rect.top, 0);
    }
    EXPECT_EQ(fillers, 1);
}

INSTANTIATE_TEST_SUITE_P(Templates, TitlePage,
    ::testing::Values(PaintedCase{"default", 1}, PaintedCase{"DEF", 1}, PaintedCase{"OR4BAR", 3},
        PaintedCase{"FO3BAR", 3}, PaintedCase{"PISOLO", 3}, PaintedCase{"PI2SOLO", 4}, PaintedCase{"FOSOLO", 4}),
    [](const auto& info) { return std::string(info.param.code); });

} // namespace
