// The base of the program's dialogs: Qt layouts, every control registered
// under its numeric control id, and a data exchange between the controls and
// the dialog's fields. OK first saves and checks every field; a failed check
// shows the standard message, puts the focus on the control and keeps the
// dialog open. Modal dialogs run through a DialogRunner, so tests answer them
// as they answer message boxes.
#pragma once

#include "platform/prompts.h"

#include <QDialog>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;

namespace str {
// "Please enter an integer between %1 and %2."
constexpr int DialogIntegerRange = 61750;
// "Please enter an integer."
constexpr int DialogInteger = 61751;
// "Please enter a number between %1 and %2."
constexpr int DialogRealRange = 61752;
// "Please enter a number."
constexpr int DialogReal = 61753;
} // namespace str

namespace platform {

// The standard ids of the OK and Cancel buttons, and the results of a dialog.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

class DataExchange;

class DialogBase : public QDialog {
public:
    // `prompts` (not owned) shows the failed checks; it must outlive the dialog.
    DialogBase(int dialogId, Prompts& prompts, QWidget* parent = nullptr);

    int dialogId() const { return dialogId_; }

    // Registers a control under its id (the dialog's layouts own it).
    void addControl(int id, QWidget* control);
    QWidget* control(int id) const;
    template <typename Control>
    Control* controlAs(int id) const
    {
        return dynamic_cast<Control*>(control(id));
    }

    // Controls to fields (saving false) or fields from the controls with their
    // checks (saving true); false when a check failed, after its message.
    bool updateData(bool saving);

    // Presses the button registered under `id` as a click would: OK checks and
    // closes with kIdOk, Cancel closes with kIdCancel, other buttons click.
    void pressButton(int id);

    // The result of the last run: kIdOk, kIdCancel, or 0 while open.
    int resultId() const { return resultId_; }

    void accept() override;
    void reject() override;

protected:
    // The exchange of the dialog's fields; called by updateData.
    virtual void doDataExchange(DataExchange& exchange);
    // Called once the controls are built, before the dialog shows: loads the fields.
    virtual void onInitDialog();
    // OK after a successful check.
    virtual void onOk() {}

    // Closes the dialog with a result of its own (a third way out beside OK
    // and Cancel); the caller has saved and checked what it needs.
    void endWith(int resultId);

    // Makes OK (kIdOk) and Cancel (kIdCancel) buttons; the caller lays them out.
    QWidget* makeOkCancelButtons();

    void showEvent(QShowEvent* event) override;

private:
    friend class DataExchange;
    int dialogId_;
    Prompts& prompts_;
    std::map<int, QWidget*> controls_;
    bool initialised_ = false;
    int resultId_ = 0;
};

// One direction of the exchange. A failed check stops the exchange: later
// calls do nothing.
class DataExchange {
public:
    DataExchange(DialogBase& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

    bool saving() const { return saving_; }
    bool failed() const { return failed_; }

    // A line edit's or a multi-line edit's text (Windows-1252).
    void text(int id, std::string& value);
    // A line edit or spin box holding an integer in min..max.
    void integer(int id, int& value, int min, int max);
    // A line edit holding a decimal number (C locale) in min..max.
    void real(int id, double& value, double min, double max);
    void check(int id, bool& value);
    // The index of the checked radio button among those registered from firstId on, -1 for none.
    void radio(int firstId, int count, int& index);
    // The selected index of a combo box or list widget; -1 for none.
    void index(int id, int& value);
    // A combo box's text: the typed text, or the selected entry's.
    void comboText(int id, std::string& value);

    // A check of the dialog's own failed: shows the message, puts the focus
    // on the control and stops the exchange.
    void fail(int id, unsigned stringId, std::initializer_list<std::string> arguments);

private:
    QWidget& controlOrThrow(int id) const;

    DialogBase& dialog_;
    bool saving_;
    bool failed_ = false;
};

// Runs modal dialogs: the real one runs the event loop, tests answer.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows the dialog modally; its result id.
    virtual int runModal(DialogBase& dialog) = 0;
};

class QtDialogRunner final : public DialogRunner {
public:
    int runModal(DialogBase& dialog) override;
};

// The test double: each run shows the dialog offscreen, hands it to the next
// scripted answer (which sets controls and presses buttons) and returns its
// result; without an answer it presses Cancel. Keeps the ids of the dialogs run.
class ScriptedDialogRunner final : public DialogRunner {
public:
    using Answer = std::function<void(DialogBase&)>;
    void script(Answer answer) { answers_.push_back(std::move(answer)); }
    int runModal(DialogBase& dialog) override;
    const std::vector<int>& dialogsRun() const { return run_; }

private:
    std::vector<Answer> answers_;
    std::vector<int> run_;
};

} // namespace platform
