// String-table ids of the note handler's keys, menu and commands; the English
// texts are in resources/strings/note_keys.inc.
#pragma once

namespace str {

// Asked before Space makes a second part for a staff that has only one.
constexpr int AskCreateTogglePart = 41446;
constexpr int CycleActivePartStep = 41447; // "Cycle active part"
constexpr int MenuInputPart = 42479;       // "Input: %1"
constexpr int MenuAutoSplit = 42481;       // "Automatic left / right"
constexpr int MenuSetSplitPoint = 42482;   // "Set split point to %1"

} // namespace str
