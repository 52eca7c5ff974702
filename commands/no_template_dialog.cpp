/*
 * Lets the user settle which template a document without one gets, and turns the answer into a
 * template code. The constructor only builds the controls; when the dialog opens, onInitDialog
 * loads the templates through the document's services, then fills the controls and picks the radio
 * button to start with. Both the suggestions and the final code rest on that load, so the result
 * means something only after the dialog has been shown and closed with OK.
 * AskTemplateForUntemplated runs this whole sequence for a caller.
 */
#include "commands/no_template_dialog.h"

#include "commands/dialog_texts.h"
#include "commands/string_ids.h"
#include "document/doc_templates.h"
#include "document/template_dialogs.h"
#include "document/tirvon_doc.h"
#include "model/bilingual.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace commands {
namespace {

// The radio buttons in the order of the choices they stand for.
constexpr std::array<int, 3> kChoiceRadios{CNoTemplateDialog::kSuggestedId, CNoTemplateDialog::kFullListId,
    CNoTemplateDialog::kDefaultId};
// In quarters of the font's average character width, so 220 stands for 55 average characters.
constexpr int kWrapWidthUnits = 220;

QLabel* wrappedLabel(const QString& content, QWidget* parent)
{
    auto* label = new QLabel(content, parent);
    label->setWordWrap(true);
    // Multiplying before dividing keeps the fraction: with an average width of 7 the label gets
    // 220 * 7 / 4 = 385 pixels, while 7 / 4 first would round down to 1 and give 220.
    label->setFixedWidth(kWrapWidthUnits * parent->fontMetrics().averageCharWidth() / 4);
    return label;
}

} // namespace

CNoTemplateDialog::CNoTemplateDialog(CTirvonDoc* document, platform::Settings& settings,
    platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), document_(document), settings_(settings)
{
    setWindowTitle(DialogText(str::NoTemplateTitle));
    auto* suggested = new QRadioButton(DialogText(str::NoTemplateSuggested), this);
    auto* fullList = new QRadioButton(DialogText(str::NoTemplateFullList), this);
    auto* useDefault = new QRadioButton(DialogText(str::NoTemplateDefault), this);
    auto* suggestions = new QComboBox(this);
    suggestions->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* defaultText = new QLabel(this);
    addControl(kSuggestedId, suggested);
    addControl(kFullListId, fullList);
    addControl(kDefaultId, useDefault);
    addControl(kSuggestionsId, suggestions);
    addControl(kDefaultTextId, defaultText);

    auto* choices = new QGridLayout;
    choices->setColumnMinimumWidth(0, fontMetrics().averageCharWidth() * 3);
    choices->addWidget(suggested, 0, 0, 1, 3);
    choices->addWidget(new QLabel(DialogText(str::NoTemplateSuggestions), this), 1, 1);
    choices->addWidget(suggestions, 1, 2, Qt::AlignLeft);
    choices->addWidget(fullList, 2, 0, 1, 3);
    choices->addWidget(useDefault, 3, 0, 1, 3);
    choices->addWidget(new QLabel(DialogText(str::NoTemplateDefaultLabel), this), 4, 1);
    choices->addWidget(defaultText, 4, 2);

    auto* layout = new QVBoxLayout(this);
    auto* intro = wrappedLabel(DialogText(str::NoTemplateIntro), this);
    addControl(kIntroId, intro);
    layout->addWidget(intro);
    layout->addLayout(choices);
    layout->addWidget(wrappedLabel(DialogText(str::NoTemplateCancelNote), this));
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Runs once per dialog, since it appends to suggestions_ without clearing it. Without a document
// only the default code is known, and the default description stays empty.
void CNoTemplateDialog::loadTemplates()
{
    defaultCode_ = GetDefaultTemplateCode(settings_);
    if (document_ == nullptr)
        return;
    const SDocServices& services = document_->GetServices();
    const int parts = document_->GetScore().GetPartCount();
    bool defaultFound = false;
    for (const auto& templateDoc : LoadTemplateDocuments(services)) {
        const std::string code = TemplateCodeFromPath(templateDoc->GetPathName());
        std::string description = PickLanguageText(templateDoc->GetTitleTexts().title, services.texts.language);
        // The first template with the default code supplies the description. This copy has to come
        // before the push_back below, which moves the text away; the default template can be a
        // suggestion too.
        if (!defaultFound && code == defaultCode_) {
            defaultFound = true;
            defaultDescription_ = description;
        }
        if (templateDoc->GetScore().GetPartCount() == parts)
            suggestions_.push_back({code, std::move(description)});
    }
}

void CNoTemplateDialog::onInitDialog()
{
    loadTemplates();
    // The radio buttons and the setting share one numbering, the index in kChoiceRadios. A kept
    // value outside 0 to 2 leaves all three unchecked.
    int choice = settings_.getInt("Settings", "DefaultNoTName", ChoiceFullList);
    // Without a template of the file's parts the dialog does not speak of one, nor offer it.
    const bool suggests = document_ != nullptr && !suggestions_.empty();
    if (!suggests) {
        controlAs<QLabel>(kIntroId)->setText(DialogText(str::NoTemplateIntroNoSuggestion));
        if (choice == ChoiceSuggested)
            choice = ChoiceFullList;
    } else if (!settings_.contains("Settings", "DefaultNoTName")) {
        // Suggestions win only while no choice has been kept; a kept choice, even the full list,
        // is respected.
        choice = ChoiceSuggested;
    }
    for (std::size_t i = 0; i < kChoiceRadios.size(); ++i)
        controlAs<QRadioButton>(kChoiceRadios[i])->setChecked(static_cast<int>(i) == choice);
    controlAs<QLabel>(kDefaultTextId)->setText(ShownText(defaultDescription_));
    auto* suggestions = controlAs<QComboBox>(kSuggestionsId);
    for (const STemplate& suggestion : suggestions_)
        suggestions->addItem(ShownText(suggestion.description));
    // Index -1 shows an empty box when there is nothing to suggest; onOk checks for that row.
    suggestions->setCurrentIndex(suggestions_.empty() ? -1 : 0);
    if (!suggests) {
        control(kSuggestedId)->setEnabled(false);
        suggestions->setEnabled(false);
    }
}

// Returns the index in kChoiceRadios, which equals the Choice constants, or -1 when no button is
// checked.
int CNoTemplateDialog::checkedChoice() const
{
    for (std::size_t i = 0; i < kChoiceRadios.size(); ++i) {
        if (controlAs<QRadioButton>(kChoiceRadios[i])->isChecked())
            return static_cast<int>(i);
    }
    return -1;
}

void CNoTemplateDialog::onOk()
{
    // The default code is set first as the fallback: it stands when no suggestion row is current,
    // when there is no document or chooser, and when the chooser returns nothing.
    resultCode_ = defaultCode_;
    const int choice = checkedChoice();
    if (choice == ChoiceSuggested) {
        const int row = controlAs<QComboBox>(kSuggestionsId)->currentIndex();
        if (row >= 0 && row < static_cast<int>(suggestions_.size()))
            resultCode_ = suggestions_[static_cast<std::size_t>(row)].code;
    } else if (choice == ChoiceFullList && document_ != nullptr) {
        // The full list is the document's template chooser, each template shown on the document.
        if (CTemplateDialogs* dialogs = document_->GetServices().templateDialogs) {
            if (auto chosen = dialogs->ChooseTemplateShownOn(*document_))
                resultCode_ = *chosen;
        }
    }
    // With no button checked the choice is -1, and the kept setting stays as it was.
    if (choice >= 0)
        settings_.setInt("Settings", "DefaultNoTName", choice);
}

std::optional<std::string> AskTemplateForUntemplated(CTirvonDoc& document, platform::DialogRunner& runner,
    platform::Prompts& prompts)
{
    CNoTemplateDialog dialog(&document, document.GetServices().settings, prompts);
    if (runner.runModal(dialog) != platform::kIdOk)
        return std::nullopt;
    // The code is copied into the returned optional, because the dialog that owns the string ends
    // with this function.
    return dialog.GetResultCode();
}

} // namespace commands
