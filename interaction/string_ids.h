// String-table ids of the selection and its handlers. The English texts are
// in resources/strings/interaction.inc (and document.inc, shell_frame.inc,
// element_types.inc for the shared ones).
#pragma once

namespace str {

constexpr int AskCreatePart = 41450; // asked before a part is made for an empty staff
constexpr int At = 41498; // "at", before a position in the status line
constexpr int VoiceConnectionsSuppressed = 8202;
constexpr int Ready = 57345; // the idle status text
// The name of a part made for the other hand of a part named %1.
constexpr int LeftPartName = 42494;  // "%1 (Left)"
constexpr int RightPartName = 42495; // "%1 (Right)"

} // namespace str
