// The property pages of notes, program changes and key aftertouch.
#pragma once

#include "commands/property_pages_base.h"

#include <string>

namespace commands {

// Bits of the note page's changed-field mask: which fields the user touched
// in multi-note mode, so that only those are copied into every selected note.
namespace tn_note_field {
constexpr int Key = 0x01;
constexpr int Velocity = 0x02;
constexpr int Channel = 0x04;
constexpr int Duration = 0x08;
constexpr int Shape = 0x10;
constexpr int Voice = 0x20;
constexpr int Profile = 0x40;  // set by the dialog, not by the page
constexpr int Alteration = 0x80;
} // namespace tn_note_field

class CPP_Note final : public CPPDialog {
public:
    static constexpr int kDialogId = 223;
    static constexpr int kShapeId = 1143;
    static constexpr int kNoteId = 1130;
    static constexpr int kChannelId = 1009;
    static constexpr int kDurationId = 1015;
    static constexpr int kVelocityId = 1131;
    static constexpr int kVoiceId = 1132;
    static constexpr int kAlterationId = 1267;
    static constexpr int kHideVoiceId = 1268;

    explicit CPP_Note(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

    // Edits several notes at once: the mask starts empty, the hide check box
    // goes, and from now on each field the user changes adds its bit.
    void SetMultiNote();
    bool IsMultiNote() const { return multiNote_; }
    int GetChangedFieldMask() const { return changedMask_; }

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    void noteChange(int bit);

    std::string noteText_;
    int channel_ = 0;       // chan + 1: 0 none, 1..16
    int duration_ = 0;      // 0 for an open note
    int velocity_ = 64;
    std::string voiceText_;
    int alteration_ = 0;    // 0 none, 1 "1", 2 "-1"
    bool hideVoice_ = false;
    int shape_ = 0;
    bool multiNote_ = false;
    int changedMask_ = 0;
};

class CPP_Prog final : public CPPDialog {
public:
    static constexpr int kDialogId = 222;
    static constexpr int kInstrumentId = 1134;
    static constexpr int kChannelId = 1009;

    explicit CPP_Prog(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    int channel_ = 0;
    int program_ = 0;
};

class CPP_Aftertouch final : public CPPDialog {
public:
    static constexpr int kDialogId = 19105;
    static constexpr int kNoteId = 1212;
    static constexpr int kValueId = 1127;
    static constexpr int kSpinId = 1211;

    explicit CPP_Aftertouch(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    std::string noteText_ = "C3";
    int value_ = 0;
};

} // namespace commands
