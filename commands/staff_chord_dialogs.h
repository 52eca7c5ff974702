// Two small dialogs that gather input for handlers: the new staff (dialog
// 341 "New bar": kind, name, part and grid of a staff to add) and the chord
// symbol typed on a note (dialog 293 "Insert Chord").
#pragma once

#include "platform/qt_dialog_base.h"

#include <array>
#include <string>
#include <vector>

namespace commands {

class CAddBarDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 341;
    static constexpr int kPianoId = 1253;
    static constexpr int kStradellaId = 1254;
    static constexpr int kNameId = 1248;
    static constexpr int kPartId = 1255;
    static constexpr int kGridId = 1252;

    static constexpr int GridPedal = 0;
    static constexpr int GridKeyboard = 1;
    static constexpr int GridSolo = 2;
    static constexpr int GridBig = 3;
    static constexpr int GridStradella = 4;

    // `gridSizes` are the slot widths of the five grid entries; `partNames`
    // those of parts 1, 2, ... in order.
    CAddBarDialog(const std::array<int, 5>& gridSizes, const std::vector<std::string>& partNames,
        platform::Prompts& prompts, QWidget* parent = nullptr);

    // The staff setup text of the new staff.
    std::string GetBarDefinition() const;
    // The chosen entry is "new" or "Pedal": a part is to be made.
    bool IsNewPart() const;
    std::string GetPartName() const;
    // The part of the chosen entry; -1 for "new" and "Pedal".
    int GetPartIndex() const;

    int kind = 0; // 0 piano keyboard, 1 stradella
    std::string name = "Piano";
    int gridIndex = GridKeyboard;
    int partEntry = 0;
    int gridSize = 0;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;

private:
    void chooseKind(int newKind);

    std::array<int, 5> gridSizes_;
    std::vector<std::string> entries_; // the part names, then "Pedal" when no part has that name
    std::vector<int> entryParts_;      // their part indices; -1 for "Pedal"
};

class CInsertChordDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 293;
    static constexpr int kChordId = 1194;

    explicit CInsertChordDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    std::string chord; // set before showing (the first typed character), read after OK

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace commands
