// The score view of the fixture score with the area and measure-line
// handlers, whose context menus are answered by a hook that sees the real
// menu: it can grab it and choose an item by its text. Points are computed
// from the view's layout and turned into viewport pixels.
#pragma once

#include "platform/app_commands.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"
#include "score_view_fixture.h"

#include <QMenu>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace viewtest {

struct AreaTickFixture : ViewFixture {
    // Answers every context menu; empty: no item is chosen.
    std::function<QAction*(QMenu& menu)> onMenu;

    // The application with the fixture score, as ViewFixture::start, but
    // with the menus going to onMenu.
    void startWithMenus()
    {
        shell::SAppServices services(settings, prompts, dialogs, midi, deviceDialog);
        services.instanceSocket.clear();
        services.clipboard = &clipboard;
        services.adjustViewContext = [this](shell::SScoreViewContext& context) {
            context.makeTimers = [] { return std::make_unique<platform::ManualTimers>(); };
            context.runMenu = [this](QMenu& menu, QPoint) -> QAction* {
                menusShown.push_back(menu.objectName().toStdString());
                return onMenu ? onMenu(menu) : nullptr;
            };
        };
        app = std::make_unique<shell::CTirvonApp>(std::move(services));
        ASSERT_TRUE(app->InitInstance(QStringList{QStringLiteral("tirvonote")}));
        ASSERT_NE(app->OpenDocumentFile(shelltest::fixtureScore()), nullptr);
        frame().resize(1100, 800);
        QApplication::processEvents();
    }

    const CVisMeasCreator& measures() { return ScoreLayoutOf(doc()).GetMeasures(); }

    // The head of the note of `part` that starts at `tick`.
    const CTirvonDrawObject& head(int part, int tick)
    {
        for (const CTirvonDrawObject* o : window().Core().GetDrawObjects())
            if (o->ResolvedKind() == tn_kind::NoteHead && o->part == part && o->element != nullptr
                && o->element->time == tick && o->GetTick() == tick)
                return *o;
        throw std::logic_error("no head at " + std::to_string(tick));
    }
    QPoint headPoint(int part, int tick)
    {
        const SPagePoint c = CentreOf(head(part, tick).rect);
        return device(c.x, c.y);
    }

    // The page y of a tick in its measure.
    std::int32_t tickY(int tick)
    {
        return measures().GetMeasure(measures().TickToMeasureIndex(tick, false)).TickToY(tick);
    }
    // A point in the middle of the measure holding `tick`, at its height.
    QPoint tickPoint(int tick)
    {
        const CVisMeasure& m = measures().GetMeasure(measures().TickToMeasureIndex(tick, false));
        return device((m.measureRect.left + m.measureRect.right) / 2, m.TickToY(tick) + 5);
    }

    std::vector<std::uint8_t> bytes() { return doc().GetScore().WriteToBytes(CMIDIfile::WriteDocument); }

    // The action of `menu` or its submenus with that text; null when none.
    static QAction* findAction(QMenu& menu, const QString& text)
    {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr) {
                if (QAction* found = findAction(*action->menu(), text))
                    return found;
            } else if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

    // Undoes (or redoes) every step; the number of steps.
    int undoAll(int command)
    {
        int steps = 0;
        const auto pending = [&] {
            return command == cmd::EditUndo ? !doc().GetUndoText().empty() : !doc().GetRedoText().empty();
        };
        while (pending() && steps < 200) {
            frame().SendCommand(command);
            ++steps;
        }
        return steps;
    }
};

} // namespace viewtest
