// String ids of the new-staff and insert-chord dialogs
// (resources/strings/staff_chord_dialogs.inc).
#pragma once

namespace str {

constexpr int GridPedal = 51491;       // "pedal"
constexpr int GridKeyboard = 51492;    // "keyboard"
constexpr int GridSolo = 51493;        // "solo"
constexpr int GridBig = 51494;         // "big"
constexpr int GridStradella = 51496;   // "stradella"
constexpr int NewPartEntry = 51497;    // "new"
constexpr int PedalPartEntry = 51498;  // "Pedal"
constexpr int AddBarTitle = 45440;     // "New bar"
constexpr int AddBarType = 45441;      // "Type"
constexpr int AddBarPiano = 45442;     // "Piano keyboard"
constexpr int AddBarStradella = 45443; // "Stradella"
constexpr int AddBarName = 45444;      // "Name:"
constexpr int AddBarPart = 45445;      // "Party name:"
constexpr int AddBarGrid = 45446;      // "Grid:"
constexpr int StaffGridTitle = 61799;  // "Staff grid"
constexpr int AddBarAdd = 45447;       // "Add"
constexpr int AddBarBadName = 45448;   // the message for a name with a comma or colon, or none
constexpr int InsertChordTitle = 45449; // "Insert Chord"

} // namespace str
