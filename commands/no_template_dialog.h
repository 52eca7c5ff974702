// The "No template found" dialog (dialog 297), asked when a file that is not
// a template names no template: use a template suggested for the document
// (one with as many parts), pick one from the full list, or the default
// template. The choice is kept in "Settings"/"DefaultNoTName" (default 1).
// It hands back a template code and changes nothing in the document.
#pragma once

#include "platform/qt_dialog_base.h"
#include "platform/settings.h"

#include <optional>
#include <string>
#include <vector>

class CTirvonDoc;

namespace commands {

class CNoTemplateDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 297;
    static constexpr int kSuggestedId = 1199;   // choice 0
    static constexpr int kFullListId = 1104;    // choice 1
    static constexpr int kDefaultId = 1197;     // choice 2
    static constexpr int kDefaultTextId = 1196; // the default template's description
    static constexpr int kSuggestionsId = 1225;
    static constexpr int kIntroId = 1198;       // the text above the choices

    static constexpr int ChoiceSuggested = 0;
    static constexpr int ChoiceFullList = 1;
    static constexpr int ChoiceDefault = 2;

    // `document` (may be null) is the document being opened; its services
    // load the templates and offer the full list. The document, the settings
    // (the default template and the kept choice) and the prompts must outlive
    // the dialog.
    CNoTemplateDialog(CTirvonDoc* document, platform::Settings& settings, platform::Prompts& prompts,
        QWidget* parent = nullptr);

    // The template code chosen; valid after OK.
    const std::string& GetResultCode() const { return resultCode_; }

protected:
    void onInitDialog() override;
    void onOk() override;

private:
    struct STemplate {
        std::string code;
        std::string description;
    };
    void loadTemplates();
    int checkedChoice() const;

    CTirvonDoc* document_;
    platform::Settings& settings_;
    std::string defaultCode_;
    std::vector<STemplate> suggestions_; // the templates with the document's number of parts, in list order
    std::string defaultDescription_;
    std::string resultCode_;
};

// What the document's open operation asks (CTemplateDialogs::
// ChooseTemplateForUntemplated): the dialog for `document`, shown through
// `runner`; the code, or none for Cancel.
std::optional<std::string> AskTemplateForUntemplated(CTirvonDoc& document, platform::DialogRunner& runner,
    platform::Prompts& prompts);

} // namespace commands
