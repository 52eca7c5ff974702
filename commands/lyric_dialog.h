// The lyric window (dialog 218): the modeless companion of the lyric entry
// handler. It holds the lyric text still to be placed in a multi-line box
// and the profile the lyrics take. Escape never closes it: with the box
// empty it asks for the area-selection tool, with text left it does
// nothing; OK closes it as Cancel does.
#pragma once

#include "commands/profile_combo.h"
#include "platform/qt_dialog_base.h"

#include <functional>
#include <string>

class CTirvonDoc;

namespace commands {

class CLyricDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 218;
    static constexpr int kTextId = 1109;
    static constexpr int kProfileId = 1191;

    // `escapeWhenEmpty` runs, after the key has been handled, when Escape
    // is pressed with the text box empty.
    CLyricDialog(platform::Prompts& prompts, std::function<void()> escapeWhenEmpty, QWidget* parent = nullptr);

    std::string text; // the lyric text still to be placed (Windows-1252)

    // Lists the document's profiles after the default entry, which shows.
    void FillProfiles(CTirvonDoc& doc);
    CProfileComboBox& Profiles() const;

    void accept() override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> escapeWhenEmpty_;
};

} // namespace commands
