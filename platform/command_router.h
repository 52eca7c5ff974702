// Command routing: command targets with handlers by command id, and a router
// that offers a command to a chain of targets in order (the active view, its
// document, the document's frame, the main frame, the application). A handler
// may pass a command on to the next target. Update handlers decide whether a
// menu item or toolbar button is enabled, checked, relabelled or removed; a
// command that no target handles is disabled. No windows here: the frames
// build the chain and apply the updates to their menus and bars.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What an update handler says about one command. Starts enabled, unchecked,
// with the item's own text.
class CommandUpdate {
public:
    explicit CommandUpdate(int id) : id_(id) {}

    int id() const { return id_; }

    void enable(bool on = true) { enabled_ = on; }
    void setCheck(bool on = true) { checked_ = on; }
    // A new label (Windows-1252) for the menu item; the button keeps its picture.
    void setText(std::string text) { text_ = std::move(text); }
    // The menu item goes away; a toolbar button is hidden.
    void remove() { removed_ = true; }

    bool enabled() const { return enabled_; }
    bool checked() const { return checked_; }
    const std::optional<std::string>& text() const { return text_; }
    bool removed() const { return removed_; }

private:
    int id_;
    bool enabled_ = true;
    bool checked_ = false;
    std::optional<std::string> text_;
    bool removed_ = false;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Handlers; a later registration of an id replaces the earlier one.
    void onCommand(int id, std::function<void()> handler);
    // A handler that returns false to pass the command on to the next target.
    void onCommandOrPass(int id, std::function<bool()> handler);
    // One handler for the ids first..last; it gets the id.
    void onCommandRange(int first, int last, std::function<void(int)> handler);
    void onUpdate(int id, std::function<void(CommandUpdate&)> handler);
    void onUpdateRange(int first, int last, std::function<void(CommandUpdate&)> handler);

    // Runs this target's handler of `id`; true when it took the command,
    // false when it has none or passed it on. A target that decides by
    // itself which commands it takes (one that hands them on to a changing
    // set of others) overrides the three.
    virtual bool runCommand(int id);
    // Runs this target's update handler of the update's id; false when it has none.
    virtual bool runUpdate(CommandUpdate& update);
    virtual bool hasCommandHandler(int id) const;

private:
    struct Range {
        int first;
        int last;
    };
    std::map<int, std::function<bool()>> commands_;
    std::vector<std::pair<Range, std::function<void(int)>>> commandRanges_;
    std::map<int, std::function<void(CommandUpdate&)>> updates_;
    std::vector<std::pair<Range, std::function<void(CommandUpdate&)>>> updateRanges_;
};

class CommandRouter {
public:
    // The targets in routing order, asked afresh for every command; null
    // entries (no active view, no document) are skipped.
    using Chain = std::function<std::vector<CommandTarget*>()>;

    explicit CommandRouter(Chain chain) : chain_(std::move(chain)) {}

    // Offers the command to each target in turn until one takes it; false
    // when none did.
    bool execute(int id) const;

    // The first update handler in routing order decides. Without one the
    // command is enabled when some target has a handler for it, else
    // disabled unless `disableIfNoHandler` is false.
    CommandUpdate update(int id, bool disableIfNoHandler = true) const;

private:
    Chain chain_;
};

} // namespace platform
