// The "Measure numbers" dialog (dialog 170) behind Layout > Measure numbers:
// the side, which measures get a number (the first or last of every music
// area, or every n-th), the first number and the position to number from.
#pragma once

#include "commands/measure_numbers.h"
#include "platform/qt_dialog_base.h"

#include <string>

class CTirvonDoc;

namespace commands {

class CMeasureNumberDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 170;
    static constexpr int kAlignId = 1045;   // combo: Off, Left, Right
    static constexpr int kFromId = 1025;    // a position text
    static constexpr int kTopId = 1068;     // the first measure of every music area
    static constexpr int kEveryModeId = 1069;
    static constexpr int kBottomId = 1070;  // the last measure of every music area
    static constexpr int kEveryId = 1076;   // n of every n-th measure
    static constexpr int kFirstId = 1142;
    static constexpr int kFirstMax = 400000;

    // Which measures the radio buttons pick.
    static constexpr int ModeEvery = 0;
    static constexpr int ModeTop = 1;
    static constexpr int ModeBottom = 2;

    explicit CMeasureNumberDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    // The fields, set before the dialog shows and read after OK.
    int alignment = measnum::Off;
    int every = 0;
    int first = 1;
    std::string from = "0";
    int mode = ModeEvery;

    // Shows `format` (alignment, quantity and first).
    void SetFormat(const SMeasureNumberFormat& format);
    // -1 for the top mode, -2 for the bottom mode, else every.
    int GetQuantity() const;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;

private:
    // Checks the mode's radio button alone; the every edit is enabled in the
    // every mode only and, with focusEvery, takes the focus.
    void chooseMode(int chosen, bool focusEvery);
};

// The Measure numbers command: the dialog on the document's format, shown
// through `runner`; on OK the numbering as one undo step. The document's
// layout must be up to date.
void RunMeasureNumbersCommand(CTirvonDoc& doc, platform::DialogRunner& runner, platform::Prompts& prompts);

} // namespace commands
