// The template chooser (dialog 161 "Select template") and the dialog that
// names a copy of a template (dialog 310 "Create new template"). The chooser
// lists every template of the user's Templates folder with its description,
// number of staffs, code and the template it is based on; shows the chosen
// one's parts and staffs; previews it on a document; sets the default
// template; opens a template for editing; copies one to a new code; deletes
// one. It hands back the chosen code.
#pragma once

#include "document/template_dialogs.h"
#include "platform/qt_dialog_base.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTirvonDoc;
struct SDocServices;

namespace commands {

class CTemplateSelect final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 161;
    static constexpr int kListId = 1020;
    static constexpr int kInfoId = 1000;
    static constexpr int kSetDefaultId = 3;
    static constexpr int kEditId = 1001;
    static constexpr int kCopyId = 1002;
    static constexpr int kRemoveId = 1005;

    // Opens a template file as a document in a window of its own.
    using OpenDocument = std::function<void(const std::filesystem::path& file)>;
    // Lays the preview document out again and repaints its views.
    using RefreshPreview = std::function<void(CTirvonDoc& preview)>;

    // `services` load the templates and read the default code; they, the
    // runner (of the new-template dialog) and the prompts must outlive the
    // dialog.
    CTemplateSelect(const SDocServices& services, platform::DialogRunner& runner, platform::Prompts& prompts,
        QWidget* parent = nullptr);
    ~CTemplateSelect() override;

    // The template chosen at first; empty chooses the default.
    void SetCode(std::string code) { chosenCode_ = std::move(code); }
    // The chosen code (upper case), read after OK; empty when no row was
    // selected.
    const std::string& GetCode() const { return chosenCode_; }
    const std::string& GetDefaultCode() const { return defaultCode_; }
    // Every template chosen in the list is applied to `preview` at once.
    void SetPreviewDocument(CTirvonDoc* preview, RefreshPreview refresh);
    void SetOpenDocument(OpenDocument open) { openDocument_ = std::move(open); }
    // The staff setup editor of the new-template dialog; without one its
    // "Modify..." button is disabled.
    void SetStaffSetupEditor(std::function<std::optional<std::string>(const std::string&)> editor);

    // Loads the template list; with `reload` also when it is loaded. The
    // number of templates.
    int LoadTemplates(bool reload);
    // The info text of template row `row`: its parts and staff bands.
    std::string DescribeTemplate(int row) const;

protected:
    void onInitDialog() override;
    void onOk() override;

private:
    void fillList();
    void showRow(int row);
    int selectedRow() const;
    std::string codeOf(int row) const;
    void checkDefaultRows();
    void setAsDefault();
    void editTemplate();
    void copyTemplate();
    void removeTemplate();

    const SDocServices& services_;
    platform::DialogRunner& runner_;
    platform::Prompts& prompts_;
    std::string chosenCode_;
    std::string defaultCode_;
    CTirvonDoc* preview_ = nullptr;
    RefreshPreview refreshPreview_;
    OpenDocument openDocument_;
    std::function<std::optional<std::string>(const std::string&)> staffSetupEditor_;
    std::vector<std::unique_ptr<CTirvonDoc>> templates_;
};

// The code, description and staff setup of a new copy of a template.
class CNewTemplateDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 310;
    static constexpr int kCodeId = 1119;
    static constexpr int kDescriptionId = 1210;
    static constexpr int kModifyId = 1001;
    static constexpr int kStaffSetupTextId = 1002;

    // `editor` edits the staff setup text (null disables "Modify...").
    CNewTemplateDialog(platform::Prompts& prompts,
        std::function<std::optional<std::string>(const std::string&)> editor, QWidget* parent = nullptr);

    std::string code;
    std::string description;
    std::string staffSetup;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;

private:
    void modifyStaffSetup();
    std::function<std::optional<std::string>(const std::string&)> editor_;
};

// The staff setup text edited in the element property dialog, on a staff
// setup element with only its own page and no tick; none for Cancel.
std::optional<std::string> EditStaffSetupText(const std::string& text, platform::DialogRunner& runner,
    platform::Prompts& prompts);

// The template dialogs the documents ask (the chooser and the no-template
// dialog), shown through `runner`; each must outlive this object.
class CAppTemplateDialogs final : public CTemplateDialogs {
public:
    CAppTemplateDialogs(platform::DialogRunner& runner, platform::Prompts& prompts,
        CTemplateSelect::OpenDocument openDocument);

    // The chooser's "Copy..." edits the staff setup in the element dialog.
    std::optional<std::string> ChooseTemplate(CTirvonDoc& document, std::string_view preselect) override;
    std::optional<std::string> ChooseTemplateShownOn(CTirvonDoc& document) override;
    std::optional<std::string> ChooseTemplateForUntemplated(CTirvonDoc& document) override;

private:
    std::optional<std::string> RunChooser(CTirvonDoc& document, std::string_view preselect, CTirvonDoc* preview);

    platform::DialogRunner& runner_;
    platform::Prompts& prompts_;
    CTemplateSelect::OpenDocument openDocument_;
};

} // namespace commands
