// Three small dialogs that collect values for operations done elsewhere: the
// anti-metric figure (dialog 298, modeless, owned by the note entry), the
// post-processing of a selection (dialog 183: quantise and trim) and a style
// profile's border and fill (dialog 274).
#pragma once

#include "model/length_text.h"
#include "platform/draw_types.h"
#include "platform/qt_dialog_base.h"

#include <functional>
#include <string>

class CTirvonDoc;

namespace platform {
class Settings;
}

namespace commands {

class CAntiMetricDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 298;
    static constexpr int kAddNumberId = 1110;
    static constexpr int kFixBeamId = 1111;
    static constexpr int kNotesId = 1198;
    static constexpr int kDurationId = 1015;

    // Reads "AntiMetricNumber" and "AntiMetricBeam" (both 1 unset); the
    // settings must outlive the dialog.
    CAntiMetricDialog(platform::Settings& settings, platform::Prompts& prompts, QWidget* parent = nullptr);

    bool addNumber = true;
    std::string numberText = "3";
    bool fixBeam = true;
    double duration = 1.0; // beats, shown when the dialog opens

    // The chosen duration in beats: the chosen row's, else the number the
    // list's text begins with (0 without one).
    double GetDuration() const;
    // The notes of the figure: the number text, 3 when it is not a positive number.
    int GetNoteCount() const;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;

private:
    platform::Settings& settings_;
};

class CAutomationDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 183;
    static constexpr int kStartTimeId = 1091;
    static constexpr int kDurationId = 1092;
    static constexpr int kOnlyNotesId = 1093;
    static constexpr int kQuantizeGridId = 1089;
    static constexpr int kRestsId = 1094;
    static constexpr int kOverlapId = 1095;
    static constexpr int kRemainingId = 1096;
    static constexpr int kTrimGridId = 1090;
    static constexpr int kQuantizeId = 1503;
    static constexpr int kTrimId = 1506;
    static constexpr int kCloseId = 1;

    // Works on `doc`'s selection; `refresh` rebuilds the view's draw objects
    // and updates every view of the document.
    CAutomationDialog(CTirvonDoc& doc, std::function<void()> refresh, platform::Prompts& prompts,
        QWidget* parent = nullptr);

    bool quantizeStart = true;
    bool quantizeDuration = false;
    bool onlyNotesAndLyrics = false;
    int quantizeRow = 4;
    bool trimRests = true;
    bool trimOverlap = true;
    bool quantizeRemaining = true;
    int trimRow = 4;

    // The grid of a row in ticks: four quarter notes halved `row` times.
    static int GridTicks(int ticksPerQuarter, int row);

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    void quantize();
    void trim();

    CTirvonDoc& doc_;
    std::function<void()> refresh_;
};

class CBorderFillDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 274;
    static constexpr int kPenSizeId = 1000;
    static constexpr int kBorderColorId = 1001;
    static constexpr int kFillColorId = 1002;
    static constexpr int kPenSpinId = 1205;
    static constexpr int kFillStyleId = 1168;

    CBorderFillDialog(MeasurementSystem units, platform::Prompts& prompts, QWidget* parent = nullptr);

    platform::ColorRef borderColor = 0;
    std::int32_t penSize = 0; // 0.01 mm
    platform::ColorRef fillColor = 0;
    int fillStyleRow = -1; // 0 no fill, 1 solid

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    MeasurementSystem units_;
};

} // namespace commands
