// String ids of the note selection and advanced selection dialogs
// (resources/strings/selection_dialogs.inc).
#pragma once

namespace str {

constexpr int SelectAllItem = 51472;          // "All"
constexpr int RuleAnd = 42520;                // "AND "
constexpr int RuleOr = 42521;                 // "OR "
constexpr int RuleXor = 42522;                // "XOR "
constexpr int RuleNot = 42523;                // "NOT "
constexpr int RuleAddSelection = 42525;       // "(Add selection)"
constexpr int RuleFromTo = 42526;             // "From %1 to %2"
constexpr int NoteSelectionTitle = 45360;     // "Select notes"
constexpr int NoteSelectionStaff = 45361;     // "Staff:"
constexpr int NoteSelectionPart = 45362;      // "Part:"
constexpr int NoteSelectionChannel = 45363;   // "MIDI channel:"
constexpr int NoteSelectionVoice = 45364;     // "Voice:"
constexpr int AdvancedSelectionTitle = 45365; // "Advanced event selection"
constexpr int RuleEvent = 45366;              // "&Event"
constexpr int RuleNote = 45367;               // "&Note"
constexpr int RuleNoteRange = 45368;          // "Note from:"
constexpr int RuleVelocityRange = 45369;      // "Velocity from:"
constexpr int RuleDurationRange = 45370;      // "Duration from:"
constexpr int RuleTimeRange = 45371;          // "Time from:"
constexpr int RuleTo = 45372;                 // "to"
constexpr int RuleAllParts = 45373;           // "(All parts)"
constexpr int RuleAllChannels = 45374;        // "(All Channels)"
constexpr int RuleDelete = 45375;             // "Delete"
constexpr int RuleSelectElement = 45376;      // "Select..."
constexpr int RuleChannel = 45377;            // "Channel:"

} // namespace str
