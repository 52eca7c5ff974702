// The title-block rules applied once when a score is opened: the default
// title texts that still stand where an earlier version put them are moved
// in the document itself, the document stays unmodified, its pages look as
// they did when only the build moved copies of them, and saving and opening
// again moves nothing more.
#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/text_metrics.h"
#include "render/core_view.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"
#include "render/text_placement.h"

#include "draw_dump.h"
#include "score_builders.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testdata::element;

std::unique_ptr<CMIDIevent> text(const std::string& placeholder, const std::string& profile, int alignment)
{
    auto e = element(tn_type::Text, 0, {alignment}, placeholder);
    e->profile = profile;
    return e;
}

// Where the four texts stand in the file.
struct STitlePlaces {
    std::int32_t titleY = 0;
    std::int32_t subtitleY = 0;
};

class TitleBlockOnOpening : public ::testing::Test {
protected:
    static constexpr std::int32_t kPageMiddle = CTirvonDoc::DefaultPageWidth / 2;

    void SetUp() override
    {
        platform::overrideDocumentsFolder(folder.path() / "Documents");
        ASSERT_GT(InstallShippedTemplates(), 0);
    }
    void TearDown() override { platform::overrideDocumentsFolder({}); }

    std::filesystem::path WriteScore(const STitlePlaces& places, const std::string& name)
    {
        CMIDIfile score;
        score.format = 1;
        score.division = 480;
        auto title = text("%T", "TITLE", 2);
        title->pos[0].Set(CObjPos::KindPage, 0, 0, kPageMiddle, places.titleY, false);
        auto subtitle = text("%s", "SUBTITLE", 2);
        subtitle->pos[0].Set(CObjPos::KindPage, 0, 0, kPageMiddle, places.subtitleY, false);
        auto composer = text("%C", "COMPOSER", 2);
        composer->pos[0].Set(CObjPos::KindPage, 0, 0, 15000, 1600, false);
        testdata::addPart(score,
            testdata::elements(element(tn_type::Template, 0, {}, "DEF"), element(tn_type::Title, 0, {}, "Sonatina"),
                element(tn_type::SubTitle, 0, {}, "for piano"), element(tn_type::Author, 0, {}, "A. Composer"),
                element(tn_type::CatalogueNumber, 0, {}, "Op. 36"), std::move(title), std::move(subtitle),
                std::move(composer), text("%n", "CATALOGUE", 0)),
            AddMode::Insert);
        auto note = element(tn_type::Note, 0, {60, 80, 0, 0, 0});
        note->duration = 1920;
        testdata::addPart(score, testdata::elements(std::move(note)), AddMode::Insert);
        const std::filesystem::path path = folder.path() / name;
        WriteBytes(path, score.WriteToBytes(CMIDIfile::WriteDocument));
        return path;
    }

    static void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
    {
        testdata::writeFile(path, std::string(bytes.begin(), bytes.end()));
    }

    std::unique_ptr<CTirvonDoc> Open(const std::filesystem::path& path, const CLayoutFonts& fonts)
    {
        auto doc = std::make_unique<CTirvonDoc>(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)});
        EXPECT_TRUE(doc->OnOpenDocument(path));
        return doc;
    }

    std::string Built(CTirvonDoc& doc)
    {
        CTirvonCoreView view(doc, settings, metrics);
        view.Rebuild();
        return build_test::DumpObjects(view.GetDrawObjects());
    }

    // The places an earlier version gave the title and the subtitle on this
    // score's first page: the title midway between the page top and the
    // first measure, the subtitle midway between the title and the measure.
    STitlePlaces OldDefaultPlaces()
    {
        const auto doc = Open(WriteScore({}, "probe.tnc"), notMeasuring);
        Built(*doc);
        const std::int32_t top = ScoreLayoutOf(*doc).GetMeasures().GetMeasure(0).measureRect.top;
        const CMIDItrack& global = *doc->GetPart(0);
        const auto height = [&](const char* placeholder, const std::string& shown) {
            for (const auto& e : global.GetElements())
                if (e->type == tn_type::Text && e->text == placeholder)
                    return MeasureProfileText(*doc, metrics, *e, shown).height;
            ADD_FAILURE() << placeholder;
            return 0;
        };
        const std::int32_t th = height("%T", "Sonatina");
        const std::int32_t sh = height("%s", "for piano");
        const std::int32_t titleY = (top - th) / 2;
        // The subtitle's place is taken from the title where it is moved to, 3 mm higher.
        return {titleY, (top - sh + titleY - 300 + th) / 2};
    }

    static const CObjPos& PositionOf(const CTirvonDoc& doc, const char* placeholder)
    {
        for (const auto& e : doc.GetPart(0)->GetElements())
            if (e->type == tn_type::Text && e->text == placeholder)
                return e->pos[0];
        throw std::runtime_error(placeholder);
    }

    testdata::TempFolder folder;
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    platform::FixedTextMetrics metrics;
    CFixedLayoutFonts measuring{true, &metrics};
    // A layout that measures no text leaves the rules to the build.
    CFixedLayoutFonts notMeasuring{true, nullptr};
};

TEST_F(TitleBlockOnOpening, MovesTheOldPlacesInTheDocumentUnmodifiedAndDrawsAsTheBuildDid)
{
    const STitlePlaces old = OldDefaultPlaces();
    const std::filesystem::path file = WriteScore(old, "sonatina.tnc");

    const auto byBuild = Open(file, notMeasuring);
    const std::string builtByBuild = Built(*byBuild);
    EXPECT_FALSE(byBuild->IsModified());
    EXPECT_EQ(CObjPos::Offset24(PositionOf(*byBuild, "%T").y), old.titleY) << "a build never changes the document";

    const auto opened = Open(file, measuring);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(CObjPos::Offset24(PositionOf(*opened, "%T").y), old.titleY - 300);
    EXPECT_EQ(CObjPos::Offset24(PositionOf(*opened, "%s").y), old.subtitleY - 200);
    EXPECT_NE(CObjPos::Offset24(PositionOf(*opened, "%C").x), 15000);
    EXPECT_EQ(PositionOf(*opened, "%n").GetRefKind(), CObjPos::KindPage);
    EXPECT_EQ(Built(*opened), builtByBuild);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_TRUE(prompts.messages().empty());

    const std::vector<std::uint8_t> saved = opened->GetScore().WriteToBytes(CMIDIfile::WriteDocument);
    const std::filesystem::path again = folder.path() / "again.tnc";
    WriteBytes(again, saved);
    const auto reopened = Open(again, measuring);
    EXPECT_FALSE(reopened->IsModified());
    for (const char* placeholder : {"%T", "%s", "%C", "%n"})
        EXPECT_EQ(PositionOf(*reopened, placeholder), PositionOf(*opened, placeholder)) << placeholder;
    EXPECT_EQ(Built(*reopened), builtByBuild);
}

} // namespace
