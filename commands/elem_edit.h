// The element property dialog "Modify music element" (dialog 221): one score
// element of any kind, or the common fields of several selected notes, edited
// on the property page of its kind. The dialog adds the fields every kind
// shares (the tick as a position text and the style profile), a list of
// kinds through which the element may become another kind, and the buttons
// that end it.
//
// The dialog changes the document only through the profile button ("..."),
// which edits the chosen profile element in a nested dialog as an undo step
// of its own. Callers open their own step, clone the element, let
// ApplyToEvent write the result into the clone and put the clone into the
// score. The profile button may have replaced an element of part 0 in the
// meantime, so callers find their element again by its address, not by an
// index taken before the dialog ran.
#pragma once

#include "commands/property_pages_base.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTirvonDoc;
class CVisMeasCreator;

namespace commands {

class CPP_Note;
class CProfileComboBox;

// What the dialog needs beyond the document; the references must outlive it.
struct SElemEditServices {
    platform::Prompts& prompts;
    // Runs the object position dialog of the pages and the nested profile dialog.
    platform::DialogRunner& dialogs;
    // The name of General MIDI program 0..127 (the player's list); null shows numbers.
    std::function<std::string(int program)> programName;
};

class CElemEdit final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 221;
    static constexpr int kTickId = 1117;
    static constexpr int kProfileId = 1191;
    static constexpr int kProfileButtonId = 1001;
    static constexpr int kFrameId = 1214;
    static constexpr int kTypeListId = 1007;
    // Results of the dialog beside OK and Cancel; also the ids of their buttons.
    static constexpr int kIdPrevious = 3;  // the button is always hidden
    static constexpr int kIdNext = 4;      // the button is always hidden
    static constexpr int kIdDelete = 1507;

    // `doc` and `measures` may be null (not owned; they must outlive the
    // dialog): without a document the profile is neither shown nor written,
    // without a measure layout the tick.
    CElemEdit(CTirvonDoc* doc, const CVisMeasCreator* measures, SElemEditServices services, QWidget* parent = nullptr);
    ~CElemEdit() override;

    // The element shown; borrowed, it must be set before the dialog shows.
    void SetEvent(CMIDIevent* element) { element_ = element; }

    // Set before the dialog shows. A part caption gives the title "Change
    // %1 in part %2". Without the kind choice only the page of the
    // element's own kind is made and Delete shows. A note count above 1
    // edits that many selected notes at once (multi-note mode).
    std::string partCaption;
    bool kindChoice = true;
    bool tickEditable = true;
    int noteCount = 0;

    // Shows the dialog through `runner`: kIdOk, kIdCancel, kIdDelete (the
    // caller deletes the element), kIdPrevious or kIdNext.
    int DoModal(platform::DialogRunner& runner);

    // Writes the result into `element` (a clone of the edited element, or a
    // fresh note in multi-note mode): the chosen kind, the page's fields,
    // and, but for a profile element, the tick and the profile name.
    void ApplyToEvent(CMIDIevent& element);
    // In multi-note mode the fields the user changed (tn_note_field bits),
    // with the profile bit when the profile choice changed; else 0.
    int GetChangedFieldMask() const;

    // Adds the page of `kind` to the list (the dialog takes it); without
    // the kind choice only the page of the element's own kind is taken.
    void AddPage(std::uint16_t kind, int dialogId, std::unique_ptr<CPPDialog> page);

    // Enter (kIdOk) or Escape (kIdCancel) inside a page: OK retrieves the
    // page's and the dialog's fields and ends the dialog when both pass.
    void EndFromPage(int result);

    // The attribute dump of the element (Shift+OK, a double click on the page frame).
    void ShowAttributeDump();

    // The listed kinds in list order, the selected row and its page.
    std::vector<std::uint16_t> ListedKinds() const;
    int CurrentRow() const { return currentIndex_; }
    CPPDialog* CurrentPage() const;
    CProfileComboBox& ProfileCombo() const;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SEventItem {
        std::uint16_t kind;
        int dialogId;
        CPPDialog* page;  // owned by the page frame
    };

    void buildControls();
    void registerPages();
    void fitTypeList();
    void loadElement();
    void showPage(int index);
    void enterMultiNoteMode();
    bool hasMeasures() const;
    bool retrieveFields();
    void endAfterRetrieving(int result);
    void editProfile();
    std::string profileTitle() const;

    CTirvonDoc* doc_;
    const CVisMeasCreator* measures_;
    SElemEditServices services_;
    SPageServices pageServices_;
    CMIDIevent* element_ = nullptr;
    std::string tickText_;
    int currentIndex_ = -1;
    bool multiNote_ = false;
    bool profileChanged_ = false;
    CPP_Note* notePage_ = nullptr;  // the page switched into multi-note mode
    std::vector<SEventItem> records_;
};

} // namespace commands
