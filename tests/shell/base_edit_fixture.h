// What the scenarios of the base edit commands share: the application of
// the view tests with a symbol palette beside the view, popup menus that
// choose an item by its texts and are grabbed to PNG, the score's written
// bytes, and the pointer over an element's drawn object.
#pragma once

#include "model/midi_file.h"
#include "platform/app_commands.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "score_view_fixture.h"
#include "shell/sym_bar.h"

#include <QTreeWidget>
#include <QWindow>

#include <cstdint>
#include <string>
#include <vector>

namespace baseedittest {

struct BaseEditFixture : viewtest::ViewFixture {
    // The texts of the menu item the next popup menu chooses, popup by popup
    // (empty: none), and the name of its screenshot (empty: none).
    std::vector<std::string> menuPath;
    std::string menuShot;
    // The texts of the last popup menu's items, popups by their titles.
    std::vector<std::string> menuItems;
    shell::CSymBar* palette = nullptr;

    struct PaletteHostOfView final : shell::PaletteHost {
        BaseEditFixture* fixture = nullptr;
        std::optional<shell::ActiveScoreView> activeScoreView() override
        {
            if (fixture->app == nullptr || fixture->frame().ActiveChild() == nullptr)
                return std::nullopt;
            return shell::ActiveScoreView{fixture->view().Widget(), &fixture->view()};
        }
    } paletteHost;

    // The application with the fixture score in its window, its views
    // showing this fixture's palette.
    void startEditing()
    {
        paletteHost.fixture = this;
        shell::SAppServices services(settings, prompts, dialogs, midi, deviceDialog);
        services.instanceSocket.clear();
        services.clipboard = &clipboard;
        services.adjustViewContext = [this](shell::SScoreViewContext& context) {
            context.makeTimers = [] { return std::make_unique<platform::ManualTimers>(); };
            context.palette = [this] { return palette; };
            context.runMenu = [this](QMenu& menu, QPoint) { return chooseFromMenu(menu); };
        };
        app = std::make_unique<shell::CTirvonApp>(std::move(services));
        ASSERT_TRUE(app->InitInstance(QStringList{QStringLiteral("tirvonote")}));
        ASSERT_NE(app->OpenDocumentFile(shelltest::fixtureScore()), nullptr);
        palette = new shell::CSymBar(settings, paletteHost, frame().PaletteDock());
        frame().AttachPalette(palette);
        frame().resize(1100, 800);
        frame().show();
        QApplication::processEvents();
    }

    QAction* chooseFromMenu(QMenu& menu)
    {
        menusShown.push_back(menu.objectName().toStdString());
        menuItems.clear();
        for (QAction* action : menu.actions())
            menuItems.push_back(action->text().toStdString());
        if (!menuShot.empty()) {
            menu.adjustSize();
            shelltest::saveShot(menu, menuShot);
            menuShot.clear();
        }
        QMenu* level = &menu;
        QAction* chosen = nullptr;
        for (const std::string& text : menuPath) {
            chosen = nullptr;
            for (QAction* action : level->actions())
                if (action->text().toStdString() == text)
                    chosen = action;
            if (chosen == nullptr)
                return nullptr;
            if (chosen->menu() != nullptr)
                level = chosen->menu();
        }
        menuPath.clear();
        return chosen != nullptr && chosen->isEnabled() ? chosen : nullptr;
    }

    std::vector<std::uint8_t> bytes() { return doc().GetScore().WriteToBytes(CMIDIfile::WriteDocument); }

    // Undo back to `original`, then redo to `edited`, step by step.
    void expectUndoRedo(const std::vector<std::uint8_t>& original, const std::vector<std::uint8_t>& edited, int steps)
    {
        for (int i = 0; i < steps; ++i)
            EXPECT_TRUE(frame().SendCommand(cmd::EditUndo));
        EXPECT_TRUE(bytes() == original) << "undo gives the original bytes";
        for (int i = 0; i < steps; ++i)
            EXPECT_TRUE(frame().SendCommand(cmd::EditRedo));
        EXPECT_TRUE(bytes() == edited) << "redo gives the edited bytes";
    }

    CMIDIevent* noteOf(int part, int time)
    {
        const CMIDItrack& track = *doc().GetPart(part);
        for (int i = 0; i < track.GetSize(); ++i)
            if (track.GetAt(i)->type == tn_type::Note && track.GetAt(i)->time == time)
                return track.GetAt(i);
        return nullptr;
    }
    int indexOf(int part, const CMIDIevent* element) { return doc().GetPart(part)->IndexOf(*element); }
    int countOf(int part, std::uint16_t type)
    {
        int count = 0;
        for (const auto& e : doc().GetPart(part)->GetElements())
            count += e->type == type ? 1 : 0;
        return count;
    }

    // The viewport pixel of the centre of the element's first object on the
    // current page (its note head at its own tick for a note).
    QPoint pointOf(const CMIDIevent* element)
    {
        CTirvonCoreView& core = window().Core();
        core.RebuildDrawObjects();
        for (const CTirvonDrawObject* o : core.GetDrawObjects())
            if (o->element == element && o->page == window().GetCurrentPage()
                && (element->type != tn_type::Note || (o->IsKind(tn_type::Note) && o->GetTick() == element->time)))
                return device((o->rect.left + o->rect.right) / 2, (o->rect.top + o->rect.bottom) / 2);
        ADD_FAILURE() << "the element is not drawn on the current page";
        return {};
    }

    // Moves the pointer over the element; true when it became the object
    // under the mouse.
    bool hover(const CMIDIevent* element)
    {
        const QPoint at = pointOf(element);
        QTest::mouseMove(port(), at + QPoint(1, 0));
        QTest::mouseMove(port(), at);
        const CTirvonDrawObject* hot = view().Selection().GetHotObject();
        return hot != nullptr && hot->element == element;
    }

    // The palette item of `code` ("L1", "lgrace" ...), its category opened.
    QTreeWidgetItem* paletteItem(const std::string& code)
    {
        QTreeWidget& tree = palette->Tree();
        for (int c = 0; c < tree.topLevelItemCount(); ++c)
            for (int i = 0; i < tree.topLevelItem(c)->childCount(); ++i) {
                QTreeWidgetItem* item = tree.topLevelItem(c)->child(i);
                if (item->data(0, Qt::UserRole).toByteArray().toStdString() == code) {
                    tree.topLevelItem(c)->setExpanded(true);
                    tree.scrollToItem(item);
                    QApplication::processEvents();
                    return item;
                }
            }
        ADD_FAILURE() << "no palette item " << code;
        return nullptr;
    }
    QPoint paletteCentre(QTreeWidgetItem* item) { return palette->Tree().visualItemRect(item).center(); }

    // The view took the last drag's release, so the tree still holds its
    // press: it is told the button went up outside it, which clicks nothing.
    void releaseTreeButton()
    {
        QTest::mouseRelease(palette->Tree().viewport(), Qt::LeftButton, {}, QPoint(-5, -5));
    }

    // A widget's pixel in the main window's pixels.
    QPoint inFrame(QWidget* widget, QPoint point) { return widget->mapTo(&frame(), point); }

    // Drags the palette item of `code` from the tree and releases it at a
    // viewport pixel of the view.
    void dragPaletteItem(const std::string& code, QPoint on)
    {
        QWidget* tree = palette->Tree().viewport();
        const QPoint start = paletteCentre(paletteItem(code));
        releaseTreeButton();
        QTest::mousePress(tree, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 3; ++step)
            QTest::mouseMove(tree, start + QPoint(step * 10, 0));
        ASSERT_TRUE(palette->IsDragging()) << code;
        QTest::mouseMove(port(), on);
        QTest::mouseRelease(port(), Qt::LeftButton, {}, on);
    }
    // The same drag with the events going to the main window, as the window
    // system delivers them, so that the drag's mouse grab decides which
    // widget gets them; afterwards nothing holds the mouse.
    void dragPaletteItemThroughWindow(const std::string& code, QPoint on)
    {
        QWidget* tree = palette->Tree().viewport();
        const QPoint start = paletteCentre(paletteItem(code));
        releaseTreeButton();
        QWindow* window = frame().windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, inFrame(tree, start));
        for (int step = 1; step <= 3; ++step)
            QTest::mouseMove(window, inFrame(tree, start + QPoint(step * 10, 0)));
        ASSERT_TRUE(palette->IsDragging()) << code;
        QTest::mouseMove(window, inFrame(port(), on));
        QTest::mouseRelease(window, Qt::LeftButton, {}, inFrame(port(), on));
        EXPECT_FALSE(palette->IsDragging()) << code;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << code;
    }
    // Clicks the palette item of `code` in the tree.
    void clickPaletteItem(const std::string& code)
    {
        releaseTreeButton();
        QTest::mouseClick(palette->Tree().viewport(), Qt::LeftButton, {}, paletteCentre(paletteItem(code)));
    }
};

} // namespace baseedittest
