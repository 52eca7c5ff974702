// The object position dialog: the tab a position opens on, what each kind
// of reference stores, the page range, offsets in two's complement and the
// percent flag, and its picture.
#include "commands/objpos_dialog.h"
#include "dialog_fixture.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using commands::CObjPosDialog;
using commands::CObjPosPage;

// Drives the position dialog through a scripted runner and checks how typed lengths, tabs and
// buttons end up in the packed fields of a CObjPos. The run helper puts a position into the
// dialog, lets the test's work fill the page, presses OK and copies the position back, so a second
// run on the same object checks that the stored form reads back as it was entered. Tab indexes
// double as reference kinds, and the pages share control ids, so the tab has to be chosen before
// anything is typed.
class ObjPosDialog : public ::testing::Test {
protected:
    void SetUp() override { commandstest::qtApp(); }

    // Runs the dialog on `position`; `work` fills the page of the tab it opens on.
    int run(CObjPos& position, bool allowProfile, std::function<void(CObjPosDialog&)> work)
    {
        CObjPosDialog dialog(MeasurementSystem::Metric, prompts);
        dialog.position = position;
        // The script has to be in place before RunModal, which plays it while the dialog is open.
        runner.script([&](platform::DialogBase& d) {
            work(dynamic_cast<CObjPosDialog&>(d));
            d.pressButton(platform::kIdOk);
        });
        const int result = dialog.RunModal(allowProfile, runner);
        position = dialog.position;
        return result;
    }

    static void chooseTab(CObjPosDialog& d, int tab)
    {
        d.controlAs<QTabWidget>(CObjPosDialog::kTabsId)->setCurrentIndex(tab);
    }

    static void type(CObjPosDialog& d, int id, const char* value)
    {
        commandstest::typeText(d.Page(d.CurrentTab()), id, value);
    }

    platform::ScriptedPrompts prompts;
    platform::ScriptedDialogRunner runner;
};

TEST_F(ObjPosDialog, AnAutomaticPositionOpensOnTheProfileTabWhenOffered)
{
    CObjPos automatic;
    run(automatic, true, [](CObjPosDialog& d) {
        EXPECT_EQ(d.CurrentTab(), CObjPosPage::kProfileTab);
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "objpos_dialog_profile")), 4);
    });
    // This run has to come second: its OK turns the automatic position into a note position, which
    // would no longer test the automatic case.
    run(automatic, false, [](CObjPosDialog& d) {
        EXPECT_EQ(d.CurrentTab(), CObjPos::KindNote);
        EXPECT_EQ(commandstest::shownText(d.Page(0), CObjPosPage::kNoteId), "") << "not loaded";
    });
    EXPECT_EQ(automatic.GetRefKind(), CObjPos::KindNote) << "OK stores the note tab as it stood";
    EXPECT_EQ(automatic.GetSubOption(), 0) << "no choice counts as the first";
}

TEST_F(ObjPosDialog, EachKindKeepsItsHorizontalOffsetWhereItBelongs)
{
    struct Case {
        int tab;
        std::int32_t refOffset;
        std::int32_t x;
    };
    // Lengths are kept in hundredths of a millimetre, so 2.5 mm becomes 250. A staff position puts
    // that in the reference offset and leaves x at 0; system and stem positions put it in x.
    for (const Case c :
        {Case{CObjPos::KindStaff, 250, 0}, Case{CObjPos::KindSystem, 0, 250}, Case{CObjPos::KindStem, 0, 250}}) {
        SCOPED_TRACE(c.tab);
        CObjPos position;
        run(position, false, [&](CObjPosDialog& d) {
            chooseTab(d, c.tab);
            d.Page(c.tab).controlAs<QRadioButton>(1178)->click(); // Right
            type(d, CObjPosPage::kHorizontalId, "2.5 mm");
            type(d, CObjPosPage::kVerticalId, "-1.5mm");
        });
        EXPECT_EQ(position.GetRefKind(), c.tab);
        EXPECT_EQ(position.GetSubOption(), 1);
        EXPECT_EQ(position.GetRefOffset(), c.refOffset);
        EXPECT_EQ(CObjPos::Offset24(position.x), c.x);
        // The high byte is masked off because the percent flag lives above the offset. In 24 bits,
        // 0x1000000 - 150 = 16777066, which is 0xFFFF6A.
        EXPECT_EQ(position.y & 0xFFFFFF, 0xFFFF6A) << "-150 in 24 bits";
        run(position, false, [&](CObjPosDialog& d) {
            EXPECT_EQ(d.CurrentTab(), c.tab);
            EXPECT_EQ(commandstest::shownText(d.Page(c.tab), CObjPosPage::kHorizontalId), "2.5 mm");
        });
    }
}

TEST_F(ObjPosDialog, APagePositionKeepsItsStartPageAndRange)
{
    CObjPos position;
    run(position, false, [](CObjPosDialog& d) {
        chooseTab(d, CObjPos::KindPage);
        type(d, CObjPosPage::kPageId, "3");
        d.Page(CObjPos::KindPage).controlAs<QCheckBox>(CObjPosPage::kEveryOtherId)->click();
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "objpos_dialog_page")), 4);
    });
    EXPECT_EQ(position.GetRefKind(), CObjPos::KindPage);
    // Pages are typed from one and stored from zero, so 3 becomes 2.
    EXPECT_EQ(position.GetRefOffset(), 2);
    EXPECT_EQ(position.GetSubOption(), 2);
    run(position, false, [](CObjPosDialog& d) {
        CObjPosPage& page = d.Page(CObjPos::KindPage);
        EXPECT_EQ(commandstest::shownText(page, CObjPosPage::kPageId), "3");
        EXPECT_TRUE(page.controlAs<QCheckBox>(CObjPosPage::kEveryOtherId)->isChecked());
        // No end page was given, so the range runs to the end, and the field for an end page has
        // no use and is disabled.
        EXPECT_TRUE(page.controlAs<QCheckBox>(CObjPosPage::kTillEndId)->isChecked());
        EXPECT_FALSE(page.control(CObjPosPage::kTillPageId)->isEnabled());
    });
}

TEST_F(ObjPosDialog, EitherUnitButtonSwitchesTheOneUnitOfBothOffsets)
{
    for (const int unit : {CObjPosPage::kHorizontalUnitId, CObjPosPage::kVerticalUnitId}) {
        SCOPED_TRACE(unit);
        CObjPos position;
        run(position, false, [unit](CObjPosDialog& d) {
            chooseTab(d, CObjPos::KindSystem);
            CObjPosPage& page = d.Page(CObjPos::KindSystem);
            page.controlAs<QPushButton>(unit)->click();
            for (const int shown : {CObjPosPage::kHorizontalUnitId, CObjPosPage::kVerticalUnitId})
                EXPECT_EQ(page.controlAs<QPushButton>(shown)->text().toStdString(), "% grid");
            // Nothing is typed into the vertical field, yet y must carry the flag too, since the
            // two offsets share one unit.
            type(d, CObjPosPage::kHorizontalId, "10");
        });
        // A percentage sets bits above the lower 24. The cast to unsigned keeps the comparison
        // right should the top bit be set, as a signed value would then be negative.
        EXPECT_GT(static_cast<std::uint32_t>(position.x), 0xFFFFFFu) << "stored as a percentage";
        EXPECT_GT(static_cast<std::uint32_t>(position.y), 0xFFFFFFu);
    }
    // A position in percent opens with both buttons on "% grid"; one click
    // turns both back.
    CObjPos percent;
    percent.Set(CObjPos::KindSystem, 0, 1, 50, 20, true);
    run(percent, false, [](CObjPosDialog& d) {
        CObjPosPage& page = d.Page(CObjPos::KindSystem);
        EXPECT_EQ(page.controlAs<QPushButton>(CObjPosPage::kVerticalUnitId)->text().toStdString(), "% grid");
        page.controlAs<QPushButton>(CObjPosPage::kVerticalUnitId)->click();
        EXPECT_EQ(page.controlAs<QPushButton>(CObjPosPage::kHorizontalUnitId)->text().toStdString(), "x 0.1mm");
    });
    EXPECT_LE(static_cast<std::uint32_t>(percent.x), 0xFFFFFFu);
    EXPECT_LE(static_cast<std::uint32_t>(percent.y), 0xFFFFFFu);
}

TEST_F(ObjPosDialog, CancelLeavesThePositionAlone)
{
    CObjPos position;
    position.Set(CObjPos::KindStem, 0, 3, 100, 200, false);
    const CObjPos before = position;
    // The run helper would press OK, so the script is written out here, and EditObjPos must report
    // false for a cancelled dialog.
    runner.script([](platform::DialogBase& d) { d.pressButton(platform::kIdCancel); });
    EXPECT_FALSE(commands::EditObjPos(position, false, MeasurementSystem::Metric, runner, prompts));
    EXPECT_EQ(position, before);
}

} // namespace
