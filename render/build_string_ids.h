// The string-table ids of the texts the draw-object build and the core
// view's edits use (their English texts live with the document's).
#pragma once

namespace str {
constexpr int ChangeElement = 42463; // "Change %1 %2"
constexpr int DeleteSelection = 42489; // "Delete selection"
} // namespace str
