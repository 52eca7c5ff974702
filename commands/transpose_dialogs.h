// The "Transpose" dialog (dialog 219) and the "Set velocity" dialog (dialog
// 19110) of the edit commands: the opener sets their fields, runs them and
// reads the fields after OK.
#pragma once

#include "platform/qt_dialog_base.h"

#include <string>

namespace commands {

class CTransposeDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 219;
    static constexpr int kSemitonesId = 1102;   // editable combo: "-12" .. "0" .. "+12"
    static constexpr int kAccidentalsId = 1256; // list: sharps, flats
    static constexpr int kAccidentalsLabelId = 1257;
    static constexpr int kZeroRow = 12;

    // `language` is the interface language's abbreviation ("ENU", "NLD"),
    // which picks the texts shown when chords are selected.
    CTransposeDialog(platform::Prompts& prompts, std::string language, QWidget* parent = nullptr);

    // Set before the dialog shows: a chord symbol is among the selected
    // elements, so the accidentals of the new chord names can be chosen.
    bool chordsSelected = false;
    int accidentalDirection = 0; // 0 sharps, 1 flats
    // What the semitone box holds after OK (Windows-1252); the box always
    // opens on "0".
    std::string semitones;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;

private:
    std::string language_;
};

class CVelocityDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 19110;
    static constexpr int kVelocityId = 1131;
    // 0 would make every note a note-off.
    static constexpr int kMinVelocity = 1;
    static constexpr int kMaxVelocity = 127;

    explicit CVelocityDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    int velocity = 0;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
};

} // namespace commands
