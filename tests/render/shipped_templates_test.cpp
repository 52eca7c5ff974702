// The templates that ship with the program, applied as the MusicXML import
// names them: each sets up its staff bands and parts without a warning and
// gives the texts of a score their style profiles.
#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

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

class ShippedTemplate : public ::testing::TestWithParam<ShippedCase> {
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

} // namespace
