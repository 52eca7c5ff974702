// The diagnostic log of window closing: one line per event in
// "ElementList-close.log" in the user's state folder, written only while the
// file is below 1 MiB. Failures are silent.
#pragma once

#include <filesystem>
#include <string_view>

class QWidget;

namespace shell {

// $XDG_STATE_HOME/tirvonote, else ~/.local/state/tirvonote; empty when
// neither can be worked out.
std::filesystem::path StateFolder();

// Appends "<ms> pid=<pid> <tag> detail=<detail> window=<name> visible=<0|1>
// enabled=<0|1> active=<name> focus=<name>".
void LogWindowEvent(std::string_view tag, const QWidget* window, int detail);

} // namespace shell
