// Time in a MusicXML import: the score's division, divisions to ticks, the
// moves of the measure walk, and the trimming of over-long measures.
#pragma once

#include "musicxml/import_context.h"

#include <cstddef>
#include <cstdint>

// The score division the driver asks for before tuplets are counted.
inline constexpr std::int32_t kBaseImportDivision = 480;
// Largest division an import gives: the score file stores it in 15 bits.
inline constexpr std::int32_t kMaxImportDivision = 0x7FFF;

// The score's division (ticks per quarter note) for the document under
// `node`: the least common multiple of `base`, every "divisions" of the file
// and every tuplet's "actual-notes" count above 1, so that the file's
// durations convert exactly. A number that would take the division beyond
// kMaxImportDivision is left out, so durations in it are rounded.
std::int32_t ComputeImportDivision(SMusicXmlImport& state, platform::xml::Node node, std::int32_t base);

// `divisions` of the current staff (context.currentPartMap->m_Div per
// quarter) as ticks of the score: divisions x division / m_Div, truncated
// toward zero and kept within -kMaxImportTick..kMaxImportTick. An m_Div below
// 1 (a damaged "divisions") counts as 1, so that a length never turns
// negative.
std::int32_t DivisionsToTicks(const SXmlImportContext& context, std::int64_t divisions);

// `tick` + `ticks`, kept within 0..kMaxImportTick.
std::int32_t AddTicks(std::int32_t tick, std::int64_t ticks);

// "backup" (direction -1) and "forward" (+1): the current tick moves by the
// element's "duration" child, stopping at tick 0.
void MoveByDuration(SMusicXmlImport& state, SXmlImportContext& context, int direction);

// At the start of measure `measureIndex` (0 for a part's first) of a part:
// when the previous measure did not last one measure length, restates the
// meter in force with a time signature in part 0 at the current tick (shown
// after a pick-up measure, which also gets a Measure Number element at tick
// 0; hidden otherwise). A meter that makes no time signature (a beat type
// that is not a power of two up to 64, or no beats) restates nothing. Then
// the measure start tick and the highest tick become the current tick.
void ApplyMeasureBoundary(SXmlImportContext& context, std::size_t measureIndex);

// The measure trimming: when the notes, rests, backups and forwards of
// `measure` run past `measureLength` divisions only through rests and
// forwards, cuts those back to the measure length (removing the ones left
// with nothing) and shortens the backups so that every voice still starts
// where it did. True when the measure was changed.
bool CheckMeasureTiming(SMusicXmlImport& state, platform::xml::Node measure, std::int64_t measureLength);
