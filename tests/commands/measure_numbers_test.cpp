// Measure numbers written from the document's measure layout: which measures
// get one, what happens to the numbers already there and to the side's
// profiles, and the command's undo step.
#include "commands/measure_numbers.h"
#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "model/objpos.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"
#include "numbered_score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testdata::element;
using commandstest::kBar;
using MeasureNumbers = commandstest::NumberedScore;

// Each row names the side, the step and the first number, then the zero-based measures that should
// get a number. A measure is chosen when its number minus one divides by the step: from 2 by 4,
// the numbers 5, 9 and 13 fall on indexes 3, 7 and 11.
TEST_F(MeasureNumbers, TheQuantityAndTheFirstNumberPickTheMeasures)
{
    struct Row {
        const char* name;
        int alignment;
        int quantity;
        int first;
        std::vector<int> measures;
    };
    const Row rows[] = {
        {"every 4 from 1", measnum::Left, 4, 1, {0, 4, 8}},
        {"every 4 from 2", measnum::Right, 4, 2, {3, 7, 11}},
        {"every measure", measnum::Left, 1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"every 0 numbers none", measnum::Left, 0, 1, {}},
        {"off numbers none", measnum::Off, 1, 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new track drops what the previous row wrote. Elements are added before LayOut so that
        // the layout is made from the finished content.
        doc.GetScore().parts[0] = std::make_unique<CMIDItrack>();
        // An old number in measure 1 has to go in every row, even where none is written, and must
        // not be doubled where each measure gets one. The title has no profile, so it is not a
        // number and stays.
        AddGlobal(Text(kBar, measnum::LeftProfile, measnum::Placeholder));
        AddGlobal(Text(0, "", "Title text"));
        LayOut(12);
        GenerateMeasureNumbers(doc, 0, row.alignment, row.quantity, row.first);
        // Each text reads as position, profile, quoted text and a final flag. The title has no
        // profile, hence the two spaces.
        std::vector<std::string> expected{"0  'Title text' 0"};
        const char* profile = row.alignment == measnum::Left ? measnum::LeftProfile : measnum::RightProfile;
        for (int index : row.measures)
            expected.push_back(std::to_string(index * kBar) + " " + profile + " ' %m ' 0");
        std::vector<std::string> texts = Texts();
        // The title shares position 0 with a possible first number, so it is moved to the front to
        // make the comparison independent of their order. The partition is stable, so the numbers
        // keep theirs.
        std::stable_partition(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find("Title") != std::string::npos;
        });
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(MeasureNumbers, NumbersFromALaterMeasureCountFromTheFirstNumberAndEarlierOnesGo)
{
    AddGlobal(Text(2 * kBar, measnum::RightProfile, " 3 "));
    LayOut(12);
    // Starting at measure index 9 gives 9 × 1920 = 17280 for the first text. From a later start
    // the numbers are written out as 1, 2 and 3, not as the %m placeholder, and the old number in
    // measure 2 goes although it lies before the start.
    GenerateMeasureNumbers(doc, 9 * kBar, measnum::Left, 1, 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"17280 MEASNUMLEFT ' 1 ' 0", "19200 MEASNUMLEFT ' 2 ' 0",
                           "21120 MEASNUMLEFT ' 3 ' 0"}));
}

TEST_F(MeasureNumbers, FirstAndLastOfEveryMusicAreaFollowTheLayout)
{
    // Sixty measures are enough for the layout to break into several music areas; the assertion
    // below stops the test if they ever are not, since with one area it would prove little.
    LayOut(60);
    const CVisMeasCreator& measures = ScoreLayoutOf(doc).GetMeasures();
    for (const auto& [quantity, flag] : {std::pair{measnum::FirstOfArea, tn_meas::FirstOfArea},
             std::pair{measnum::LastOfArea, tn_meas::LastOfArea}}) {
        SCOPED_TRACE(quantity);
        std::vector<int> flagged;
        for (int i = 0; i < measures.GetMeasureCount(); ++i) {
            // The expected measures come from the layout's own flags, so the test does not depend
            // on where fonts or page size put the breaks.
            if (measures.GetMeasure(i).HasFlag(flag))
                flagged.push_back(i);
        }
        ASSERT_GT(flagged.size(), 2U) << "the fixture needs several music areas";
        // Both passes run on the same document, so the second also shows that the first-of-area
        // numbers are replaced and do not remain beside the last-of-area ones.
        GenerateMeasureNumbers(doc, 0, measnum::Right, quantity, 1);
        EXPECT_EQ(NumberedMeasures(), flagged);
    }
}

TEST_F(MeasureNumbers, TemplateNumbersAreSwitchedOffByCopiesAndOwnOnesDeleted)
{
    // The last argument, 1, marks an element as the template's; the expected texts end in 0, which
    // is the document's own copy standing in for it.
    AddGlobal(Text(0, measnum::LeftProfile, " %m ", 1));
    auto suppressed = Text(kBar, "", "", 1);
    suppressed->SetAttrInt(measnum::SuppressedKey, 1);
    AddGlobal(std::move(suppressed));
    AddGlobal(Text(2 * kBar, measnum::RightProfile, " 7 "));
    AddGlobal(Text(3 * kBar, measnum::RightProfile, "")); // an empty one of the document is no number
    LayOut(4);
    // Off decides the outcome here, although the quantity of 1 would otherwise number each
    // measure.
    GenerateMeasureNumbers(doc, 0, measnum::Off, 1, 1);
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0 MEASNUMLEFT '' 0"), 1) << "the template's number emptied";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1920  '' 0"), 1) << "the suppression lifted";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "2880 MEASNUMRIGHT ' 7 ' 0"), 0);
    // 5760 is 3 × 1920: the empty element is still there afterwards.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "5760 MEASNUMRIGHT '' 0"), 1);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.find("3840") == 0; }), 0)
        << "the document's own number deleted";
}

TEST_F(MeasureNumbers, TheSidesProfilesAreAnchoredToTheSystemOnThatSide)
{
    struct Profile {
        const char* code;
        CObjPos pos;
    };
    CObjPos onNote;
    // Four profiles cover the cases: one to be moved, one already in place, one of the opposite
    // side, and CHORD, which has the same anchor as the first but has nothing to do with measure
    // numbers.
    onNote.Set(CObjPos::KindNote, 60, 1, 150, -200, false);
    CObjPos onRight;
    onRight.Set(CObjPos::KindSystem, 0, 1, 10, 20, true);
    CObjPos fromReference = onNote;
    fromReference.x = -1; // take the reference word: its top byte makes both offsets percent
    for (const Profile& p : {Profile{"MEASNUM", onNote}, Profile{"MEASNUMRIGHT", onRight},
             Profile{"MEASNUMLEFT", fromReference}, Profile{"CHORD", onNote}}) {
        auto e = element(tn_type::Profile, 0, {}, p.code);
        e->pos[0] = p.pos;
        AddGlobal(std::move(e));
    }
    LayOut(4);
    GenerateMeasureNumbers(doc, 0, measnum::Right, 4, 1);
    std::map<std::string, CObjPos> after;
    for (int i = 0; i < Global().GetSize(); ++i) {
        const CMIDIevent& e = *Global().GetAt(i);
        // Superseded elements are left out, so the map holds the position in force for each
        // profile code.
        if (e.TypeCode() == tn_type::Profile && !e.IsSuperseded())
            after[e.text] = e.pos[0];
    }
    CObjPos expected;
    // Compared with onNote only the kind of anchor changes, from note to system; the remaining
    // values carry over.
    expected.Set(CObjPos::KindSystem, 60, 1, 150, -200, false);
    EXPECT_EQ(after["MEASNUM"], expected);
    EXPECT_EQ(after["MEASNUMRIGHT"], onRight) << "already on the right: untouched";
    EXPECT_EQ(after["MEASNUMLEFT"], fromReference) << "the other side's profile stays";
    EXPECT_EQ(after["CHORD"], onNote);

    // Now the left side is asked for, so the profile that the first call left alone is the one to
    // be anchored.
    GenerateMeasureNumbers(doc, 0, measnum::Left, 4, 1);
    for (int i = 0; i < Global().GetSize(); ++i) {
        const CMIDIevent& e = *Global().GetAt(i);
        if (e.TypeCode() == tn_type::Profile && e.text == "MEASNUMLEFT") {
            const CObjPos& pos = e.pos[0];
            EXPECT_EQ(pos.GetRefKind(), CObjPos::KindSystem);
            EXPECT_EQ(pos.GetSubOption(), 0);
            EXPECT_EQ(pos.GetRefOffset(), 60);
            // With a grid of 100 a percentage equals its result: the x of -1 takes 60 from the
            // reference word, 60% of 100 is 60, and -200% is -200.
            EXPECT_EQ(pos.GetOffsets(100), (CObjPos::Offsets{60, -200}))
                << "percent of the grid, as the reference word says";
        }
    }
}

TEST_F(MeasureNumbers, TheFormatReadsItsSideFromTheFirstShownNumber)
{
    LayOut(4);
    SMeasureNumberFormat format = GetMeasureNumberFormat(doc);
    EXPECT_EQ(format, (SMeasureNumberFormat{measnum::Right, 0, -1, 1})) << "the document's defaults";
    auto hidden = Text(0, measnum::RightProfile, " %m ");
    hidden->SetAttrInt(measnum::SuppressedKey, 1);
    // The hidden number comes first and is on the right, which is also the default side. Left can
    // therefore only come from the visible number one measure later.
    AddGlobal(std::move(hidden));
    AddGlobal(Text(kBar, measnum::LeftProfile, " %m "));
    EXPECT_EQ(GetMeasureNumberFormat(doc).alignment, measnum::Left);
}

TEST_F(MeasureNumbers, OnlyNumbersSetUpFromTheStartAreRefreshed)
{
    LayOut(8);
    // The second field of the format is the switch: at 0 the call returns false and writes
    // nothing, at 1 the same step of 2 numbers measures 0, 2, 4 and 6 of the eight.
    EXPECT_FALSE(RefreshMeasureNumbers(doc, {measnum::Left, 0, 2, 1}));
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(RefreshMeasureNumbers(doc, {measnum::Left, 1, 2, 1}));
    EXPECT_EQ(NumberedMeasures(), (std::vector<int>{0, 2, 4, 6}));
}

TEST_F(MeasureNumbers, TheCommandIsAlwaysAStepOfItsOwn)
{
    LayOut(12);
    EXPECT_EQ(MeasureNumberingStartText(doc), "1:1");

    // The fields are side, step, first number and start position, an order unlike that of the
    // format compared below, which has its automatic switch in second place. Starting at 1:1 turns
    // that switch on.
    ApplyMeasureNumbering(doc, {measnum::Left, 4, 1, "1:1"});
    EXPECT_EQ(doc.GetUndoText(), "Change measurenumber position");
    EXPECT_EQ(GetDocumentMeasureNumberFormat(doc), (SMeasureNumberFormat{measnum::Left, 1, 4, 1}));
    EXPECT_EQ(NumberedMeasures(), (std::vector<int>{0, 4, 8}));

    // From a later position the format stays, and undoing the numbers keeps
    // the numbering before them.
    ApplyMeasureNumbering(doc, {measnum::Right, 1, 1, "11:1"});
    // 11:1 is the eleventh measure, index 10, so the texts begin at 10 × 1920 = 19200 with number
    // 1.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"19200 MEASNUMRIGHT ' 1 ' 0", "21120 MEASNUMRIGHT ' 2 ' 0"}));
    EXPECT_EQ(GetDocumentMeasureNumberFormat(doc).automatic, 1);
    EXPECT_EQ(doc.GetUndoText(), "Change measurenumber position");
    // Both runs carry the same undo text, yet each is undone separately: the first undo brings
    // back 0, 4 and 8, the second removes these and the automatic switch with them.
    doc.Undo();
    EXPECT_EQ(NumberedMeasures(), (std::vector<int>{0, 4, 8}));
    doc.Undo();
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(GetDocumentMeasureNumberFormat(doc).automatic, 0);
}

} // namespace
