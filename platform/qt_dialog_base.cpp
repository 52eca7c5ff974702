/*
 * Runs dialogs whose controls are found by number and whose values travel through one exchange
 * routine in both directions. The first show fills the controls from the values; accepting reads
 * them back and closes the dialog only if no exchange failed. A failed exchange shows a message,
 * moves the focus to its control and turns the remaining exchanges into no-ops, so the user sees
 * one message at a time. The runners either execute the dialog modally or feed it scripted
 * answers, and both report a result id.
 */
#include "platform/qt_dialog_base.h"

#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace platform {
namespace {

// Strings on the program's side are in code page 1252, so they go through UTF-8 on their way to Qt
// and back.
QString toQt(const std::string& text)
{
    return QString::fromStdString(cp1252ToUtf8(text));
}

std::string fromQt(const QString& text)
{
    return utf8ToCp1252(text.toStdString());
}

// The whole text, blanks around it aside, as a decimal integer.
std::optional<int> parseInteger(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars accepts a minus sign but no plus sign, so "+5" needs its sign skipped.
    if (*begin == '+')
        ++begin;
    int value = 0;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    // The error covers text without digits and values outside int; the pointer test refuses
    // trailing characters, so "12a" is no number although 12 was read.
    if (error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// The whole text, blanks around it aside, as a decimal number.
std::optional<double> parseReal(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const std::string_view number(text.data() + first, text.find_last_not_of(" \t") + 1 - first);
    std::size_t consumed = 0;
    const double value = atofCompat(number, &consumed);
    if (consumed != number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

DialogBase::DialogBase(int dialogId, Prompts& prompts, QWidget* parent)
    : QDialog(parent), dialogId_(dialogId), prompts_(prompts)
{
}

void DialogBase::addControl(int id, QWidget* control)
{
    if (control == nullptr)
        throw std::invalid_argument("a dialog control cannot be null");
    // Adding an id again makes it refer to the later control.
    controls_[id] = control;
}

QWidget* DialogBase::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

bool DialogBase::updateData(bool saving)
{
    // Values are taken one by one in the order doDataExchange names them, so after a failure the
    // values before the failing one have already been written.
    DataExchange exchange(*this, saving);
    doDataExchange(exchange);
    return !exchange.failed();
}

void DialogBase::pressButton(int id)
{
    // OK and Cancel call the dialog directly and so work even when no buttons are registered for
    // them. Other ids must belong to a registered button.
    if (id == kIdOk) {
        accept();
        return;
    }
    if (id == kIdCancel) {
        reject();
        return;
    }
    if (auto* button = controlAs<QAbstractButton>(id))
        button->click();
    else
        throw std::invalid_argument("the dialog has no button of that id");
}

void DialogBase::accept()
{
    // On failure the dialog stays open for a correction. Otherwise onOk runs with the values
    // already taken and the dialog still open, and the result id is set before QDialog::accept
    // ends the modal loop.
    if (!updateData(true))
        return;
    onOk();
    resultId_ = kIdOk;
    QDialog::accept();
}

void DialogBase::reject()
{
    // Cancelling exchanges no data, so the values stay as they were.
    resultId_ = kIdCancel;
    QDialog::reject();
}

void DialogBase::endWith(int resultId)
{
    // Closes with any result id, without reading the controls or calling onOk.
    resultId_ = resultId;
    done(resultId);
}

void DialogBase::doDataExchange(DataExchange&) {}

void DialogBase::onInitDialog()
{
    updateData(false);
}

QWidget* DialogBase::makeOkCancelButtons()
{
    // The box is a child of the dialog, which deletes it. Registering both buttons lets them be
    // found by id like the other controls.
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    addControl(kIdOk, box->button(QDialogButtonBox::Ok));
    addControl(kIdCancel, box->button(QDialogButtonBox::Cancel));
    connect(box, &QDialogButtonBox::accepted, this, &DialogBase::accept);
    connect(box, &QDialogButtonBox::rejected, this, &DialogBase::reject);
    return box;
}

void DialogBase::showEvent(QShowEvent* event)
{
    // Only the first show initialises; showing a hidden dialog again keeps what the user entered.
    // A result id of 0 means that the dialog has not ended yet.
    if (!initialised_) {
        initialised_ = true;
        resultId_ = 0;
        onInitDialog();
    }
    QDialog::showEvent(event);
}

QWidget& DataExchange::controlOrThrow(int id) const
{
    QWidget* control = dialog_.control(id);
    if (control == nullptr)
        throw std::invalid_argument("the dialog has no control of that id");
    return *control;
}

void DataExchange::fail(int id, unsigned stringId, std::initializer_list<std::string> arguments)
{
    failed_ = true;
    // The views point into the caller's argument strings, which live until this call returns.
    std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::string text = loadString(stringId);
    // Only the range messages carry arguments, the lower and the upper limit; other messages are
    // shown as loaded.
    if (views.size() == 2)
        text = formatMessage(text, {views[0], views[1]});
    // The message comes before the focus change, so the focus ends up in the offending control,
    // with a line edit's text selected for overtyping.
    dialog_.prompts_.show(text, PromptIcon::Warning);
    QWidget& control = controlOrThrow(id);
    control.setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(&control))
        edit->selectAll();
}

void DataExchange::text(int id, std::string& value)
{
    if (failed_)
        return;
    QWidget& control = controlOrThrow(id);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(&control)) {
        if (saving_)
            value = fromQt(lines->toPlainText());
        else
            lines->setPlainText(toQt(value));
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(&control);
    if (edit == nullptr)
        throw std::invalid_argument("text exchange needs a line edit or a multi-line edit");
    if (saving_)
        value = fromQt(edit->text());
    else
        edit->setText(toQt(value));
}

void DataExchange::integer(int id, int& value, int min, int max)
{
    if (failed_)
        return;
    QWidget& control = controlOrThrow(id);
    auto* spin = qobject_cast<QSpinBox*>(&control);
    auto* edit = qobject_cast<QLineEdit*>(&control);
    if (spin == nullptr && edit == nullptr)
        throw std::invalid_argument("integer exchange needs a line edit or a spin box");
    if (!saving_) {
        if (spin != nullptr)
            spin->setValue(value);
        else
            edit->setText(QString::number(value));
        return;
    }
    // A spin box always yields a number, so only a line edit can fail to parse. The range is
    // checked for both: with limits 1 and 99, an entry of 120 brings the range message and leaves
    // value unchanged.
    const std::optional<int> read
        = spin != nullptr ? std::optional<int>(spin->value()) : parseInteger(fromQt(edit->text()));
    if (!read) {
        fail(id, str::DialogInteger, {});
        return;
    }
    if (*read < min || *read > max) {
        fail(id, str::DialogIntegerRange, {std::to_string(min), std::to_string(max)});
        return;
    }
    value = *read;
}

void DataExchange::real(int id, double& value, double min, double max)
{
    if (failed_)
        return;
    auto* edit = qobject_cast<QLineEdit*>(&controlOrThrow(id));
    if (edit == nullptr)
        throw std::invalid_argument("real exchange needs a line edit");
    if (!saving_) {
        // "%g" shows at most six significant digits, so 0.1234567 appears as 0.123457.
        edit->setText(QString::fromStdString(cformat("%g", value)));
        return;
    }
    const std::optional<double> read = parseReal(fromQt(edit->text()));
    if (!read) {
        fail(id, str::DialogReal, {});
        return;
    }
    // Both limits are allowed values. NaN would slip through these comparisons, but parseReal has
    // already refused it.
    if (*read < min || *read > max) {
        fail(id, str::DialogRealRange, {cformat("%g", min), cformat("%g", max)});
        return;
    }
    value = *read;
}

void DataExchange::check(int id, bool& value)
{
    if (failed_)
        return;
    auto* box = qobject_cast<QAbstractButton*>(&controlOrThrow(id));
    if (box == nullptr)
        throw std::invalid_argument("check exchange needs a button");
    if (saving_)
        value = box->isChecked();
    else
        box->setChecked(value);
}

void DataExchange::radio(int firstId, int count, int& index)
{
    if (failed_)
        return;
    // Stays -1 when no button of the group is checked.
    if (saving_)
        index = -1;
    for (int i = 0; i < count; ++i) {
        // The group's ids must be consecutive: with firstId 100 and count 3, a checked button 102
        // gives index 2.
        auto* button = qobject_cast<QAbstractButton*>(&controlOrThrow(firstId + i));
        if (button == nullptr)
            throw std::invalid_argument("radio exchange needs buttons");
        if (saving_ && button->isChecked())
            index = i;
        else if (!saving_)
            button->setChecked(i == index);
    }
}

void DataExchange::index(int id, int& value)
{
    if (failed_)
        return;
    QWidget& control = controlOrThrow(id);
    // An index of -1 stands for no selection, in combo boxes and lists alike.
    if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        if (saving_)
            value = combo->currentIndex();
        else
            combo->setCurrentIndex(value);
    } else if (auto* list = qobject_cast<QListWidget*>(&control)) {
        if (saving_)
            value = list->currentRow();
        else
            list->setCurrentRow(value);
    } else {
        throw std::invalid_argument("index exchange needs a combo box or a list");
    }
}

void DataExchange::comboText(int id, std::string& value)
{
    if (failed_)
        return;
    auto* combo = qobject_cast<QComboBox*>(&controlOrThrow(id));
    if (combo == nullptr)
        throw std::invalid_argument("combo text exchange needs a combo box");
    // Loading into an editable combo box sets its edit text; otherwise it selects the matching
    // entry and changes nothing if there is none.
    if (saving_)
        value = fromQt(combo->currentText());
    else
        combo->setCurrentText(toQt(value));
}

int QtDialogRunner::runModal(DialogBase& dialog)
{
    dialog.exec();
    // The return value of exec is ignored in favour of the dialog's own id; a dialog closed
    // without setting one counts as cancelled.
    return dialog.resultId() == 0 ? kIdCancel : dialog.resultId();
}

int ScriptedDialogRunner::runModal(DialogBase& dialog)
{
    run_.push_back(dialog.dialogId());
    // Showing does not block, but it triggers the first-show initialisation, so the controls are
    // filled before the answer touches them.
    dialog.show();
    // Without a prepared answer the dialog is cancelled, so a scripted run never waits for a user.
    if (answers_.empty()) {
        dialog.pressButton(kIdCancel);
    } else {
        // The answer leaves the queue before it runs, so a further dialog opened by it takes the
        // next answer.
        Answer answer = std::move(answers_.front());
        answers_.erase(answers_.begin());
        answer(dialog);
    }
    // Closes a dialog that the answer left open; its id is then still 0 and is reported as Cancel.
    dialog.hide();
    return dialog.resultId() == 0 ? kIdCancel : dialog.resultId();
}

} // namespace platform
