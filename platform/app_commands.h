// The program's command ids, from the one table resources/ui/commands.inc.
// Menus, toolbars, accelerators and command targets use these names; the
// numbers are those the saved toolbar layouts and the string table key on.
#pragma once

#include <span>
#include <string_view>

namespace cmd {

#define TN_COMMAND(name, id) constexpr int name = id;
#include "resources/ui/commands.inc"
#undef TN_COMMAND

} // namespace cmd

namespace platform {

struct CommandEntry {
    std::string_view name;
    int id;
};

// Every entry of the command table, in table order.
std::span<const CommandEntry> commandTable();

// True when `id` is in the command table.
bool isKnownCommand(int id);

} // namespace platform
