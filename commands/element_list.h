// The element list window "Element list" (dialog 135): a modeless tool
// window of a score view that lists the score's elements under a filter
// (all, general, template, the selection, or one part) and modifies,
// inserts and removes them one at a time through the element property
// dialog. The rows and the edits are those of commands/element_list_rows.h;
// this is the window around them. Each view owns one for its whole life:
// closing only hides it.
#pragma once

#include "commands/element_list_rows.h"
#include "platform/qt_dialog_base.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QTableView;

namespace platform {
class Settings;
}

namespace commands {

class CElemListModel;

// What the window needs of its view; the references must outlive it.
struct SElementListServices {
    CTirvonDoc& doc;
    platform::Prompts& prompts;
    platform::DialogRunner& dialogs;
    // The view's measure layout; null or empty while there is none.
    std::function<const CVisMeasCreator*()> measures;
    // The name of General MIDI program 0..127; empty shows the description.
    std::function<std::string(int program)> programName{};
    std::function<void()> rebuild{};             // lays the whole score out again
    std::function<void()> rebuildDrawObjects{};  // builds the view's draw objects again
    std::function<void()> updateAllViews{};      // every view of the document, hint 0
    // Appends one line to the window-closing log.
    std::function<void(std::string_view tag, const QWidget* window, int detail)> log{};
    // Keeps the window's place and visibility under "elemlist"; null keeps nothing.
    platform::Settings* settings = nullptr;
};

class CElemList final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 135;
    static constexpr int kCloseId = 1;
    static constexpr int kRemoveId = 1509;
    static constexpr int kModifyId = 1510;
    static constexpr int kInsertId = 1508;
    static constexpr int kFilterId = 1008;
    static constexpr int kListId = 1020;
    static constexpr int kCountId = 1141;

    explicit CElemList(SElementListServices services, QWidget* parent = nullptr);
    ~CElemList() override;

    // Restores the place and visibility the window had when its view last
    // closed; false when none was kept.
    bool RestorePlacement();

    // Rebuilds the rows under `filter` (the list's current one when
    // negative) and selects (part, element), -1 for none; nothing happens
    // while the score has no measures or no parts.
    void Fill(int filter, int part, int element);
    // The filter's selection changed: logs it and refreshes.
    void OnFilterChanged();
    // The score changed: fills again, keeping the element of the first
    // selected row selected.
    void Refresh();
    // Shows the element, switching a general, template or part filter to its part.
    void ShowElement(int part, int element);

    void OnModify();
    void OnInsert();
    void OnRemove();

    int CurrentFilter() const;
    const std::vector<SElemMerg>& Rows() const;
    // The selected rows in list order.
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    QTableView& List() const;

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillFilters(int filter);
    bool canFill() const;
    // Every view updates; meanwhile Refresh leaves the list as it is.
    void updateViews();
    void refreshAfterEdit(int part, int element);
    void log(std::string_view tag, int detail);
    // The property dialog on `element`; true for OK, with the result in it.
    bool editElement(CMIDIevent& element, int part);
    void savePlacement();

    SElementListServices services_;
    CElemListModel* model_;  // owned by the list
    bool closing_ = false;
    bool updatingViews_ = false;
};

} // namespace commands
