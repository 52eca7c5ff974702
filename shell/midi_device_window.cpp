/*
 * Shows the MIDI device choice as a Qt window, with the state of the choice held by a separate
 * logic object. The constructor builds the two lists and the check box and registers each under
 * its control id, by which the other methods find it again. onInitDialog() fills the controls from
 * the logic and onOk() hands the user's choices back to it. The runner builds a window for one
 * modal run and reports whether it ended with OK.
 */
#include "shell/midi_device_window.h"

#include "platform/text_encoding.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace shell {
namespace {

QString fromCp1252(std::string_view text)
{
    return QString::fromStdString(platform::cp1252ToUtf8(text));
}

// Clears first, so a refill does not append. The index is set after the entries because it must
// name an existing row; -1 leaves the box with no selection.
void fillList(QComboBox& box, const CMidiDevDialog::DeviceList& list)
{
    box.clear();
    for (const std::string& entry : list.entries)
        box.addItem(fromCp1252(entry));
    box.setCurrentIndex(list.selection);
    box.setEnabled(list.enabled);
}

} // namespace

CMidiDeviceWindow::CMidiDeviceWindow(CMidiDevDialog& logic, platform::Prompts& prompts, QWidget* parent)
    : DialogBase(CMidiDevDialog::kDialogId, prompts, parent), logic_(logic)
{
    setWindowTitle(fromCp1252(CMidiDevDialog::kTitle));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(fromCp1252(CMidiDevDialog::kGroupText), this);
    auto* form = new QFormLayout(group);
    auto* input = new QComboBox(group);
    auto* output = new QComboBox(group);
    input->setMinimumWidth(260);
    form->addRow(fromCp1252(CMidiDevDialog::kInputLabel), input);
    form->addRow(fromCp1252(CMidiDevDialog::kOutputLabel), output);
    auto* audition = new QCheckBox(fromCp1252(CMidiDevDialog::kAuditionText), this);
    addControl(CMidiDevDialog::kInputListId, input);
    addControl(CMidiDevDialog::kOutputListId, output);
    addControl(CMidiDevDialog::kAuditionCheckId, audition);
    layout->addWidget(group);
    layout->addWidget(audition);
    layout->addWidget(makeOkCancelButtons());
}

// The logic goes first: the lists and the check mark are read from it only after its own
// initialisation.
void CMidiDeviceWindow::onInitDialog()
{
    logic_.OnInitDialog();
    fillList(*controlAs<QComboBox>(CMidiDevDialog::kInputListId), logic_.List(CMidiDevDialog::Kind::Input));
    fillList(*controlAs<QComboBox>(CMidiDevDialog::kOutputListId), logic_.List(CMidiDevDialog::Kind::Output));
    controlAs<QCheckBox>(CMidiDevDialog::kAuditionCheckId)->setChecked(logic_.AuditionChecked());
}

void CMidiDeviceWindow::onOk()
{
    // All three choices must reach the logic before its OnOK() runs. A list with nothing selected
    // passes -1.
    logic_.Select(CMidiDevDialog::Kind::Input, controlAs<QComboBox>(CMidiDevDialog::kInputListId)->currentIndex());
    logic_.Select(CMidiDevDialog::Kind::Output, controlAs<QComboBox>(CMidiDevDialog::kOutputListId)->currentIndex());
    logic_.SetAuditionChecked(controlAs<QCheckBox>(CMidiDevDialog::kAuditionCheckId)->isChecked());
    logic_.OnOK();
}

bool CMidiDeviceDialogRunner::Run(CMidiDevDialog& dialog)
{
    CMidiDeviceWindow window(dialog, prompts_, QApplication::activeWindow());
    return dialogs_.runModal(window) == platform::kIdOk;
}

} // namespace shell
