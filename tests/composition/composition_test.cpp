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
    layout.BuildMeasureLayout();
    const int quarter = doc->GetScore().division;
    EXPECT_EQ(layout.GetMeasureCount(), (110 + 3) / 4); // 27 full, one with the last two notes
    EXPECT_EQ(layout.GetMeasureMeter(0).length, 4 * quarter);
    EXPECT_GE(layout.GetBandCount(), 1);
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
