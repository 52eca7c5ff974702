// The dialogs of the edit and layout commands, driven by control id through
// their checks: go to, transpose, velocity and page setup, each grabbed to
// a picture.
#include "commands/goto_dialog.h"
#include "commands/page_setup_dialog.h"
#include "commands/transpose_dialogs.h"
#include "dialog_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives the edit and page setup dialogs the way a user would: a test builds a dialog, sets its
// public fields, shows it, types into controls found by id, presses a button and reads the fields
// back. EditDialogs supplies the Qt application and the scripted prompts that collect refusal
// messages. For page setup, the static pair RowsOfPosition and PositionOfRows is first tested
// without a window, then the whole dialog through PageSetupDialog::Open. Lengths are in hundredths
// of a millimetre, so 21000 is 210 mm and 1500 shows as "1.5 cm".
constexpr std::int32_t kA4Width = 21000;

using commands::CPageSetup;
using commandstest::saveShot;
using commandstest::shownText;
using commandstest::typeText;

class EditDialogs : public ::testing::Test {
protected:
    // Runs before the test body, because Qt needs its application object before the first widget
    // is built.
    void SetUp() override { commandstest::qtApp(); }

    // Callers dereference the result without a check, so the id has to name a combo box of that
    // dialog.
    static QComboBox* combo(platform::DialogBase& dialog, int id) { return dialog.controlAs<QComboBox>(id); }

    // Declared in the fixture so that it outlives the dialogs, which are locals of the test bodies
    // and are given a reference to it. Messages pile up within one test, so loops compare counts
    // or look at the last one.
    platform::ScriptedPrompts prompts;
};

// A page of "two" passes OK and comes back as typed: the dialog hands over raw text and leaves
// judging it to its caller.
TEST_F(EditDialogs, GotoTakesAnyTextForTheCommandToCheck)
{
    commands::CGotoDialog dialog(prompts);
    dialog.show();
    EXPECT_EQ(shownText(dialog, commands::CGotoDialog::kMeasureId), "");
    EXPECT_EQ(shownText(dialog, commands::CGotoDialog::kPageId), "");
    typeText(dialog, commands::CGotoDialog::kMeasureId, "12");
    typeText(dialog, commands::CGotoDialog::kPageId, "two");
    const QImage shot = saveShot(dialog, "goto_dialog");
    // A blank or single-coloured grab would fail here, which catches a dialog that was saved
    // without being painted.
    EXPECT_GT(commandstest::distinctColours(shot), 4);
    dialog.pressButton(platform::kIdOk);
    EXPECT_EQ(dialog.resultId(), platform::kIdOk);
    EXPECT_EQ(dialog.measure, "12");
    EXPECT_EQ(dialog.page, "two");
    EXPECT_EQ(dialog.windowTitle(), "Goto");
}

// The "+3" set before showing does not reach the list, which opens at "0". The field therefore
// carries a result out and is no preset.
TEST_F(EditDialogs, TransposeWithoutChordsShowsOnlyTheSemitonesFromZero)
{
    // The language is Dutch, yet the title expected below is the English one. The translated title
    // is expected in the next test, where chords are selected.
    commands::CTransposeDialog dialog(prompts, "NLD");
    dialog.semitones = "+3";
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Transpose");
    EXPECT_TRUE(dialog.control(commands::CTransposeDialog::kAccidentalsId)->isHidden());
    EXPECT_TRUE(dialog.control(commands::CTransposeDialog::kAccidentalsLabelId)->isHidden());
    QComboBox* semitones = combo(dialog, commands::CTransposeDialog::kSemitonesId);
    // Twelve steps down, zero and twelve steps up make 25 entries, so index 0 is "-12" and index
    // 24 is "+12".
    EXPECT_EQ(semitones->count(), 25);
    EXPECT_EQ(semitones->itemText(0), "-12");
    EXPECT_EQ(semitones->itemText(24), "+12");
    EXPECT_EQ(semitones->currentText(), "0");
    saveShot(dialog, "transpose_dialog");
    // Replaces the text of the editable list without picking an entry; OK then takes the text as
    // it stands, sign included.
    semitones->setEditText("+7");
    dialog.pressButton(platform::kIdOk);
    EXPECT_EQ(dialog.semitones, "+7");
}

TEST_F(EditDialogs, TransposeWithChordsOffersSharpsAndFlatsInTheInterfaceLanguage)
{
    struct Row {
        const char* language;
        const char* title;
        const char* sharps;
        const char* flats;
    };
    for (const Row& row :
        {Row{"ENU", "Transpose", "Sharps", "Flats"}, Row{"NLD", "Transponeren", "Kruizen", "Mollen"}}) {
        // Adds the language to any failure message, since both rows run through the same checks.
        SCOPED_TRACE(row.language);
        commands::CTransposeDialog dialog(prompts, row.language);
        // Set before show(), because this flag decides whether the accidentals list appears and
        // which title the window has.
        dialog.chordsSelected = true;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), row.title);
        QComboBox* accidentals = combo(dialog, commands::CTransposeDialog::kAccidentalsId);
        EXPECT_FALSE(accidentals->isHidden());
        // An assert rather than an expect, because the item texts read next only make sense with
        // two entries.
        ASSERT_EQ(accidentals->count(), 2);
        EXPECT_EQ(accidentals->itemText(0), row.sharps);
        EXPECT_EQ(accidentals->itemText(1), row.flats);
        EXPECT_EQ(accidentals->currentIndex(), 0);
        // Moves from the preset sharps at index 0 to flats at index 1, so the accidentalDirection
        // of 1 checked below must come from the list and not from its starting choice.
        accidentals->setCurrentIndex(1);
        combo(dialog, commands::CTransposeDialog::kSemitonesId)->setEditText("-3");
        // The language is part of the picture's name so that the second row does not overwrite the
        // picture of the first.
        saveShot(dialog, std::string("transpose_dialog_chords_") + row.language);
        dialog.pressButton(platform::kIdOk);
        EXPECT_EQ(dialog.accidentalDirection, 1);
        EXPECT_EQ(dialog.semitones, "-3");
    }
}

// Tries both sides of each limit: 0 and 128 are refused, 1 and 127 accepted. Text that is no
// number is refused too, while blanks around a number, as in " 64 ", do no harm. A refusal gives
// one message, keeps the dialog from ending with OK and puts the focus back in the edit.
TEST_F(EditDialogs, VelocityTakesOneTo127)
{
    struct Row {
        const char* typed;
        bool accepted;
        int velocity;
    };
    for (const Row& row : {Row{"0", false, 0}, Row{"128", false, 0}, Row{"soft", false, 0}, Row{"1", true, 1},
             Row{"127", true, 127}, Row{" 64 ", true, 64}}) {
        SCOPED_TRACE(row.typed);
        commands::CVelocityDialog dialog(prompts);
        dialog.velocity = 90;
        dialog.show();
        // Qt reports a focus widget only for the active window, so without this the focus check
        // after a refusal could find none.
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(shownText(dialog, commands::CVelocityDialog::kVelocityId), "90");
        typeText(dialog, commands::CVelocityDialog::kVelocityId, row.typed);
        // The prompts are shared by the rows, so the count is taken just before OK and the check
        // looks at the growth: one message for a refusal, none otherwise.
        const std::size_t messages = prompts.messages().size();
        dialog.pressButton(platform::kIdOk);
        EXPECT_EQ(dialog.resultId() == platform::kIdOk, row.accepted);
        EXPECT_EQ(prompts.messages().size(), messages + (row.accepted ? 0 : 1));
        if (row.accepted)
            EXPECT_EQ(dialog.velocity, row.velocity);
        else
            EXPECT_EQ(QApplication::focusWidget(), dialog.control(commands::CVelocityDialog::kVelocityId));
    }
    // A fresh dialog with a valid value for the picture, since those in the loop have already been
    // answered or refused.
    commands::CVelocityDialog shown(prompts);
    shown.velocity = 64;
    shown.show();
    EXPECT_EQ(shown.windowTitle(), "Set velocity");
    saveShot(shown, "velocity_dialog");
}

// --- page setup -----------------------------------------------------------------

const SPageMargins kText{1500, 1200, 1600, 1300};

// Builds a position relative to the page. Distances from the right or bottom edge are passed as
// negative values, so -1600 means 16 mm in from the right. In the tables below sub-option 1 goes
// with the plain alignments and 3 with the mirrored ones.
CObjPos pagePosition(int subOption, std::int32_t x, std::int32_t y)
{
    CObjPos p;
    p.Set(CObjPos::KindPage, 0, subOption, x, y, false);
    return p;
}

// The x and y are compared with the text margins and the page centre. With a top margin of 1200,
// (1500, 1200) reads as top and left; with y at 5000 it becomes custom but keeps the left
// alignment; an x of 777 matches nothing, so it is custom with alignment 0. In mirrored positions
// the left margin reads as outer and the right one as inner.
TEST(PageSetupRows, ComeFromThePageNumbersPosition)
{
    struct Row {
        const char* name;
        CObjPos position;
        bool noPageNumber;
        int positionRow;
        int alignRow;
    };
    CObjPos noteRelative;
    // A position tied to a note has no counterpart in the list, so the expected row is -1, meaning
    // no row selected.
    noteRelative.Set(CObjPos::KindNote, 60, 0, 0, 0, false);
    CObjPos fromProfile;
    // The cast is needed because this bit pattern is larger than a signed 32-bit value can hold as
    // a literal. The position reads as coming from the template, like a default-built one.
    fromProfile.ref = static_cast<std::int32_t>(0xFF000000u);
    const Row rows[] = {
        {"TopLeft", pagePosition(1, kText.left, kText.top), false, CPageSetup::RowTop, CPageSetup::AlignLeft},
        {"BottomRight", pagePosition(1, -kText.right, -kText.bottom), false, CPageSetup::RowBottom,
            CPageSetup::AlignRight},
        {"TopCentred", pagePosition(1, kA4Width / 2, kText.top), false, CPageSetup::RowTop,
            CPageSetup::AlignCentered},
        {"MirroredInner", pagePosition(3, -kText.right, kText.top), false, CPageSetup::RowTop,
            CPageSetup::AlignInner},
        {"MirroredOuter", pagePosition(3, kText.left, -kText.bottom), false, CPageSetup::RowBottom,
            CPageSetup::AlignOuter},
        {"MirroredCentre", pagePosition(3, kA4Width / 2, kText.top), false, CPageSetup::RowTop,
            CPageSetup::AlignMirroredCentre},
        {"ElsewhereOnThePage", pagePosition(1, kText.left, 5000), false, CPageSetup::RowCustom,
            CPageSetup::AlignLeft},
        {"AnOddXIsCustom", pagePosition(1, 777, kText.top), false, CPageSetup::RowCustom, 0},
        {"Automatic", CObjPos{}, false, CPageSetup::RowFromTemplate, 0},
        {"FromTheProfile", fromProfile, false, CPageSetup::RowFromTemplate, 0},
        {"NoteRelativeShowsNoRow", noteRelative, false, -1, 0},
        {"NoPageNumber", pagePosition(1, kText.left, kText.top), true, CPageSetup::RowOff, 0},
    };
    for (const Row& row : rows) {
        // Starts at a value that no row expects, so a call that left it unwritten would show up as
        // a mismatch.
        int positionRow = 99;
        int alignRow = 0;
        CPageSetup::RowsOfPosition(row.position, row.noPageNumber, kText, kA4Width, positionRow, alignRow);
        EXPECT_EQ(positionRow, row.positionRow) << row.name;
        EXPECT_EQ(alignRow, row.alignRow) << row.name;
    }
}

// The reverse direction: the rows chosen in the lists turn into a position. Top and bottom build a
// new one from the margins, so bottom with inner gives sub-option 3 at (-1600, -1300). Off and
// custom keep the edited position, the template row resets it to the default, and a missing
// alignment counts as centred.
TEST(PageSetupRows, GiveThePositionOnOk)
{
    struct Row {
        const char* name;
        int positionRow;
        int alignRow;
        CObjPos expected;
        bool noPageNumber;
    };
    // Uses a sub-option and coordinates that no top or bottom row produces, so it is plain whether
    // the edited position was kept or replaced.
    const CObjPos edited = pagePosition(2, 123, 456);
    const Row rows[] = {
        {"OffKeepsTheWords", CPageSetup::RowOff, 0, edited, true},
        {"FromTemplateIsAutomatic", CPageSetup::RowFromTemplate, 0, CObjPos{}, false},
        {"CustomKeepsTheEditedPosition", CPageSetup::RowCustom, 0, edited, false},
        {"TopRight", CPageSetup::RowTop, CPageSetup::AlignRight, pagePosition(1, -kText.right, kText.top), false},
        {"BottomCentred", CPageSetup::RowBottom, CPageSetup::AlignCentered,
            pagePosition(1, kA4Width / 2, -kText.bottom), false},
        {"TopOuter", CPageSetup::RowTop, CPageSetup::AlignOuter, pagePosition(3, kText.left, kText.top), false},
        {"BottomInner", CPageSetup::RowBottom, CPageSetup::AlignInner,
            pagePosition(3, -kText.right, -kText.bottom), false},
        {"NoAlignRowIsCentred", CPageSetup::RowTop, -1, pagePosition(1, kA4Width / 2, kText.top), false},
        {"NoPositionRowKeepsAll", -1, 0, edited, true},
    };
    for (const Row& row : rows) {
        CObjPos position = edited;
        // Starts as true so that rows expecting false prove the flag is written, while the row of
        // -1 proves that nothing is touched when no position row is selected.
        bool noPageNumber = true;
        CPageSetup::PositionOfRows(row.positionRow, row.alignRow, kText, kA4Width, position, noPageNumber);
        EXPECT_EQ(position, row.expected) << row.name;
        EXPECT_EQ(noPageNumber, row.noPageNumber) << row.name;
    }
}

// The centre depends on the page width handed in: a width of 21590 gives 10795, where A4 gives
// 10500. Writing uses the real centre, while reading accepts both values.
TEST(PageSetupRows, CentreTheNumberOnThePageItIsOn)
{
    constexpr std::int32_t kLetterWidth = 21590;
    CObjPos centred;
    bool noPageNumber = false;
    CPageSetup::PositionOfRows(CPageSetup::RowTop, CPageSetup::AlignCentered, kText, kLetterWidth, centred,
        noPageNumber);
    EXPECT_EQ(centred, pagePosition(1, kLetterWidth / 2, kText.top));
    // Files store 10500 for a centred number: it reads as centred on any page.
    for (const std::int32_t x : {kLetterWidth / 2, CPageSetup::kStoredCentreX}) {
        // Both start at -1, which is neither expected result, so the call has to write them.
        int positionRow = -1;
        int alignRow = -1;
        CPageSetup::RowsOfPosition(pagePosition(1, x, kText.top), false, kText, kLetterWidth, positionRow, alignRow);
        EXPECT_EQ(positionRow, CPageSetup::RowTop) << x;
        EXPECT_EQ(alignRow, CPageSetup::AlignCentered) << x;
    }
}

class PageSetupDialog : public EditDialogs {
protected:
    // Fills the fields before show(), which is when the controls are expected to display them.
    // Margins are listed as left, top, right, bottom. The window is made active so that tests can
    // ask for the focus widget afterwards.
    void Open(CPageSetup& dialog, const CObjPos& position)
    {
        dialog.staffMargins = {1500, 2200, 1500, 2200};
        dialog.textMargins = kText;
        dialog.pageNumberPosition = position;
        dialog.format = "- %p -";
        dialog.startNumber = 2;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }
};

// Follows the lengths both ways: fields to text in centimetres, then typed text back to fields.
TEST_F(PageSetupDialog, ShowsTheMarginsAsLengthsAndReadsTypedOnes)
{
    CPageSetup dialog(prompts, MeasurementSystem::Metric);
    Open(dialog, pagePosition(1, kText.left, kText.top));
    EXPECT_EQ(dialog.windowTitle(), "Page Setup");
    EXPECT_EQ(shownText(dialog, CPageSetup::kStaffLeftId), "1.5 cm");
    EXPECT_EQ(shownText(dialog, CPageSetup::kStaffTopId), "2.2 cm");
    EXPECT_EQ(shownText(dialog, CPageSetup::kTextRightId), "1.6 cm");
    EXPECT_EQ(shownText(dialog, CPageSetup::kTextBottomId), "1.3 cm");
    EXPECT_EQ(shownText(dialog, CPageSetup::kStartId), "2");
    EXPECT_EQ(shownText(dialog, CPageSetup::kFormatId), "- %p -");
    EXPECT_EQ(combo(dialog, CPageSetup::kPositionRowId)->currentIndex(), CPageSetup::RowTop);
    EXPECT_EQ(combo(dialog, CPageSetup::kAlignRowId)->currentIndex(), CPageSetup::AlignLeft);
    const QImage shot = saveShot(dialog, "page_setup_dialog");
    EXPECT_GT(commandstest::distinctColours(shot), 4);
    // The unit typed wins over the metric setting: "2 cm" becomes 2000, "1 inch" 2540 and "7.5 mm"
    // 750. Margins left alone must come back unchanged.
    typeText(dialog, CPageSetup::kStaffLeftId, "2 cm");
    typeText(dialog, CPageSetup::kStaffBottomId, "1 inch");
    typeText(dialog, CPageSetup::kTextTopId, "7.5 mm");
    dialog.pressButton(platform::kIdOk);
    // Stops here if OK was refused, because the fields below would then still hold their old
    // values.
    ASSERT_EQ(dialog.resultId(), platform::kIdOk);
    EXPECT_EQ(dialog.staffMargins, (SPageMargins{2000, 2200, 1500, 2540}));
    EXPECT_EQ(dialog.textMargins, (SPageMargins{kText.left, 750, kText.right, kText.bottom}));
    // The top row follows the text margin typed.
    EXPECT_EQ(dialog.pageNumberPosition, pagePosition(1, kText.left, 750));
    EXPECT_FALSE(dialog.noPageNumber);
}

// Opening turns the position into list rows and OK turns the rows back into a position, so the two
// conversions have to be exact inverses here. The cases cover a plain corner, a mirrored corner
// and the mirrored centre, which must not collapse into the plain centre.
TEST_F(PageSetupDialog, StoresAnUnchangedPositionBackAsItWas)
{
    for (const CObjPos& position : {pagePosition(1, kText.left, kText.top), pagePosition(3, -kText.right,
                                        -kText.bottom), pagePosition(3, kA4Width / 2, kText.top)}) {
        CPageSetup dialog(prompts, MeasurementSystem::Metric);
        Open(dialog, position);
        dialog.pressButton(platform::kIdOk);
        EXPECT_EQ(dialog.pageNumberPosition, position) << position.ref;
    }
}

TEST_F(PageSetupDialog, TheRowsEnableTheAlignListAndThePositionButton)
{
    CObjPos asked;
    CPageSetup dialog(prompts, MeasurementSystem::Metric);
    // Stands in for the position dialog: it notes the position it was given, replaces it and
    // returns true to accept the change.
    dialog.editPosition = [&asked](CObjPos& position) {
        asked = position;
        position = pagePosition(1, 4000, 5000);
        return true;
    };
    Open(dialog, pagePosition(1, kText.left, kText.top));
    QWidget* align = dialog.control(CPageSetup::kAlignRowId);
    auto* button = dialog.controlAs<QPushButton>(CPageSetup::kPositionButtonId);
    // With a top row the alignment list matters and the position button does not; the custom row
    // swaps the two.
    EXPECT_TRUE(align->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    QComboBox* rows = combo(dialog, CPageSetup::kPositionRowId);
    rows->setCurrentIndex(CPageSetup::RowCustom);
    // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test
    // sends it to make the dialog update its controls.
    emit rows->activated(CPageSetup::RowCustom);
    EXPECT_FALSE(align->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    rows->setCurrentIndex(CPageSetup::RowFromTemplate);
    emit rows->activated(CPageSetup::RowFromTemplate);
    EXPECT_FALSE(button->isEnabled());
    // Goes back to custom because the template row switched the button off, and it has to be on
    // before it can be pressed.
    rows->setCurrentIndex(CPageSetup::RowCustom);
    emit rows->activated(CPageSetup::RowCustom);
    dialog.pressButton(CPageSetup::kPositionButtonId);
    // The callback got the position the dialog was opened with, so the detour through the template
    // row did not reset it.
    EXPECT_EQ(asked, pagePosition(1, kText.left, kText.top));
    EXPECT_EQ(rows->currentIndex(), CPageSetup::RowCustom);
    dialog.pressButton(platform::kIdOk);
    // OK under the custom row stores what the callback wrote, not something computed from the
    // margins.
    EXPECT_EQ(dialog.pageNumberPosition, pagePosition(1, 4000, 5000));
}

// Neither 777 nor 5000 fits a margin, so the dialog opens on the custom row, which would normally
// enable the button. With editPosition left unset there is nothing for it to open, and it stays
// disabled.
TEST_F(PageSetupDialog, ThePositionButtonStaysOffWithoutThePositionDialog)
{
    CPageSetup dialog(prompts, MeasurementSystem::Metric);
    Open(dialog, pagePosition(1, 777, 5000));
    EXPECT_EQ(combo(dialog, CPageSetup::kPositionRowId)->currentIndex(), CPageSetup::RowCustom);
    EXPECT_FALSE(dialog.control(CPageSetup::kPositionButtonId)->isEnabled());
}

// The two values lie just outside either end of the range. A refusal leaves the dialog open,
// reports the limits and returns the focus to the start number.
TEST_F(PageSetupDialog, AStartNumberOutsideOneTo10000IsRefused)
{
    for (const char* typed : {"0", "10001"}) {
        CPageSetup dialog(prompts, MeasurementSystem::Metric);
        Open(dialog, CObjPos{});
        typeText(dialog, CPageSetup::kStartId, typed);
        dialog.pressButton(platform::kIdOk);
        EXPECT_TRUE(dialog.isVisible()) << typed;
        EXPECT_EQ(prompts.messages().back().text, "Please enter an integer between 1 and 10000.");
        EXPECT_EQ(QApplication::focusWidget(), dialog.control(CPageSetup::kStartId));
        // The refused dialog is still open at this point, so it is left through Cancel before the
        // next value gets a dialog of its own.
        dialog.pressButton(platform::kIdCancel);
    }
}

} // namespace
