/*
 * Lets the user choose how measures are numbered and hands the choice to ApplyMeasureNumbering. A
 * stored quantity is one number that mixes a step with two negative codes, so SetFormat splits it
 * into a mode and a step for the controls, and GetQuantity joins them again after OK. The mode is
 * not part of the data exchange: chooseMode keeps the member, the radio buttons and the step edit
 * in line, both when the dialog opens and on each click.
 */
#include "commands/measure_number_dialog.h"

#include "commands/dialog_texts.h"
#include "commands/dialog_units.h"
#include "commands/string_ids.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <climits>

namespace commands {
namespace {

// The radio buttons by id from kTopId on, and the mode each stands for.
constexpr std::array<int, 3> kModeOfRadio{CMeasureNumberDialog::ModeTop, CMeasureNumberDialog::ModeEvery,
    CMeasureNumberDialog::ModeBottom};
// Fills the step edit when the format numbers by music area, so that the code -1 or -2 does not
// show up there. It becomes the step if the user then switches to the every mode.
constexpr int kShownEveryForAreas = 5;
constexpr int kNumberEditUnits = 40;
constexpr int kFromEditUnits = 60;

// Gives the offset of a mode's radio button from kTopId. The ids 1068, 1069 and 1070 run in the
// order of kModeOfRadio, so ModeTop (1) gives 0, ModeEvery (0) gives 1 and ModeBottom (2) gives 2.
// Changing the ids or the array alone would check the wrong button.
int radioOfMode(int mode)
{
    for (int i = 0; i < static_cast<int>(kModeOfRadio.size()); ++i) {
        if (kModeOfRadio[static_cast<std::size_t>(i)] == mode)
            return i;
    }
    // A mode that is not in the table falls back to the button of the every mode.
    return 1;
}

} // namespace

CMeasureNumberDialog::CMeasureNumberDialog(platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent)
{
    setWindowTitle(DialogText(str::MeasureNumbersTitle));

    auto* align = new QComboBox(this);
    // The entries must stay in the order of measnum::Off, Left and Right (0, 1, 2), because the
    // alignment is exchanged as the index of the chosen entry.
    for (int id : {str::MeasureNumbersOff, str::MeasureNumbersLeft, str::MeasureNumbersRight})
        align->addItem(DialogText(id));
    addControl(kAlignId, align);
    auto* alignLabel = new QLabel(DialogText(str::MeasureNumbersAlign), this);
    alignLabel->setBuddy(align);

    auto* quantity = new QGroupBox(DialogText(str::MeasureNumbersQuantity), this);
    auto* top = new QRadioButton(DialogText(str::MeasureNumbersTop), quantity);
    auto* bottom = new QRadioButton(DialogText(str::MeasureNumbersBottom), quantity);
    auto* everyMode = new QRadioButton(DialogText(str::MeasureNumbersEvery), quantity);
    auto* every = new QLineEdit(quantity);
    every->setFixedWidth(DialogUnitsAcross(*this, kNumberEditUnits));
    addControl(kTopId, top);
    addControl(kBottomId, bottom);
    addControl(kEveryModeId, everyMode);
    addControl(kEveryId, every);
    // The clicked signal comes from the user and not from setChecked, so chooseMode can set the
    // buttons without calling itself again.
    connect(top, &QRadioButton::clicked, this, [this] { chooseMode(ModeTop, false); });
    connect(bottom, &QRadioButton::clicked, this, [this] { chooseMode(ModeBottom, false); });
    connect(everyMode, &QRadioButton::clicked, this, [this] { chooseMode(ModeEvery, true); });
    auto* everyRow = new QHBoxLayout;
    everyRow->addWidget(everyMode);
    everyRow->addWidget(every);
    everyRow->addWidget(new QLabel(DialogText(str::MeasureNumbersMeasures), quantity));
    everyRow->addStretch(1);
    auto* quantityLayout = new QVBoxLayout(quantity);
    quantityLayout->addWidget(top);
    quantityLayout->addWidget(bottom);
    quantityLayout->addLayout(everyRow);

    auto* firstEdit = new QLineEdit(this);
    firstEdit->setFixedWidth(DialogUnitsAcross(*this, kNumberEditUnits));
    addControl(kFirstId, firstEdit);
    auto* fromEdit = new QLineEdit(this);
    fromEdit->setFixedWidth(DialogUnitsAcross(*this, kFromEditUnits));
    addControl(kFromId, fromEdit);

    auto* fields = new QGridLayout;
    fields->addWidget(alignLabel, 0, 0);
    fields->addWidget(align, 0, 1, Qt::AlignLeft);
    fields->addWidget(quantity, 1, 0, 1, 2);
    fields->addWidget(new QLabel(DialogText(str::MeasureNumbersFirst), this), 2, 0);
    fields->addWidget(firstEdit, 2, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel(DialogText(str::MeasureNumbersFrom), this), 3, 0);
    fields->addWidget(fromEdit, 3, 1, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// A quantity of -2 gives ModeBottom with 5 in the step edit; a quantity of 4 gives ModeEvery with
// 4. The member from is left alone and has to be set separately.
void CMeasureNumberDialog::SetFormat(const SMeasureNumberFormat& format)
{
    alignment = format.alignment;
    first = format.first;
    if (format.quantity == measnum::FirstOfArea || format.quantity == measnum::LastOfArea) {
        mode = format.quantity == measnum::FirstOfArea ? ModeTop : ModeBottom;
        every = kShownEveryForAreas;
    } else {
        mode = ModeEvery;
        every = format.quantity;
    }
}

int CMeasureNumberDialog::GetQuantity() const
{
    if (mode == ModeTop)
        return measnum::FirstOfArea;
    if (mode == ModeBottom)
        return measnum::LastOfArea;
    return every;
}

void CMeasureNumberDialog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.index(kAlignId, alignment);
    // The whole int range is let through, since the step is exchanged in the area modes too. With
    // a step of 0, quantityPicks selects no measure.
    exchange.integer(kEveryId, every, INT_MIN, INT_MAX);
    exchange.integer(kFirstId, first, 0, kFirstMax);
    exchange.text(kFromId, from);
}

void CMeasureNumberDialog::onInitDialog()
{
    DialogBase::onInitDialog();
    // Brings the buttons and the step edit in line with the mode set before the dialog opened,
    // without drawing the focus to the edit.
    chooseMode(mode, false);
}

void CMeasureNumberDialog::chooseMode(int chosen, bool focusEvery)
{
    mode = chosen;
    const int checked = radioOfMode(chosen);
    for (int i = 0; i < static_cast<int>(kModeOfRadio.size()); ++i)
        controlAs<QRadioButton>(kTopId + i)->setChecked(i == checked);
    QWidget* every = control(kEveryId);
    // Enabling comes before the focus, as a disabled widget cannot take it.
    every->setEnabled(chosen == ModeEvery);
    if (chosen == ModeEvery && focusEvery)
        every->setFocus(Qt::OtherFocusReason);
}

void RunMeasureNumbersCommand(CTirvonDoc& doc, platform::DialogRunner& runner, platform::Prompts& prompts)
{
    CMeasureNumberDialog dialog(prompts);
    dialog.SetFormat(GetDocumentMeasureNumberFormat(doc));
    dialog.from = MeasureNumberingStartText(doc);
    if (runner.runModal(dialog) != platform::kIdOk)
        return;
    // The values fill SMeasureNumbering by position. Its first three members are all int, so a
    // changed order would still compile and mix them up.
    ApplyMeasureNumbering(doc, {dialog.alignment, dialog.GetQuantity(), dialog.first, dialog.from});
}

} // namespace commands
