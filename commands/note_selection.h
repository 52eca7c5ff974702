// Two dialogs that replace the document's selection by a computed one: the
// note selection (dialog 343 "Select notes": every note of one staff, part,
// MIDI channel and voice) and the advanced selection (dialog 244: rules
// joined by AND, OR and XOR, each optionally negated). The opener runs the
// dialog, and after OK its SelectMatching.
#pragma once

#include "platform/qt_dialog_base.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMIDIevent;
class CTirvonDoc;
class CVisMeasCreator;

namespace commands {

class CNoteSelectionDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 343;
    static constexpr int kStaffId = 1260;
    static constexpr int kPartId = 1261;
    static constexpr int kVoiceId = 1262;
    static constexpr int kChannelId = 1263;
    static constexpr int kAllId = 1264;

    // Starts from the first selected note of the document (from part 1 on).
    CNoteSelectionDialog(CTirvonDoc& doc, platform::Prompts& prompts, QWidget* parent = nullptr);

    // Selects the notes of level 0 that pass every filter set.
    void SelectMatching();

    int staffFilter = 0;   // 0 every staff, k staff band k-1
    int partFilter = 0;    // 0 every part, else the part index
    int channelFilter = 0; // 0 every channel, k MIDI channel k-1
    int voiceFilter = 0;   // 0 every voice, k voice k

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;

private:
    void prefillFromSelection();
    void fillParts();
    void showAll();

    CTirvonDoc& doc_;
    int staffRow_ = 0;
    int partRow_ = 0;
};

// One rule of the advanced selection.
struct SSelectionRule {
    enum class Join { And, Or, Xor };
    int durationFrom = 0;
    int durationTo = 0;      // used only when above durationFrom
    int typeMode = -1;       // -1 any element, 0 the probe's type, 1 notes within the ranges
    std::string noteFrom;    // pitch name or number; empty: no bound
    std::string noteTo;
    int velocityFrom = 0;
    int velocityTo = 127;    // used only when above velocityFrom
    std::string timeFrom;    // position texts; empty: no bound
    std::string timeTo;      // exclusive
    int part = 0;            // 0 every part, k part k-1
    int channel = 0;         // 0 every channel, k MIDI channel k-1
    Join join = Join::And;
    bool negate = false;
    std::shared_ptr<CMIDIevent> probe; // its type is what type mode 0 matches

    SSelectionRule();
    // A copy with a probe of its own.
    SSelectionRule Copy() const;
};

class CAdvancedSelection final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 244;
    static constexpr int kNoteFromId = 1008;
    static constexpr int kNoteToId = 1009;
    static constexpr int kDurationFromId = 1010;
    static constexpr int kDurationToId = 1011;
    static constexpr int kVelocityFromId = 1012;
    static constexpr int kVelocityToId = 1013;
    static constexpr int kTimeFromId = 1025;
    static constexpr int kTimeToId = 1007;
    static constexpr int kEventId = 1105; // type mode 0
    static constexpr int kNoteId = 1104;  // type mode 1
    static constexpr int kPartId = 1151;
    static constexpr int kChannelId = 1106;
    static constexpr int kAndId = 1152;
    static constexpr int kOrId = 1002;
    static constexpr int kXorId = 1003;
    static constexpr int kNotId = 1004;
    static constexpr int kDeleteId = 1005;
    static constexpr int kProbeId = 1006;
    static constexpr int kRulesId = 1020;

    // Edits the probe element's kind and values; false for Cancel.
    using EditProbe = std::function<bool(CMIDIevent& probe)>;

    // `measures` reads and writes the position texts; both outlive the dialog.
    CAdvancedSelection(CTirvonDoc& doc, const CVisMeasCreator& measures, platform::Prompts& prompts,
        QWidget* parent = nullptr);

    // Without an editor "Select..." is disabled.
    void SetProbeEditor(EditProbe editor) { editProbe_ = std::move(editor); }

    const std::vector<SSelectionRule>& Rules() const { return rules_; }
    // The line the rule list shows for rule `index`.
    std::string DescribeRule(int index) const;
    // Evaluates the rules in order and replaces the document's selection.
    void SelectMatching();

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
    void onInitDialog() override;

private:
    void buildControls();
    void store();
    void drawRules();
    void chooseRow(int row);
    void showFields();
    void storeControls();
    void setJoin(SSelectionRule::Join join);
    void toggleNegate();
    void deleteRule();
    void selectProbe();
    void noteFieldEdited();
    int chosenRow() const;
    // A rule's time range in ticks; none: no bound.
    struct STimeBounds {
        std::optional<std::int32_t> from;
        std::optional<std::int32_t> to;
    };
    bool matches(const SSelectionRule& rule, const STimeBounds& bounds, int part, const CMIDIevent& e) const;

    CTirvonDoc& doc_;
    const CVisMeasCreator& measures_;
    EditProbe editProbe_;
    SSelectionRule fields_;
    std::vector<SSelectionRule> rules_;
    bool showing_ = false; // the controls are being filled: their signals store nothing
};

} // namespace commands
