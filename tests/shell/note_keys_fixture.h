// The note handler on a real score view offscreen: the application as the
// view fixture makes it, with popup menus that are grabbed to a picture and
// answered by the text of an item; the handler installed with the view's own
// key services; the pointer brought over a note's draw object; and the check
// that undoing every step gives back the score's bytes and redoing the
// edited ones.
#pragma once

#include "score_view_fixture.h"

#include "interaction/note_handler.h"
#include "interaction/selection.h"
#include "model/element_views.h"
#include "model/midi_file.h"
#include "platform/app_commands.h"
#include "platform/text_encoding.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "shell/score_view_handlers.h"

#include <QAction>

#include <cstdint>
#include <string>
#include <vector>

namespace notekeystest {

struct NoteKeyScenario : viewtest::ViewFixture {
    // The text of the menu item to choose (its '&' left out); empty: none.
    std::string menuChoice;
    // The texts of the items of the last menu shown, separators as "-".
    std::vector<std::string> menuTexts;
    std::string menuShot; // the picture's name for the next menu; empty: none
    std::vector<std::uint8_t> original;
    CTirvonSelectNote* handler = nullptr;
    QPoint pointer; // where hover left the pointer, in viewport pixels

    // The application with the fixture score, its menus answered by menuChoice.
    void startScore()
    {
        shell::SAppServices services(settings, prompts, dialogs, midi, deviceDialog);
        services.instanceSocket.clear();
        services.clipboard = &clipboard;
        services.adjustViewContext = [this](shell::SScoreViewContext& context) {
            context.makeTimers = [] { return std::make_unique<platform::ManualTimers>(); };
            context.runMenu = [this](QMenu& menu, QPoint) { return answerMenu(menu); };
        };
        app = std::make_unique<shell::CTirvonApp>(std::move(services));
        ASSERT_TRUE(app->InitInstance(QStringList{QStringLiteral("tirvonote")}));
        ASSERT_NE(app->OpenDocumentFile(shelltest::fixtureScore()), nullptr);
        frame().resize(1100, 800);
        QApplication::processEvents();
    }

    QAction* answerMenu(QMenu& menu)
    {
        menuTexts.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            const std::string text = action->isSeparator() ? "-" : action->text().remove('&').toStdString();
            menuTexts.push_back(text);
            if (!menuChoice.empty() && text == menuChoice && action->isEnabled())
                chosen = action;
        }
        if (!menuShot.empty()) {
            menu.resize(menu.sizeHint());
            menu.grab().save(QString::fromStdString(shelltest::shotPath(menuShot).string()));
            menuShot.clear();
        }
        return chosen;
    }

    int quarter = 0; // the score's ticks per quarter

    // The fixture score open with the note handler active.
    void startNoteEntry()
    {
        startScore();
        quarter = doc().GetScore().division;
        useNoteHandler();
    }

    // The note handler in its slot with the view's key services, made active.
    CTirvonSelectNote& useNoteHandler()
    {
        CTirvonSelection& selection = view().Selection();
        selection.SetActiveHandler(tn_handler::Idle);
        auto made = std::make_unique<CTirvonSelectNote>(SNoteEntryServices{}, shell::NoteKeyServices(view()));
        handler = made.get();
        selection.InstallHandler(tn_handler::Note, std::move(made));
        selection.SetActiveHandler(tn_handler::Note);
        return *handler;
    }

    // The staff setup replaced by `setup`, and a bass part appended on its
    // staff `band` with chord placeholders a quarter long at `ticks`, where
    // the accordion's chord entry writes; the view laid out again.
    void addAccordionPart(const std::string& setup, int band, const std::vector<int>& ticks)
    {
        CMIDItrack& global = *doc().GetPart(0);
        bool replaced = false;
        for (const auto& e : global.GetElements())
            if (e->type == tn_type::StaffSetup && e->level == 0) {
                e->text = setup;
                replaced = true;
            }
        if (!replaced)
            global.Add(AddMode::Insert, testdata::element(tn_type::StaffSetup, 0, {}, setup.c_str()));
        doc().RescanGlobalPart();
        auto accordion = std::make_unique<CMIDItrack>();
        accordion->name = "Bass";
        accordion->band = band;
        for (const int tick : ticks) {
            auto placeholder = testdata::element(tn_type::Note, tick, {64, 0, 0, 13, 0, 64});
            placeholder->duration = quarter;
            accordion->Add(AddMode::Insert, std::move(placeholder));
        }
        accordion->end = 16 * quarter;
        doc().GetScore().parts.push_back(std::move(accordion));
        doc().NormalizeTrack(doc().GetScore().GetPartCount() - 1);
        doc().ValidatePartStaffs();
        doc().NoteStructureChange();
        view().LayOutAgain();
    }

    std::vector<std::uint8_t> bytes() { return doc().GetScore().WriteToBytes(CMIDIfile::WriteDocument); }
    // The score as it is now is the one the undo check goes back to.
    void keepOriginal() { original = bytes(); }

    // The first note of the part at the tick, of the key unless -1.
    CMIDIevent* noteAt(int part, int tick, int key = -1)
    {
        for (const auto& e : doc().GetPart(part)->GetElements())
            if (e->type == tn_type::Note && e->time == tick && (key < 0 || AsNote(*e).Key() == key))
                return e.get();
        return nullptr;
    }

    // The pointer over the note's draw object at `tick` (its head for -1);
    // the cursor on the note's part, key and that tick.
    void hover(const CMIDIevent* note, int tick = -1)
    {
        view().Window().Rebuild();
        const int wanted = tick < 0 ? note->time : tick;
        const CTirvonDrawObject* found = nullptr;
        for (const bool head : {true, false})
            for (const CTirvonDrawObject* o : window().Core().GetDrawObjects())
                if (found == nullptr && o->element == note && o->tick == wanted && o->page == 0
                    && (!head || o->ResolvedKind() == tn_kind::NoteHead))
                    found = o;
        ASSERT_NE(found, nullptr) << "no object of the note at " << wanted;
        const SPageRect r = found->rect;
        const int part = found->part;
        pointer = device((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        QTest::mouseMove(port(), pointer);
        CTirvonSelection& selection = view().Selection();
        // The note handler's own hover looks at note objects only; where
        // another object lies on top (the note's fingering, its stem), the
        // hover found that one, and the note's object is taken instead.
        CTirvonDrawObject* hot = selection.GetHotObject();
        if (hot == nullptr || hot->element != note)
            selection.SetHotObject(const_cast<CTirvonDrawObject*>(found));
        const CMIDItrack& track = *doc().GetPart(part);
        selection.cursorPart = part;
        selection.cursorKey = AsNote(*note).Key() + track.pitchOffset;
        selection.cursorTick = wanted;
        selection.cursorStaff = track.band;
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&window(), k, modifiers);
    }

    // The chord dialog answers with this text (OK) or, for nullptr, Cancel.
    void answerChordDialog(const char* text, const std::string& shot = {})
    {
        dialogs.script([this, text, shot](platform::DialogBase& dialog) {
            chordDialogTexts.push_back(platform::utf8ToCp1252(
                dialog.findChild<QLineEdit*>()->text().toStdString()));
            if (text == nullptr) {
                dialog.pressButton(platform::kIdCancel);
                return;
            }
            dialog.findChild<QLineEdit*>()->setText(QString::fromUtf8(text));
            if (!shot.empty())
                shelltest::saveShot(dialog, shot);
            dialog.pressButton(platform::kIdOk);
        });
    }
    std::vector<std::string> chordDialogTexts;

    // Undoing every step through the menu commands gives the original bytes
    // back, redoing them the edited ones.
    void expectUndoAndRedo()
    {
        const std::vector<std::uint8_t> edited = bytes();
        EXPECT_NE(edited, original) << "the edits changed nothing";
        int steps = 0;
        while (doc().GetUndoManager().GetUndoStep() != nullptr && steps < 100) {
            ASSERT_TRUE(frame().SendCommand(cmd::EditUndo));
            ++steps;
        }
        EXPECT_EQ(bytes(), original);
        while (!doc().GetRedoText().empty() && steps-- > 0)
            ASSERT_TRUE(frame().SendCommand(cmd::EditRedo));
        EXPECT_EQ(bytes(), edited);
    }
};

} // namespace notekeystest
