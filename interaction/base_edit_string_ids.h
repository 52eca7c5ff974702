// String-table ids of the base edit commands; the English texts are in
// resources/strings/base_edit.inc.
#pragma once

namespace str {

constexpr int InsertSpaceStep = 42490;    // "Insert space"
constexpr int MoveToPartStep = 42527;     // "Move %1 to part %2": the object's type, the part
constexpr int MoveSelectionStep = 42528;  // "Move selection to %2": the part
constexpr int EditProfileNamed = 61790;   // the object menu's Edit profile item, %1 the profile
constexpr int ClipboardNotWritten = 61791;

} // namespace str
