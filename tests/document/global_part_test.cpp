/*
 * Checks what a document derives from its global part, part 0, and how it assigns the other parts
 * to staff bands. An element's level tells whose it is: 0 is the document's own, higher levels
 * come from templates, and where several compete the lower level wins while the loser stays in the
 * part, marked as superseded. The tests fill part 0 through open, which settles the document, then
 * read its getters, the elements' flags and the stub layout. The band tests set the part fields
 * directly and skip that step.
 */
#include "doc_fixture.h"
#include "document/string_ids.h"
#include "model/element_views.h"

namespace {

using namespace doc_test;

class GlobalPart : public DocFixture {
protected:
    std::unique_ptr<CTirvonDoc> doc = makeDocument();

    CMIDItrack& global() { return *doc->GetPart(0); }

    // Part 0 holding `items`, and one empty part 1, settled as after opening.
    void open(std::vector<std::unique_ptr<CMIDIevent>> items)
    {
        addPart(doc->GetScore(), std::move(items));
        addPart(doc->GetScore());
        settle(*doc);
    }

    // Gives the first match and throws when there is none, so a test cannot go on with a wrong
    // element. It compares TypeCode() and not `type`, because `type` changes on a staff setup that
    // is not in force.
    const CMIDIevent& find(std::uint16_t typeCode, int level, int data0 = 0) const
    {
        for (const auto& e : doc->GetPart(0)->GetElements()) {
            // The margins view serves here only to read the first data value, whatever the
            // element's type: the page selector of margins, or the key of an option.
            if (e->TypeCode() == typeCode && e->level == level && AsMargins(*e).Selector() == data0)
                return *e;
        }
        throw std::logic_error("no such element");
    }
};

// Selector 0 stands for the first page and 1 for the other pages.
std::unique_ptr<CMIDIevent> margins(int selector, int left, int top, int right, int bottom)
{
    return element(tn_type::Margins, 0, {selector, left, top, right, bottom});
}

std::unique_ptr<CMIDIevent> profile(std::string name)
{
    return element(tn_type::Profile, 0, {}, std::move(name));
}

TEST_F(GlobalPart, DocumentMarginsSupersedeTheTemplatesOfTheSamePage)
{
    open(elements(atLevel(margins(0, 1, 2, 3, 4), 1), margins(0, 10, 20, 30, 40)));
    EXPECT_TRUE(find(tn_type::Margins, 1).IsSuperseded());
    EXPECT_FALSE(find(tn_type::Margins, 0).IsSuperseded());
    EXPECT_EQ(doc->GetFirstPageMargins(), (SPageMargins{10, 20, 30, 40}));
    // Only selector 0 is present, so the other pages keep the built-in margins.
    EXPECT_EQ(doc->GetOtherPageMargins(), (SPageMargins{1500, 1200, 1500, 1200}));
}

TEST_F(GlobalPart, TemplateMarginsOfAnotherPageStayInForce)
{
    open(elements(atLevel(margins(0, 1, 2, 3, 4), 1), atLevel(margins(1, 5, 6, 7, 8), 1), margins(0, 10, 20, 30, 40)));
    EXPECT_FALSE(find(tn_type::Margins, 1, 1).IsSuperseded());
    EXPECT_EQ(doc->GetFirstPageMargins(), (SPageMargins{10, 20, 30, 40}));
    // The document has no margins of its own for selector 1, so the template's values apply there.
    EXPECT_EQ(doc->GetOtherPageMargins(), (SPageMargins{5, 6, 7, 8}));
}

TEST_F(GlobalPart, ProfileMapHoldsTheDocumentsProfileOverTheTemplates)
{
    open(elements(atLevel(profile("LYRIC"), 2), atLevel(profile("LYRIC"), 1), atLevel(profile("TEXT"), 1),
        profile("LYRIC")));
    const auto& map = doc->GetProfileMap();
    ASSERT_EQ(map.size(), 2u);
    // Compares addresses: the map points at the element inside part 0 and holds no copy, so an
    // entry is good only as long as that element exists.
    EXPECT_EQ(map.at("LYRIC"), &find(tn_type::Profile, 0));
    EXPECT_EQ(map.at("TEXT")->level, 1);
    // The base template's LYRIC is overridden by the template's; the
    // template's is followed by another name, and the document's own wins
    // in the map.
    EXPECT_TRUE(global().GetAt(0)->IsSuperseded());
    EXPECT_FALSE(global().GetAt(1)->IsSuperseded());
}

TEST_F(GlobalPart, TemplateProfileDirectlyBeforeTheDocumentsOfTheSameNameIsSuperseded)
{
    open(elements(atLevel(profile("LYRIC"), 1), profile("LYRIC")));
    EXPECT_TRUE(find(tn_type::Profile, 1).IsSuperseded());
    ASSERT_EQ(doc->GetProfileMap().size(), 1u);
    EXPECT_EQ(doc->GetProfileMap().at("LYRIC"), &find(tn_type::Profile, 0));
}

TEST_F(GlobalPart, StaffSetupOfTheLowestLevelIsTheOneInForce)
{
    open(elements(atLevel(element(tn_type::StaffSetup, 0, {}, "template bands"), 2),
        element(tn_type::StaffSetup, 0, {}, "own bands")));
    EXPECT_EQ(find(tn_type::StaffSetup, 0).type, tn_type::StaffSetup);
    // The setup that lost keeps its place, but its type field is changed to this value; find still
    // reaches it through TypeCode().
    EXPECT_EQ(find(tn_type::StaffSetup, 2).type, 0x9090);
    EXPECT_EQ(layout->staffSetup, "own bands");

    // A later rescan with the same text leaves the band layout alone.
    const int changes = layout->staffSetupChanges;
    doc->RescanGlobalPart();
    EXPECT_EQ(layout->staffSetupChanges, changes);
}

TEST_F(GlobalPart, TitlesComeFromTheDocumentsOwnElementsOnly)
{
    open(elements(atLevel(element(tn_type::Title, 0, {}, "Template title"), 1),
        element(tn_type::SubTitle, 0, {}, "Sub"), element(tn_type::Author, 0, {}, "Composer"),
        element(tn_type::Copyright, 0, {}, "(c) 2024"), element(tn_type::CatalogueNumber, 0, {}, "Op. 3"),
        element(tn_type::Title, 0, {}, "Own title")));
    // The template's title comes first in the part and is still passed over, since only level 0
    // counts for these texts.
    EXPECT_EQ(doc->GetTitleTexts(), (STitleTexts{"Own title", "Sub", "Composer", "(c) 2024", "Op. 3"}));
    EXPECT_TRUE(find(tn_type::Title, 1).IsSuperseded());
}

TEST_F(GlobalPart, PageNumberMeasureNumbersAndTemplateCodeFollowPartZero)
{
    open(elements(element(tn_type::Pagenumber, 0, {5}), element(tn_type::MeasureFormat, 0, {2, 1, 7}),
        element(tn_type::MeasureNumber, 0, {11}), element(tn_type::Template, 0, {}, "piano2")));
    EXPECT_EQ(doc->GetFirstPageNumber(), 5);
    // The words come back in reverse order of the element's data: 2, 1, 7 is read as 7, 1, 2.
    EXPECT_EQ(doc->GetMeasureNumberFormatWords(), (std::array<std::int32_t, 3>{7, 1, 2}));
    EXPECT_EQ(layout->measureNumberOffset, 11);
    // The code is given in capitals, however the element spells it.
    EXPECT_EQ(doc->GetTemplateCode(), "PIANO2");
}

TEST_F(GlobalPart, RemovingAGlobalElementTakesItsEffectAway)
{
    open(elements(element(tn_type::Pagenumber, 0, {5}), margins(0, 10, 20, 30, 40),
        element(tn_type::Title, 0, {}, "Own title")));
    // One step takes in all three removals, so the single Undo below restores them together.
    doc->BeginAction(str::DeleteStep);
    // The element passed in is only a pattern. ReplaceSameType compares types, so it needs no
    // title text to match "Own title".
    doc->RemoveMatchingEvents(0, AddMode::ReplaceSameType, *element(tn_type::Title, 0), false);
    doc->RemoveMatchingEvents(0, AddMode::ReplaceSameType, *element(tn_type::Pagenumber, 0), false);
    doc->RemoveMatchingEvents(0, AddMode::ReplaceSameType, *element(tn_type::Margins, 0, {0}), false);
    // No rescan is asked for in between: removing an element from part 0 must itself bring back
    // the defaults, and Undo must likewise bring back the values.
    EXPECT_EQ(doc->GetTitleTexts().title, "");
    EXPECT_EQ(doc->GetFirstPageNumber(), 1);
    EXPECT_EQ(doc->GetFirstPageMargins(), (SPageMargins{1500, 2200, 1500, 2200}));

    doc->Undo();
    EXPECT_EQ(doc->GetTitleTexts().title, "Own title");
    EXPECT_EQ(doc->GetFirstPageNumber(), 5);
    EXPECT_EQ(doc->GetFirstPageMargins(), (SPageMargins{10, 20, 30, 40}));
}

// An option's first data value is its key. The document's option 102 competes with neither 100 nor
// 101, so nothing is superseded.
TEST_F(GlobalPart, TemplateOptionsOfOtherKeysStayInForce)
{
    open(elements(atLevel(element(tn_type::Option, 0, {100, 51}), 1),
        atLevel(element(tn_type::Option, 0, {101, 64}), 1),
        element(tn_type::Option, 0, {102, 60})));
    for (const auto& e : global().GetElements())
        EXPECT_FALSE(e->IsSuperseded()) << AsOption(*e).Number();
}

TEST_F(GlobalPart, TemplateOptionOfTheSameKeyIsSuperseded)
{
    open(elements(atLevel(element(tn_type::Option, 0, {100, 51}), 2),
        atLevel(element(tn_type::Option, 0, {100, 64}), 1)));
    // The rule also holds between two template levels: with the same key, level 1 wins over level
    // 2 although the document has no option of its own.
    EXPECT_TRUE(find(tn_type::Option, 2, 100).IsSuperseded());
    EXPECT_FALSE(find(tn_type::Option, 1, 100).IsSuperseded());
}

TEST_F(GlobalPart, DocumentCopyOfATemplateTextSupersedesIt)
{
    auto templateText = atLevel(element(tn_type::Text, 0, {}, "%T"), 1);
    templateText->profile = "TITLE";
    auto ownCopy = element(tn_type::Text, 0, {}, "My song");
    // The link to the template runs through these two attributes and not through the visible text,
    // which is "My song" here and "%T" there. The second template text, "%C", has no such copy and
    // stays in force.
    ownCopy->attributes["template.text.original"] = "%T";
    ownCopy->attributes["template.text.original.profile"] = "TITLE";
    auto otherTemplateText = atLevel(element(tn_type::Text, 0, {}, "%C"), 1);
    open(elements(std::move(templateText), std::move(otherTemplateText), std::move(ownCopy)));

    int superseded = 0;
    for (const auto& e : global().GetElements())
        superseded += e->IsSuperseded() ? 1 : 0;
    // The count guards the loop below by showing that a superseded element was really found.
    EXPECT_EQ(superseded, 1);
    for (const auto& e : global().GetElements())
        EXPECT_EQ(e->IsSuperseded(), e->text == "%T") << e->text;
}

// The band and active flag of each part before and after validation. `active` needs an entry for
// each entry of `bands`, because the test indexes both with one counter.
struct BandCase {
    const char* name;
    std::vector<int> bands;          // per part, part 0 first
    std::vector<int> active;         // per part
    std::vector<int> expectedBands;
    std::vector<int> expectedActive;
};

void PrintTo(const BandCase& c, std::ostream* os)
{
    *os << c.name;
}

class PartStaffs : public DocFixture, public ::testing::WithParamInterface<BandCase> {};

TEST_P(PartStaffs, GetValidBandsAndOneActivePartPerBand)
{
    const BandCase& c = GetParam();
    // Must precede the lines that set up `layout`, which points nowhere until the document has
    // made its layout.
    auto doc = makeDocument();
    layout->bands = 3;
    layout->mainBand = 1;
    for (std::size_t i = 0; i < c.bands.size(); ++i) {
        CMIDItrack& part = addPart(doc->GetScore());
        part.band = c.bands[i];
        part.active = static_cast<std::uint8_t>(c.active[i]);
    }
    // The result is the layout's band count of 3, while the cases have two to four parts.
    EXPECT_EQ(doc->ValidatePartStaffs(), 3);
    std::vector<int> bands;
    std::vector<int> active;
    for (const auto& part : doc->GetScore().parts) {
        bands.push_back(part->band);
        active.push_back(part->active);
    }
    EXPECT_EQ(bands, c.expectedBands);
    EXPECT_EQ(active, c.expectedActive);
}

// With bands 0 to 2 and main band 1, band 7 is out of range and becomes 1, as does the automatic
// value -2, while -1 stays unassigned. Part 0 follows its own rule: an invalid band such as 5
// becomes -1, and it is not made active even on a valid band. Among parts 1 to 3 on band 0 the
// first is switched on, unless a later one is active already.
INSTANTIATE_TEST_SUITE_P(Bands, PartStaffs,
    ::testing::Values(BandCase{"PastTheLastBandGetsTheMainBand", {-1, 7}, {0, 0}, {-1, 1}, {0, 1}},
        BandCase{"AutomaticGetsTheMainBand", {-1, -2, 0}, {0, 0, 0}, {-1, 1, 0}, {0, 1, 1}},
        BandCase{"InvalidGlobalPartGetsNone", {5, 2}, {0, 0}, {-1, 2}, {0, 1}},
        BandCase{"ValidGlobalBandStays", {2, 2}, {0, 0}, {2, 2}, {0, 1}},
        BandCase{"FirstPartOfABandBecomesActive", {-1, 0, 0, 0}, {0, 0, 0, 0}, {-1, 0, 0, 0}, {0, 1, 0, 0}},
        BandCase{"AnActivePartStaysTheOne", {-1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 1}},
        BandCase{"UnassignedPartsStayOff", {-1, -1}, {0, 0}, {-1, -1}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocFixture, NextActivePartOfAStaffWrapsAround)
{
    auto doc = makeDocument();
    // Band 0 holds parts 1, 3 and 4, and band 1 holds only part 2. With part 3 active the search
    // gives 4, then wraps round to 1.
    for (const int band : {-1, 0, 1, 0, 0})
        addPart(doc->GetScore()).band = band;
    doc->GetPart(3)->active = 1;
    int previous = 0;
    EXPECT_EQ(doc->ActivateNextPartOfStaff(0, &previous), 4);
    EXPECT_EQ(previous, 3);
    EXPECT_EQ(doc->GetPart(3)->active, 0);
    EXPECT_EQ(doc->ActivateNextPartOfStaff(0, &previous), 1);
    EXPECT_EQ(previous, 4);
    EXPECT_EQ(doc->GetPart(4)->active, 0);
    EXPECT_EQ(doc->GetPart(1)->active, 1);

    // A band with one part keeps it active; a band without a part gives -1
    // and changes no flag.
    EXPECT_EQ(doc->ActivateNextPartOfStaff(1, &previous), 2);
    // No part of band 1 was active yet, so there is no previous one; the second call finds part 2
    // itself.
    EXPECT_EQ(previous, -1);
    EXPECT_EQ(doc->ActivateNextPartOfStaff(1, &previous), 2);
    EXPECT_EQ(previous, 2);
    EXPECT_EQ(doc->ActivateNextPartOfStaff(2, &previous), -1);
    EXPECT_EQ(previous, -1);
    // Parts 1 and 2 are both still active, so the call for the empty band 2 switched nothing off.
    EXPECT_EQ(doc->GetPart(1)->active + doc->GetPart(2)->active, 2);
}

} // namespace
