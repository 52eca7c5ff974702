/*
 * Runs two input dialogs whose public members carry the values in before showing and out after OK.
 * The new-staff dialog builds its list of parts in the constructor, fills the combos in
 * onInitDialog and moves values both ways in doDataExchange, which also checks them. Its getters
 * then turn the stored indices into a part and a line of staff setup text, so they are meant to be
 * called after a successful save. The chord dialog moves a single text and manages the cursor in
 * its edit.
 */
#include "commands/staff_chord_dialogs.h"

#include "commands/dialog_texts.h"
#include "commands/staff_chord_string_ids.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "platform/text_encoding.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace commands {
namespace {

// The order must match GridPedal to GridStradella: the combo index of a name is stored as
// gridIndex and also picks the slot width from gridSizes_.
constexpr std::array<int, 5> kGridNames{
    str::GridPedal, str::GridKeyboard, str::GridSolo, str::GridBig, str::GridStradella};

std::string trimmed(const std::string& value)
{
    // Strips spaces and tabs only. For "  Solo " the first kept position is 2 and the last 5, so 5
    // + 1 - 2 = 4 characters remain. A blank text has to leave early, since npos is no valid start
    // for substr.
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return value.substr(first, value.find_last_not_of(" \t") + 1 - first);
}

} // namespace

CAddBarDialog::CAddBarDialog(const std::array<int, 5>& gridSizes, const std::vector<std::string>& partNames,
    platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), gridSize(gridSizes[GridKeyboard]), gridSizes_(gridSizes)
{
    // entries_ and entryParts_ run in parallel and must grow together. With the parts "Right" and
    // "Left" they become Right, Left, Pedal and 1, 2, -1. If a part is already called "pedal" in
    // any case, no extra entry is added and that part keeps its real index.
    const std::string pedal = platform::loadString(str::PedalPartEntry);
    bool hasPedal = false;
    for (std::size_t i = 0; i < partNames.size(); ++i) {
        entries_.push_back(partNames[i]);
        entryParts_.push_back(static_cast<int>(i) + 1);
        hasPedal = hasPedal || platform::equalNoCase(partNames[i], pedal);
    }
    if (!hasPedal) {
        entries_.push_back(pedal);
        entryParts_.push_back(-1);
    }
    // One past the last entry stands for "new", which is in the combo but not in entries_. In the
    // example above that is 3.
    partEntry = static_cast<int>(entries_.size()); // the "new" entry

    setWindowTitle(DialogText(str::AddBarTitle));
    auto* type = new QGroupBox(DialogText(str::AddBarType), this);
    auto* typeLayout = new QHBoxLayout(type);
    for (const auto& [id, label, value] : {std::tuple{kPianoId, str::AddBarPiano, 0},
             std::tuple{kStradellaId, str::AddBarStradella, 1}}) {
        auto* radio = new QRadioButton(DialogText(label), this);
        addControl(id, radio);
        typeLayout->addWidget(radio);
        // QRadioButton sends clicked for the user's action but not for setChecked, so writing the
        // buttons in doDataExchange does not lead back into chooseKind.
        connect(radio, &QRadioButton::clicked, this, [this, value = value] { chooseKind(value); });
    }
    auto* fields = new QGridLayout;
    auto* nameEdit = new QLineEdit(this);
    auto* parts = new QComboBox(this);
    auto* grids = new QComboBox(this);
    addControl(kNameId, nameEdit);
    addControl(kPartId, parts);
    addControl(kGridId, grids);
    const std::pair<int, QWidget*> rows[] = {
        {str::AddBarName, nameEdit}, {str::AddBarPart, parts}, {str::AddBarGrid, grids}};
    int row = 0;
    for (const auto& [label, control] : rows) {
        fields->addWidget(new QLabel(DialogText(label), this), row, 0);
        fields->addWidget(control, row++, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeOkCancelButtons());
    // The OK button reads "Add".
    if (auto* add = qobject_cast<QPushButton*>(control(platform::kIdOk)))
        add->setText(DialogText(str::AddBarAdd));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(type);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAddBarDialog::onInitDialog()
{
    // The combos need their items before an index can be shown in them, so both are filled ahead
    // of the base class call. "new" goes last to land on the index entries_.size().
    auto* grids = controlAs<QComboBox>(kGridId);
    for (const int label : kGridNames)
        grids->addItem(DialogText(label));
    auto* parts = controlAs<QComboBox>(kPartId);
    for (const std::string& entry : entries_)
        parts->addItem(QString::fromStdString(platform::cp1252ToUtf8(entry)));
    parts->addItem(DialogText(str::NewPartEntry));
    DialogBase::onInitDialog();
}

void CAddBarDialog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kNameId, name);
    exchange.index(kPartId, partEntry);
    exchange.index(kGridId, gridIndex);
    if (!exchange.saving()) {
        controlAs<QRadioButton>(kPianoId)->setChecked(kind == 0);
        controlAs<QRadioButton>(kStradellaId)->setChecked(kind == 1);
        return;
    }
    // partEntry may equal entries_.size(), the "new" entry, but not exceed it. The grid index is
    // checked before it is used on gridSizes_.
    if (exchange.failed() || gridIndex < 0 || gridIndex > GridStradella || partEntry < 0
        || partEntry > static_cast<int>(entries_.size())) {
        exchange.fail(kGridId, str::AddBarBadName, {});
        return;
    }
    gridSize = gridSizes_[static_cast<std::size_t>(gridIndex)];
    // Trimming comes first so that a name of blanks counts as empty.
    name = trimmed(name);
    // The name goes into the staff setup text, whose separators it must not hold.
    if (name.empty() || name.find_first_of(":,") != std::string::npos)
        exchange.fail(kNameId, str::AddBarBadName, {});
}

void CAddBarDialog::chooseKind(int newKind)
{
    // Reading the controls first keeps the part the user picked; without it the write at the end
    // would put back the old one. Name and grid are then replaced by the defaults of the new kind,
    // whatever was typed.
    updateData(true);
    kind = newKind;
    name = newKind == 0 ? "Piano" : "Stradella";
    gridIndex = newKind == 0 ? GridKeyboard : GridStradella;
    updateData(false);
}

std::string CAddBarDialog::GetBarDefinition() const
{
    // A name "Lead" on the solo grid with slot width 50 gives "Lead,C3,E4,1000,50"; as stradella
    // it gives "Lead,ACC,1000,50". For a piano keyboard, grids other than pedal and solo share the
    // range C1 to B4.
    if (kind == 1)
        return platform::cformat("%s,ACC,1000,%d", name.c_str(), gridSize);
    const char* range = gridIndex == GridPedal ? "C1,B2" : gridIndex == GridSolo ? "C3,E4" : "C1,B4";
    return platform::cformat("%s,%s,1000,%d", name.c_str(), range, gridSize);
}

bool CAddBarDialog::IsNewPart() const
{
    return GetPartIndex() < 0;
}

std::string CAddBarDialog::GetPartName() const
{
    // The "new" entry has no stored name, so the staff name typed by the user also names the part.
    if (partEntry < 0 || partEntry >= static_cast<int>(entries_.size()))
        return name;
    return entries_[static_cast<std::size_t>(partEntry)];
}

int CAddBarDialog::GetPartIndex() const
{
    if (partEntry < 0 || partEntry >= static_cast<int>(entries_.size()))
        return -1;
    return entryParts_[static_cast<std::size_t>(partEntry)];
}

CInsertChordDialog::CInsertChordDialog(platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent)
{
    setWindowTitle(DialogText(str::InsertChordTitle));
    auto* edit = new QLineEdit(this);
    edit->setMinimumWidth(fontMetrics().averageCharWidth() * 20);
    edit->installEventFilter(this);
    addControl(kChordId, edit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CInsertChordDialog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kChordId, chord);
}

// Runs at every focus gain, not just the first, and moves the cursor without extending a
// selection.
bool CInsertChordDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Typing goes on after the character already there.
    if (event->type() == QEvent::FocusIn && watched == control(kChordId))
        controlAs<QLineEdit>(kChordId)->end(false);
    return DialogBase::eventFilter(watched, event);
}

} // namespace commands
