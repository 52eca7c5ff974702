/*
 * Checks what a CTirvonDoc answers when asked about styles, options, page margins, staff bands and
 * profile lists. The tests put profiles, options and margins into part 0, where the document looks
 * them up, and settle the document before asking. Settling sorts part 0, so expected indexes
 * follow the sorted order, not the order in which a test lists its elements. The fixture makes its
 * document before the test body runs, so tests that change settings or the language make a new one
 * or reload the settings. A style lookup that finds no answer in part 0 ends at the document's
 * root profile.
 */
#include "doc_fixture.h"

#include "document/string_ids.h"
#include "model/bilingual.h"

#include <functional>

namespace {

using namespace doc_test;

// Aspects are bits that can be combined in one request, and a profile's "flags" attribute says
// which of them it defines. The cases below rest on font being 1, border 2 and position 4, so
// flags of 7 define all three and flags of 0 define none.
constexpr int kFont = CED_Profile::AspectFont;
constexpr int kBorder = CED_Profile::AspectBorder;
constexpr int kPosition = CED_Profile::AspectPosition;

// A Profile element: its text is the name, its profile name the parent.
std::unique_ptr<CMIDIevent> profile(std::string name, int flags, std::string parent = {},
    std::map<std::string, std::string> attributes = {})
{
    auto e = element(tn_type::Profile, 0, {}, std::move(name));
    e->profile = std::move(parent);
    e->attributes = std::move(attributes);
    // Stored as an attribute, next to those passed in; a "flags" entry in the map would be
    // overwritten here.
    e->SetAttrInt("flags", flags);
    return e;
}

class Queries : public DocFixture {
protected:
    std::unique_ptr<CTirvonDoc> doc = makeDocument();

    // Part 0 holding `items` and three empty music parts, settled as after
    // opening.
    void open(std::vector<std::unique_ptr<CMIDIevent>> items)
    {
        // The first part added gets index 0, so this has to come before the three empty ones.
        addPart(doc->GetScore(), std::move(items));
        for (int i = 0; i < 3; ++i)
            addPart(doc->GetScore());
        settle(*doc);
    }
};

// --- style resolution ----------------------------------------------------------

struct ResolveCase {
    // Also the name of the generated test, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // A function instead of a finished list, because test parameters are copied and a vector of
    // unique_ptr can't be. It also gives each run fresh elements to move into the document.
    std::function<std::vector<std::unique_ptr<CMIDIevent>>()> profiles;
    std::uint16_t type;  // of the element styled; 0 for none
    const char* profileName;
    // Number of the wanted variant: 3 on "LYRIC" looks for "LYRIC.3" first. 0 asks for the plain
    // name.
    int variant;
    int aspects;
    const char* resolved; // the profile's name; "<root>" for the document's root profile
    int index;            // of the profile found by name; -1: part 0's size
};

void PrintTo(const ResolveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResolveProfile : public Queries, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolveProfile, FindsTheProfileByNameVariantAndParents)
{
    open(GetParam().profiles());
    // With type 0 this note is only a placeholder: the call below then passes a null element.
    CMIDIevent styled(GetParam().type == 0 ? tn_type::Note : GetParam().type);
    styled.profile = GetParam().profileName;

    CED_Profile* data = nullptr;
    // No case expects -2, so an index the call failed to write can't pass unnoticed.
    int index = -2;
    CMIDIevent& found = doc->ResolveProfile(GetParam().type == 0 ? nullptr : &styled, GetParam().variant,
        GetParam().aspects, &data, &index);

    const std::string expected = GetParam().resolved;
    // The root is compared by address, since a profile in part 0 may itself be called ROOT and
    // would be a different answer.
    if (expected == "<root>")
        EXPECT_EQ(&found, &doc->GetRootProfile());
    else
        EXPECT_EQ(found.text, expected);
    // The data handed out belongs to the profile finally chosen, while the index below belongs to
    // the one first found by name. When A hands on to its parent B, the data is B's and the index
    // is still A's 0.
    EXPECT_EQ(data, GetProfileData(found));
    EXPECT_EQ(index, GetParam().index < 0 ? doc->GetPart(0)->GetSize() : GetParam().index);
    // No profile stays marked as being resolved.
    for (const auto& e : doc->GetPart(0)->GetElements())
        EXPECT_EQ(GetProfileData(*e)->validBits & CED_Profile::Resolving, 0) << e->text;
}

std::vector<std::unique_ptr<CMIDIevent>> lyricVariants()
{
    // In sorted order these are LYRIC, LYRIC$ and LYRIC.3, as '$' comes before '.', which is why
    // variant 3 is expected at index 2.
    return elements(profile("LYRIC", 7), profile("LYRIC.3", 7), profile("LYRIC$", 7));
}

// A name is tried with its variant, then plain, then with "$". A profile answers only if its flags
// hold all the aspects asked for: A with flags 3 has the font but no position, so a request for 1
// | 4 goes on to B. The variant goes along to the parent, so variant 2 on A reaches "B.2". A
// profile without a parent hands on to ROOT in part 0, and a missing aspect there, or a cycle of
// parents, leads to the document's root profile.
INSTANTIATE_TEST_SUITE_P(Cases, ResolveProfile,
    ::testing::Values(ResolveCase{"Variant", lyricVariants, tn_type::Lyric, "LYRIC", 3, kFont, "LYRIC.3", 2},
        ResolveCase{"MissingVariantGivesTheName", lyricVariants, tn_type::Lyric, "LYRIC", 2, kFont, "LYRIC", 0},
        ResolveCase{"NameWithDollar", [] { return elements(profile("LYRIC$", 7)); }, tn_type::Lyric, "LYRIC", 3,
            kFont, "LYRIC$", 0},
        ResolveCase{"UnknownNameGivesTheRoot", lyricVariants, tn_type::Lyric, "CHORUS", 0, kFont, "<root>", -1},
        ResolveCase{"DefaultNameOfTheType", lyricVariants, tn_type::Lyric, "", 0, kFont, "LYRIC", 0},
        ResolveCase{"RichTextUsesText", [] { return elements(profile("TEXT", 7)); }, tn_type::RichText, "", 0,
            kBorder, "TEXT", 0},
        ResolveCase{"TypeWithoutDefault", [] { return elements(profile("TEXT", 7)); }, tn_type::Note, "", 0, kFont,
            "<root>", -1},
        ResolveCase{"NoElementUsesRoot", [] { return elements(profile("ROOT", 7)); }, 0, "", 0, kFont, "ROOT", 0},
        ResolveCase{"ParentForAMissingAspect", [] { return elements(profile("A", 2, "B"), profile("B", 7)); },
            tn_type::Symbol, "A", 0, kFont, "B", 0},
        ResolveCase{"OwnAspect", [] { return elements(profile("A", 2, "B"), profile("B", 7)); }, tn_type::Symbol,
            "A", 0, kBorder, "A", 0},
        ResolveCase{"EveryAspectAskedFor", [] { return elements(profile("A", 3, "B"), profile("B", 7)); },
            tn_type::Symbol, "A", 0, kFont | kPosition, "B", 0},
        ResolveCase{"ParentsVariant",
            [] { return elements(profile("A", 0, "B"), profile("B", 0), profile("B.2", 7)); }, tn_type::Symbol, "A",
            2, kFont, "B.2", 0},
        ResolveCase{"ProfileWithoutParentHandsOnToRoot",
            [] { return elements(profile("A", 0), profile("ROOT", 4)); }, tn_type::Symbol, "A", 0, kPosition,
            "ROOT", 0},
        ResolveCase{"DocumentsRootWithoutTheAspect", [] { return elements(profile("ROOT", 4)); }, 0, "", 0, kFont,
            "<root>", 0},
        ResolveCase{"TwoProfilesNamingEachOther", [] { return elements(profile("A", 0, "B"), profile("B", 0, "A")); },
            tn_type::Symbol, "A", 0, kFont, "<root>", 0},
        ResolveCase{"ProfileNamingItself", [] { return elements(profile("A", 1, "A")); }, tn_type::Symbol, "A", 0,
            kBorder, "<root>", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, ALongChainOfParentsEndsWithoutExhaustingTheStack)
{
    // A cycle through every profile of a large part 0, built in its order.
    constexpr int kChain = 100000;
    // Padding with zeros makes the sorted order equal to the numeric one. The remainder closes the
    // cycle: the last profile, P099999, gets P000000 as its parent.
    const auto name = [](int i) {
        char text[16];
        std::snprintf(text, sizeof text, "P%06d", i % kChain);
        return std::string(text);
    };
    auto global = std::make_unique<CMIDItrack>();
    for (int i = 0; i < kChain; ++i)
        global->InsertAt(i, profile(name(i), 0, name(i + 1)));
    doc->GetScore().parts.push_back(std::move(global));
    settle(*doc);
    CMIDIevent styled(tn_type::Symbol);
    styled.profile = name(0);
    // No profile here defines an aspect, so the lookup passes through all 100000 before it meets
    // the first again. One nested call per profile would go that deep.
    EXPECT_EQ(&doc->ResolveProfile(&styled, 0, kFont), &doc->GetRootProfile());
}

TEST_F(Queries, StylesComeFromTheResolvedProfile)
{
    // The percentage is in tenths, so 500 means 50 percent. It has to be set before the document
    // is made again, because the fixture's document was created without it.
    settings.setInt("Settings", "LinePercent", 500);
    doc = makeDocument();
    auto text = profile("TEXT", 7, {},
        {{"bstyle", "20"}, {"bcolor", "255"}, {"istyle", "1"}, {"icolor", "65280"}, {"fname", "Arial"},
            {"fheight", "120"}, {"fweight", "300"}});
    text->pos[0].Set(CObjPos::KindPage, 0, 2, 300, 400, false);
    open(elements(std::move(text)));
    // It names no profile, so the default name of its type leads to the TEXT profile above.
    CMIDIevent styled(tn_type::Text);

    const CTirvonDoc::SBorderStyle border = doc->GetProfileBrushAndPen(&styled);
    EXPECT_EQ(border.pen, (SProfilePen{false, 10, 255})) << "20 at 50 percent";
    EXPECT_EQ(border.brush, (SProfileBrush{false, 65280}));
    const SLogFont font = doc->GetProfileFont(&styled);
    EXPECT_EQ(font.faceName, "Arial");
    // The heights fit hundredths of a millimetre, rounded toward zero: 120 tenths of a point are
    // 12 points, and 12 * 2540 / 72 = 423.3. The root's 10 points give 352.8 and so 352 below.
    EXPECT_EQ(font.height, -423);
    // The stored weight of 300 is not passed on unchanged.
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(doc->GetProfileObjPos(&styled), doc->GetPart(0)->GetAt(0)->pos[0]);

    // The root's font: "Times New Roman" at 10 points.
    EXPECT_EQ(doc->GetProfileFont(nullptr).faceName, "Times New Roman");
    // A null element asks for the root's own style.
    EXPECT_EQ(doc->GetProfileFont(nullptr).height, -352);
    EXPECT_TRUE(doc->GetProfileBrushAndPen(nullptr).pen.null);
}

TEST_F(Queries, LinePensComeFromTheLineProfilesScaledByTheLinePercent)
{
    settings.setInt("Settings", "LinePercent", 500);
    doc = makeDocument();
    open(elements(profile("LINE-STEM$", 2, {}, {{"bstyle", "20"}, {"bcolor", "17"}}),
        profile("LINE-HBAR$", 2, {}, {{"bstyle", "30"}, {"bcolor", "34"}}),
        profile("LINE-SYMBOL", 2, {}, {{"bstyle", "40"}, {"bcolor", "51"}})));

    using Pen = CTirvonDoc::LinePen;
    // Width is "bstyle" times the percentage, 20 * 50 / 100 = 10, and colour is "bcolor" as
    // stored.
    EXPECT_EQ(doc->GetLinePen(Pen::Stem), (SProfilePen{false, 10, 17}));
    EXPECT_EQ(doc->GetLinePen(Pen::Bar), (SProfilePen{false, 15, 34}));
    // The blue and silver bars share the width of LINE-HBAR$, 30 at 50 percent, but replace its
    // colour 34 with their own.
    EXPECT_EQ(doc->GetLinePen(Pen::BarBlue), (SProfilePen{false, 15, 0xC00000}));
    EXPECT_EQ(doc->GetLinePen(Pen::BarSilver), (SProfilePen{false, 15, 0xC0C0C0}));
    // "LINE-SYMBOL$" finds "LINE-SYMBOL$" or "LINE-SYMBOL$$", not "LINE-SYMBOL".
    for (const Pen pen : {Pen::StaffCD, Pen::StaffFGA, Pen::BarWide, Pen::Symbol, Pen::SymbolWide})
        EXPECT_TRUE(doc->GetLinePen(pen).null) << static_cast<int>(pen);

    // The pens follow a changed profile and a changed percentage.
    doc->BeginAction(str::ChangeStep);
    // Index 1 is LINE-STEM$, since sorting put LINE-HBAR$ before it. The new width is 60 at 50
    // percent, so a pen kept from the earlier query would still show 10.
    doc->ReplaceEvent(0, 1, profile("LINE-STEM$", 2, {}, {{"bstyle", "60"}, {"bcolor", "17"}}));
    EXPECT_EQ(doc->GetLinePen(Pen::Stem).width, 30);
    settings.setInt("Settings", "LinePercent", 1000);
    // Brings the new percentage into the existing document: at 100 percent the stem is 60 wide and
    // the bar 30.
    doc->LoadSettings();
    EXPECT_EQ(doc->GetLinePen(Pen::Stem).width, 60);
    EXPECT_EQ(doc->GetLinePen(Pen::BarSilver).width, 30);
}

// --- queries ---------------------------------------------------------------------

TEST_F(Queries, OptionValuesComeFromTheLastOptionOfTheKey)
{
    // The second argument comes back when there is no value; -7 is used because no option below
    // holds it.
    EXPECT_EQ(doc->GetOptionValue(OptionKey::SustainDots, -7), -7) << "no part 0";
    // The first data word is the key and the second the value. Key 3 occurs twice, and the later
    // 30 wins over 10.
    open(elements(element(tn_type::Option, 0, {3, 10}), element(tn_type::Option, 0, {4, 40}),
        element(tn_type::Option, 0, {3, 30}), element(tn_type::Option, 0, {5})));
    EXPECT_EQ(doc->GetOptionValue(OptionKey::SustainDots, -7), 30);
    EXPECT_EQ(doc->GetOptionValue(OptionKey::ColorizeVoices, -7), 40);
    EXPECT_EQ(doc->GetOptionValue(OptionKey::SpacingUnit, -7), -7) << "an option without a value";
    EXPECT_EQ(doc->GetOptionValue(static_cast<OptionKey>(6), -7), -7);
}

TEST_F(Queries, PagesHaveTheirOwnMarginsOrThoseOfTheFirstPage)
{
    // The first word selects the pages: 0 the first set of margins, 1 the second, and from 2 on a
    // single page numbered two lower, so 5 is page 3. Page 0 is given twice and keeps the later
    // values.
    open(elements(element(tn_type::Margins, 0, {0, 1, 2, 3, 4}), element(tn_type::Margins, 0, {1, 5, 6, 7, 8}),
        element(tn_type::Margins, 0, {5, 10, 20, 30, 40}), element(tn_type::Margins, 0, {2, 11, 12, 13, 14}),
        element(tn_type::Margins, 0, {2, 15, 16, 17, 18})));
    EXPECT_EQ(doc->GetPageMargins(false), (SPageMargins{1, 2, 3, 4}));
    EXPECT_EQ(doc->GetPageMargins(true), (SPageMargins{5, 6, 7, 8}));
    EXPECT_EQ(doc->BuildPageRectMap(),
        (CTirvonDoc::PageRectMap{{0, {15, 16, 17, 18}}, {3, {10, 20, 30, 40}}}));
    EXPECT_EQ(doc->GetPageRect(3), (SPageMargins{10, 20, 30, 40}));
    // Pages without an entry, and even page -1, fall back to the set with first word 0, also where
    // the page number is odd.
    EXPECT_EQ(doc->GetPageRect(4), (SPageMargins{1, 2, 3, 4}));
    EXPECT_EQ(doc->GetPageRect(1), (SPageMargins{1, 2, 3, 4}));
    EXPECT_EQ(doc->GetPageRect(-1), (SPageMargins{1, 2, 3, 4}));
}

TEST_F(Queries, PartsOfAStaffBand)
{
    open({});
    addPart(doc->GetScore());
    // Bands: parts 1, 3 and 4 on band 0, part 2 alone on band 1.
    const int bands[] = {-1, 0, 1, 0, 0};
    // Set after settling, so the test decides the bands itself.
    for (int i = 0; i < 5; ++i)
        doc->GetPart(i)->band = bands[i];
    doc->GetPart(1)->active = 0;
    doc->GetPart(3)->active = 1;

    const auto next = [&](int part) {
        // Kept at -1 if the call finds nothing and leaves it unwritten.
        int index = -1;
        return doc->FindNextPartOfStaff(part, &index) == nullptr ? -1 : index;
    };
    EXPECT_EQ(next(1), 3);
    EXPECT_EQ(next(3), 4);
    // The search starts again from the front and passes part 0, whose band is -1.
    EXPECT_EQ(next(4), 1) << "wraps round";
    EXPECT_EQ(next(2), 2) << "the only part of its band";
    EXPECT_EQ(next(0), -1) << "no music part shares the global part's band";
    EXPECT_EQ(next(-1), -1);
    // Five parts make 4 the last index; 5 is refused, while -1 above just finds nothing.
    EXPECT_THROW(next(5), platform::InvalidArgumentError);

    int index = -1;
    // The argument is a band here, not a part as in FindNextPartOfStaff. Part 1 comes first on
    // band 0 but is inactive, so part 3 is found.
    EXPECT_EQ(doc->FindActivePartOfStaff(0, &index), doc->GetPart(3));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(doc->FindActivePartOfStaff(7, &index), nullptr);
}

TEST_F(Queries, ADocumentWithoutPartsAnswersWithTheDefaults)
{
    int index = -1;
    EXPECT_EQ(&doc->ResolveProfile(nullptr, 0, kFont, nullptr, &index), &doc->GetRootProfile());
    // An unsuccessful lookup gives the size of part 0, which counts as 0 when there is no such
    // part.
    EXPECT_EQ(index, 0);
    int cursor = 0;
    EXPECT_EQ(doc->GetNextProfile(cursor, nullptr, false), nullptr);
    EXPECT_TRUE(doc->BuildPageRectMap().empty());
    EXPECT_EQ(doc->GetPageRect(0), doc->GetPageMargins(false));
    EXPECT_EQ(doc->FindActivePartOfStaff(0), nullptr);
    // Part 0 is already past the end here, whereas band 0 in the line above is merely empty.
    EXPECT_THROW(doc->FindNextPartOfStaff(0), platform::InvalidArgumentError);
}

TEST_F(Queries, ProfilesAreListedWithTheirDisplayNames)
{
    // Set before the document is made again, so that NL is picked from "NL=Tekst;EN=Text".
    texts.language = "NLD";
    doc = makeDocument();
    open(elements(profile("TEXT", 7, {}, {{"descr", "NL=Tekst;EN=Text"}}), element(tn_type::Option, 0, {1, 2}),
        profile("LINE-STEM$", 2, {}, {{"descr", "Stem"}}), profile("LYRIC.2", 1, {}, {{"descr", "Verse 2"}}),
        atLevel(profile("TEXT", 1), 1)));

    const auto list = [&](bool skipHidden) {
        std::vector<std::string> names;
        std::string name;
        // The call moves the cursor just past the profile it returns, so the number after "@" is
        // that profile's index plus one.
        for (int cursor = 0; CMIDIevent* e = doc->GetNextProfile(cursor, &name, skipHidden);)
            names.push_back(e->text + "=" + name + "@" + std::to_string(cursor));
        return names;
    };
    // Part 0: the option, the template's TEXT, LINE-STEM$, LYRIC.2, TEXT.
    EXPECT_EQ(list(true), (std::vector<std::string>{"TEXT=@2", "TEXT=Tekst@5"}));
    // Hidden profiles show their name in parentheses. The template's TEXT has no "descr", so its
    // name is empty.
    EXPECT_EQ(list(false),
        (std::vector<std::string>{"TEXT=@2", "LINE-STEM$=(Stem)@3", "LYRIC.2=(Verse 2)@4", "TEXT=Tekst@5"}));
    int cursor = 99;
    EXPECT_EQ(doc->GetNextProfile(cursor, nullptr, false), nullptr) << "a cursor past the end";
}

} // namespace
