// The language choice ("Options"): Dutch or English after the next start,
// kept in "Settings"/"Language" as a decimal locale id (1043 or 1033).
#pragma once

#include "platform/qt_dialog_base.h"
#include "platform/settings.h"

#include <string>

namespace shell {

class CLanguageRestartDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 339;
    static constexpr int kListId = 1002;
    static constexpr int kDutch = 1043;
    static constexpr int kEnglish = 1033;

    // `systemLanguage`: the three-letter abbreviation of the user's locale,
    // which picks the entry while no language is stored.
    CLanguageRestartDialog(platform::Settings& settings, platform::Prompts& prompts, std::string systemLanguage,
        QWidget* parent = nullptr);

protected:
    void onInitDialog() override;
    void onOk() override;

private:
    platform::Settings& settings_;
    std::string systemLanguage_;
};

} // namespace shell
