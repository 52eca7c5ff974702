// The object position dialog (dialog 277): one element position (reference,
// x and y words) edited on one tab per kind of reference (note, system,
// staff, stem, page) and optionally "From profile". The property pages and
// the page setup reach it through EditObjPos.
#pragma once

#include "model/length_text.h"
#include "model/objpos.h"
#include "platform/qt_dialog_base.h"

#include <array>
#include <string>
#include <vector>

class QTabWidget;

namespace commands {

class CObjPosDialog;

// One tab: a child dialog with the controls of its kind of reference.
class CObjPosPage final : public platform::DialogBase {
public:
    static constexpr int kHorizontalId = 1029;
    static constexpr int kVerticalId = 1001;
    static constexpr int kHorizontalUnitId = 1002;
    static constexpr int kVerticalUnitId = 1003;
    static constexpr int kNoteId = 1130;
    static constexpr int kPageId = 1119;
    static constexpr int kMirrorId = 1110;
    static constexpr int kEveryOtherId = 1111;
    static constexpr int kTillEndId = 1219;
    static constexpr int kTillId = 1218;
    static constexpr int kTillPageId = 1122;
    static constexpr int kProfileTab = 5;

    CObjPosPage(CObjPosDialog& owner, int tab, MeasurementSystem units, platform::Prompts& prompts);

    // The page's values; the reference offset is the note's key, the start
    // page - 1, or for the staff the horizontal offset.
    struct SValues {
        int subOption = -1;
        std::int32_t refOffset = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool xPercent = false;
        bool yPercent = false;
    };
    void LoadPosition(const SValues& values);
    SValues StorePosition();

    int tab() const { return tab_; }

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildChoices();
    void buildOffsets();
    void buildPageRange();
    void showUnits();
    void tillChanged(int box);
    std::string lengthText(std::int32_t length) const;
    std::int32_t lengthOf(int id) const;

    CObjPosDialog& owner_;
    int tab_;
    MeasurementSystem units_;
    std::vector<int> choiceIds_; // the radio buttons by choice value
    SValues values_;
    std::string noteText_;
    int startPage_ = 0;
};

class CObjPosDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 277;
    static constexpr int kTabsId = 1167;

    CObjPosDialog(MeasurementSystem units, platform::Prompts& prompts, QWidget* parent = nullptr);

    CObjPos position; // set by the caller, rewritten by RunModal on OK

    // Runs the dialog through `runner`; on OK packs the active tab's values
    // into `position` and returns kIdOk, else the result, leaving it alone.
    int RunModal(bool allowProfile, platform::DialogRunner& runner);

    int CurrentTab() const;
    CObjPosPage& Page(int tab) { return *pages_.at(static_cast<std::size_t>(tab)); }

protected:
    void onInitDialog() override;
    void onOk() override;

private:
    void loadSelectedPage();

    bool allowProfile_ = false;
    MeasurementSystem units_;
    platform::Prompts& prompts_;
    std::vector<CObjPosPage*> pages_; // owned by the tab widget
};

// Edits `position` in the dialog: the edit copy goes in, and on OK the
// result comes back. True for OK.
bool EditObjPos(CObjPos& position, bool allowProfile, MeasurementSystem units, platform::DialogRunner& runner,
    platform::Prompts& prompts, QWidget* parent = nullptr);

} // namespace commands
