// The meter and tempo command and the tempo sign command over a laid-out
// score: what the dialog starts from, the two modes, an unreadable meter,
// the range check on OK, the key signature, the tempo mark, and the pictures.
#include "commands/meter_tempo.h"
#include "dialog_fixture.h"
#include "numbered_score.h"
#include "render/score_layout.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using commands::CMeterTempoDialog;

class MeterTempo : public commandstest::NumberedScore {
protected:
    void SetUp() override { commandstest::qtApp(); }

    // Call this after LayOut, because it takes the measures from the layout as it stands at that
    // moment.
    commands::SMeterTempoContext context(std::int32_t tick)
    {
        // The callback lays the measures out again and counts the call in layouts. It captures the
        // fixture, so a context must not outlive the test that made it.
        return {doc, ScoreLayoutOf(doc).GetMeasures(), runner, prompts, tick, [this] {
                    doc.LayOutMeasures();
                    ++layouts;
                }, {}};
    }

    // "tick:description" of part 0's own elements of `type`.
    std::vector<std::string> globals(std::uint16_t type)
    {
        // Elements come in their stored order, and those on another level are skipped. A 6/8 meter
        // at tick 0 reads "0:6/8".
        std::vector<std::string> found;
        for (const auto& e : Global().GetElements()) {
            if (e->TypeCode() == type && e->level == 0)
                found.push_back(std::to_string(e->time) + ":" + e->Describe({}));
        }
        return found;
    }

    static void check(platform::DialogBase& d, int box)
    {
        // click() toggles the box as a user would, so a box that starts out ticked would be
        // cleared.
        d.controlAs<QCheckBox>(box)->click();
    }

    platform::ScriptedDialogRunner runner;
    int layouts = 0;
};

TEST_F(MeterTempo, TheModeChangesTheValueInForceOrInsertsOneAtTheTick)
{
    struct Case {
        int radio;
        std::vector<std::string> meters;
    };
    // Both cases start from a 3/4 at tick 0 with the dialog at tick 2880. Changing the recent
    // meter rewrites the one at 0, while inserting leaves it and adds a 6/8 at 2880.
    for (const Case& c : {Case{CMeterTempoDialog::kChangeRecentId, {"0:6/8"}},
             Case{CMeterTempoDialog::kInsertNewId, {"0:3/4", "2880:6/8"}}}) {
        SCOPED_TRACE(c.radio);
        // The cases share one document, so the meters of the first must go before the second
        // counts its own.
        while (Global().GetSize() > 0)
            Global().RemoveAt(0);
        // The second value is the power of two of the denominator: 3 and 2 give 3 over 2^2, which
        // the dialog shows as "3/4".
        auto meter = testdata::element(tn_type::TimeSig, 0, {3, 2});
        AddGlobal(std::move(meter));
        // Laying out after the meter is added gives measures of 3 x 480 = 1440 ticks. Tick 2880 is
        // then two full measures in, which is why the dialog shows "3:1".
        LayOut(4);
        runner.script([&](platform::DialogBase& d) {
            EXPECT_EQ(commandstest::shownText(d, CMeterTempoDialog::kMeterId), "3/4");
            EXPECT_EQ(commandstest::shownText(d, CMeterTempoDialog::kTickId), "3:1");
            check(d, CMeterTempoDialog::kChangeMeterId);
            commandstest::typeText(d, CMeterTempoDialog::kMeterId, "6/8");
            d.controlAs<QRadioButton>(c.radio)->click();
            d.pressButton(platform::kIdOk);
        });
        auto ctx = context(2880);
        ASSERT_TRUE(commands::RunMeterTempoCommand(ctx));
        EXPECT_EQ(globals(tn_type::TimeSig), c.meters);
    }
}

TEST_F(MeterTempo, AnUnreadableMeterWritesOnlyTheTempo)
{
    LayOut(2);
    runner.script([](platform::DialogBase& d) {
        check(d, CMeterTempoDialog::kChangeMeterId);
        check(d, CMeterTempoDialog::kChangeTempoId);
        // This text can't be read as a meter, yet OK still closes the dialog and the command
        // succeeds. The meter is dropped without blocking the tempo.
        commandstest::typeText(d, CMeterTempoDialog::kMeterId, "waltz");
        commandstest::typeText(d, CMeterTempoDialog::kTempoId, "90");
        // A blank or nearly blank picture has few colours, so the count stands in for comparing
        // against a stored image.
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "meter_tempo_dialog")), 4);
        d.pressButton(platform::kIdOk);
    });
    auto ctx = context(0);
    ASSERT_TRUE(commands::RunMeterTempoCommand(ctx));
    EXPECT_TRUE(globals(tn_type::TimeSig).empty());
    // The size is asserted first because the next line reads the element at index 0.
    ASSERT_EQ(globals(tn_type::Tempo).size(), 1u);
    EXPECT_EQ(Global().GetAt(0)->GetTempoBpm(), 90);
    // One run of the command asks for one new layout, even with two boxes ticked.
    EXPECT_EQ(layouts, 1);
}

TEST_F(MeterTempo, ATempoOutOfRangeIsReportedOnlyWhenOkWouldWriteIt)
{
    auto slow = std::make_unique<CMIDIevent>(tn_type::Tempo);
    // 20 lies below the range of 30 to 300 that the dialog accepts, so an element already in the
    // score can hold a value the user couldn't type.
    slow->SetTempoBpm(20);
    AddGlobal(std::move(slow));
    LayOut(1);
    // Unchecked, the slow tempo is shown and never questioned: OK writes the meter alone.
    runner.script([&](platform::DialogBase& d) {
        EXPECT_EQ(commandstest::shownText(d, CMeterTempoDialog::kTempoId), "20");
        check(d, CMeterTempoDialog::kChangeMeterId);
        commandstest::typeText(d, CMeterTempoDialog::kMeterId, "3/4");
        d.pressButton(platform::kIdOk);
        EXPECT_TRUE(prompts.messages().empty());
    });
    auto ctx = context(0);
    ASSERT_TRUE(commands::RunMeterTempoCommand(ctx));
    EXPECT_EQ(globals(tn_type::TimeSig), (std::vector<std::string>{"0:3/4"}));
    // The tempo is still the first global element, although the new meter also lies at tick 0.
    EXPECT_EQ(Global().GetAt(0)->GetTempoBpm(), 20) << "the tempo stays";

    // Checked, OK reports the range and the dialog stays open.
    runner.script([&](platform::DialogBase& d) {
        check(d, CMeterTempoDialog::kChangeTempoId);
        EXPECT_TRUE(prompts.messages().empty()) << "ticking the box checks nothing yet";
        // The field still holds 20 from the element, so OK refuses a value that nobody typed in
        // this run.
        d.pressButton(platform::kIdOk);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, "Please enter an integer between 30 and 300.");
        // A result of 0 means that the dialog has not ended.
        EXPECT_EQ(d.resultId(), 0);
        d.pressButton(platform::kIdCancel);
    });
    // The same context serves a second run. Cancel makes the command return false, where OK made
    // it return true.
    EXPECT_FALSE(commands::RunMeterTempoCommand(ctx));
}

TEST_F(MeterTempo, ACheckedKeySignatureIsWritten)
{
    LayOut(4);
    struct Case {
        const char* text;
        const char* written; // the description of the key written; empty: none
    };
    // The written key is described with sharps, so Bb comes back as A#. H is not read as a key:
    // nothing is written, but the command still returns true.
    for (const Case& c : {Case{"D", "D"}, Case{"Bb", "A#"}, Case{"F#", "F#"}, Case{"H", ""}}) {
        SCOPED_TRACE(c.text);
        // Keys from the previous case would otherwise show up in this one's list.
        while (Global().GetSize() > 0)
            Global().RemoveAt(0);
        LayOut(4);
        runner.script([&](platform::DialogBase& d) {
            check(d, CMeterTempoDialog::kChangeKeyId);
            commandstest::typeText(d, CMeterTempoDialog::kKeyId, c.text);
            d.pressButton(platform::kIdOk);
        });
        auto ctx = context(1920);
        ASSERT_TRUE(commands::RunMeterTempoCommand(ctx));
        const std::vector<std::string> keys = globals(tn_type::KeySig);
        if (*c.written == '\0') {
            EXPECT_TRUE(keys.empty());
        } else {
            EXPECT_EQ(keys, (std::vector<std::string>{std::string("1920:") + c.written}));
        }
    }
    // The count is signed, with flats below zero: Bb has two flats and gives -2, E has four sharps
    // and gives 4. Here the flat spelling counts, unlike in the description, which turns Bb into
    // A#.
    EXPECT_EQ(commands::KeySignatureSharps("Bb"), -2);
    EXPECT_EQ(commands::KeySignatureSharps("E"), 4);
    EXPECT_EQ(commands::KeySignatureSharps("Db"), -5);
}

TEST_F(MeterTempo, ATempoSignCoversTheSelectedRange)
{
    LayOut(2);
    // With nothing selected there is no range for the sign to cover, so the command is not on
    // offer.
    EXPECT_FALSE(commands::CanAddTempoSign(doc));
    doc.SelectRange(960, 2880, false);
    ASSERT_TRUE(commands::CanAddTempoSign(doc));
    runner.script([](platform::DialogBase& d) {
        EXPECT_EQ(commandstest::shownText(d, commands::CTempoSignDialog::kTempoId), "120");
        // 1001 is one above the upper limit. The sign accepts 1 to 1000, a wider range than the 30
        // to 300 of the meter and tempo dialog.
        commandstest::typeText(d, commands::CTempoSignDialog::kTempoId, "1001");
        d.pressButton(platform::kIdOk);
        EXPECT_EQ(d.resultId(), 0) << "1 to 1000";
        commandstest::typeText(d, commands::CTempoSignDialog::kTempoId, "96");
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "tempo_sign_dialog")), 3);
        d.pressButton(platform::kIdOk);
    });
    int rebuilt = 0;
    auto ctx = context(960);
    ASSERT_TRUE(commands::RunTempoSignCommand(ctx, [&] { ++rebuilt; }));
    // The rebuild callback runs once for the whole command, though OK was pressed twice.
    EXPECT_EQ(rebuilt, 1);
    const auto& global = Global().GetElements();
    // The mark is picked out by its profile, since other global elements may stand beside it.
    const auto mark = std::find_if(global.begin(), global.end(), [](const auto& e) { return e->profile == "TEMPO"; });
    ASSERT_NE(mark, global.end());
    EXPECT_EQ((*mark)->time, 960);
    // The duration is the length of the selection: 2880 - 960 = 1920 ticks.
    EXPECT_EQ((*mark)->duration, 1920);
    EXPECT_EQ((*mark)->text, "96");
    // at() throws when the attribute is missing, which fails the test as well.
    EXPECT_EQ((*mark)->attributes.at("tempo.range"), "1");
    EXPECT_EQ((*mark)->pos[0].GetRefKind(), CObjPos::KindPage);
}

} // namespace
