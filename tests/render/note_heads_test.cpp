// Note heads of the first pass: continuation dots, end marks, head labels,
// accordion stacking, fixed centres and the moving of dots off other heads.
#include "view_fixture.h"

#include "render/element_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using build_test::element;
using build_test::note;
using build_test::ViewFixture;
using Strings = std::vector<std::string>;

class NoteHeads : public ViewFixture {
protected:
    // Sets the option for dots at bar lines through an element at tick 0 of part 0, so it must be
    // called before Build.
    void MeasureDots(int value) { Add(0, element(tn_type::Option, 0, {3, value})); }

    // `index` among the elements the test added.
    const CTirvonDrawObject* Head(int index, int tick, const char* label)
    {
        // Dots and end marks are listed as note heads too, so index, tick and label are all needed
        // to single one out. Returns nullptr when nothing matches.
        for (const CTirvonDrawObject* o : OfKind(tn_kind::NoteHead))
            if (OwnIndex(o->part, o->index) == index && o->tick == tick && o->HasLabel(label))
                return o;
        return nullptr;
    }
};

TEST_F(NoteHeads, ShortNoteEndsWithAMarkAndLongOnesAreDottedThenClosedByTheNextNote)
{
    Add(1, note(0, 60, 960));
    Add(1, note(0, 64, 960));
    Add(1, note(0, 67, 480));
    Add(1, note(960, 72, 480));
    Build(kBar);
    // Each entry is label, tick and note index, sorted as text, which puts "v@1440" before
    // "v@480". The short third note gets an end mark at 480, where the longer two get dots. At 960
    // those two end without a mark because note 3 starts there.
    EXPECT_EQ(Heads(1), (Strings{".@480#0", ".@480#1", "o@0#0", "o@0#1", "o@0#2", "o@960#3", "v@1440#3", "v@480#2"}));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(NoteHeads, MeasureCrossingGetsADotAtTheNextMeasureOnlyWhenTheOptionAsksForIt)
{
    struct Case {
        int option;
        bool dotAtBarLine;
    };
    for (const Case c : {Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.option);
        // The new document is constructed from the old one's services before the assignment
        // destroys the old one. It starts without the fixture's setup, so the division and the
        // parts are set again.
        doc = std::make_unique<CTirvonDoc>(doc->GetServices());
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
        MeasureDots(c.option);
        Add(1, note(0, 60, 2880));
        Add(1, note(2400, 64, 240));
        Build(2 * kBar);
        Strings expected{".@2400#0", ".@2640#0", "o@0#0", "o@2400#1", "v@2640#1", "v@2880#0"};
        if (c.dotAtBarLine)
            expected.insert(expected.begin(), ".@1920#0");
        // The note held from 0 to 2880 crosses the bar line at 1920. The dots at 2400 and 2640,
        // where the other note starts and ends, appear with either option value; only the one at
        // 1920 depends on it.
        EXPECT_EQ(Heads(1), expected);
    }
}

TEST_F(NoteHeads, GraceNoteSuppressesDotsAndGetsNoShareOfTheStemLine)
{
    Add(1, note(0, 60, 960));
    // The grace note runs from 480 to 600: its start gives the held note no dot, but its end does.
    Add(1, note(480, 62, 120, WordOf(NoteShape::Grace)));
    Build(kBar);
    // No dot where the grace note starts; the grace note's end is an ordinary tick.
    EXPECT_EQ(Heads(1), (Strings{".@600#0", "T@480#1", "o@0#0", "v@600#1", "v@960#0"}));
    for (const CTirvonDrawObject* line : OfKind(tn_kind::Line))
        EXPECT_NE(line->tick, 480);
}

TEST_F(NoteHeads, LabelsByShapeAndKeyColour)
{
    struct Case {
        int key;
        int shape;
        const char* label;
    };
    const std::vector<Case> cases{{60, 0, "o"}, {61, 0, "p"}, {60, 1, "T"}, {61, 1, "U"}, {60, 2, "q"}, {61, 3, "R"},
        {60, 4, "t"}, {61, 4, "u"}, {60, 5, "."}, {61, 13, "T"}, {60, 9, "3"}, {60, 14, "?"}};
    // Each note lasts half of its 480-tick step, so its end mark falls between two starts and
    // cannot be taken for the next head.
    for (std::size_t i = 0; i < cases.size(); ++i)
        Add(1, note(static_cast<int>(i) * 480, cases[i].key, 240, cases[i].shape));
    Build(4 * kBar);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int tick = static_cast<int>(i) * 480;
        bool found = false;
        // Shape 5 has the same "." label as a continuation dot. Comparing the element's own time
        // with the tick makes sure the object is the note's head.
        for (const CTirvonDrawObject* o : OfKind(tn_kind::NoteHead))
            found = found || (o->tick == tick && o->element->time == tick && o->HasLabel(cases[i].label));
        EXPECT_TRUE(found) << "key " << cases[i].key << " shape " << cases[i].shape;
    }
}

TEST_F(NoteHeads, FixedCentreMovesTheHeadRelativeToTheTickLine)
{
    auto fixed = note(0, 60, 480);
    fixed->SetAttrInt("note.center.fixed", 1);
    fixed->SetAttrInt("note.center.x", 50);
    fixed->SetAttrInt("note.center.y", -100);
    Add(1, std::move(fixed));
    // Same key as the fixed note, so its centre supplies the x that the offset of 50 is measured
    // from.
    Add(1, note(480, 60, 480));
    Build(kBar);
    const CTirvonDrawObject* moved = Head(0, 0, "o");
    const CTirvonDrawObject* plain = Head(1, 480, "o");
    ASSERT_TRUE(moved != nullptr && plain != nullptr);
    EXPECT_EQ((moved->rect.left + moved->rect.right) / 2, (plain->rect.left + plain->rect.right) / 2 + 50);
    // Vertically the offset counts from the tick line itself and replaces the usual distance of
    // the head from it.
    EXPECT_EQ((moved->rect.top + moved->rect.bottom) / 2, moved->measure->TickToY(0) - 100);
}

TEST_F(NoteHeads, DotUnderANoteOfTheSameKeyMovesDownTwoBandSizes)
{
    Add(1, note(0, 60, 960));
    Add(1, note(480, 60, 240));
    Build(kBar);
    const CTirvonDrawObject* dot = Head(0, 480, ".");
    const CTirvonDrawObject* head = Head(1, 480, "o");
    ASSERT_TRUE(dot != nullptr && head != nullptr);
    // The dot of the first note would sit a third of the way down the second note's head box, so
    // it is lowered by 2 * 64 to clear it.
    EXPECT_EQ(dot->rect.top, head->rect.top + head->rect.Height() / 3 + 2 * 64);
}

TEST_F(NoteHeads, HeldNoteIsDottedOnceWhereverOtherNotesOfItsPartStart)
{
    Add(1, note(0, 60, 960, WordOf(NoteShape::Held)));
    Add(1, note(240, 64, 120));
    Add(1, note(240, 67, 120));
    Add(1, note(480, 64, 120));
    Build(kBar);
    int at240 = 0;
    int at480 = 0;
    // Two notes start together at 240, so a dot added per starting note would be counted twice
    // there.
    for (const std::string& h : Heads(1)) {
        at240 += h == ".@240#0";
        at480 += h == ".@480#0";
    }
    EXPECT_EQ(at240, 1);
    EXPECT_EQ(at480, 1);
}

class AccordionHeads : public ViewFixture {
protected:
    // Builds a note of one accordion row; the row number goes into both the key and the shape. A
    // missing "strad.root" marks the chord's root, and "0" marks a note that belongs to it.
    static std::unique_ptr<CMIDIevent> row(int r, bool root)
    {
        auto n = element(tn_type::Note, 0, {60 + r, 80, 0, WordOf(NoteShape::AccordionRowFirst) + r, 0, 36});
        n->duration = 480;
        if (!root)
            n->attributes["strad.root"] = "0";
        return n;
    }

    // Lays out a fresh document with one root, alone or with a chord in rows 4 to 6 at the same
    // tick, and returns the rectangle of the single head expected at tick 0.
    SPageRect RootRect(int rootRow, bool withChord)
    {
        doc = std::make_unique<CTirvonDoc>(doc->GetServices());
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        Add(0, element(tn_type::StaffSetup, 0, {}, "Acc,ACC,1000,64"));
        AddPart(0);
        Add(1, row(rootRow, true));
        if (withChord)
            for (const int r : {4, 5, 6})
                Add(1, row(r, false));
        Build(kBar);
        std::vector<const CTirvonDrawObject*> heads;
        for (const CTirvonDrawObject* o : OfKind(tn_kind::NoteHead))
            if (o->tick == 0)
                heads.push_back(o);
        EXPECT_EQ(heads.size(), 1u) << "the chord's other notes are not drawn";
        // The count check above does not stop the function, so an empty list has to be handled
        // before front() is called.
        return heads.empty() ? SPageRect{} : heads.front()->rect;
    }
};

TEST_F(AccordionHeads, RootStacksTowardsTheOuterRowOfItsChord)
{
    const SPageRect alone4 = RootRect(4, false);
    EXPECT_EQ(RootRect(4, true), alone4) << "root in row 4 moves by (4 - 4) rows";
    const SPageRect alone6 = RootRect(6, false);
    // Row 6 is two rows from the chord's outer row 4, and those two rows amount to one head height
    // upwards. The root drawn alone is the reference, so no absolute coordinates are needed.
    EXPECT_EQ(RootRect(6, true), alone6.Offset(0, -alone6.Height())) << "root in row 6 moves up by a head";
}

} // namespace
