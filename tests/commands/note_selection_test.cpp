// The note selection and the advanced selection over a laid-out score: what
// the note selection starts from and selects, the rules joined by AND, OR
// and XOR, the bounds of a rule, the rule lines, the time-range rule, and
// the pictures.
#include "commands/note_selection.h"
#include "dialog_fixture.h"
#include "numbered_score.h"
#include "render/score_layout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using commands::CAdvancedSelection;
using commands::CNoteSelectionDialog;

// Checks two selection dialogs against a small score whose notes differ in channel, voice and
// velocity, so that the list of selected keys tells which filter let a note through. The fixture
// builds and lays out the score before a test body runs, since the advanced selection is handed
// its measures. A test then sets filters or rules and calls SelectMatching, which puts its result
// into the document's own selection, where the tests read it back. That selection outlives the
// dialog, so the next dialog opened in the same test finds it.
class SelectionDialogs : public commandstest::NumberedScore {
protected:
    void SetUp() override
    {
        commandstest::qtApp();
        AddGlobal(testdata::element(tn_type::StaffSetup, 0, {}, "Right,C3,B5,200,60:Left,C1,B2,200,60"));
        doc.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        doc.GetScore().parts[1]->band = 0;
        doc.GetScore().parts[2]->band = 1;
        doc.GetScore().parts[1]->name = "NL=Rechts;EN=Right";
        doc.GetScore().parts[2]->name = "Left";
        note(1, 0, 72, 100, 0, 5);
        note(1, 480, 74, 99, 1, 3);
        note(1, 960, 76, 127, 0, 0);
        note(2, 0, 48, 100, 0, 5);
        // Key 50 shares part, channel and voice with key 48, so its level of 1 is what must keep
        // it out of the expected lists.
        auto fromTemplate = testdata::element(tn_type::Note, 0, {50, 100, 0, 0, 5});
        fromTemplate->level = 1;
        fromTemplate->channel = 0;
        doc.GetScore().parts[2]->Add(AddMode::Insert, std::move(fromTemplate));
        // Laying out comes last, because it normalises the parts with the notes they hold by then.
        // Two bars end part 1 at 2 * 1920 = 3840.
        LayOut(2);
    }

    // A note; voice 0 leaves it with four data words (no voice).
    void note(int part, int tick, int key, int velocity, int channel, int voice)
    {
        auto e = voice > 0 ? testdata::element(tn_type::Note, tick, {key, velocity, 0, 0, voice})
                           : testdata::element(tn_type::Note, tick, {key, velocity, 0, 0});
        e->channel = static_cast<std::int8_t>(channel);
        e->duration = 480;
        doc.GetScore().parts[static_cast<std::size_t>(part)]->Add(AddMode::Insert, std::move(e));
    }

    // "part:key" of every selected note, "part:type" of other elements.
    std::vector<std::string> selected()
    {
        std::vector<std::string> found;
        for (int p = 0; p < doc.GetScore().GetPartCount(); ++p) {
            for (const auto& e : doc.GetScore().parts[static_cast<std::size_t>(p)]->GetElements()) {
                if (e->selected)
                    found.push_back(std::to_string(p) + ":"
                        + (e->TypeCode() == tn_type::Note ? std::to_string(e->data[0]) : e->GetTypeName()));
            }
        }
        return found;
    }

    // The index of the note of `key` in `part`; the layout puts automatic beams among the notes.
    int indexOfKey(int part, int key)
    {
        const auto& elements = doc.GetScore().parts[static_cast<std::size_t>(part)]->GetElements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i]->TypeCode() == tn_type::Note && elements[i]->data[0] == key)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Gives the expected size of a selection that matches everything. It counts at run time,
    // because the layout adds elements of its own.
    int elementsOfLevelZero()
    {
        int count = 0;
        for (const auto& part : doc.GetScore().parts)
            for (const auto& e : part->GetElements())
                count += e->level == 0 ? 1 : 0;
        return count;
    }

    const CVisMeasCreator& measures() { return ScoreLayoutOf(doc).GetMeasures(); }

    static void edit(platform::DialogBase& d, int id, const char* text)
    {
        // QLineEdit emits textEdited when the user types but not on setText, so the helper emits
        // it itself; a slot on that signal would not run otherwise.
        auto* line = d.controlAs<QLineEdit>(id);
        line->setText(QString::fromLatin1(text));
        emit line->textEdited(line->text());
    }

    // Appends a rule through the "(Add selection)" row.
    static void addRule(CAdvancedSelection& d, int joinButton, bool negate)
    {
        // The adding row is the last one, and the row count is read anew because the list grows
        // with the rules. Not is pressed first, since the join button completes the rule.
        auto* rules = d.controlAs<QListWidget>(CAdvancedSelection::kRulesId);
        rules->setCurrentRow(rules->count() - 1);
        if (negate)
            d.pressButton(CAdvancedSelection::kNotId);
        d.pressButton(joinButton);
    }
};

TEST_F(SelectionDialogs, NoteSelectionStartsFromTheFirstSelectedNote)
{
    doc.Select(1, indexOfKey(1, 74), false, true); // channel 1, voice 3
    CNoteSelectionDialog dialog(doc, prompts);
    EXPECT_EQ(dialog.staffFilter, 1);
    EXPECT_EQ(dialog.partFilter, 1);
    // Channel 1 gives filter 2, because 0 is kept for All and channels count from one; band 0
    // becomes staff 1 the same way. Voice 3 is taken as it is.
    EXPECT_EQ(dialog.channelFilter, 2);
    EXPECT_EQ(dialog.voiceFilter, 3);
    dialog.show();
    EXPECT_EQ(dialog.controlAs<QComboBox>(CNoteSelectionDialog::kStaffId)->currentText().toStdString(), "1: Right");
    EXPECT_EQ(dialog.controlAs<QComboBox>(CNoteSelectionDialog::kPartId)->currentText().toStdString(), "1: Right");
    EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(dialog, "note_selection_dialog")), 4);

    // The dialog looks at the first selected note, and 74 comes before 76, so the old selection
    // has to go.
    doc.ClearSelection();
    doc.Select(1, indexOfKey(1, 76), false, true); // four data words
    CNoteSelectionDialog noVoice(doc, prompts);
    EXPECT_EQ(noVoice.voiceFilter, 0) << "a note without a voice starts with voice All";
}

TEST_F(SelectionDialogs, NoteSelectionSelectsByStaffChannelAndVoiceOutsidePartZeroAndTemplates)
{
    struct Case {
        const char* name;
        int staff, part, channel, voice;
        std::vector<std::string> selected;
    };
    // A filter of 0 lets everything through. In the second case channel filter 1 means stored
    // channel 0: keys 72 and 48 pass with voice 5, 74 fails on its channel and 76 has no voice.
    const Case cases[] = {
        {"everything", 0, 0, 0, 0, {"1:72", "1:74", "1:76", "2:48"}},
        {"channel 1 voice 5", 0, 0, 1, 5, {"1:72", "2:48"}},
        {"the second staff", 2, 0, 0, 0, {"2:48"}},
        {"a voice that notes without one fail", 1, 0, 0, 3, {"1:74"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog takes its starting filters from what the previous case left selected, so
        // all four are set here. The exact comparison also shows that SelectMatching replaces the
        // old selection.
        CNoteSelectionDialog dialog(doc, prompts);
        dialog.staffFilter = c.staff;
        dialog.partFilter = c.part;
        dialog.channelFilter = c.channel;
        dialog.voiceFilter = c.voice;
        dialog.SelectMatching();
        EXPECT_EQ(selected(), c.selected);
    }
}

TEST_F(SelectionDialogs, ChoosingAStaffListsOnlyItsParts)
{
    CNoteSelectionDialog dialog(doc, prompts);
    dialog.show();
    auto* staffs = dialog.controlAs<QComboBox>(CNoteSelectionDialog::kStaffId);
    auto* parts = dialog.controlAs<QComboBox>(CNoteSelectionDialog::kPartId);
    EXPECT_EQ(parts->count(), 3);
    staffs->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it.
    emit staffs->activated(2);
    ASSERT_EQ(parts->count(), 2);
    EXPECT_EQ(parts->itemText(1).toStdString(), "2: Left");
    dialog.pressButton(CNoteSelectionDialog::kAllId);
    EXPECT_EQ(staffs->currentIndex(), 0);
    EXPECT_EQ(parts->count(), 3);
}

TEST_F(SelectionDialogs, RulesJoinedByAndOrXor)
{
    struct Case {
        const char* name;
        int secondJoin;
        bool secondNegated;
        bool everything;
    };
    // With a rule R that matches all elements of level 0, R XOR R and R AND NOT R give nothing,
    // while R OR NOT R and R AND R give everything. The last case would come out empty if the
    // first rule's AND were applied to an empty start.
    const Case cases[] = {{"the same rule XOR", CAdvancedSelection::kXorId, false, false},
        {"AND the same negated", CAdvancedSelection::kAndId, true, false},
        {"OR the same negated", CAdvancedSelection::kOrId, true, true},
        {"AND the same", CAdvancedSelection::kAndId, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAdvancedSelection dialog(doc, measures(), prompts);
        dialog.show();
        addRule(dialog, CAdvancedSelection::kAndId, false); // the first rule's join does not count
        addRule(dialog, c.secondJoin, c.secondNegated);
        ASSERT_EQ(dialog.Rules().size(), 2u);
        dialog.SelectMatching();
        const std::vector<std::string> chosen = selected();
        EXPECT_EQ(static_cast<int>(chosen.size()), c.everything ? elementsOfLevelZero() : 0);
        if (c.everything) {
            EXPECT_EQ(chosen.front(), "0:TN:Staff setup") << "part 0 takes part";
        }
    }
}

TEST_F(SelectionDialogs, ANoteRuleKeepsItsBoundsAndItsLine)
{
    CAdvancedSelection dialog(doc, measures(), prompts);
    dialog.show();
    edit(dialog, CAdvancedSelection::kVelocityFromId, "100");
    edit(dialog, CAdvancedSelection::kVelocityToId, "0");
    EXPECT_TRUE(dialog.controlAs<QRadioButton>(CAdvancedSelection::kNoteId)->isChecked());
    ASSERT_EQ(dialog.Rules().size(), 1u);
    EXPECT_EQ(dialog.DescribeRule(0), "Note -, Vel 100-0, Dur 0-0") << "the first rule shows no operator";
    dialog.SelectMatching();
    // With 100 as the sole bound, 72 and 48 pass at exactly 100 and 76 at 127, while 74 misses by
    // one with 99.
    EXPECT_EQ(selected(), (std::vector<std::string>{"1:72", "1:76", "2:48"})) << "an upper bound not above is none";

    edit(dialog, CAdvancedSelection::kNoteFromId, "D4");
    auto* parts = dialog.controlAs<QComboBox>(CAdvancedSelection::kPartId);
    parts->setCurrentIndex(2);
    emit parts->activated(2);
    EXPECT_EQ(dialog.DescribeRule(0), "Part \"Right\", Note D4-, Vel 100-0, Dur 0-0");
    dialog.SelectMatching();
    // 72 lies below D4, 74 still fails on velocity 99, and 48 belongs to the other part.
    EXPECT_EQ(selected(), (std::vector<std::string>{"1:76"}));
    EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(dialog, "advanced_selection_dialog")), 4);
}

TEST_F(SelectionDialogs, ATimeRangeOpensAsOneRuleThatSelectsIt)
{
    doc.SelectRange(480, commandstest::kBar, false);
    CAdvancedSelection dialog(doc, measures(), prompts);
    dialog.show();
    ASSERT_EQ(dialog.Rules().size(), 1u);
    // Positions read measure:beat, both from one: tick 480 is one quarter into measure 1, so 1:2,
    // and tick 1920 starts measure 2, so 2:1.
    EXPECT_EQ(dialog.DescribeRule(0), "From 1:2 to 2:1");
    dialog.SelectMatching();
    EXPECT_EQ(selected(), (std::vector<std::string>{"1:74", "1:76"})) << "the end is not in the range";
}

TEST_F(SelectionDialogs, ACancelledElementChoiceLeavesANoteRule)
{
    CAdvancedSelection dialog(doc, measures(), prompts);
    int asked = 0;
    // The callback takes the place of the element dialog: false means cancelled, true means that
    // the probe it filled is to be used.
    dialog.SetProbeEditor([&](CMIDIevent&) {
        ++asked;
        return false;
    });
    dialog.show();
    dialog.pressButton(CAdvancedSelection::kProbeId);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialog.controlAs<QRadioButton>(CAdvancedSelection::kNoteId)->isChecked());
    ASSERT_EQ(dialog.Rules().size(), 1u);
    EXPECT_EQ(dialog.Rules()[0].typeMode, 1);

    dialog.SetProbeEditor([](CMIDIevent& probe) {
        probe.type = tn_type::StaffSetup;
        return true;
    });
    dialog.pressButton(CAdvancedSelection::kProbeId);
    EXPECT_EQ(dialog.DescribeRule(0), "TN:Staff setup");
    dialog.SelectMatching();
    EXPECT_EQ(selected(), std::vector<std::string>{"0:TN:Staff setup"});
}

} // namespace
