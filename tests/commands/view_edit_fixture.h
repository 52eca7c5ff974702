// The edit commands on a command target with a fake view: a laid-out score
// of 4/4 measures, scripted dialogs and prompts, and a log of what the
// commands asked of the view.
#pragma once

#include "commands/view_edit_commands.h"
#include "dialog_fixture.h"
#include "numbered_score.h"
#include "platform/app_commands.h"
#include "platform/command_router.h"
#include "platform/qt_dialog_base.h"
#include "render/score_layout.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace commandstest {

// Runs the edit commands without a real window by giving the command target a context whose
// callbacks lead back into the fixture. SetUp lays out the score and registers the commands; a
// test then sets the ticks or page, scripts the dialog and runs a command by id. Callbacks add a
// word to the log, so tests can check what was asked and in which order. They read the members
// when called, so changes made after registering still count.
class ViewEditCommands : public NumberedScore {
protected:
    // The application comes first because scripted dialogs are real widgets. The part is added
    // before the layout so that the layout includes it.
    void SetUp() override
    {
        qtApp();
        doc.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        LayOut(12);
        AddViewEditCommands(target, Context());
    }

    // The callbacks capture this and the context holds pointers to members, so the registered
    // commands may not be run after the fixture is gone.
    SViewEditContext Context()
    {
        SViewEditContext c;
        c.doc = &doc;
        c.prompts = &prompts;
        c.dialogs = &runner;
        // Unlike the callbacks that merely log, this one really lays out the measures again, so
        // whatever a command does next works on current bar positions.
        c.rebuild = [this] {
            doc.LayOutMeasures();
            log.push_back("rebuild");
        };
        c.rebuildDrawObjects = [this] { log.push_back("build"); };
        c.updateAllViews = [this] { log.push_back("update"); };
        // Looks the measures up at each call instead of keeping a pointer, so a rebuild in between
        // does no harm.
        c.measures = [this] { return &ScoreLayoutOf(doc).GetMeasures(); };
        c.currentPage = [this] { return page; };
        c.setCurrentPage = [this](int p) {
            page = p;
            log.push_back("page " + std::to_string(p));
        };
        c.scrollToPagePoint = [this](SPagePoint point) {
            log.push_back("scroll " + std::to_string(point.x) + "," + std::to_string(point.y));
        };
        c.hotObjectTick = [this] { return hotTick; };
        c.cursorTick = [this] { return cursorTick; };
        c.refillElementList = [this] { log.push_back("list"); };
        c.forgetHotObject = [this] { log.push_back("forget"); };
        return c;
    }

    // Registers the commands again with a context changed by `change`.
    template <typename Change>
    void Reregister(Change change)
    {
        // Starts from the full context, so the change has to touch only what differs. The new
        // registration takes the place of the earlier one on the same target.
        SViewEditContext c = Context();
        change(c);
        AddViewEditCommands(target, std::move(c));
    }

    CMIDItrack& Part(int index) { return *doc.GetScore().parts[static_cast<std::size_t>(index)]; }
    // Neither the part nor the index is checked here; callers stay below GetSize().
    CMIDIevent& At(int part, int index) { return *Part(part).GetAt(index); }
    int Add(int part, std::unique_ptr<CMIDIevent> e) { return Part(part).Add(AddMode::Insert, std::move(e)); }

    static std::unique_ptr<CMIDIevent> Note(int time, int key, int velocity = 80)
    {
        auto e = testdata::element(tn_type::Note, time, {key, velocity});
        e->duration = 480;
        return e;
    }

    // Asks for the state of a command, such as enabled, without running it.
    platform::CommandUpdate Update(int id)
    {
        platform::CommandUpdate update(id);
        target.runUpdate(update);
        return update;
    }

    // Answers the next dialog by typing `text` into edit `id`, then OK.
    void AnswerWithText(int id, std::string text)
    {
        // Captures by value because the script runs later, when a command opens its dialog and
        // this function has long returned.
        runner.script([id, text](platform::DialogBase& dialog) {
            typeText(dialog, id, text);
            dialog.pressButton(platform::kIdOk);
        });
    }

    platform::CommandTarget target;
    platform::ScriptedDialogRunner runner;
    std::vector<std::string> log;
    int page = 0;
    // Stays at -1 for no hot object, in which case commands fall back on cursorTick.
    std::int32_t hotTick = -1;
    std::int32_t cursorTick = 0;
};

} // namespace commandstest
