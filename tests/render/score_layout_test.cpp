// The layout as the document owns and calls it.
#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "layout_fixture.h"
#include "platform/paths.h"
#include "platform/errors.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "model/profile.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using render_test::element;
using render_test::timeSignature;

// Gives each test a document with three empty parts and its layout. Part 0 takes the score-wide
// elements, parts 1 and 2 the music. Tests add elements first, then call Settle, and lay out the
// measures last.
class ScoreLayout : public ::testing::Test {
protected:
    ScoreLayout()
        : doc(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)})
        , layout(ScoreLayoutOf(doc))
    {
        CMIDIfile& score = doc.GetScore();
        // Ticks per quarter note: an eighth is 240, a 4/4 measure 1920 and a 6/8 measure 1440. The
        // tick numbers in the tests rest on this.
        score.division = 480;
        score.parts.push_back(std::make_unique<CMIDItrack>());
        score.parts.push_back(std::make_unique<CMIDItrack>());
        score.parts.push_back(std::make_unique<CMIDItrack>());
    }

    void AddGlobal(std::unique_ptr<CMIDIevent> e) { doc.GetScore().parts[0]->Add(AddMode::Insert, std::move(e)); }

    // Brings the document's state in line with part 0, as opening does.
    void Settle()
    {
        for (int i = 0; i < doc.GetScore().GetPartCount(); ++i)
            doc.NormalizeTrack(i);
        // Runs after the loop, when part 0 with its staff setup has been normalised along with the
        // others.
        doc.ValidatePartStaffs();
    }

    // The order of these members matters: they are initialised from top to bottom, and the
    // document is built from the settings, prompts and fonts above it. The layout is a reference
    // into the document, so it comes last.
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    CFixedLayoutFonts fonts;
    CTirvonDoc doc;
    CScoreLayout& layout;
};

TEST_F(ScoreLayout, EveryDocumentGetsItsOwnLayout)
{
    CTirvonDoc other(doc.GetServices());
    EXPECT_NE(&ScoreLayoutOf(other), &layout);
    // The document's own layout and the one ScoreLayoutOf returns are the same object, seen
    // through its base class.
    EXPECT_EQ(&doc.GetLayout(), static_cast<CDocLayout*>(&layout));
    EXPECT_EQ(layout.GetStaffSetup(), CLayoutGenerator::DefaultBands);
}

TEST_F(ScoreLayout, DocumentOfAnotherLayoutIsRefused)
{
    // Implements the layout interface with fixed answers, so that a document can own a layout that
    // is not a CScoreLayout.
    class OtherLayout final : public CDocLayout {
    public:
        int GetBandCount() const override { return 1; }
        int GetMainBand() const override { return 0; }
        std::string GetStaffSetup() const override { return {}; }
        bool SetStaffSetup(std::string_view, double) override { return true; }
        int GetBandLowestKey(int) const override { return -1; }
        int GetFirstMeasureLength() const override { return 0; }
        void SetMeasureNumberOffset(int) override {}
        int BuildMeasureLayout() override { return -1; }
        int GetMeasureCount() const override { return 0; }
        SMeasureMeter GetMeasureMeter(int) const override { return {}; }
    };
    CTirvonDoc other(SDocServices{settings, prompts, [](CTirvonDoc&) { return std::make_unique<OtherLayout>(); }});
    // The type is checked when the layout is asked for: a different kind throws instead of being
    // cast blindly.
    EXPECT_THROW(ScoreLayoutOf(other), platform::InvalidArgumentError);
}

TEST_F(ScoreLayout, StaffSetupElementSetsTheBandsAndTheirParts)
{
    // Colons separate the bands and commas the fields within a band, so this text describes two
    // bands.
    AddGlobal(element(tn_type::StaffSetup, 0, {}, "Guitar,GTR,300,40:Keys,C1,B5,500,64"));
    doc.GetScore().parts[1]->band = -2;
    doc.GetScore().parts[2]->band = 7;
    Settle();
    EXPECT_EQ(layout.GetBandCount(), 2);
    EXPECT_EQ(layout.GetMainBand(), 1);
    EXPECT_EQ(layout.GetStaffSetup(), "Guitar,GTR,300,40:Keys,C1,B5,500,64");
    // Band 7 does not exist in a setup of two, so the part ends up in the last one, index 1.
    EXPECT_EQ(doc.GetScore().parts[2]->band, 1);
    // The second band starts after the first: 720 plus the 300 named in the first band's text.
    EXPECT_EQ(layout.GetBands().GetBand(1).leftX, 720 + 300);
}

TEST_F(ScoreLayout, EveryLayoutSetsTheAutomaticBeamsByTheMeters)
{
    // The last argument is the power of two of the denominator, as in MIDI: 3 stands for eighths
    // and 2 for quarters.
    AddGlobal(timeSignature(0, 6, 3));
    AddGlobal(timeSignature(1440, 2, 2));
    doc.GetScore().parts[1]->Add(AddMode::Insert, element(tn_type::Note, 0, {60, 80}));
    // The end reaches two 2/4 measures past the meter change at 1440, so both meters have measures
    // to lay out.
    doc.GetScore().parts[1]->end = 1440 + 2 * 960;
    Settle();
    doc.LayOutMeasures();
    std::vector<std::string> beams;
    for (const auto& e : doc.GetScore().parts[1]->GetElements()) {
        // The attribute tells beams made by the layout from other beam elements in the part.
        if (e->type == tn_type::Beam && e->GetAttrInt("beam.auto_meter") != 0)
            beams.push_back(std::to_string(e->time) + "+" + std::to_string(e->duration));
    }
    // 6/8 beams by three eighths, 2/4 by eighths.
    EXPECT_EQ(beams, (std::vector<std::string>{"0+720", "1440+240"}));
}

TEST_F(ScoreLayout, SymbolPercentSizesTheBandFonts)
{
    EXPECT_TRUE(layout.SetStaffSetup("K,60,72,0,40", 200));
    EXPECT_EQ(layout.GetBands().GetBand(0).font.height, 840);
    EXPECT_EQ(layout.GetBands().GetBand(0).size, 40);
    // A text that cannot be used gives false and brings back the default bands; the setup accepted
    // just before is not kept.
    EXPECT_FALSE(layout.SetStaffSetup("nothing", 100));
    EXPECT_EQ(layout.GetStaffSetup(), CLayoutGenerator::DefaultBands);
}

TEST_F(ScoreLayout, MeasureLayoutOfTheDocumentsScoreAndPages)
{
    EXPECT_EQ(layout.GetFirstMeasureLength(), 0);
    // The first time signature stands at tick 480, so the 480 ticks before it form a short opening
    // measure, followed by 100 measures of 1920.
    AddGlobal(timeSignature(480, 4, 2));
    AddGlobal(element(tn_type::Margins, 0, {3, 500, 1000, 500, 1000}));
    AddGlobal(element(tn_type::MeasureNumber, 0, {9}));
    doc.GetScore().parts[1]->end = 480 + 100 * 1920;
    Settle();
    doc.SetPageSize(20000, 28000);
    const int lastPage = doc.LayOutMeasures();
    const CVisMeasCreator& measures = layout.GetMeasures();
    EXPECT_EQ(lastPage, measures.GetLastPage());
    // The page 1 looked up below must exist, so the score has to run past page 0.
    EXPECT_GE(lastPage, 1);
    EXPECT_EQ(layout.GetFirstMeasureLength(), 480);
    EXPECT_EQ(measures.GetScoreLength(), 480 + 100 * 1920);
    // The first-page margins hold for every page without its own.
    EXPECT_EQ(measures.GetMeasure(0).measureRect.top, doc.GetFirstPageMargins().top);
    const CVisMeasure& page1 = measures.GetMeasure(measures.FirstMeasureOnPage(1));
    EXPECT_EQ(page1.measureRect.top, 1000);
    EXPECT_EQ(page1.measureRect.left, 500);
    // The Measure Number element numbers the first measure 10.
    EXPECT_EQ(measures.FormatPosition(0), "10:4");
    EXPECT_EQ(measures.FormatPosition(480), "11:1");
    EXPECT_TRUE(prompts.messages().empty());
}

// A Profile element of part 0 named `name`, defining the aspects `flags`,
// whose parent is `parent`, placed at `pos`.
std::unique_ptr<CMIDIevent> profile(const char* name, int flags, const char* parent, const CObjPos& pos)
{
    auto e = element(tn_type::Profile, 0, {}, name);
    e->SetAttrInt("flags", flags);
    // On a Profile element this field names the parent, since its own name is the element's text.
    // On a text block the same field names the profile that styles it.
    e->profile = parent;
    e->pos[0] = pos;
    return e;
}

CObjPos onPage(int pageFilter, int x, int y)
{
    CObjPos pos;
    pos.Set(CObjPos::KindPage, pageFilter, 0, x, y, false);
    return pos;
}

TEST_F(ScoreLayout, AutomaticTextBlocksArePlacedByTheirProfile)
{
    // "TEXT" leaves the position to its parent "BOX", which places on odd pages.
    AddGlobal(profile("TEXT", CED_Profile::AspectFont, "BOX", CObjPos{}));
    AddGlobal(profile("BOX", CED_Profile::AspectPosition, "", onPage(CVisMeasCreator::pagerect::OddPages, 100, 200)));
    AddGlobal(element(tn_type::RichText, 0, {300, 400, 0}));
    // A text block of a profile in a loop of parents ends at the root
    // profile, which places on the system: nothing is reserved.
    AddGlobal(profile("A", CED_Profile::AspectFont, "B", onPage(0, 1, 1)));
    AddGlobal(profile("B", CED_Profile::AspectFont, "A", onPage(0, 1, 1)));
    auto looped = element(tn_type::RichText, 0, {300, 400, 0});
    looped->profile = "A";
    AddGlobal(std::move(looped));
    doc.GetScore().parts[1]->end = 1920;
    Settle();
    doc.LayOutMeasures();
    const auto& rects = layout.GetMeasures().GetPageRects();
    ASSERT_EQ(rects.size(), 1u);
    // The block is 300 wide and 400 high, so from 100, 200 it reaches 400, 600. The odd-page
    // filter comes from "BOX" too.
    EXPECT_EQ(rects[0].rect, (SPageRect{100, 200, 400, 600}));
    EXPECT_EQ(rects[0].pageFilter, CVisMeasCreator::pagerect::OddPages);
}

TEST_F(ScoreLayout, ScoreWithoutPartsHasNoLayout)
{
    doc.GetScore().parts.clear();
    // No parts means no pages, and -1 tells this apart from 0, the index of a single page.
    EXPECT_EQ(doc.LayOutMeasures(), -1);
    EXPECT_EQ(layout.GetFirstMeasureLength(), 0);
}

// "part:tick+length n/d" of every automatic beam of the document.
std::vector<std::string> automaticBeams(const CTirvonDoc& doc)
{
    // Listed by part and then in element order, so comparing two lists also compares the order of
    // the beams.
    std::vector<std::string> beams;
    for (int p = 0; p < doc.GetScore().GetPartCount(); ++p) {
        for (const auto& e : doc.GetScore().GetPart(p)->GetElements()) {
            if (e->type == tn_type::Beam && e->GetAttrInt("beam.auto_meter") != 0)
                beams.push_back(std::to_string(p) + ":" + std::to_string(e->time) + "+" + std::to_string(e->duration)
                    + " " + std::to_string(e->GetAttrInt("beam.meter.numerator")) + "/"
                    + std::to_string(e->GetAttrInt("beam.meter.denominator")));
        }
    }
    return beams;
}

// The automatic beams are saved with the score and found again when it is
// opened and laid out: a reopened score gets no second set, and neither
// layout leaves the document modified.
TEST(AutomaticBeamsOfAFile, ComeBackOnceAfterASaveAndReopen)
{
    testdata::TempFolder folder;
    // The templates are installed under the temporary folder. This setting is global and stays in
    // force until the last line of the test clears it with an empty path.
    platform::overrideDocumentsFolder(folder.path() / "Documents");
    ASSERT_GT(InstallShippedTemplates(), 0);
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    CFixedLayoutFonts fonts;
    const SDocServices services{settings, prompts, MakeScoreLayoutFactory(&fonts)};

    // Two measures of 6/8, then 3/4, of eighths.
    constexpr int kEighth = 240;
    // Two 6/8 measures of six eighths: 2 * 6 * 240 = 2880 ticks.
    constexpr int kThreeFour = 2 * 6 * kEighth;
    CMIDIfile score;
    score.division = 480;
    score.parts.push_back(std::make_unique<CMIDItrack>());
    score.parts.push_back(std::make_unique<CMIDItrack>());
    score.parts[0]->Add(AddMode::Insert, timeSignature(0, 6, 3));
    score.parts[0]->Add(AddMode::Insert, timeSignature(kThreeFour, 3, 2));
    // A 3/4 measure also holds six eighths, so the notes run up to tick 5760, 24 in all. Their
    // keys climb from 60 to 71 and start again.
    for (int tick = 0; tick < kThreeFour + 2 * 6 * kEighth; tick += kEighth) {
        auto eighth = element(tn_type::Note, tick, {60 + tick / kEighth % 12, 80});
        eighth->duration = kEighth;
        score.parts[1]->Add(AddMode::Insert, std::move(eighth));
    }
    const std::filesystem::path original = folder.path() / "eighths.tnc";
    const std::vector<std::uint8_t> bytes = score.WriteToBytes(CMIDIfile::WriteDocument);
    testdata::writeFile(original, std::string(bytes.begin(), bytes.end()));

    const auto open = [&services](const std::filesystem::path& path) {
        auto doc = std::make_unique<CTirvonDoc>(services);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must
        // return the document.
        EXPECT_TRUE(doc->OnOpenDocument(path));
        return doc;
    };
    const auto first = open(original);
    // Opening adds no beams by itself; they appear with the first layout.
    EXPECT_TRUE(automaticBeams(*first).empty());
    first->LayOutMeasures();
    EXPECT_FALSE(first->IsModified());
    const std::vector<std::string> beams = automaticBeams(*first);
    // One beam for each meter, at its start: "1:0+720 6/8" and "1:2880+480 3/4". The denominator
    // is stored as 8 or 4, not as the power of two given to the time signature.
    EXPECT_EQ(beams, (std::vector<std::string>{"1:0+" + std::to_string(3 * kEighth) + " 6/8",
                         "1:" + std::to_string(kThreeFour) + "+" + std::to_string(2 * kEighth) + " 3/4"}));

    const std::filesystem::path saved = folder.path() / "saved.tnc";
    ASSERT_TRUE(first->OnSaveDocument(saved));
    const auto second = open(saved);
    // Compared before any layout of the reopened document, so these beams can only have come from
    // the file.
    EXPECT_EQ(automaticBeams(*second), beams) << "saved with the score";
    // The first round shows that the saved beams are recognised, the second that repeated layouts
    // do not pile up more.
    for (int layouts = 0; layouts < 2; ++layouts) {
        second->LayOutMeasures();
        EXPECT_EQ(automaticBeams(*second), beams) << "found again, never doubled";
        EXPECT_FALSE(second->IsModified());
    }
    // The streamed text is evaluated only on failure, when the list has a first message to show.
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages().front().text;
    platform::overrideDocumentsFolder({});
}

} // namespace
