// The note tool on the real score view, driven by synthetic Qt events at
// points computed from the layout: a click writes a note, a drag gives its
// length, a click inside a long note splits it, a drag of a head (also with
// Alt) moves it to another key, a click on a head doubles it, the
// anti-metric figure follows its dialog, a grace note drops below a note.
// Each scenario checks the score, undoes to the bytes it began with and
// redoes to the edited bytes; the audition's every note-on has its note-off,
// also when a press is cancelled. The hover preview is grabbed to a picture.
#include "commands/value_dialogs.h"
#include "interaction/note_handler.h"
#include "note_view_fixture.h"
#include "render/core_view.h"
#include "render/draw_object.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include "shell/flat_controls.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each scenario starts with the note tool ready and a staff, its active part and a key chosen. The
// indices stay -1 until SetUp has found them.
struct NoteEntryScenario : viewtest::NoteViewFixture {
    int staff = -1;
    int part = -1;
    int key = -1; // a key in the middle of the staff

    void SetUp() override
    {
        // The base must come first, since the staff, the part and the bands are read from the
        // score it opens. If the assertion below fails, the test body is not run at all.
        NoteViewFixture::SetUp();
        startNotes();
        staff = staffOf(1);
        ASSERT_NE(doc().FindActivePartOfStaff(staff, &part), nullptr);
        const SBarLayoutInfo& band = bands().GetBand(staff);
        // Whole-number halving is enough here: bounds of 60 and 81 would give 70, well inside the
        // staff and with room for the few keys the tests go up.
        key = (band.lowNote + band.highNote) / 2;
    }

    // "tick:key:duration", as notesFrom lists a note.
    static std::string noteText(int tick, int noteKey, int duration)
    {
        // The text must match the form of notesFrom exactly. A duration of -1 marks a note that is
        // still open and so has no length yet.
        return std::to_string(tick) + ":" + std::to_string(noteKey) + ":" + std::to_string(duration);
    }

    // A note written into the score before the scenario begins.
    void seed(int tick, int noteKey, int duration)
    {
        auto note = testdata::element(tn_type::Note, tick, {noteKey, 80});
        note->duration = duration;
        // The note goes straight into the part and not through the note tool. Scenarios seed
        // before they take their first bytes, so undoing leads back to a score that still holds
        // the seeded notes.
        doc().GetPart(part)->Add(AddMode::Insert, std::move(note));
        doc().NoteStructureChange();
        // Laying out comes last: objectAt looks among the drawn objects, and the new note has none
        // until then.
        view().LayOutAgain();
    }

    CTirvonSelectNote& handler()
    {
        // The cast is to a reference, so a handler of another type throws here instead of giving a
        // null to be followed later.
        return dynamic_cast<CTirvonSelectNote&>(view().Selection().GetHandler(tn_handler::Note));
    }

    // The viewport point of the middle of a note's object at `tick`.
    QPoint objectAt(int noteKey, int tick)
    {
        // The tick compared is that of the drawn object, not the start of the note. A note over
        // two bars can thus be found at the second bar too. If several objects match, the last one
        // wins.
        const CTirvonDrawObject* found = nullptr;
        for (const CTirvonDrawObject* o : window().Core().GetDrawObjects())
            if (o->element != nullptr && o->element->type == tn_type::Note && AsNote(*o->element).Key() == noteKey
                && o->GetTick() == tick && o->part == part)
                found = o;
        EXPECT_NE(found, nullptr) << "a note object at " << tick;
        // An assertion that returns cannot be used in a function with a result, so a missing
        // object is reported above and the null point is returned.
        if (found == nullptr)
            return {};
        // Called for its effect only. It has to precede device(), because scrolling changes where
        // a page position lies in the viewport.
        pointAt(noteKey, tick, staff); // shows the page and scrolls to it
        return device((found->rect.left + found->rect.right) / 2, (found->rect.top + found->rect.bottom) / 2);
    }

    // Undoing `steps` steps gives `before` back, redoing them `after`.
    void expectUndoRedo(const std::vector<std::uint8_t>& before, int steps)
    {
        // Must be taken before the first undo. The number of steps is part of the check: a gesture
        // that made two steps instead of one would not lead back to the first bytes.
        const std::vector<std::uint8_t> after = scoreBytes();
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(frame().SendCommand(cmd::EditUndo));
        EXPECT_EQ(scoreBytes(), before) << "undone to the start";
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(frame().SendCommand(cmd::EditRedo));
        EXPECT_EQ(scoreBytes(), after) << "redone to the edit";
        // Without this the balance below would also hold for silence, with no note-on and no
        // note-off.
        EXPECT_GT(auditionOns(), 0) << "the keys sounded";
        EXPECT_TRUE(auditionBalanced()) << auditionOns() << " note-ons, " << auditionOffs() << " note-offs";
        EXPECT_EQ(messageTexts(), std::vector<std::string>{});
    }
};

TEST_F(NoteEntryScenario, AClickWritesANoteAtTheKeyAndTickAndADragLengthensIt)
{
    // Bars count from 0 in ticks, so 3 * bar() is where the fourth bar starts.
    const int first = 3 * bar();
    const std::vector<std::uint8_t> before = scoreBytes();
    click(pointAt(key, first, staff));
    EXPECT_EQ(notesFrom(part, first), (std::vector<std::string>{noteText(first, key, -1)}))
        << "an open note: nothing follows it";

    const int second = 4 * bar();
    // The length is the distance dragged: from second to second + 2 * quarter() makes 2 *
    // quarter(). The first note starts earlier and is not in the list.
    drag(pointAt(key + 2, second, staff), pointAt(key + 2, second + 2 * quarter(), staff));
    EXPECT_EQ(notesFrom(part, second), (std::vector<std::string>{noteText(second, key + 2, 2 * quarter())}))
        << "the drag gave the note the half bar it covered";
    expectUndoRedo(before, 2);
}

TEST_F(NoteEntryScenario, AClickInsideALongNoteSplitsIt)
{
    seed(3 * bar(), key, 2 * bar());
    const std::vector<std::uint8_t> before = scoreBytes();
    // The note runs from bar 3 to bar 5 and is hit at bar 4, away from its head, so it is cut into
    // two notes of one bar each.
    click(objectAt(key, 4 * bar()));
    EXPECT_EQ(notesFrom(part, 3 * bar()),
        (std::vector<std::string>{noteText(3 * bar(), key, bar()), noteText(4 * bar(), key, bar())}));
    expectUndoRedo(before, 1);
}

TEST_F(NoteEntryScenario, ADragOfAHeadMovesItToAnotherKeyAndSoDoesAnAltDragInPlace)
{
    seed(3 * bar(), key, quarter());
    seed(4 * bar(), key, quarter());
    const std::vector<std::uint8_t> before = scoreBytes();
    drag(objectAt(key, 3 * bar()), pointAt(key + 3, 3 * bar(), staff));
    // Only the first entry is compared, because the list goes on to the note seeded one bar later.
    EXPECT_EQ(notesFrom(part, 3 * bar()).front(), noteText(3 * bar(), key + 3, quarter()));

    // With Alt the pointer may go down: only the key changes.
    const QPoint head = objectAt(key, 4 * bar());
    press(head, Qt::AltModifier);
    // The pointer ends one key up and a quarter further on. The check below expects the key to
    // change and the tick to stay at 4 * bar().
    moveTo(pointAt(key + 1, 4 * bar() + quarter(), staff));
    release(pointAt(key + 1, 4 * bar() + quarter(), staff), Qt::AltModifier);
    const std::vector<std::string> notes = notesFrom(part, 4 * bar());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], noteText(4 * bar(), key + 1, quarter()));
    // LowerBound gives the index of the first event at or after the tick. The moved note must
    // carry the attribute that the Alt drag sets.
    const CMIDIevent& moved = *doc().GetPart(part)->GetAt(doc().GetPart(part)->LowerBound(4 * bar()));
    EXPECT_EQ(moved.GetAttrInt("note.center.fixed"), 1);
    EXPECT_NE(doc().GetUndoText().find("Move Note"), std::string::npos) << doc().GetUndoText();
    expectUndoRedo(before, 2);
}

TEST_F(NoteEntryScenario, AClickOnAHeadDoublesIt)
{
    seed(3 * bar(), key, quarter());
    const std::vector<std::uint8_t> before = scoreBytes();
    click(objectAt(key, 3 * bar()));
    const std::string one = noteText(3 * bar(), key, quarter());
    // Both notes have the same key, tick and length. A press and release on a head without moving
    // adds a copy and leaves the first note as it was.
    EXPECT_EQ(notesFrom(part, 3 * bar()), (std::vector<std::string>{one, one}));
    expectUndoRedo(before, 1);
}

TEST_F(NoteEntryScenario, AnAntiMetricFigureTakesItsDialogsValues)
{
    handler().SetAntiMetricMode(true);
    commands::CAntiMetricDialog* dialog = nullptr;
    // The dialog is a window of its own, so it is looked for among the top-level widgets. One that
    // exists but is hidden does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("antiMetricDialog") && w->isVisible())
            dialog = dynamic_cast<commands::CAntiMetricDialog*>(w);
    ASSERT_NE(dialog, nullptr) << "the mode shows the dialog";
    shelltest::saveShot(*dialog, "note_entry_anti_metric_dialog");
    const std::vector<std::uint8_t> before = scoreBytes();
    const int t = 3 * bar();
    click(pointAt(key, t, staff));
    // Three equal notes share one quarter; if quarter() were 480, they would start at 0, 160 and
    // 320 after t.
    const int third = quarter() / 3;
    EXPECT_EQ(notesFrom(part, t), (std::vector<std::string>{noteText(t, key, third), noteText(t + third, key, third),
                                      noteText(t + 2 * third, key, third)}))
        << "the defaults: three notes in one beat";
    const CMIDItrack& track = *doc().GetPart(part);
    int numbers = 0;
    int beams = 0;
    for (int i = track.LowerBound(t); i < track.GetSize(); ++i) {
        const CMIDIevent& e = *track.GetAt(i);
        // The figure's number is a text event. It stands at the second of the three notes, the
        // middle of the figure, hence t + third.
        if (e.type == tn_type::Text && e.profile == "ANTIMETRIC") {
            ++numbers;
            EXPECT_EQ(e.text, "3");
            EXPECT_EQ(e.time, t + third);
        }
        // Beams with the automatic attribute set are left out. The one that belongs to the figure
        // starts with it, covers the whole beat and is divided by three.
        if (e.type == tn_type::Beam && e.GetAttrInt("beam.auto_meter") == 0) {
            ++beams;
            EXPECT_EQ(e.time, t);
            EXPECT_EQ(e.duration, quarter());
            EXPECT_EQ(AsBeam(e).Subdivision(), 3);
        }
    }
    EXPECT_EQ(numbers, 1);
    EXPECT_EQ(beams, 1);

    // Five notes typed into the dialog: the next figure has five.
    dialog->controlAs<QComboBox>(commands::CAntiMetricDialog::kNotesId)->setEditText(QStringLiteral("5"));
    click(pointAt(key, 4 * bar(), staff));
    EXPECT_EQ(notesFrom(part, 4 * bar()).size(), 5u);
    // Two clicks, two steps: the notes of a figure, its beam and its number must be undone
    // together.
    expectUndoRedo(before, 2);
    handler().SetAntiMetricMode(false);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(NoteEntryScenario, AGraceNoteDroppedBelowANoteTakesTheRestOfIt)
{
    seed(3 * bar(), key, bar());
    const std::vector<std::uint8_t> before = scoreBytes();
    view().DropItem(0, objectAt(key, 3 * bar()), tn_handler::Note, tn_type::Note, "n6");
    const CMIDItrack& track = *doc().GetPart(part);
    const CMIDIevent* grace = nullptr;
    const CMIDIevent* target = nullptr;
    for (int i = track.LowerBound(3 * bar()); i < track.GetSize(); ++i) {
        const CMIDIevent* e = track.GetAt(i);
        // Sorts the notes by their grace attribute: the new one into grace, the seeded one into
        // target. The scan runs to the end of the track, and the last note of each kind is kept.
        if (e->type == tn_type::Note)
            (e->GetAttrInt("grace.note") != 0 ? grace : target) = e;
    }
    ASSERT_NE(grace, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_GT(grace->time, 3 * bar()) << "below the head";
    EXPECT_EQ(target->time + target->duration, grace->time) << "the note ends at the grace note";
    // With the check before, this means that the two lengths add up to the original bar, with
    // neither a gap nor an overlap.
    EXPECT_EQ(grace->time + grace->duration, 4 * bar()) << "which sounds the rest";
    shelltest::saveShot(window(), "note_entry_grace_below");
    // Undo and redo are checked here directly, because expectUndoRedo also demands that a key
    // sounded, and this note is dropped, not played with a press.
    const std::vector<std::uint8_t> after = scoreBytes();
    ASSERT_TRUE(frame().SendCommand(cmd::EditUndo));
    EXPECT_EQ(scoreBytes(), before);
    ASSERT_TRUE(frame().SendCommand(cmd::EditRedo));
    EXPECT_EQ(scoreBytes(), after);
}

TEST_F(NoteEntryScenario, EveryPressThatEndsWithoutItsReleaseStopsTheAudition)
{
    QWidget other;
    // Each entry ends a held press in its own way without a release of the button. The last one
    // goes through a command, the others through window or mouse events.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"focus out", [&] {
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(&window(), &out);
         }},
        {"deactivation", [&] {
             other.show();
             QApplication::setActiveWindow(&other);
         }},
        {"grab lost", [&] {
             QEvent ungrab(QEvent::UngrabMouse);
             QApplication::sendEvent(port(), &ungrab);
         }},
        {"another tool", [&] { frame().SendCommand(cmd::ToolSelectObject); }},
    };
    const std::vector<std::uint8_t> before = scoreBytes();
    for (const auto& [name, lose] : ways) {
        // Every round restores what an earlier one may have changed: the tool, and the active
        // window that the deactivation gave to other.
        frame().SendCommand(cmd::ToolNoteEdit);
        frame().activateWindow();
        QApplication::setActiveWindow(&frame());
        press(pointAt(key, 3 * bar(), staff));
        moveTo(pointAt(key + 2, 3 * bar(), staff));
        EXPECT_GT(auditionOns(), auditionOffs()) << name << ": a key sounds while the button is held";
        lose();
        EXPECT_TRUE(auditionBalanced()) << name;
        // The release comes late, after the press was already given up. It must find nothing left
        // to finish.
        release(pointAt(key + 2, 3 * bar(), staff));
        EXPECT_EQ(scoreBytes(), before) << name << ": the release of a cancelled press writes nothing";
    }
}

TEST_F(NoteEntryScenario, TheHoverPreviewFramesTheKeyAtTheTickAndTheStatusSaysWhatAClickWrites)
{
    frame().SendCommand(cmd::Zoom200);
    const QPoint at = pointAt(key, 3 * bar() + quarter(), staff);
    // The pointer first goes one pixel aside, so that the move to the wanted point is a real
    // change of position.
    hover(at + QPoint(1, 0));
    hover(at);
    const SPageRect tracker = view().Selection().GetTrackerRect();
    const SPagePoint page = pageAt(key, 3 * bar() + quarter(), staff);
    // The horizontal position stands for the key, so the frame has to enclose the x of that key.
    EXPECT_LE(tracker.left, page.x);
    EXPECT_GE(tracker.right, page.x);
    EXPECT_NE(tracker.top, tracker.bottom) << "the key's frame at the tick";
    const std::string status = frame().StatusBar()->currentMessage().toStdString();
    // rfind with position 0 finds the text only at the very start, so this tests how the message
    // begins. The place 4:2 follows from 3 * bar() + quarter(): fourth bar, second beat.
    EXPECT_EQ(status.rfind("Note ", 0), 0u) << status;
    EXPECT_NE(status.find(" at 4:2"), std::string::npos) << status;
    const QImage shot = shelltest::saveShot(frame(), "note_entry_hover");
    EXPECT_GT(shelltest::distinctColours(shot), 4);

    // Held and dragged down, the frame runs from the press to the pointer.
    press(at);
    moveTo(pointAt(key, 3 * bar() + 3 * quarter(), staff));
    const SPageRect held = view().Selection().GetTrackerRect();
    // Time runs down the page. Dragging from the second beat to the fourth therefore makes the
    // frame taller than the one of the mere hover.
    EXPECT_GT(held.bottom - held.top, tracker.bottom - tracker.top);
    const std::string inserting = frame().StatusBar()->currentMessage().toStdString();
    EXPECT_EQ(inserting.rfind("Inserting Note ", 0), 0u) << inserting;
    shelltest::saveShot(frame(), "note_entry_drag");
    release(pointAt(key, 3 * bar() + 3 * quarter(), staff));
    EXPECT_TRUE(auditionBalanced());
}

} // namespace
