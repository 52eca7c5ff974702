// The "Goto" dialog (dialog 181) behind View > Goto: a measure number and a
// page number, both counted from 1, as the user typed them. The dialog
// takes any text; the command reads and checks it.
#pragma once

#include "platform/qt_dialog_base.h"

#include <string>

namespace commands {

class CGotoDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 181;
    static constexpr int kMeasureId = 1088;
    static constexpr int kPageId = 1002;

    explicit CGotoDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    // Windows-1252, empty at first.
    std::string measure;
    std::string page;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
};

} // namespace commands
