/*
 * Offers Dutch and English in a combo box and stores the choice as a decimal number in the
 * settings. The constructor fills the list, onInitDialog picks the entry to show first and onOk
 * writes the selected one back. Both methods work by list position, so the order of the entries
 * and kDutchEntry must agree.
 */
#include "shell/language_dialog.h"

#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "commands/options_string_ids.h"
#include "shell/frame_string_ids.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace shell {
namespace {

QString text(int id)
{
    return QString::fromStdString(platform::cp1252ToUtf8(platform::loadString(static_cast<unsigned>(id))));
}

// Position of the Dutch entry; it must match the order of the addItem calls.
constexpr int kDutchEntry = 0;

} // namespace

CLanguageRestartDialog::CLanguageRestartDialog(platform::Settings& settings, platform::Prompts& prompts,
    std::string systemLanguage, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), settings_(settings), systemLanguage_(std::move(systemLanguage))
{
    setWindowTitle(text(str::LanguageDialogTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text(str::LanguageDialogLabel), this));
    auto* list = new QComboBox(this);
    // Named in the interface language, as in the Settings dialog.
    list->addItem(text(str::SettingsDutch));
    list->addItem(text(str::SettingsEnglish));
    addControl(kListId, list);
    layout->addWidget(list);
    layout->addWidget(makeOkCancelButtons());
}

void CLanguageRestartDialog::onInitDialog()
{
    const std::string stored = settings_.getString("Settings", "Language", "");
    // A stored "1043" selects Dutch and any other stored number English. The system language
    // counts only while nothing is stored.
    const bool dutch = stored.empty() ? systemLanguage_ == "NLD" : platform::atoiCompat(stored) == kDutch;
    controlAs<QComboBox>(kListId)->setCurrentIndex(dutch ? kDutchEntry : 1);
}

void CLanguageRestartDialog::onOk()
{
    const bool dutch = controlAs<QComboBox>(kListId)->currentIndex() == kDutchEntry;
    settings_.setString("Settings", "Language", std::to_string(dutch ? kDutch : kEnglish));
}

} // namespace shell
