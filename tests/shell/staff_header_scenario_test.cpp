// The staff header on a real score view: the tool shows it over the first
// measure of the page, clicks on its buttons widen, narrow, add and delete
// staffs through the real dialogs, and undo takes the score back to its
// bytes.
#include "score_view_fixture.h"

#include "commands/staff_chord_dialogs.h"
#include "commands/system_grid_dialog.h"
#include "interaction/staff_header_handler.h"
#include "platform/app_commands.h"
#include "render/layout_generator.h"
#include "render/score_layout.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace viewtest {
namespace {

class StaffHeaderView : public ViewFixture {
protected:
    CTirvonSelectSystem& Header()
    {
        return dynamic_cast<CTirvonSelectSystem&>(view().Selection().GetHandler(tn_handler::System));
    }
    QPoint Device(SPagePoint point) { return device(point.x, point.y); }
    QPoint ZoneCentre(int staff, int zone)
    {
        const SPageRect r = Header().GetZoneRect(staff, zone);
        return Device(CentreOf(r));
    }
    QPoint UpperButton(int staff, int zone)
    {
        const SPageRect r = Header().GetZoneRect(staff, zone);
        return Device({(r.left + r.right) / 2, r.top + 50});
    }
    void Click(QPoint point)
    {
        QTest::mouseMove(port(), point);
        QTest::mouseClick(port(), Qt::LeftButton, {}, point);
        QApplication::processEvents();
    }
    int Staffs() { return ScoreLayoutOf(doc()).GetBands().GetBandCount(); }
    std::vector<std::uint8_t> Bytes() { return doc().GetScore().WriteToBytes(0); }
};

TEST_F(StaffHeaderView, TheToolShowsTheHeaderAndItsButtonsEditTheStaffs)
{
    start();
    ASSERT_TRUE(frame().SendCommand(cmd::ToolSelectSystem));
    ASSERT_EQ(view().Selection().GetActiveSlot(), tn_handler::System);
    const std::vector<std::uint8_t> original = Bytes();
    const int staffs = Staffs();
    ASSERT_GE(staffs, 1);
    window().viewport()->update();
    QApplication::processEvents();
    const QImage shot = shelltest::saveShot(window(), "staff_header_overlay");
    // The header's ink colour shows above the first measure.
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ink += shot.pixelColor(x, y) == QColor(45, 140, 190) ? 1 : 0;
    EXPECT_GT(ink, 200);

    // Widen the first staff to the right, then add a staff on the right with a new part.
    const std::string setupBefore = ScoreLayoutOf(doc()).GetBands().GetStaffSetup();
    QTest::mouseMove(port(), UpperButton(0, tn_staff_zone::RightBoundary));
    EXPECT_EQ(view().Selection().GetActiveSlot(), tn_handler::System);
    EXPECT_EQ(view().HitPageMargin(UpperButton(0, tn_staff_zone::RightBoundary)), shell::margin::None);
    Click(UpperButton(0, tn_staff_zone::RightBoundary));
    EXPECT_NE(ScoreLayoutOf(doc()).GetBands().GetStaffSetup(), setupBefore);

    dialogs.script([](platform::DialogBase& dialog) {
        dialog.controlAs<QLineEdit>(commands::CAddBarDialog::kNameId)->setText(QStringLiteral("Bass"));
        dialog.pressButton(platform::kIdOk);
    });
    const int parts = doc().GetScore().GetPartCount();
    Click(ZoneCentre(staffs - 1, tn_staff_zone::AddRight));
    EXPECT_EQ(Staffs(), staffs + 1);
    EXPECT_EQ(doc().GetScore().GetPartCount(), parts + 1);

    // The grid dialog refuses 1 and stays open; 90 is taken.
    dialogs.script([](platform::DialogBase& dialog) {
        auto* edit = dialog.controlAs<QLineEdit>(commands::CSystemGridDialog::kGridId);
        edit->setText(QStringLiteral("1"));
        dialog.pressButton(platform::kIdOk);
        EXPECT_EQ(dialog.resultId(), 0) << "out of range: the dialog stays";
        edit->setText(QStringLiteral("90"));
        dialog.pressButton(platform::kIdOk);
    });
    Click(ZoneCentre(staffs, tn_staff_zone::Grid));
    EXPECT_EQ(ScoreLayoutOf(doc()).GetBands().GetBand(staffs).AbsSize(), 90);
    (void)shelltest::saveShot(window(), "staff_header_after_edits");

    // Delete the new staff again, then undo everything back to the original bytes.
    Click(ZoneCentre(staffs, tn_staff_zone::Delete));
    EXPECT_EQ(Staffs(), staffs);
    const std::vector<std::uint8_t> edited = Bytes();
    constexpr int kSteps = 4; // widen, add, grid, delete
    for (int step = 0; step < kSteps; ++step)
        doc().Undo();
    view().LayOutAgain();
    EXPECT_EQ(Bytes(), original);
    EXPECT_TRUE(doc().GetRedoText().find("Change") != std::string::npos);
    for (int step = 0; step < kSteps; ++step)
        doc().Redo();
    view().LayOutAgain();
    EXPECT_EQ(Bytes(), edited);
}

} // namespace
} // namespace viewtest
