#include "commands/view_edit_commands.h"

#include "platform/command_router.h"

#include <stdexcept>

void AddViewEditCommands(platform::CommandTarget& target, SViewEditContext context)
{
    (void)target;
    if (context.doc == nullptr || context.prompts == nullptr || context.dialogs == nullptr)
        throw std::invalid_argument("AddViewEditCommands: the document, prompts and dialog runner must be set");
}
