// A context menu as the handlers describe it: items with command ids and
// texts, separators and popups. The window that shows the view turns it into
// a real menu, lets the command routing's update handlers enable, check and
// relabel the items, and routes the chosen command; nothing here needs a
// window.
#pragma once

#include <string>
#include <vector>

struct SPopupMenu {
    enum class Kind { Item, Separator, Popup };
    struct SEntry {
        Kind kind = Kind::Item;
        int command = 0;   // Item only
        std::string text;  // Windows-1252; Item and Popup
        std::vector<SEntry> entries; // Popup only
        bool grayed = false; // Popup only: shown, but it does not open
    };

    std::vector<SEntry> entries;

    void AddItem(int command, std::string text) { entries.push_back({Kind::Item, command, std::move(text), {}}); }
    void AddSeparator() { entries.push_back({Kind::Separator, 0, {}, {}}); }
    // The first item with that command, searched through the popups too; null when none.
    SEntry* FindItem(int command);
};

inline SPopupMenu::SEntry* FindPopupItem(std::vector<SPopupMenu::SEntry>& entries, int command)
{
    for (SPopupMenu::SEntry& entry : entries) {
        if (entry.kind == SPopupMenu::Kind::Item && entry.command == command)
            return &entry;
        if (entry.kind == SPopupMenu::Kind::Popup)
            if (SPopupMenu::SEntry* found = FindPopupItem(entry.entries, command))
                return found;
    }
    return nullptr;
}

inline SPopupMenu::SEntry* SPopupMenu::FindItem(int command)
{
    return FindPopupItem(entries, command);
}
