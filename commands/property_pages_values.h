// The property pages of value elements: one value, two values, the tempo,
// the time signature and the beat-line pattern.
#pragma once

#include "commands/property_pages_base.h"
#include "model/length_text.h"

#include <cstdint>
#include <string>

namespace commands {

// One whole number. How it sits in the data words depends on the kind the
// page stands for: most kinds keep it in data0 alone; a pitch bend keeps 14
// bits in two 7-bit words (data0 low, data1 high); a key signature and a
// sequence number keep their second word and their length of two words.
class CPP_GenValue1 final : public CPPDialog {
public:
    static constexpr int kDialogId = 225;
    static constexpr int kValueId = 1127;
    static constexpr int kSpinId = 1211;

    CPP_GenValue1(const SPageServices& services, std::uint16_t kind);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    bool isPitchBend() const;
    bool keepsTwoWords() const;

    std::uint16_t kind_;
    int value_ = 0;
};

class CPP_GenValue2 final : public CPPDialog {
public:
    static constexpr int kDialogId = 224;
    static constexpr int kFirstId = 1128;
    static constexpr int kSecondId = 1129;

    explicit CPP_GenValue2(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    int first_ = 0;
    int second_ = 0;
};

class CPP_Tempo final : public CPPDialog {
public:
    static constexpr int kDialogId = 226;
    static constexpr int kTempoId = 1128;

    explicit CPP_Tempo(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    int bpm_ = 120;
};

class CPP_TSig final : public CPPDialog {
public:
    static constexpr int kDialogId = 227;
    static constexpr int kNumeratorId = 1136;
    static constexpr int kDenominatorId = 1137;
    static constexpr int kVisibleId = 1149;
    static constexpr int kAdaptedId = 1150;
    static constexpr int kAdaptedTextId = 1190;
    static constexpr int kAutomaticId = 1104;
    static constexpr int kSubdividedId = 1105;
    static constexpr int kCountId = 1191;

    explicit CPP_TSig(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    void enableFields();

    int numerator_ = 4;
    int denominator_ = 4;
    bool visible_ = true;
    bool adapted_ = false;
    std::string adaptedText_;
    int subdivision_ = 0;  // 0 automatic, 1 subdivided
    int count_ = 3;
};

// The beat-line pattern: its text and whether it holds for the next measure only.
class CPP_TSigcfg final : public CPPDialog {
public:
    static constexpr int kDialogId = 19103;
    static constexpr int kTextId = 1126;
    static constexpr int kOnceId = 1110;

    explicit CPP_TSigcfg(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    std::string text_;
    bool once_ = false;
};

// The measure layout: the least size of a beat and how the last measures
// of a column or page are stretched.
class CPP_Meas final : public CPPDialog {
public:
    static constexpr int kDialogId = 245;
    static constexpr int kNoStretchId = 1054;  // then 1055 full bar, 1056 full page
    static constexpr int kSizeId = 1118;
    static constexpr int kPercentId = 1119;

    explicit CPP_Meas(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    MeasurementSystem units_;
    std::string sizeText_;  // per beat
    int percent_ = 50;
    int mode_ = 1;          // 0 no stretch, 1 a full bar at the end, 2 a full page
};

} // namespace commands
