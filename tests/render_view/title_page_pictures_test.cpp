// The first page of a score on each shipped template, painted by the view as
// the program paints it, before and after "Insert in document" of the title
// dialog: the title block is inked above the music and the foot carries the
// copyright. The pictures go to render-view/title-pages/ for a person to
// look at.
#include "view_test_support.h"

#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"
#include "render/view/core_view_window.h"

#include "shipped_templates_folder.h"

#include <array>

namespace {

using view_test::InkShare;
using view_test::SavePicture;

struct STemplatePicture {
    const char* code;
    int parts;
};

class TitlePagePicture : public ::testing::TestWithParam<STemplatePicture> {
protected:
    void SetUp() override { ASSERT_GT(templates.installed(), 0); }

    testdata::ShippedTemplatesFolder templates;
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    platform::QtTextMetrics metrics;
    CFixedLayoutFonts fonts{true, &metrics};
};

// Part i plays a scale of its own register over eight measures: the low
// parts from A0, the high ones up to C8.
void AddMusic(CMIDIfile& score, int parts)
{
    for (int i = 1; i <= parts; ++i) {
        auto part = std::make_unique<CMIDItrack>();
        const int lowest = 21 + 87 * (i - 1) / std::max(parts, 2);
        for (int beat = 0; beat < 32; ++beat) {
            auto note = std::make_unique<CMIDIevent>(tn_type::Note);
            note->time = beat * 480;
            note->duration = 480;
            SetDataWords(*note, {lowest + (beat * 3) % 36, 80, 0, 0, 0});
            part->Add(AddMode::Insert, std::move(note));
        }
        score.parts.push_back(std::move(part));
    }
}

QImage FirstPage(CTirvonDoc& doc, platform::Settings& settings, const platform::TextMetrics& metrics)
{
    CCoreViewWindow view(doc, settings, metrics);
    view.resize(900, 700);
    view.OnInitialUpdate();
    return view.RenderPageImage(0, 100);
}

TEST_P(TitlePagePicture, InksTheTitleBlockAndTheFootBeforeAndAfterInsertInDocument)
{
    const STemplatePicture& c = GetParam();
    CTirvonDoc doc(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)});
    CMIDIfile& score = doc.GetScore();
    score.division = 480;
    score.parts.push_back(std::make_unique<CMIDItrack>());
    const std::array<std::pair<std::uint16_t, const char*>, 5> titles{{{tn_type::Title, "Sonatina"},
        {tn_type::SubTitle, "in G major"}, {tn_type::Author, "A. Composer"},
        {tn_type::Copyright, "(c) 2026 The Publisher"}, {tn_type::CatalogueNumber, "Op. 36 No. 2"}}};
    for (const auto& [type, text] : titles) {
        auto e = std::make_unique<CMIDIevent>(type);
        e->text = text;
        score.parts[0]->Add(AddMode::Insert, std::move(e));
    }
    AddMusic(score, c.parts);
    ASSERT_EQ(doc.ApplyTemplate(c.code, 0), 0);
    for (int i = 0; i < score.GetPartCount(); ++i)
        doc.NormalizeTrack(i);
    doc.ValidatePartStaffs();

    for (const bool inserted : {false, true}) {
        if (inserted)
            doc.EditDocumentProperties([](STitleTexts&) { return CTirvonDoc::PropertiesInsert; });
        const QImage page = FirstPage(doc, settings, metrics);
        std::filesystem::create_directories(view_test::OutputFolder() / "title-pages");
        SavePicture(page, std::string("title-pages/") + c.code + (inserted ? "-inserted" : ""));
        // Page units are 0.01 mm; the picture has 96 dots per inch.
        const auto pixels = [&](std::int32_t units) { return static_cast<int>(units * 96 / 2540); };
        const std::int32_t musicTop = ScoreLayoutOf(doc).GetMeasures().GetMeasure(0).measureRect.top;
        const QRect titleBlock(0, 0, page.width(), pixels(musicTop) - 2);
        const QRect foot(0, pixels(doc.GetPageHeight() - doc.GetFirstPageMargins().bottom) + 2, page.width(),
            page.height() - pixels(doc.GetPageHeight() - doc.GetFirstPageMargins().bottom) - 2);
        EXPECT_GT(InkShare(page, titleBlock), 0.01) << (inserted ? "inserted" : "template");
        EXPECT_GT(InkShare(page, foot), 0.001) << (inserted ? "inserted" : "template");
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, TitlePagePicture,
    ::testing::Values(STemplatePicture{"default", 1}, STemplatePicture{"DEF", 1}, STemplatePicture{"OR4BAR", 3},
        STemplatePicture{"FO3BAR", 3}, STemplatePicture{"PISOLO", 3}, STemplatePicture{"PI2SOLO", 4},
        STemplatePicture{"FOSOLO", 4}),
    [](const auto& info) { return std::string(info.param.code); });

} // namespace
