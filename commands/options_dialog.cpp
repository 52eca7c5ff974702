/*
 * Builds one of two sets of controls, picked by the dialog id at construction, and moves values
 * between the public fields and those controls. Controls are registered under their ids with
 * addControl, and onInitDialog and doDataExchange reach them by those ids. Check boxes and number
 * fields go through the exchange in both directions, while the two combo boxes are set in
 * onInitDialog and read back in doDataExchange when saving. Both of those methods test isSettings
 * first, because the controls of the other dialog do not exist in this instance.
 */
#include "commands/options_dialog.h"

#include "commands/dialog_texts.h"
#include "commands/options_string_ids.h"
#include "platform/qt_spin_arrows.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "platform/text_encoding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace commands {
namespace {

// The index of a text is the value of sustainDots it stands for, so the order must stay 0, 1, 2 as
// the field defines it.
constexpr std::array<int, 3> kSustainDotTexts{
    str::SustainDotsNone, str::SustainDotsAtStaffBreak, str::SustainDotsAtMeasure};

} // namespace

// The base class receives the id before the body runs, which is what lets isSettings choose the
// set here.
COptions::COptions(int dialogId, platform::Prompts& prompts, QWidget* parent) : DialogBase(dialogId, prompts, parent)
{
    if (isSettings())
        buildSettings();
    else
        buildOptions();
}

void COptions::buildOptions()
{
    setWindowTitle(DialogText(str::OptionsTitle));
    auto* layout = new QVBoxLayout(this);
    // A box starts as a child of the dialog; adding it to the group's layout makes the group its
    // parent.
    const auto addCheck = [this](int id, int label, QBoxLayout& into) {
        auto* box = new QCheckBox(DialogText(label), this);
        addControl(id, box);
        into.addWidget(box);
    };
    addCheck(kAccordionChordTextId, str::OptionsAccordionChords, *layout);
    addCheck(kPersistentPaletteId, str::OptionsPersistentPalette, *layout);
    addCheck(kSuppressXmlBeamsId, str::OptionsSuppressXmlBeams, *layout);
    addCheck(kVoiceConnectionsId, str::OptionsVoiceConnections, *layout);
    auto* group = new QGroupBox(DialogText(str::OptionsGroup), this);
    auto* groupLayout = new QVBoxLayout(group);
    addCheck(kColorizeVoicesId, str::OptionsColorizeVoices, *groupLayout);
    addCheck(kVoicesInHeadsId, str::OptionsVoicesInHeads, *groupLayout);
    addCheck(kMarkAlterationsId, str::OptionsMarkAlterations, *groupLayout);
    addCheck(kContinueVoicesId, str::OptionsContinueVoices, *groupLayout);
    layout->addWidget(group);
    auto* dots = new QComboBox(this);
    for (const int label : kSustainDotTexts)
        dots->addItem(DialogText(label));
    addControl(kSustainDotsId, dots);
    auto* dotsRow = new QHBoxLayout;
    dotsRow->addWidget(new QLabel(DialogText(str::OptionsSustainDots), this));
    dotsRow->addWidget(dots, 1);
    layout->addLayout(dotsRow);
    layout->addWidget(makeOkCancelButtons());
    // The window takes its size from the layout, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void COptions::buildSettings()
{
    setWindowTitle(DialogText(str::SettingsTitle));
    auto* fields = new QGridLayout;
    int row = 0;
    // Adds one caption and number field with arrows. `row` is captured by reference and advanced
    // by each call, so the order of the calls is the order on screen, and the language row lands
    // on row 4 after the four numbers.
    const auto addNumber = [&](int editId, int spinId, int label, int min, int max, const QString& after) {
        auto* edit = new QLineEdit(this);
        edit->setFixedWidth(fontMetrics().averageCharWidth() * 8);
        auto* arrows = new platform::SpinArrows(*edit, min, max, this);
        addControl(editId, edit);
        addControl(spinId, arrows);
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(edit);
        box->addWidget(arrows);
        if (!after.isEmpty())
            box->addWidget(new QLabel(QStringLiteral(" ") + after, this));
        box->addStretch();
        auto* caption = new QLabel(DialogText(label), this);
        // The buddy makes the caption's mnemonic work: Alt+U in "Levels of &Undo:" moves the focus
        // to this field.
        caption->setBuddy(edit);
        fields->addWidget(caption, row, 0);
        fields->addLayout(box, row, 1);
        ++row;
    };
    addNumber(kUndoLevelsId, kUndoSpinId, str::SettingsUndoLevels, 0, 100, {});
    addNumber(kLinePercentId, kLineSpinId, str::SettingsLineThickness, 1, 250, QStringLiteral("%"));
    addNumber(kSymbolPercentId, kSymbolSpinId, str::SettingsSymbolSize, 1, 250, QStringLiteral("%"));
    addNumber(kBeatLineId, kBeatLineSpinId, str::SettingsBeatLine, 0, 127, DialogText(str::SettingsStaffLines));
    auto* language = new QComboBox(this);
    // Dutch must stay at index 0 and English at index 1: onInitDialog and doDataExchange both work
    // with these positions.
    language->addItem(DialogText(str::SettingsDutch));
    language->addItem(DialogText(str::SettingsEnglish));
    addControl(kLanguageId, language);
    auto* languageCaption = new QLabel(DialogText(str::SettingsLanguage), this);
    languageCaption->setBuddy(language);
    fields->addWidget(languageCaption, row, 0);
    fields->addWidget(language, row, 1, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    for (const auto& [id, label] : {std::pair{kSetupMidiId, str::SettingsSetupMidi},
             std::pair{kCheckVersionId, str::SettingsCheckVersion}}) {
        auto* button = new QPushButton(DialogText(label), this);
        // Keeps Enter in a field from pressing one of these buttons, which would end the dialog
        // without storing the edits.
        button->setAutoDefault(false);
        addControl(id, button);
        buttons->addWidget(button);
        // These end the dialog at once and store nothing, whatever the fields hold.
        connect(button, &QPushButton::clicked, this, [this, id = id] { endWith(id); });
    }
    buttons->addStretch();
    buttons->addWidget(makeOkCancelButtons());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void COptions::onInitDialog()
{
    if (isSettings()) {
        // Two letters decide, in either case, so "nld" and "NLB" both select Dutch; an empty or
        // any other abbreviation selects English.
        const bool dutch = platform::upperCase(language.substr(0, 2)) == "NL";
        controlAs<QComboBox>(kLanguageId)->setCurrentIndex(dutch ? 0 : 1);
    } else {
        // The document's option may lie outside the list: 5 is shown as 2 and -1 as 0. After OK
        // the field holds the shown value, not the original one.
        controlAs<QComboBox>(kSustainDotsId)->setCurrentIndex(std::clamp(sustainDots, 0, 2));
    }
    DialogBase::onInitDialog();
}

void COptions::doDataExchange(platform::DataExchange& exchange)
{
    if (isSettings()) {
        // The spin range only limits the arrows: a typed undo limit above it is kept.
        exchange.integer(kUndoLevelsId, undoLevels, 0, 0x7FFFFFFF);
        // The percentages also accept more than the arrows reach: 300 can be typed, although the
        // arrows stop at 250.
        exchange.real(kLinePercentId, linePercent, 1, 500);
        exchange.real(kSymbolPercentId, symbolPercent, 1, 500);
        exchange.integer(kBeatLineId, beatLineLength, 0, 127);
        // The combo box is read here but not filled, as onInitDialog has already set it. Any index
        // but 0 gives "ENU", so the opener sees one of two values whatever abbreviation it passed
        // in.
        if (exchange.saving())
            language = controlAs<QComboBox>(kLanguageId)->currentIndex() == 0 ? "NLD" : "ENU";
        return;
    }
    exchange.check(kAccordionChordTextId, accordionChordText);
    exchange.check(kPersistentPaletteId, persistentPalette);
    exchange.check(kSuppressXmlBeamsId, suppressXmlBeams);
    exchange.check(kVoiceConnectionsId, voiceConnections);
    exchange.check(kColorizeVoicesId, colorizeVoices);
    exchange.check(kVoicesInHeadsId, voicesInHeads);
    exchange.check(kMarkAlterationsId, markAlterations);
    exchange.check(kContinueVoicesId, continueVoices);
    // A combo box without a selection reports -1, which is stored as 0.
    if (exchange.saving())
        sustainDots = std::max(controlAs<QComboBox>(kSustainDotsId)->currentIndex(), 0);
}

} // namespace commands
