// String ids of the part overview and the part settings dialog
// (resources/strings/part_overview.inc; the shared names live lower down).
#pragma once

namespace str {

constexpr int PartColumns = 42483;          // "Part Name:MIDI Ch.:Ins:#Elements:Note+:Stem:Staff"
constexpr int ChangePartStep = 42474;       // "Change part %1"
constexpr int DeletePartStep = 42475;       // "Delete part %1"
constexpr int MovePartStep = 42477;         // "Move part %1"
constexpr int PartAdd = 42458;              // "Add"
constexpr int ChannelQuestion = 42452;      // "You changed the MIDI channel assignment of this part. ..."
constexpr int PartOverviewTitle = 45480;    // "Part Overview"
constexpr int PartUp = 45481;               // "&Up"
constexpr int PartDown = 45482;             // "Do&wn"
constexpr int PartModify = 45483;           // "&Modify..."
constexpr int PartRemove = 45484;           // "&Remove"
constexpr int PartMerge = 45485;            // "&Merge"
constexpr int PartSettingsTitle = 45486;    // "Modify part parameters"
constexpr int PartSettingsName = 45487;     // "&Part Name:"
constexpr int PartSettingsKeyOffset = 45488; // "&Key Offset:"
constexpr int PartSettingsBars = 45489;     // "Bar assignment:"
constexpr int PartSettingsBarName = 45490;  // "&Name:"
constexpr int PartSettingsInstrument = 45491; // "&Instrument:"
constexpr int PartSettingsChannel = 45492;  // "&Channel:"
constexpr int PartSettingsForce = 45493;    // "Force all notes to this channel"
constexpr int PartSettingsStem = 45494;     // "Stem direction:"
constexpr int PartSettingsLeft = 45495;     // "&Left"
constexpr int PartSettingsRight = 45496;    // "&Right"
constexpr int DefaultStaffName = 45497;     // "Manual"

} // namespace str
