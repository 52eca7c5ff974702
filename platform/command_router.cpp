/*
 * Keeps each target's handlers by single id and by id range, and walks a chain of targets to find
 * one that takes a command or describes its state. Registration fills the maps and range lists;
 * the router then asks each target in turn through its virtual calls and stops at the first that
 * answers true.
 */
#include "platform/command_router.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

// Both ends of a range belong to it. Where ranges overlap, the one registered first wins, unlike
// single ids, where the latest does.
template <typename Ranges>
auto findInRange(Ranges& ranges, int id) -> decltype(&ranges.front().second)
{
    for (auto& [range, handler] : ranges)
        if (id >= range.first && id <= range.last)
            return &handler;
    return nullptr;
}

void checkRange(int first, int last)
{
    if (first > last)
        throw std::invalid_argument("command range ends before it starts");
}

} // namespace

void CommandTarget::onCommand(int id, std::function<void()> handler)
{
    // Wrapped to return true, so a command with this kind of handler never travels further along
    // the chain.
    commands_[id] = [handler = std::move(handler)] {
        handler();
        return true;
    };
}

void CommandTarget::onCommandOrPass(int id, std::function<bool()> handler)
{
    commands_[id] = std::move(handler);
}

void CommandTarget::onCommandRange(int first, int last, std::function<void(int)> handler)
{
    checkRange(first, last);
    commandRanges_.push_back({{first, last}, std::move(handler)});
}

void CommandTarget::onUpdate(int id, std::function<void(CommandUpdate&)> handler)
{
    updates_[id] = std::move(handler);
}

void CommandTarget::onUpdateRange(int first, int last, std::function<void(CommandUpdate&)> handler)
{
    checkRange(first, last);
    updateRanges_.push_back({{first, last}, std::move(handler)});
}

bool CommandTarget::runCommand(int id)
{
    // A single id goes before any range holding it. If its handler returns false, the command
    // leaves this target without the ranges being tried.
    if (auto it = commands_.find(id); it != commands_.end()) {
        // A copy: the handler may replace its own registration.
        auto handler = it->second;
        return handler();
    }
    if (auto* handler = findInRange(commandRanges_, id)) {
        // Copied because a handler that registers another range may make the vector move its
        // elements while it runs.
        auto copy = *handler;
        copy(id);
        return true;
    }
    return false;
}

bool CommandTarget::runUpdate(CommandUpdate& update)
{
    if (auto it = updates_.find(update.id()); it != updates_.end()) {
        it->second(update);
        return true;
    }
    if (auto* handler = findInRange(updateRanges_, update.id())) {
        (*handler)(update);
        return true;
    }
    return false;
}

// A handler that may pass the command on counts too, as only running it would tell.
bool CommandTarget::hasCommandHandler(int id) const
{
    return commands_.count(id) != 0 || findInRange(commandRanges_, id) != nullptr;
}

bool CommandRouter::execute(int id) const
{
    for (CommandTarget* target : chain_())
        if (target != nullptr && target->runCommand(id))
            return true;
    return false;
}

CommandUpdate CommandRouter::update(int id, bool disableIfNoHandler) const
{
    CommandUpdate result(id);
    // The chain is asked once, so both passes below see the same targets.
    const std::vector<CommandTarget*> targets = chain_();
    for (CommandTarget* target : targets)
        if (target != nullptr && target->runUpdate(result))
            return result;
    if (disableIfNoHandler) {
        const bool handled = std::any_of(targets.begin(), targets.end(),
            [id](const CommandTarget* t) { return t != nullptr && t->hasCommandHandler(id); });
        // Reached only when no update handler answered; one that did has the last word, even over
        // a missing command handler.
        result.enable(handled);
    }
    return result;
}

} // namespace platform
