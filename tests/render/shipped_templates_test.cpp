// The templates that ship with the program, applied as the MusicXML import
// names them: each sets up its staff bands and parts without a warning and
// gives the texts of a score their style profiles; a score on any of them
// draws its staff lines, bar lines and stems.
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

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct SPartExpected {
    int band;
    int leftHand;
};

struct ShippedCase {
    const char* code;
    int bands;
    std::vector<SPartExpected> parts; // parts 1 on
};

template <typename Case>
class ShippedTemplates : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        platform::overrideDocumentsFolder(folder.path());
        ASSERT_GT(InstallShippedTemplates(), 0);
    }
    void TearDown() override { platform::overrideDocumentsFolder({}); }

    testdata::TempFolder folder;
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
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        const CMIDItrack& part = *score.parts[i + 1];
        EXPECT_EQ(part.band, c.parts[i].band) << "part " << i + 1;
        EXPECT_EQ(part.leftHand, c.parts[i].leftHand) << "part " << i + 1;
    }
    for (const char* profile : {"TITLE", "COMPOSER", "TEXT", "TEMPO", "INSTR", "DYNAMIC", "CHORD", "LYRIC"})
        EXPECT_EQ(doc.GetProfileMap().count(profile), 1u) << profile;
    // The bands fit a page side by side with room for the music.
    const int lastPage = ScoreLayoutOf(doc).LayOutMeasures();
    EXPECT_EQ(lastPage, 0);
    EXPECT_GT(ScoreLayoutOf(doc).GetBands().GetTotalWidth(), 0);
    EXPECT_LT(ScoreLayoutOf(doc).GetBands().GetTotalWidth(), doc.GetPageWidth() - 3000);
}

INSTANTIATE_TEST_SUITE_P(Templates, ShippedTemplate,
    ::testing::Values(ShippedCase{"OR4BAR", 2, {{1, 0}, {1, 1}, {0, 1}}},
        ShippedCase{"FO3BAR", 3, {{2, 0}, {1, 1}, {0, 1}}},
        ShippedCase{"PISOLO", 2, {{1, 0}, {0, 0}, {0, 1}}},
        ShippedCase{"PI2SOLO", 3, {{2, 0}, {1, 0}, {0, 0}, {0, 1}}},
        ShippedCase{"FOSOLO", 3, {{2, 0}, {1, 0}, {1, 1}, {0, 1}}}),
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
    ScoreLayoutOf(doc).LayOutMeasures();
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

} // namespace
