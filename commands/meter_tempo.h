// The meter and tempo command (dialog 164: changes or inserts a time
// signature and a tempo at a position) and the tempo sign command (dialog
// 344: a tempo mark over the selected time range).
#pragma once

#include "platform/qt_dialog_base.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CMIDIevent;
class CTirvonDoc;
class CVisMeasCreator;

namespace commands {

class CMeterTempoDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 164;
    static constexpr int kChangeMeterId = 1051;
    static constexpr int kChangeTempoId = 1052;
    static constexpr int kChangeKeyId = 1054;
    static constexpr int kMeterId = 1053;
    static constexpr int kTempoId = 1001;
    static constexpr int kKeyId = 1003;
    static constexpr int kTickId = 1002;
    static constexpr int kChangeRecentId = 1058; // mode 1
    static constexpr int kInsertNewId = 1059;    // mode 3

    static constexpr int ModeChangeRecent = 1;
    static constexpr int ModeInsertNew = 3;

    explicit CMeterTempoDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    bool changeMeter = false;
    std::string meter = "4/4";
    bool changeTempo = false;
    int tempo = 120; // beats per minute, 30 to 300
    bool changeKey = false;
    std::string key = "C";
    std::string tick = "0"; // a position text
    int mode = ModeChangeRecent;

    // Shows the mode and enables each edit by its box.
    void UpdateControls();

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;

private:
    void boxToggled(int box, int edit);
    void exchangeRest(platform::DataExchange& exchange);
};

// The sharps (negative: flats) of the major key a name like "D", "Bb" or
// "F#" names; none for another text.
std::optional<int> KeySignatureSharps(std::string_view name);

class CTempoSignDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 344;
    static constexpr int kTempoId = 1001;

    explicit CTempoSignDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    int tempo = 120; // 1 to 1000

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
};

struct SMeterTempoContext {
    CTirvonDoc& doc;
    const CVisMeasCreator& measures; // the view's measure layout
    platform::DialogRunner& runner;
    platform::Prompts& prompts;
    std::int32_t tick; // the range's start, else the hot object's, else the cursor's
    std::function<void()> layOutAgain;
    std::function<void()> updateAllViews;
};

// Meter and tempo (32842, 33152, 33154); false for Cancel.
bool RunMeterTempoCommand(SMeterTempoContext& context);

// Add tempo sign (33200) over the document's time range; false for Cancel
// and when the range is no longer valid.
bool RunTempoSignCommand(SMeterTempoContext& context, std::function<void()> rebuildDrawObjects);
// Whether the command is offered: the selection is a range with its start
// before its end.
bool CanAddTempoSign(const CTirvonDoc& doc);

// A tempo mark: the text "TEMPO" of `bpm` over [tick, tick + duration),
// centred, placed on the page.
std::unique_ptr<CMIDIevent> MakeTempoMark(std::int32_t tick, std::int32_t duration, int bpm);

} // namespace commands
