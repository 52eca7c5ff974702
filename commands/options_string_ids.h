// String ids of the Options and Settings dialogs
// (resources/strings/options_dialogs.inc).
#pragma once

namespace str {

constexpr int OptionsTitle = 45320;            // "Options"
constexpr int OptionsAccordionChords = 45321;  // "Show accordion chords as text"
constexpr int OptionsPersistentPalette = 45322; // "palet objects without dragging"
constexpr int OptionsSuppressXmlBeams = 45323; // "Suppress note beams in XML"
constexpr int OptionsVoiceConnections = 45324; // "Voice connection lines"
constexpr int OptionsGroup = 45325;            // "Tirvon20"
constexpr int OptionsColorizeVoices = 45326;   // "Colorize voices"
constexpr int OptionsVoicesInHeads = 45327;    // "Show voices in noteheads"
constexpr int OptionsMarkAlterations = 45328;  // "Mark alterations"
constexpr int OptionsContinueVoices = 45329;   // "Continue voice numbering L/R"
constexpr int OptionsSustainDots = 45330;      // "Extra sustain dots:"
constexpr int SettingsTitle = 45331;           // "Settings"
constexpr int SettingsUndoLevels = 45332;      // "Levels of &Undo:"
constexpr int SettingsLineThickness = 45333;   // "&Change line thickness:"
constexpr int SettingsSymbolSize = 45334;      // "Change symbol size:"
constexpr int SettingsBeatLine = 45335;        // "Minimal beatline length between left/right notes"
constexpr int SettingsStaffLines = 45336;      // "staff lines"
constexpr int SettingsLanguage = 45337;        // "Language after restart:"
constexpr int SettingsSetupMidi = 45338;       // "Setup MIDI devices..."
constexpr int SettingsCheckVersion = 45339;    // "Check for new version..."
constexpr int SettingsDutch = 45340;           // "Dutch"
constexpr int SettingsEnglish = 45341;         // "English"
constexpr int SustainDotsNone = 51486;         // "None"
constexpr int SustainDotsAtStaffBreak = 51487; // "At staff break"
constexpr int SustainDotsAtMeasure = 51488;    // "At measure transition"

} // namespace str
