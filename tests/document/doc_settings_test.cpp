/*
 * Checks what a document holds before any score is opened: its default values, its root profile
 * and the numbers it takes from the "Settings" section of the in-memory store. A document reads
 * that store while it is being constructed and again in LoadSettings, so the tests fill `settings`
 * before makeDocument and change it afterwards to see that the old values last until the next
 * read. The last test covers a construction that must fail.
 */
#include "doc_fixture.h"

#include "model/profile.h"

namespace {

using namespace doc_test;

TEST_F(DocFixture, FreshDocumentHasTheDefaults)
{
    auto doc = makeDocument();
    EXPECT_EQ(doc->GetUndoLevels(), 25);
    EXPECT_DOUBLE_EQ(doc->GetLinePercent(), 100.0);
    EXPECT_DOUBLE_EQ(doc->GetSymbolPercent(), 100.0);
    EXPECT_EQ(doc->GetPageWidth(), 21000);
    EXPECT_EQ(doc->GetPageHeight(), 29700);
    EXPECT_EQ(doc->GetFirstPageMargins(), (SPageMargins{1500, 2200, 1500, 2200}));
    EXPECT_EQ(doc->GetOtherPageMargins(), (SPageMargins{1500, 1200, 1500, 1200}));
    EXPECT_EQ(doc->GetFirstPageNumber(), 1);
    EXPECT_EQ(doc->GetMeasureNumberFormatWords(), (std::array<std::int32_t, 3>{-1, 0, 2}));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetChangeCounter(), 0);
    EXPECT_EQ(doc->GetSavePoint(), 0);
    // Both start from 0 so that the -1 seen below must have been written by GetSelection, which
    // fills its out parameters even when nothing is selected.
    int start = 0;
    int end = 0;
    EXPECT_EQ(doc->GetSelection(&start, &end), tn_select::None);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    EXPECT_TRUE(doc->GetProfileMap().empty());
    EXPECT_EQ(doc->GetUndoText(), "");
    EXPECT_EQ(doc->GetRedoText(), "");
}

TEST_F(DocFixture, RootProfileIsTimesAtTenPointsPlacedOnTheSystem)
{
    auto doc = makeDocument();
    CMIDIevent& root = doc->GetRootProfile();
    EXPECT_EQ(root.type, tn_type::Profile);
    EXPECT_EQ(root.text, "ROOT");
    EXPECT_EQ(root.pos[0].GetRefKind(), CObjPos::KindSystem);
    EXPECT_EQ(root.pos[0].GetSubOption(), 1);
    EXPECT_EQ(root.pos[0].GetOffsets(100), (CObjPos::Offsets{0, 0}));
    const CED_Profile* profile = GetProfileData(root);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->font.faceName, "Times New Roman");
    EXPECT_EQ(profile->font.height, 100);
    EXPECT_EQ(profile->font.weight, 400);
    EXPECT_EQ(profile->flags, 7);
    EXPECT_EQ(profile->interiorColor, 0xFFFFFFu);
    EXPECT_EQ(profile->borderColor, 0u);
    EXPECT_EQ(profile->fontColor, 0u);
    EXPECT_EQ(profile->borderSize, 0);
    EXPECT_EQ(profile->interiorStyle, 0);
    EXPECT_EQ(profile->description, "Automagic");
}

// One stored integer and what the three getters must give for it. A getter that the key does not
// concern keeps its default: 25, 100.0 or 100.0.
struct SettingsCase {
    const char* name;
    const char* key;
    int stored;
    int undoLevels;
    double linePercent;
    double symbolPercent;
};

void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentSettings : public DocFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(DocumentSettings, AreReadAtConstructionAndAgainOnRequest)
{
    const SettingsCase& c = GetParam();
    // Has to come before makeDocument, because the constructor does the first read.
    settings.setInt("Settings", c.key, c.stored);
    auto doc = makeDocument();
    EXPECT_EQ(doc->GetUndoLevels(), c.undoLevels);
    EXPECT_DOUBLE_EQ(doc->GetLinePercent(), c.linePercent);
    EXPECT_DOUBLE_EQ(doc->GetSymbolPercent(), c.symbolPercent);

    // A changed setting reaches the document only when it reads them again.
    settings.remove("Settings", c.key);
    EXPECT_EQ(doc->GetUndoLevels(), c.undoLevels);
    doc->LoadSettings();
    EXPECT_EQ(doc->GetUndoLevels(), 25);
    EXPECT_DOUBLE_EQ(doc->GetLinePercent(), 100.0);
}

// Percentages are stored in tenths, so 250 gives 25.0 and 1500 gives 150.0. A stored 0 for the
// undo levels is kept as 0 and does not fall back to 25. That case also spells its key in lower
// case, so it passes only if the lookup ignores case.
INSTANTIATE_TEST_SUITE_P(Keys, DocumentSettings,
    ::testing::Values(SettingsCase{"UndoLevels", "UndoLevels", 7, 7, 100.0, 100.0},
        SettingsCase{"NoUndoLimit", "undolevels", 0, 0, 100.0, 100.0},
        SettingsCase{"LinePercentInTenths", "LinePercent", 250, 25, 25.0, 100.0},
        SettingsCase{"SymPercentInTenths", "SymPercent", 1500, 25, 100.0, 150.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocFixture, ReadingSettingsAgainRebuildsTheRootProfileFromItsAttributes)
{
    auto doc = makeDocument();
    CED_Profile* profile = GetProfileData(doc->GetRootProfile());
    profile->borderSize = 30;
    profile->font.height = 120;
    doc->LoadSettings();
    // Fetched again instead of reusing the earlier pointer, since LoadSettings rebuilds the
    // profile.
    profile = GetProfileData(doc->GetRootProfile());
    // What the root profile does not set is kept from before; what it sets
    // is back to its value.
    EXPECT_EQ(profile->borderSize, 30);
    EXPECT_EQ(profile->font.height, 100);
    // The border size survives as this attribute, while the font height of 120 is overwritten with
    // 100.
    EXPECT_EQ(doc->GetRootProfile().attributes.at("bstyle"), "30");
}

TEST_F(DocFixture, MissingLayoutFactoryIsRefusedAtConstruction)
{
    // The empty braces make an empty layout factory; the constructor has to raise instead of
    // calling it.
    SDocServices services{settings, prompts, {}};
    EXPECT_THROW(CTirvonDoc{services}, platform::InvalidArgumentError);
}

} // namespace
