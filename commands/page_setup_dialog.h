// The "Page Setup" dialog (dialog 159) behind Layout > Page numbers and
// margins: the margins for staffs and for text, shown and typed as lengths,
// and the page numbering: where the number stands (from two lists, or a
// position of its own), the first number and the format.
#pragma once

#include "document/tirvon_doc.h"
#include "model/length_text.h"
#include "model/objpos.h"
#include "platform/qt_dialog_base.h"

#include <functional>
#include <string>

namespace commands {

class CPageSetup final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 159;
    // Left, top, right, bottom of each group.
    static constexpr int kStaffLeftId = 1206;
    static constexpr int kStaffTopId = 1207;
    static constexpr int kStaffRightId = 1208;
    static constexpr int kStaffBottomId = 1209;
    static constexpr int kTextLeftId = 1031;
    static constexpr int kTextTopId = 1004;
    static constexpr int kTextRightId = 1032;
    static constexpr int kTextBottomId = 1005;
    static constexpr int kPositionRowId = 1045;
    static constexpr int kAlignRowId = 1046;
    static constexpr int kStartId = 1047;
    static constexpr int kFormatId = 1048;
    static constexpr int kPositionButtonId = 1002;
    static constexpr int kMaxStart = 10000;

    // Position rows.
    static constexpr int RowOff = 0;
    static constexpr int RowFromTemplate = 1;
    static constexpr int RowCustom = 2;
    static constexpr int RowTop = 3;
    static constexpr int RowBottom = 4;
    // Align rows; the mirrored ones (outer and inner) are the plain ones + 3.
    static constexpr int AlignLeft = 0;
    static constexpr int AlignRight = 1;
    static constexpr int AlignCentered = 2;
    static constexpr int AlignOuter = 3;
    static constexpr int AlignInner = 4;
    static constexpr int AlignMirroredCentre = 5; // not in the list: shown as none, kept on OK
    // The centre that files store for a centred page number: the middle of
    // a page 21000 wide. It reads as centred on every page size.
    static constexpr std::int32_t kStoredCentreX = 10500;

    // `system` shows and reads the margins.
    CPageSetup(platform::Prompts& prompts, MeasurementSystem system, QWidget* parent = nullptr);

    // The fields, set before the dialog shows and read after OK. Margins in
    // page units (0.01 mm).
    SPageMargins staffMargins;
    SPageMargins textMargins;
    CObjPos pageNumberPosition;
    bool noPageNumber = false;
    int positionRow = -1;
    int alignRow = 0;
    int startNumber = 1;
    std::string format = "%p";

    // The object position dialog on the page-number position ("Position...");
    // true on OK. Empty: the button stays disabled.
    std::function<bool(CObjPos&)> editPosition;
    // The page's width: a centred page number stands at its middle.
    std::int32_t pageWidth = 21000;

    // The rows that show `position` with these text margins: the position
    // row -1 (none) for a position of another kind than automatic or page.
    static void RowsOfPosition(const CObjPos& position, bool noPageNumber, const SPageMargins& textMargins,
        std::int32_t pageWidth, int& positionRow, int& alignRow);
    // What OK makes of the rows: the position and the no-page-number flag.
    static void PositionOfRows(int positionRow, int alignRow, const SPageMargins& textMargins, std::int32_t pageWidth,
        CObjPos& position, bool& noPageNumber);

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;
    void onOk() override;

private:
    void showEnableStates();
    void positionRowChanged();
    void runPositionDialog();

    MeasurementSystem system_;
};

} // namespace commands
