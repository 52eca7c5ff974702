// The anti-metric, post-processing and border-and-fill dialogs: what they
// start from and keep, the values their owners read, the grid of the
// post-processing, and their pictures.
#include "commands/value_dialogs.h"
#include "dialog_fixture.h"
#include "numbered_score.h"
#include "platform/qt_color_button.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using commands::CAntiMetricDialog;
using commands::CAutomationDialog;
using commands::CBorderFillDialog;

// Works three dialogs and checks the values they hand to their owners. The anti-metric dialog is
// shown and read directly, and keeps its boxes in the settings as they are clicked. The
// post-processing dialog changes the selected notes of the fixture's document while it stays open.
// The border-and-fill dialog goes through the scripted runner and is read after OK. The Qt
// application is set up before any of them is built.
class ValueDialogs : public commandstest::NumberedScore {
protected:
    void SetUp() override { commandstest::qtApp(); }
};

TEST_F(ValueDialogs, AntiMetricKeepsItsBoxesAtOnceAndReadsItsNumbers)
{
    CAntiMetricDialog dialog(settings, prompts);
    EXPECT_TRUE(dialog.addNumber);
    EXPECT_TRUE(dialog.fixBeam);
    dialog.show();
    dialog.controlAs<QCheckBox>(CAntiMetricDialog::kFixBeamId)->click();
    // The fallback -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(settings.getInt("Settings", "AntiMetricBeam", -1), 0) << "kept without OK";
    EXPECT_FALSE(CAntiMetricDialog(settings, prompts).fixBeam) << "and read at the next start";
    EXPECT_DOUBLE_EQ(dialog.GetDuration(), 1.0) << "opens on the row of one beat";
    EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(dialog, "anti_metric_dialog")), 4);

    // "5" is taken as typed; "0" and "x" give no usable count and fall back to 3.
    for (const auto& [typed, notes] : {std::pair{"5", 5}, std::pair{"0", 3}, std::pair{"x", 3}}) {
        dialog.numberText = typed;
        EXPECT_EQ(dialog.GetNoteCount(), notes) << typed;
    }
    auto* durations = dialog.controlAs<QComboBox>(CAntiMetricDialog::kDurationId);
    durations->setCurrentIndex(5);
    EXPECT_DOUBLE_EQ(dialog.GetDuration(), 1.5);

    CAntiMetricDialog offTable(settings, prompts);
    // 0.75 has no row in the list, so no row is current, yet the value is still returned. Emptying
    // the text then gives 0.
    offTable.duration = 0.75;
    offTable.show();
    EXPECT_EQ(offTable.controlAs<QComboBox>(CAntiMetricDialog::kDurationId)->currentIndex(), -1);
    EXPECT_DOUBLE_EQ(offTable.GetDuration(), 0.75);
    offTable.controlAs<QComboBox>(CAntiMetricDialog::kDurationId)->setEditText({});
    EXPECT_DOUBLE_EQ(offTable.GetDuration(), 0.0);
}

TEST_F(ValueDialogs, PostprocessingQuantisesTheSelectionOnItsGrid)
{
    // Each row down halves the grid, starting at four quarters: with 480 ticks to the quarter, row
    // 0 is 1920, row 2 is 480 and row 5 is 1920 / 32 = 60.
    EXPECT_EQ(CAutomationDialog::GridTicks(480, 5), 60);
    EXPECT_EQ(CAutomationDialog::GridTicks(480, 0), 1920);
    EXPECT_EQ(CAutomationDialog::GridTicks(480, 2), 480);
    // Tick 70 lies 10 past 60 and 50 before 120, so on the grid of 60 ticks the note must move to
    // 60.
    auto note = testdata::element(tn_type::Note, 70, {60, 100});
    note->duration = 100;
    doc.GetScore().parts[1]->Add(AddMode::Insert, std::move(note));
    LayOut(1);
    doc.Select(1, 0, false, true);
    int refreshed = 0;
    CAutomationDialog dialog(doc, [&] { ++refreshed; }, prompts);
    dialog.show();
    dialog.controlAs<QComboBox>(CAutomationDialog::kQuantizeGridId)->setCurrentIndex(5);
    EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(dialog, "postprocessing_dialog")), 4);
    dialog.pressButton(CAutomationDialog::kQuantizeId);
    // One press refreshes the view once and leaves the dialog open for another.
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(dialog.isVisible()) << "stays open";
    EXPECT_EQ(doc.GetScore().parts[1]->GetAt(0)->time, 60);
}

TEST_F(ValueDialogs, BorderAndFillShowAndReturnTheirValues)
{
    platform::ScriptedDialogRunner runner;
    CBorderFillDialog dialog(MeasurementSystem::Metric, prompts);
    dialog.borderColor = platform::MakeColor(200, 0, 0);
    dialog.fillColor = platform::MakeColor(0, 0, 200);
    // The pen size counts hundredths of a millimetre: 50 shows as "0.5 mm", and "1 mm" typed comes
    // back as 100.
    dialog.penSize = 50;
    dialog.fillStyleRow = 1;
    runner.script([](platform::DialogBase& d) {
        EXPECT_EQ(commandstest::shownText(d, CBorderFillDialog::kPenSizeId), "0.5 mm");
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "border_fill_dialog")), 4);
        commandstest::typeText(d, CBorderFillDialog::kPenSizeId, "1 mm");
        d.controlAs<platform::CColorButton>(CBorderFillDialog::kFillColorId)->SetColor(platform::MakeColor(1, 2, 3));
        d.controlAs<QComboBox>(CBorderFillDialog::kFillStyleId)->setCurrentIndex(0);
        d.pressButton(platform::kIdOk);
    });
    ASSERT_EQ(runner.runModal(dialog), platform::kIdOk);
    EXPECT_EQ(dialog.penSize, 100);
    EXPECT_EQ(dialog.fillColor, platform::MakeColor(1, 2, 3));
    // The border colour was not touched in the script, so it must come back as it went in.
    EXPECT_EQ(dialog.borderColor, platform::MakeColor(200, 0, 0));
    EXPECT_EQ(dialog.fillStyleRow, 0);
}

} // namespace
