// The layout commands through the command target: page numbers and margins
// (with the question before pages lose margins of their own) and the
// measure distribution.
#include "view_edit_fixture.h"

#include "commands/elem_edit.h"
#include "commands/page_setup_dialog.h"
#include "commands/property_pages_values.h"
#include "commands/string_ids.h"
#include "model/element_views.h"

#include <QComboBox>

#include <functional>

namespace {

using commands::CPageSetup;
using commandstest::kBar;
using commandstest::shownText;
using commandstest::typeText;
using commandstest::ViewEditCommands;

// Runs the page setup and measure distribution commands from start to finish: a scripted dialog or
// callback gives the answers, the command writes to the document, and the test checks elements,
// margins, undo text and the log of view requests. Scripts have to be queued before runCommand,
// since the dialog is opened and answered inside that call. PageSetupCommand turns page-number
// texts into strings for comparison; MeasureDistribution does the same for measure settings and
// replaces their dialog with a callback.
class PageSetupCommand : public ViewEditCommands {
protected:
    // The PAGE texts of part 0 as "text ref x y".
    std::vector<std::string> PageTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Part(0).GetSize(); ++i) {
            const CMIDIevent& e = At(0, i);
            // The profile name is matched exactly, in capitals, so a text stored under "page" is
            // not listed here.
            if (e.type == tn_type::Text && e.profile == "PAGE")
                texts.push_back(e.text + " " + std::to_string(e.pos[0].ref) + " " + std::to_string(e.pos[0].x)
                    + " " + std::to_string(e.pos[0].y));
        }
        return texts;
    }

    // Opens an undo step of its own, so a test that wants the page back as it was has to undo this
    // step besides the one of the command.
    void GivePageOneItsOwnMargins(const SPageMargins& margins)
    {
        doc.BeginAction(str::PageSetupStep);
        doc.SetPageRect(1, margins);
        ASSERT_EQ(doc.GetPageRect(1), margins);
    }

    // Lets CObjPos work out the reference value and formats it like PageTexts, so expected strings
    // need no hand-computed number.
    static std::string Packed(int subOption, std::int32_t x, std::int32_t y)
    {
        CObjPos p;
        p.Set(CObjPos::KindPage, 0, subOption, x, y, false);
        return std::to_string(p.ref) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
    }
};

// Changes one staff margin and one text margin and expects the other six to stay.
TEST_F(PageSetupCommand, ShowsThePagesMarginsAndWritesTheDialogsAsOneStep)
{
    const SPageMargins staff = doc.GetPageRect(0);
    const SPageMargins text = doc.GetPageMargins(true);
    std::vector<std::string> shown;
    // The displayed texts are collected inside the script because the dialog can be read only
    // while the command is running it. Capturing by reference works since the script runs before
    // this test returns.
    runner.script([&](platform::DialogBase& dialog) {
        for (int id : {CPageSetup::kStaffLeftId, CPageSetup::kTextTopId, CPageSetup::kStartId, CPageSetup::kFormatId})
            shown.push_back(shownText(dialog, id));
        shown.push_back(std::to_string(dialog.controlAs<QComboBox>(CPageSetup::kPositionRowId)->currentIndex()));
        typeText(dialog, CPageSetup::kStaffLeftId, "2 cm");
        typeText(dialog, CPageSetup::kTextBottomId, "10 mm");
        dialog.pressButton(platform::kIdOk);
    });
    ASSERT_TRUE(target.runCommand(cmd::LayoutPageSetup));
    // The expected texts are formatted from the margins the document really has, so the test does
    // not depend on what the default margins are.
    CmmString staffLeft;
    staffLeft.FormatLength(staff.left, MeasurementSystem::Metric);
    CmmString textTop;
    textTop.FormatLength(text.top, MeasurementSystem::Metric);
    EXPECT_EQ(shown, (std::vector<std::string>{staffLeft.text(), textTop.text(), "1", "%p", "0"}));
    EXPECT_EQ(doc.GetPageMargins(false), (SPageMargins{2000, staff.top, staff.right, staff.bottom}));
    EXPECT_EQ(doc.GetPageMargins(true), (SPageMargins{text.left, text.top, text.right, 1000}));
    EXPECT_TRUE(PageTexts().empty());
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(doc.GetUndoText(), "Pagenumbering and margins");
    // Exactly one rebuild followed by one update: the views must not be refreshed before the new
    // layout is there.
    EXPECT_EQ(log, (std::vector<std::string>{"rebuild", "update"}));
    // A single undo restores both kinds of margins, which proves that they were written as one
    // step.
    doc.Undo();
    EXPECT_EQ(doc.GetPageMargins(false), staff);
    EXPECT_EQ(doc.GetPageMargins(true), text);
}

// Page 1 gets margins of its own while the dialog is opened for page 0. With Yes, page 1 takes all
// four new defaults; with No, it keeps 900, 800, 700, 600.
TEST_F(PageSetupCommand, AsksBeforePagesWithMarginsOfTheirOwnTakeTheNewOnes)
{
    struct Row {
        const char* name;
        platform::PromptAnswer answer;
        bool pageTakesTheNewMargins;
    };
    const SPageMargins own{900, 800, 700, 600};
    for (const Row& row :
        {Row{"Yes", platform::PromptAnswer::Yes, true}, Row{"No", platform::PromptAnswer::No, false}}) {
        SCOPED_TRACE(row.name);
        GivePageOneItsOwnMargins(own);
        const SPageMargins text = doc.GetPageMargins(true);
        // Messages of the first row are still in the list during the second, so the check is for
        // one more than before.
        const std::size_t asked = prompts.messages().size();
        prompts.script({row.answer});
        runner.script([&](platform::DialogBase& dialog) {
            typeText(dialog, CPageSetup::kStaffLeftId, "2 cm");
            typeText(dialog, CPageSetup::kTextLeftId, "3 cm");
            dialog.pressButton(platform::kIdOk);
        });
        target.runCommand(cmd::LayoutPageSetup);
        ASSERT_EQ(prompts.messages().size(), asked + 1);
        EXPECT_EQ(prompts.messages().back().buttons, platform::PromptButtons::YesNo);
        EXPECT_EQ(prompts.messages().back().text,
            "Some pages have margins of their own. Should they take the new staff margins too?");
        const SPageMargins defaults = doc.GetPageMargins(false);
        EXPECT_EQ(defaults.left, 2000);
        EXPECT_EQ(doc.GetPageRect(1), row.pageTakesTheNewMargins ? defaults : own);
        // The defaults and the text margins are written either way.
        EXPECT_EQ(doc.GetPageMargins(true), (SPageMargins{3000, text.top, text.right, text.bottom}));
        // The first undo takes back the command and the second the margins given to page 1, so the
        // next row starts with no page margins of its own.
        doc.Undo();
        doc.Undo();
        EXPECT_TRUE(doc.BuildPageRectMap().empty());
    }
}

// With page 1 current, the dialog opens on that page's margins. OK without a change makes them the
// defaults, and as no page then differs from the new values, there is nothing to ask.
TEST_F(PageSetupCommand, AsksNothingWhenThePagesOwnMarginsAreTheNewOnes)
{
    const SPageMargins own{900, 800, 700, 600};
    GivePageOneItsOwnMargins(own);
    page = 1;
    runner.script([](platform::DialogBase& dialog) { dialog.pressButton(platform::kIdOk); });
    target.runCommand(cmd::LayoutPageSetup);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(doc.GetPageMargins(false), own);
}

TEST_F(PageSetupCommand, WritesThePageNumberAtTheTopLeftFromTheChosenNumber)
{
    const SPageMargins text = doc.GetPageMargins(true);
    runner.script([](platform::DialogBase& dialog) {
        // Setting the index is enough here, without sending activated, because OK reads the rows
        // the lists currently show.
        dialog.controlAs<QComboBox>(CPageSetup::kPositionRowId)->setCurrentIndex(CPageSetup::RowTop);
        dialog.controlAs<QComboBox>(CPageSetup::kAlignRowId)->setCurrentIndex(CPageSetup::AlignLeft);
        typeText(dialog, CPageSetup::kStartId, "3");
        typeText(dialog, CPageSetup::kFormatId, "- %p -");
        dialog.pressButton(platform::kIdOk);
    });
    target.runCommand(cmd::LayoutPageSetup);
    // The text is stored with its placeholder, not with a number filled in; the chosen 3 is kept
    // apart as the first page number.
    EXPECT_EQ(PageTexts(), (std::vector<std::string>{"- %p - " + Packed(1, text.left, text.top)}));
    EXPECT_EQ(doc.GetFirstPageNumber(), 3);
}

// The first run shows that an existing number is recognised and that Cancel leaves it alone; the
// second turns it off.
TEST_F(PageSetupCommand, TurningThePageNumberOffDeletesItsTextAndCancelKeepsIt)
{
    auto number = std::make_unique<CMIDIevent>(tn_type::Text);
    number->profile = "page";
    number->text = "%p";
    // A mirrored position with the stored centre as x and a negative y, measured from the bottom
    // edge, which is why the dialog is expected to open on the bottom row.
    number->pos[0].Set(CObjPos::KindPage, 0, 3, 10500, -1200, false);
    Add(0, std::move(number));
    // Starts at -2 because -1 is a real answer of a list with nothing selected.
    int shownRow = -2;
    runner.script([&](platform::DialogBase& dialog) {
        shownRow = dialog.controlAs<QComboBox>(CPageSetup::kPositionRowId)->currentIndex();
        dialog.pressButton(platform::kIdCancel);
    });
    target.runCommand(cmd::LayoutPageSetup);
    EXPECT_EQ(shownRow, CPageSetup::RowBottom);
    // The number was added directly and not through an action, so an empty undo text shows that
    // the cancelled command opened no step.
    EXPECT_EQ(doc.GetUndoText(), "");

    runner.script([](platform::DialogBase& dialog) {
        dialog.controlAs<QComboBox>(CPageSetup::kPositionRowId)->setCurrentIndex(CPageSetup::RowOff);
        dialog.pressButton(platform::kIdOk);
    });
    target.runCommand(cmd::LayoutPageSetup);
    // Counts every text element instead of calling PageTexts, which would miss this one because
    // its profile is in small letters.
    int found = 0;
    for (int i = 0; i < Part(0).GetSize(); ++i)
        found += At(0, i).type == tn_type::Text ? 1 : 0;
    EXPECT_EQ(found, 0);
}

// --- measure distribution --------------------------------------------------------

class MeasureDistribution : public ViewEditCommands {
protected:
    // The base has to run first, since it lays out the score and makes the first registration,
    // which is then replaced by one that has a callback for the setting.
    void SetUp() override
    {
        ViewEditCommands::SetUp();
        Reregister([this](SViewEditContext& c) {
            c.editMeasureSetup = [this](CMIDIevent& probe) {
                edited.push_back(std::to_string(probe.time) + " " + std::to_string(AsMeasureSetup(probe).Size()));
                // Writes 900 whether or not the edit is accepted, so the cancel test also proves
                // that a refused change to the probe is dropped.
                AsMeasureSetup(probe).SetSize(900);
                return accept;
            };
        });
    }

    // Adds the element without a new layout, so callers lay out the score again before running a
    // command.
    void AddSetting(int time, int size)
    {
        auto e = testdata::element(tn_type::MeasureSetup, time, {size, 50, 1});
        Add(0, std::move(e));
    }

    // "tick size" of every measure-setup element of part 0.
    std::vector<std::string> Settings()
    {
        std::vector<std::string> out;
        for (int i = 0; i < Part(0).GetSize(); ++i) {
            const CMIDIevent& e = At(0, i);
            if (e.type == tn_type::MeasureSetup)
                out.push_back(std::to_string(e.time) + " " + std::to_string(AsMeasureSetup(e).Size()));
        }
        return out;
    }

    // Gets one "tick size" entry per callback, holding what the probe contained before it was
    // changed.
    std::vector<std::string> edited;
    // What the callback returns; false plays the part of Cancel.
    bool accept = true;
};

TEST_F(MeasureDistribution, WithoutACallbackOfItsOwnEditsInTheElementPropertyDialog)
{
    // Registers the plain context again, which removes the callback set in SetUp and brings back
    // the real property dialog.
    ViewEditCommands::Reregister([](SViewEditContext&) {});
    // Both command ids are expected to lead to the same dialog, hence the two equal entries in the
    // list of dialogs run. No script is queued for them, and nothing is written.
    for (int id : {cmd::LayoutMeasureDistribution, cmd::MeasureSizeDialog}) {
        EXPECT_TRUE(Update(id).enabled()) << id;
        target.runCommand(id);
    }
    EXPECT_EQ(runner.dialogsRun(), (std::vector<int>{221, 221}));
    EXPECT_EQ(doc.GetUndoText(), "") << "Cancel writes nothing";

    cursorTick = 2 * kBar;
    runner.script([](platform::DialogBase& dialog) {
        // Casting to a reference throws if another kind of dialog was opened, so the test fails
        // instead of typing into the wrong one.
        auto& edit = dynamic_cast<commands::CElemEdit&>(dialog);
        // The size edit belongs to the property page and not to the surrounding dialog, while OK
        // belongs to the dialog. The typed "10 mm" is stored as 1000.
        typeText(*edit.CurrentPage(), commands::CPP_Meas::kSizeId, "10 mm");
        edit.pressButton(platform::kIdOk);
    });
    target.runCommand(cmd::LayoutMeasureDistribution);
    EXPECT_EQ(Settings(), (std::vector<std::string>{std::to_string(2 * kBar) + " 1000"}));
    EXPECT_EQ(doc.GetUndoText(), "Change measure size");
}

// The setting goes to the hot object's tick, or to the cursor's if there is none. The probe is
// placed at that tick and shows the size in force there: 750 without any setting, or 700 carried
// over from an earlier one at tick 0. A setting already at the tick is replaced, while an earlier
// one is left as it is.
TEST_F(MeasureDistribution, WritesTheEditedSettingWhereTheDialogWasOpened)
{
    struct Row {
        const char* name;
        std::int32_t hot;
        std::int32_t cursor;
        std::vector<std::string> before;
        std::string shown;
        std::vector<std::string> after;
    };
    const std::string bar2 = std::to_string(2 * kBar);
    const std::string bar3 = std::to_string(3 * kBar);
    const Row rows[] = {
        {"NoSettingYetInsertsAtTheCursor", -1, 2 * kBar, {}, bar2 + " 750", {bar2 + " 900"}},
        {"TheHotObjectWinsOverTheCursor", 3 * kBar, 2 * kBar, {}, bar3 + " 750", {bar3 + " 900"}},
        {"ASettingAtTheTickIsReplaced", -1, 2 * kBar, {"0 700", bar2 + " 800"}, bar2 + " 800",
            {"0 700", bar2 + " 900"}},
        {"AnEarlierSettingStaysAndTheNewOneFollows", -1, 2 * kBar, {"0 700"}, bar2 + " 700",
            {"0 700", bar2 + " 900"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new track drops the settings of the row before; it has to be laid out again below,
        // after the row's own settings are in.
        doc.GetScore().parts[0] = std::make_unique<CMIDItrack>();
        for (const std::string& setting : row.before)
            AddSetting(std::stoi(setting), std::stoi(setting.substr(setting.find(' '))));
        LayOut(12);
        hotTick = row.hot;
        cursorTick = row.cursor;
        // Both lists still hold entries from the previous row and are compared as a whole below.
        edited.clear();
        log.clear();
        ASSERT_TRUE(target.runCommand(cmd::LayoutMeasureDistribution));
        EXPECT_EQ(edited, (std::vector<std::string>{row.shown}));
        EXPECT_EQ(Settings(), row.after);
        EXPECT_EQ(doc.GetUndoText(), "Change measure size");
        EXPECT_EQ(log, (std::vector<std::string>{"rebuild", "update"}));
    }
}

// The new size is to hold only inside the range, so the command also writes the earlier size at
// the end of it. From 700 at tick 0, a range from bar 1 to bar 3 gives 700, then 900 at bar 1 and
// 700 again at bar 3.
TEST_F(MeasureDistribution, ATimeRangeGetsTheNewSettingAndTheEarlierOneAfterIt)
{
    AddSetting(0, 700);
    LayOut(12);
    doc.SelectRange(kBar, 3 * kBar, false);
    target.runCommand(cmd::MeasureSizeDialog);
    EXPECT_EQ(Settings(), (std::vector<std::string>{"0 700", std::to_string(kBar) + " 900",
                              std::to_string(3 * kBar) + " 700"}));
}

// The callback still runs and alters its probe, but with accept false there is no element, no undo
// step and no call to the view.
TEST_F(MeasureDistribution, CancelChangesNothing)
{
    accept = false;
    target.runCommand(cmd::LayoutMeasureDistribution);
    EXPECT_TRUE(Settings().empty());
    EXPECT_EQ(doc.GetUndoText(), "");
    EXPECT_TRUE(log.empty());
}

TEST_F(MeasureDistribution, AutomaticMeasureNumbersFollowTheNewLayout)
{
    // Sets the automatic numbering format first, then creates the numbers for the current layout;
    // the count of 12 below confirms one per measure.
    doc.SetMeasureNumberFormat(measnum::Left, 1, 1, 1);
    GenerateMeasureNumbers(doc, 0, measnum::Left, 1, 1);
    LayOut(12);
    const std::vector<std::string> before = Texts();
    ASSERT_EQ(before.size(), 12U);
    // Measures of 3/4 move every bar line but the first.
    auto meter = testdata::element(tn_type::TimeSig, 0, {3, 2});
    // Adding the meter and laying out again leaves the number texts at their old ticks, so the
    // command has something to put right.
    Add(0, std::move(meter));
    LayOut(12);
    target.runCommand(cmd::LayoutMeasureDistribution);
    // One rebuild more than without numbering: the new setting needs the first, and the measure
    // numbers renewed from that layout need the second.
    EXPECT_EQ(log, (std::vector<std::string>{"rebuild", "rebuild", "update"}));
    EXPECT_NE(Texts(), before);
    // Compared with the measure count of the layout instead of 12, since shorter measures can
    // change how many there are.
    EXPECT_EQ(Texts().size(), static_cast<std::size_t>(ScoreLayoutOf(doc).GetMeasures().GetMeasureCount()));
}

} // namespace
