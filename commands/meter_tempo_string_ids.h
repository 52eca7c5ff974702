// String ids of the meter and tempo dialog and the tempo sign dialog
// (resources/strings/meter_tempo.inc).
#pragma once

namespace str {

constexpr int MeterTempoStep = 42472;         // "Change meter and tempo"
constexpr int MeterTempoTitle = 45380;        // "Change time signature and tempo"
constexpr int MeterTempoGroup = 45381;        // "Define values to change:"
constexpr int MeterTempoChangeMeter = 45382;  // "Change time &signature:"
constexpr int MeterTempoChangeTempo = 45383;  // "Change t&empo:"
constexpr int MeterTempoChangeKey = 45384;    // "Change &key signature:"
constexpr int MeterTempoTick = 45385;         // "&Tick:"
constexpr int MeterTempoChangeRecent = 45386; // "&Change most recent value"
constexpr int MeterTempoInsertNew = 45387;    // "&Insert new value at tick"
constexpr int TempoSignTitle = 45388;         // "Tempo sign"
constexpr int TempoSignTempo = 45389;         // "Tempo:"
constexpr int TempoSignBpm = 45390;           // "bpm"

} // namespace str
