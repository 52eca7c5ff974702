/*
 * Turns each entry of commands.inc into a name and id, and checks ids by walking the table from
 * its start.
 */
#include "platform/app_commands.h"

#include <algorithm>

namespace platform {
namespace {

constexpr CommandEntry kCommands[] = {
#define TN_COMMAND(name, id) {#name, id},
#include "resources/ui/commands.inc"
#undef TN_COMMAND
};

} // namespace

std::span<const CommandEntry> commandTable()
{
    return kCommands;
}

bool isKnownCommand(int id)
{
    return std::any_of(std::begin(kCommands), std::end(kCommands), [id](const CommandEntry& e) { return e.id == id; });
}

} // namespace platform
