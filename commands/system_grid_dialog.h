// The "Staff grid" dialog (dialog 342): the grid size of one staff, the
// spacing of its key positions in page units, 2 to 1000.
#pragma once

#include "platform/qt_dialog_base.h"

namespace commands {

class CSystemGridDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 342;
    static constexpr int kGridId = 1255;
    static constexpr int kMinimum = 2;
    static constexpr int kMaximum = 1000;

    explicit CSystemGridDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    int grid = 0;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
};

} // namespace commands
