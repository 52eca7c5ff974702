// The property pages of the program's own notation elements: symbols,
// slurs, crescendo signs, lines, ornaments, beams, beat lines, stems and
// rich-text blocks. Lengths are shown and typed as length texts in the
// user's unit; positions are edited on a copy through the object position
// dialog, and only OK writes the copy back.
#pragma once

#include "commands/property_pages_base.h"
#include "model/objpos.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

namespace commands {

// The lines of a string-table text, as the entries of a list.
QStringList DialogLines(int id);

// A position button with the description of its copy beside it. The button
// first retrieves the page's fields, then edits the copy, then shows the
// new description and the page's fields again.
class CPositionField {
public:
    CPositionField(CPPDialog& page, const SPageServices& services, int buttonId, int textId, int label);

    void Load(const CObjPos& position);
    const CObjPos& Position() const { return position_; }
    QPushButton* Button() const { return button_; }
    QLabel* Description() const { return description_; }

private:
    void edit();
    void show();

    CPPDialog& page_;
    const SPageServices& services_;
    QPushButton* button_;
    QLabel* description_;
    CObjPos position_;
};

class CPP_Symbol final : public CPPDialog {
public:
    static constexpr int kDialogId = 230;
    static constexpr int kPositionId = 1001;
    static constexpr int kPositionTextId = 1181;
    static constexpr int kSymbolId = 1143;
    static constexpr int kPreviewId = 1195;

    explicit CPP_Symbol(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

private:
    void fillSymbols();
    void symbolChosen();

    CPositionField position_;
    int symbol_ = -1;     // the table row chosen, -1 none
    std::string custom_;  // the identifier kept while no row is chosen
};

class CPP_Slur final : public CPPDialog {
public:
    static constexpr int kDialogId = 228;
    static constexpr int kViaId = 1138;
    static constexpr int kDurationId = 1015;
    static constexpr int kStartId = 1188;
    static constexpr int kStartTextId = 1189;
    static constexpr int kEndId = 1002;
    static constexpr int kEndTextId = 1191;
    static constexpr int kMiddleId = 1190;
    static constexpr int kMiddleTextId = 1193;
    static constexpr int kDashedId = 1241;

    explicit CPP_Slur(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    CPositionField start_;   // pos0
    CPositionField end_;     // pos2
    CPositionField middle_;  // pos1
    int via_ = 0;
    int duration_ = 0;
    bool dashed_ = false;
};

class CPP_CrDecr final : public CPPDialog {
public:
    static constexpr int kDialogId = 263;
    static constexpr int kPositionId = 1001;
    static constexpr int kPositionTextId = 1181;
    static constexpr int kDurationId = 1015;
    static constexpr int kCrescendoId = 1104;
    static constexpr int kDiminuendoId = 1105;

    explicit CPP_CrDecr(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    CPositionField position_;
    int duration_ = 0;
    int direction_ = 0;  // 0 crescendo, 1 diminuendo
};

class CPP_Line final : public CPPDialog {
public:
    static constexpr int kDialogId = 264;
    static constexpr int kStartId = 1183;
    static constexpr int kEndId = 1184;
    static constexpr int kStartTextId = 1185;
    static constexpr int kEndTextId = 1186;
    static constexpr int kDurationId = 1015;
    static constexpr int kShapeId = 1143;

    explicit CPP_Line(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    CPositionField start_;
    CPositionField end_;
    int duration_ = 0;
    int shape_ = -1;  // 0 normal, 1 dashed, 2 double below, 3 double above
};

class CPP_Thrill final : public CPPDialog {
public:
    static constexpr int kDialogId = 260;
    static constexpr int kPositionId = 1001;
    static constexpr int kPositionTextId = 1181;
    static constexpr int kDurationId = 1015;
    static constexpr int kShapeId = 1143;

    explicit CPP_Thrill(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    CPositionField position_;
    int duration_ = 0;
    int shape_ = -1;
};

class CPP_Beam final : public CPPDialog {
public:
    static constexpr int kDialogId = 265;
    static constexpr int kDurationId = 1015;
    static constexpr int kSubdivisionFlagId = 1111;
    static constexpr int kSubdivisionId = 1016;
    static constexpr int kOnceId = 1110;

    explicit CPP_Beam(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    int duration_ = 0;
    bool subdivided_ = false;
    int subdivision_ = 0;
    bool once_ = false;
};

class CPP_BeatLine final : public CPPDialog {
public:
    static constexpr int kDialogId = 19106;
    static constexpr int kPositionId = 1001;
    static constexpr int kPositionTextId = 1181;
    static constexpr int kLengthId = 1015;

    explicit CPP_BeatLine(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    const SPageServices& services_;
    CPositionField position_;
    std::string length_;
};

// A stem: its plain shape as five lengths and a kind, or, when the element
// carries bend attributes, its one or two bend points.
class CPP_Stem final : public CPPDialog {
public:
    static constexpr int kDialogId = 19107;
    static constexpr int kBendedId = 1226;
    static constexpr int kHighestId = 1104;
    static constexpr int kLowestId = 1105;
    // The five edits in order: inner, outer, middle, end, length (plain);
    // bend 1 x, y, strength, bend 2 x, y (bend mode).
    static constexpr std::array<int, 5> kEditIds{1224, 1016, 1017, 1187, 1019};
    static constexpr std::array<int, 5> kLabelIds{1228, 1229, 1230, 1242, 1243};
    static constexpr int kGroupId = 1227;

    explicit CPP_Stem(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    void relabel();
    void shapeClicked();

    const SPageServices& services_;
    bool bendMode_ = false;
    bool middle_ = false;
    bool secondPoint_ = false;
    int secondStrength_ = 0;
    int shape_ = 0;  // 0 bended, 1 arpeggio highest, 2 lowest
    std::array<std::string, 5> lengths_;
    std::array<int, 5> numbers_{};
};

class CPP_Text final : public CPPDialog {
public:
    static constexpr int kDialogId = 205;
    static constexpr int kShapeId = 1118;
    static constexpr int kWidthId = 1004;
    static constexpr int kHeightId = 1187;
    static constexpr int kPositionId = 1002;
    static constexpr int kPositionTextId = 1181;

    explicit CPP_Text(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    const SPageServices& services_;
    CPositionField position_;
    std::string width_;
    std::string height_;
    int shape_ = -1;
};

} // namespace commands
