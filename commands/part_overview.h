// The part overview (dialog 134): a modeless window of one score view that
// lists the parts of its document, selects whole parts by their check boxes,
// and inserts, removes, reorders, changes and merges parts. The part
// settings dialog (19109) edits one part's name, staff, stem side,
// instrument, key offset and MIDI channel.
#pragma once

#include "platform/qt_dialog_base.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CLayoutGenerator;
class CMIDItrack;
class CTirvonDoc;

namespace commands {

// What the part overview needs of its view and the program.
struct SPartOverviewContext {
    CTirvonDoc& doc;
    platform::DialogRunner& runner; // the part settings dialog
    platform::Prompts& prompts;
    // Full re-layout of the view.
    std::function<void()> layOutAgain;
    // Every view of the document repaints (hint 0).
    std::function<void()> updateAllViews;
    // The view's Merge command.
    std::function<void()> merge;
    // Shows the element list on part `part`.
    std::function<void(int part)> showPartInElementList;
    // The General MIDI names of the programs 0..127 (bilingual texts), as the
    // application's player has them; empty names where it has none.
    std::function<std::vector<std::string>()> programNames;
};

// What the part settings dialog edits of a part.
struct SPartSettings {
    std::string name;
    int keyOffset = 0;
    int staffRow = 0;      // band + 2
    int instrumentRow = 0; // program + 1
    int channelRow = 0;    // channel + 1
    bool forceChannel = false;
    int stemSide = 2;      // 1 left, 2 right
};

class CTrackModify final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 19109;
    static constexpr int kNameId = 1036;
    static constexpr int kKeyOffsetId = 1038;
    static constexpr int kStaffId = 1034;
    static constexpr int kInstrumentId = 1037;
    static constexpr int kChannelId = 1009;
    static constexpr int kForceId = 1258;
    static constexpr int kLeftId = 1029;
    static constexpr int kRightId = 1030;

    // `bandNames` are the staff rows from "(Automatic)" on; `programNames`
    // the 128 program names.
    CTrackModify(std::vector<std::string> bandNames, std::vector<std::string> programNames,
        platform::Prompts& prompts, QWidget* parent = nullptr);

    std::string partName;
    int keyOffset = 0;
    int staffRow = -2;      // 0 automatic, 1 unassigned, k band k-2
    int instrumentRow = -1; // 0 none, k program k-1
    int channelRow = -1;    // 0 none, k channel k-1
    bool forceChannel = false;
    int stemSide = 1;       // 1 left, 2 right

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;

private:
    void channelChosen(int row);

    std::vector<std::string> bandNames_;
    std::vector<std::string> programNames_;
};

class CTrackMeasureDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 134;
    static constexpr int kListId = 1020;
    static constexpr int kMergeId = 33014;
    static constexpr int kRemoveId = 1509;
    static constexpr int kUpId = 1502;
    static constexpr int kDownId = 1504;
    static constexpr int kModifyId = 1510;
    static constexpr int kInsertId = 1508;
    static constexpr int kEditElementsId = 32962;
    static constexpr int kSelectPartId = 32968;

    explicit CTrackMeasureDialog(SPartOverviewContext context, QWidget* parent = nullptr);
    ~CTrackMeasureDialog() override;

    // Rebuilds the rows, choosing `row` (-1 keeps the chosen one); with
    // `relayout` the view is laid out again and every view repaints.
    void Refresh(bool relayout, int row);
    // The part settings dialog on part `part`, written as edits of the
    // caller's undo step on OK; the dialog's result.
    int EditPart(int part);
    void UpdateButtons();

    // The commands of the window, as its buttons and keys run them.
    void Modify();
    void Insert();
    void Remove();
    void MoveUp();
    void MoveDown();
    void SelectChosenPart();
    void EditChosenPartsElements();

    int ChosenRow() const;
    // The cell texts of row `row`.
    std::vector<std::string> RowTexts(int row) const;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    void rowsChanged();
    std::string partLabel(int part) const;
    std::vector<std::string> rowTexts(int row, const CLayoutGenerator& bands) const;
    std::string instrumentText(int program) const;
    std::vector<std::string> bandRows() const;
    void movePart(int from, int to);
    std::optional<SPartSettings> askPartSettings(const CMIDItrack& part);
    static SPartSettings settingsOf(const CMIDItrack& part);
    void applyPartSettings(int partIndex, const SPartSettings& chosen);
    void storePlacement();
    void restorePlacement();

    SPartOverviewContext c_;
    bool refreshing_ = false;
    std::vector<std::string> programNames_;
};

} // namespace commands
