// The page contract of the element property dialog: every element kind is
// edited on a child dialog that fills itself from an element and writes
// itself back into one. Enter and Escape inside a page end the whole dialog.
#pragma once

#include "commands/dialog_texts.h"
#include "model/element.h"
#include "model/text_conventions.h"
#include "platform/qt_dialog_base.h"

#include <functional>
#include <string>

class QGridLayout;
class QLineEdit;

namespace commands {

class CElemEdit;

// What the pages need beyond their element; the references must outlive the pages.
struct SPageServices {
    platform::Prompts& prompts;       // the messages of failed checks
    platform::DialogRunner& dialogs;  // the object position dialog
    STextConventions texts;           // units of lengths and positions
    // The name of General MIDI program 0..127; without it the program number
    // (program + 1) is shown.
    std::function<std::string(int program)> programName;
};

class CPPDialog : public platform::DialogBase {
public:
    CPPDialog(int dialogId, platform::Prompts& prompts);

    // Fills the page's fields from the element and shows them; no checks.
    virtual void LoadFromEvent(CMIDIevent& element) = 0;
    // Writes the page's fields into the element (the fields were retrieved
    // and checked before); fields the page does not name keep their values.
    virtual void SaveToEvent(CMIDIevent& element) = 0;

    // The hosting dialog, set when the page is added; not owned.
    void SetOwner(CElemEdit* owner) { owner_ = owner; }
    CElemEdit* Owner() const { return owner_; }

protected:
    // The page's fields are loaded by LoadFromEvent, not when it first shows.
    void onInitDialog() override {}
    void keyPressEvent(QKeyEvent* event) override;

    // The page's layout: a grid of fields at its top.
    QGridLayout* addGrid();
    // A line edit under `id` with its label in `row` of `grid` at `column`
    // (label) and column + 1 (edit); `chars` wide, or stretching when 0.
    QLineEdit* addEdit(QGridLayout& grid, int row, int column, int id, int label, int chars = 0);
    // A push button that Enter does not press (Enter ends the dialog).
    QPushButton* addButton(int id, int label);

private:
    CElemEdit* owner_ = nullptr;
};

// A text typed into a Qt widget as the program's narrow text (the way there
// is ShownText of commands/dialog_texts.h).
std::string TypedText(const QString& text);

} // namespace commands
