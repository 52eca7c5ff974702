// Every id the interface resources and the shell's code use exists: command
// ids in the command table, texts in the string table, pictures for every
// toolbar button.
#include "platform/app_commands.h"
#include "platform/string_table.h"
#include "shell/frame_resources.h"

#include <QKeySequence>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using platform::ui::MenuKind;

// Binary mode gives the bytes as they are stored. A file that cannot be opened raises no error
// here but comes back as an empty string, so a wrong path shows up later, as a text not found or
// an id map that is too small.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "constexpr int Name = number;" entries of the string-id headers.
std::map<std::string, int> declaredStringIds()
{
    std::map<std::string, int> ids;
    // Matches only this exact spacing and a plain decimal number directly before the semicolon. A
    // constant written in hexadecimal or as an expression is passed over, and its name would then
    // be reported as undeclared where a shell source uses it through str::.
    const std::regex declaration(R"(constexpr int (\w+) = (\d+);)");
    for (const char* header :
        {"shell/frame_string_ids.h", "shell/services_string_ids.h", "shell/view_string_ids.h",
            "render/paint_string_ids.h", "commands/string_ids.h", "commands/options_string_ids.h",
            "platform/qt_dialog_base.h"}) {
        const std::string text = readFile(std::filesystem::path(TN_SOURCE_DIR) / header);
        // A match whose text contains kId is left out of the map. A name declared in two of the
        // headers keeps the number of the later one, because the assignment overwrites the earlier
        // entry.
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
            if ((*it)[0].str().find("kId") == std::string::npos)
                ids[(*it)[1].str()] = std::stoi((*it)[2].str());
    }
    return ids;
}

TEST(InterfaceResources, CommandIdsAreUniqueAndEveryResourceUsesKnownOnes)
{
    std::set<int> seen;
    // insert reports false in its second member when the id is already in the set, so the entry
    // named in the failure is the later of the two that share a number.
    for (const platform::CommandEntry& entry : platform::commandTable())
        EXPECT_TRUE(seen.insert(entry.id).second) << entry.name << " repeats id " << entry.id;

    for (const int menuId : shell::menuResourceIds())
        for (const auto& entry : shell::menuResource(menuId))
            if (entry.kind == MenuKind::Item) {
                // Entries of other kinds are not looked up; a menu entry has to name a known
                // command only when it is an item.
                EXPECT_TRUE(platform::isKnownCommand(entry.commandId)) << "menu " << menuId << ": " << entry.commandId;
            }
    for (const auto& entry : shell::toolbarsSubmenu())
        if (entry.kind == MenuKind::Item) {
            EXPECT_TRUE(platform::isKnownCommand(entry.commandId));
        }
    // A 0 in a toolbar's list stands for no command, so it is accepted here and skipped by the
    // picture test below.
    for (const int barId : shell::toolbarResourceIds())
        for (const int button : shell::toolbarResource(barId))
            EXPECT_TRUE(button == 0 || platform::isKnownCommand(button)) << "toolbar " << barId << ": " << button;
    for (const auto& accelerator : shell::accelerators()) {
        EXPECT_TRUE(platform::isKnownCommand(accelerator.commandId));
        // The key text is passed with its length because it need not end in a null character. Text
        // that Qt cannot read as a key gives Key_unknown, and a count of 1 rules out both an empty
        // text and a sequence of several strokes.
        const QKeySequence keys(QString::fromLatin1(accelerator.keys.data(), accelerator.keys.size()));
        EXPECT_EQ(keys.count(), 1) << accelerator.keys;
        EXPECT_NE(keys[0].key(), Qt::Key_unknown) << accelerator.keys;
    }
}

TEST(InterfaceResources, MenusAreBalancedAndEveryLabelHasItsText)
{
    for (const int menuId : shell::menuResourceIds()) {
        // Counts the popups open at each entry: Popup, Item, End gives 1, 1, 0. The assertion
        // inside the loop catches an End that comes too early, which the final comparison with 0
        // would miss if a later Popup made up for it.
        int depth = 0;
        for (const auto& entry : shell::menuResource(menuId)) {
            if (entry.kind == MenuKind::Popup)
                ++depth;
            if (entry.kind == MenuKind::End)
                --depth;
            ASSERT_GE(depth, 0) << "menu " << menuId << " closes a popup it never opened";
            if (entry.kind == MenuKind::Item || entry.kind == MenuKind::Popup) {
                EXPECT_FALSE(platform::loadString(static_cast<unsigned>(entry.stringId)).empty())
                    << "menu " << menuId << " label " << entry.stringId;
            }
        }
        EXPECT_EQ(depth, 0) << "menu " << menuId;
    }
    for (const auto& pane : shell::statusPanes())
        EXPECT_FALSE(platform::loadString(static_cast<unsigned>(pane.stringId)).empty());
}

// A key a menu item shows after its tab works: the frames bind it to the
// item's own command.
TEST(InterfaceResources, EveryKeyAMenuShowsIsBoundToTheItemsCommand)
{
    // A multimap, since one command may have several keys and a menu label may show any one of
    // them.
    std::multimap<int, QKeySequence> bound;
    for (const auto& accelerator : shell::accelerators())
        bound.emplace(accelerator.commandId,
            QKeySequence(QString::fromLatin1(accelerator.keys.data(), accelerator.keys.size())));
    for (const int menuId : shell::menuResourceIds())
        for (const auto& entry : shell::menuResource(menuId)) {
            if (entry.kind != MenuKind::Item)
                continue;
            const std::string& label = platform::loadString(static_cast<unsigned>(entry.stringId));
            // A label such as "Undo", tab, "Ctrl+Z" splits at position 4 and leaves "Ctrl+Z" to
            // compare. A label without a tab promises no key and is skipped.
            const std::size_t tab = label.find('\t');
            if (tab == std::string::npos)
                continue;
            // The menus spell Page Down and Page Up the short way.
            QString keys = QString::fromLatin1(label.substr(tab + 1));
            // Qt reads PgUp as it stands but knows the other key as PgDown; left unchanged, a
            // correct Page Down label would compare unequal to its accelerator.
            keys.replace(QStringLiteral("PgDn"), QStringLiteral("PgDown"));
            const QKeySequence shown(keys);
            const auto [first, last] = bound.equal_range(entry.commandId);
            // A command with no accelerator has an empty range, for which any_of is false, so a
            // key shown for an unbound command fails too.
            EXPECT_TRUE(std::any_of(first, last, [&](const auto& each) { return each.second == shown; }))
                << "menu " << menuId << ": \"" << label << "\" shows a key that does not run its command";
        }
}

TEST(InterfaceResources, EveryToolbarButtonHasAPictureAndATip)
{
    for (const int barId : shell::toolbarResourceIds())
        for (const int button : shell::toolbarResource(barId)) {
            if (button == 0)
                continue;
            EXPECT_TRUE(shell::iconSvg(button).has_value()) << "toolbar " << barId << ": " << button;
            // The button's command id is also the number of its text in the string table. The line
            // break separates the prompt from the tip, so a text without one has no tip to show.
            const std::string& text = platform::loadString(static_cast<unsigned>(button));
            EXPECT_NE(text.find('\n'), std::string::npos) << "command " << button << " needs \"prompt\\ntip\"";
        }
    for (const auto& icon : shell::icons())
        EXPECT_NE(icon.svg.find("<svg"), std::string_view::npos) << icon.commandId;
}

TEST(InterfaceResources, EveryStringIdTheShellNamesHasAText)
{
    const std::map<std::string, int> declared = declaredStringIds();
    // Guards the loops below: if the headers moved or their declarations changed form, the map
    // would be nearly empty and the first loop would pass without checking anything.
    ASSERT_GT(declared.size(), 20U);
    for (const auto& [name, id] : declared)
        EXPECT_TRUE(platform::strings().contains(static_cast<unsigned>(id))) << "str::" << name << " = " << id;

    // Every str:: name the shell's sources use is declared.
    const std::regex use(R"(str::(\w+))");
    // The search is textual and covers the files directly in the shell folder, headers included; a
    // str:: name inside a comment counts as a use as well.
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(TN_SOURCE_DIR) / "shell")) {
        const std::string text = readFile(file.path());
        for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it)
            EXPECT_TRUE(declared.count((*it)[1].str())) << file.path().filename() << " uses str::" << (*it)[1];
    }
}

} // namespace

namespace {

TEST(InstalledFileTypes, TheDesktopEntryOpensTheTypesTheMimePackageDefines)
{
    const std::filesystem::path folder = std::filesystem::path(TN_SOURCE_DIR) / "resources" / "desktop";
    const std::string entry = readFile(folder / "tirvonote.desktop");
    const std::string mime = readFile(folder / "tirvonote-mime.xml");
    EXPECT_NE(entry.find("Exec=tirvonote %f"), std::string::npos) << "one file per start, as the program takes";
    for (const char* type : {"application/x-tirvonote", "application/x-tirvonote-template"}) {
        // The closing semicolon matters: without it the longer template type would satisfy the
        // search for "application/x-tirvonote", and a missing score type would go unnoticed. The
        // closing quote does the same in the MIME file.
        EXPECT_NE(entry.find(std::string(type) + ";"), std::string::npos) << type;
        EXPECT_NE(mime.find(std::string("type=\"") + type + "\""), std::string::npos) << type;
    }
    for (const char* glob : {"*.tnc", "*.tnt"})
        EXPECT_NE(mime.find(std::string("pattern=\"") + glob + "\""), std::string::npos) << glob;
}

} // namespace
