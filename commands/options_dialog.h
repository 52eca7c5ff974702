// The Options dialog (229) and the Settings dialog (345): one class that
// builds the controls of the dialog it is made as. The opener fills the
// fields, runs the dialog and reads them back after OK. The Settings dialog
// also ends with 32847 ("Setup MIDI devices...") or 324 ("Check for new
// version..."), storing nothing, for the opener to send that command on.
#pragma once

#include "platform/qt_dialog_base.h"

#include <string>

namespace commands {

class COptions final : public platform::DialogBase {
public:
    static constexpr int kOptionsId = 229;
    static constexpr int kSettingsId = 345;

    // Options.
    static constexpr int kAccordionChordTextId = 1240;
    static constexpr int kPersistentPaletteId = 1247;
    static constexpr int kSuppressXmlBeamsId = 1256;
    static constexpr int kVoiceConnectionsId = 1265;
    static constexpr int kColorizeVoicesId = 33192;
    static constexpr int kVoicesInHeadsId = 1259;
    static constexpr int kMarkAlterationsId = 1266;
    static constexpr int kContinueVoicesId = 1269;
    static constexpr int kSustainDotsId = 1246;
    // Settings.
    static constexpr int kUndoLevelsId = 1000;
    static constexpr int kUndoSpinId = 1203;
    static constexpr int kLinePercentId = 1001;
    static constexpr int kLineSpinId = 1204;
    static constexpr int kSymbolPercentId = 1003;
    static constexpr int kSymbolSpinId = 1205;
    static constexpr int kBeatLineId = 1242;
    static constexpr int kBeatLineSpinId = 1243;
    static constexpr int kLanguageId = 1002;
    static constexpr int kSetupMidiId = 32847;
    static constexpr int kCheckVersionId = 324;

    // `dialogId` is kOptionsId or kSettingsId.
    COptions(int dialogId, platform::Prompts& prompts, QWidget* parent = nullptr);

    // Settings.
    int undoLevels = 25;
    double linePercent = 100.0;
    double symbolPercent = 100.0;
    int beatLineLength = 2;
    std::string language; // three letters; "NLD" or "ENU" after OK
    // Options.
    bool accordionChordText = false;
    bool persistentPalette = false;
    bool suppressXmlBeams = false;
    bool voiceConnections = false;
    bool colorizeVoices = false;
    bool voicesInHeads = false;
    bool markAlterations = false;
    bool continueVoices = false;
    int sustainDots = 2; // 0 none, 1 at a staff break, 2 at a measure transition

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;

private:
    void buildOptions();
    void buildSettings();
    bool isSettings() const { return dialogId() == kSettingsId; }
};

} // namespace commands
