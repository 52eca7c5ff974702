// String-table ids of the object-position, system-position and split
// handlers. The English texts are in resources/strings/positions.inc.
#pragma once

namespace str {

constexpr int SplitStatus = 41503; // while splitting: "%1" the left, "%2" the right part's name
constexpr int SplitHandsStep = 42467; // the undo step of a split gesture

} // namespace str
