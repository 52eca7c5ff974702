// The note entry handler headless: what a press, drag and release at a key
// and tick write or change, the Alt drag, the anti-metric figure, the
// palette's notes and grace notes, the status text, and the audition that
// never keeps sounding after a press ends.
#include "selection_fixture.h"

#include "interaction/note_handler.h"
#include "model/element_types.h"
#include "platform/input_keys.h"
#include "render/layout_generator.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::meter;
using build_test::note;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace in = platform::input;

// Matches the division of 480 that Fresh sets, so four of these make one kBar of 1920 ticks.
constexpr int kQuarter = 480;

class NoteEntry : public SelectionFixture {
protected:
    // The handler's services write into this fixture: it goes first.
    ~NoteEntry() override { selection.reset(); }

    // The view of a score of `length` ticks with the note handler active on
    // part 1, the active part of staff 0.
    CTirvonSelectNote& OpenNotes(int length)
    {
        Part(1).active = 1;
        Open(length);
        SNoteEntryServices entry;
        // The counters keep one rule: ons is one ahead of offs while a key sounds and equal to it
        // otherwise. Keys 60, 62 and 64 in turn give 3 ons and 2 offs, and the stop brings the
        // third. Repeating the sounding key counts nothing.
        entry.auditionNote = [this](int key, int, int) {
            // As the player does: a new key first ends the one sounding.
            if (key == sounding)
                return;
            offs += sounding >= 0 ? 1 : 0;
            ++ons;
            sounding = key;
            heard.push_back(key);
        };
        // Stopping twice is harmless: with nothing sounding, no second note-off is counted, so a
        // handler may stop on release and again when it is left.
        entry.stopAudition = [this] {
            offs += sounding >= 0 ? 1 : 0;
            sounding = -1;
        };
        entry.showAntiMetric = [this](bool show) { antiMetricShown = show; };
        // Read at the time of the call, so a test can change antiMetric after the handler has been
        // made.
        entry.readAntiMetric = [this] { return antiMetric; };
        auto made = std::make_unique<CTirvonSelectNote>(std::move(entry), SNoteKeyServices {});
        // Ownership moves to the selection on the next line. The plain pointer is kept for calls
        // that the selection does not offer, and it is valid only as long as the selection keeps
        // the handler.
        handler = made.get();
        selection->InstallHandler(tn_handler::Note, std::move(made));
        selection->SetActiveHandler(tn_handler::Note);
        return *handler;
    }

    // The page point of a key at a tick on a staff: the middle of the key's
    // note rectangle at the tick's height in the measure holding the tick.
    SPagePoint At(int key, int tick, int staff = 0)
    {
        const CVisMeasure& m = *Measures().GetMeasureAtTick(tick);
        const SPageRect r = Bands().GetNoteRect(key, staff);
        return {m.measureRect.left + (r.left + r.right) / 2, m.TickToY(tick)};
    }

    // The middle of the object of the note of `key` drawn at `tick`: its
    // head, a continuation or its end.
    SPagePoint ObjectAt(int key, int tick)
    {
        for (const CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->element != nullptr && o->element->type == tn_type::Note && AsNote(*o->element).Key() == key
                && o->GetTick() == tick)
                return CentreOf(*o);
        ADD_FAILURE() << "no object of key " << key << " at " << tick;
        return {};
    }

    void Hover(SPagePoint p, unsigned flags = 0) { selection->OnMouseMove(flags, p); }
    // The move without the button comes first, as with a real mouse: it settles which object is
    // hot before the press acts on it.
    void Press(SPagePoint p, unsigned flags = 0)
    {
        selection->OnMouseMove(flags, p);
        selection->OnLButtonDown(flags | in::MouseLeft, p);
    }
    // The held left button in the flags is what distinguishes a drag from a hover.
    void DragTo(SPagePoint p, unsigned flags = 0) { selection->OnMouseMove(flags | in::MouseLeft, p); }
    // The left button is not among the flags, since it is already up when the release arrives.
    void Release(SPagePoint p, unsigned flags = 0) { selection->OnLButtonUp(flags, p); }
    void Click(SPagePoint p, unsigned flags = 0)
    {
        Press(p, flags);
        Release(p, flags);
    }
    void Drag(SPagePoint from, SPagePoint to, unsigned flags = 0)
    {
        Press(from, flags);
        DragTo(to, flags);
        Release(to, flags);
    }

    // "tick:key:duration" of the part's notes, in part order.
    std::vector<std::string> Notes(int part)
    {
        std::vector<std::string> notes;
        for (int i = 0; i < Part(part).GetSize(); ++i) {
            const CMIDIevent& e = *Part(part).GetAt(i);
            if (e.type == tn_type::Note)
                notes.push_back(std::to_string(e.time) + ":" + std::to_string(AsNote(e).Key()) + ":"
                    + std::to_string(e.duration));
        }
        return notes;
    }
    // A new document as the fixture makes it; the view and its selection go first.
    void Fresh()
    {
        selection.reset();
        view.reset();
        doc = std::make_unique<CTirvonDoc>(SDocServices {settings, prompts, MakeScoreLayoutFactory(&fonts)});
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
    }
    // The written form of the whole document. Comparing it before an edit and after the undo also
    // catches changes that the list of notes would not show, such as attributes or other parts.
    std::vector<std::uint8_t> Bytes() { return doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument); }
    // Nothing sounds any more and every note-on had its note-off.
    bool Silent() const { return sounding < 0 && ons == offs; }

    CTirvonSelectNote* handler = nullptr;
    int sounding = -1;
    int ons = 0;
    int offs = 0;
    std::vector<int> heard;
    SAntiMetricValues antiMetric;
    bool antiMetricShown = false;
};

// Key 62 is D3 in the undo text, so middle C, key 60, is C3 here.
TEST_F(NoteEntry, AClickWritesAnOpenNoteAtTheKeyAndTickAndADragGivesItsLength)
{
    OpenNotes(2 * kBar);
    const std::vector<std::uint8_t> before = Bytes();
    Click(At(62, kQuarter));
    ASSERT_THAT(Notes(1), ElementsAre("480:62:-1")) << "no later note: it stays open";
    const CMIDIevent& written = *Part(1).GetAt(Part(1).LowerBound(kQuarter));
    EXPECT_EQ(written.ndata, 2) << "a keyboard staff: key and velocity";
    EXPECT_EQ(AsNote(written).Velocity(), 64);
    EXPECT_THAT(doc->GetUndoText(), HasSubstr("Insert Note D3"));
    EXPECT_TRUE(Silent());
    EXPECT_EQ(heard, (std::vector<int> {62}));

    // The drag runs from 960 to 960 + 720 = 1680. The open note from 480 is closed at the release,
    // not at the start of the new note: 1680 - 480 = 1200, so the two overlap.
    Drag(At(65, 2 * kQuarter), At(65, 2 * kQuarter + 3 * kQuarter / 2));
    EXPECT_THAT(Notes(1), ElementsAre("480:62:1200", "960:65:720"))
        << "the drag's note lasts to the release and closes the open note there";
    EXPECT_TRUE(Silent());
    // Two undos, because the click and the drag are separate steps.
    doc->Undo();
    doc->Undo();
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(prompts.messages().empty());
}

// The long note from 0 to 1920 sounds at tick 480, where the click falls. A plain click cuts it to
// 480 ticks. It keeps its 1920 when Control is held, and also when another note already begins at
// that tick.
TEST_F(NoteEntry, AClickEndsTheNotesSoundingThereUnlessControlIsHeldOrANoteStartsThere)
{
    struct Row {
        const char* name;
        unsigned flags;
        int otherStart; // a note of another key at this tick, or -1
        std::vector<std::string> notes;
    };
    const Row rows[] = {
        {"plain click", 0, -1, {"0:60:480", "480:64:-1"}},
        {"Control held", in::MouseControl, -1, {"0:60:1920", "480:64:-1"}},
        {"a note starts there", 0, kQuarter, {"0:60:1920", "480:64:-1", "480:67:240"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        Add(1, note(0, 60, kBar));
        if (row.otherStart >= 0)
            Add(1, note(row.otherStart, 67, 240));
        OpenNotes(2 * kBar);
        Click(At(64, kQuarter), row.flags);
        EXPECT_EQ(Notes(1), row.notes);
    }
}

// The note runs from 480 to 480 + 960 = 1440. Dragging the head or the end sets the end to the
// release tick: 1680 gives 1680 - 480 = 1200 and 720 gives 240. Dragging the end to 0 would make
// the length negative, so it stops at 1.
TEST_F(NoteEntry, APressedNoteIsDoubledLengthenedMovedSplitOrContinued)
{
    struct Row {
        const char* name;
        int pressTick; // on the note of key 60 from 480 to 1440
        int releaseKey;
        int releaseTick;
        std::vector<std::string> notes;
        const char* step; // the undo step's verb
    };
    // The press on the note's end or inside it presses its drawn object at
    // that tick; the head is the object at the note's own tick.
    const Row rows[] = {
        {"click on the head doubles it", 480, 60, 480, {"480:60:960", "480:60:960"}, "Insert"},
        {"drag of the head lengthens it", 480, 60, 1680, {"480:60:1200"}, "Change"},
        {"drag of the head shortens it", 480, 60, 720, {"480:60:240"}, "Change"},
        {"click of the head on another key moves it", 480, 62, 480, {"480:62:960"}, "Move"},
        {"drag of the head to another key", 480, 64, 960, {"480:64:480"}, "Move"},
        {"click on the end appends an open note", 1440, 60, 1440, {"480:60:960", "1440:60:-1"}, "Insert"},
        {"click on the end at another key", 1440, 62, 1440, {"480:60:960", "1440:62:-1"}, "Insert"},
        {"drag of the end lengthens the note", 1440, 60, 1920, {"480:60:1440"}, "Change"},
        {"drag of the end up shortens it", 1440, 60, 960, {"480:60:480"}, "Change"},
        {"drag of the end above the head leaves a tick", 1440, 60, 0, {"480:60:1"}, "Change"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        Add(1, note(480, 60, 960));
        OpenNotes(2 * kBar);
        const std::vector<std::uint8_t> before = Bytes();
        // The object's own centre is pressed, not the computed point of key and tick, since a head
        // or an end can be drawn beside its exact tick and the press would miss it.
        Press(ObjectAt(60, row.pressTick));
        ASSERT_NE(selection->GetHotObject(), nullptr) << "the press is on the note";
        // The click rows make this move too, to their own tick. What tells a click from a drag is
        // therefore the release tick, not whether the mouse moved in between: released at 480 on
        // key 62, the note moves with its full length of 960.
        DragTo(At(row.releaseKey, row.releaseTick));
        Release(At(row.releaseKey, row.releaseTick));
        EXPECT_EQ(Notes(1), row.notes);
        // Checked before the text is read, so that an edit which left no step fails here and not
        // in a puzzling comparison of texts.
        ASSERT_NE(doc->GetUndoManager().GetUndoStep(), nullptr);
        EXPECT_EQ(doc->GetUndoText().rfind(std::string(row.step) + " Note ", 0), 0u) << doc->GetUndoText();
        EXPECT_TRUE(Silent());
        doc->Undo();
        EXPECT_EQ(Bytes(), before);
    }
}

// The parts of a note drawn across a bar line: the end of the first measure
// and the continuation in the next are objects of their own.
TEST_F(NoteEntry, AClickInsideALongNoteSplitsItAndADragFromItsEndLengthensIt)
{
    Add(1, note(0, 60, 2 * kBar));
    OpenNotes(3 * kBar);
    // The object at tick 1920 belongs to the note that starts at 0, so its tick differs from the
    // note's own time. That is how the handler can tell a press inside the note from one on its
    // head.
    const CTirvonDrawObject* inside = nullptr;
    for (const CTirvonDrawObject* o : view->GetDrawObjects())
        if (o->element != nullptr && o->element->type == tn_type::Note && o->GetTick() == kBar)
            inside = o;
    ASSERT_NE(inside, nullptr) << "the note goes on in the second measure";
    const SPagePoint on = CentreOf(*inside);
    Hover(on);
    ASSERT_EQ(selection->GetHotObject(), inside);
    const std::vector<std::uint8_t> before = Bytes();
    // Alt is asked of the host, while Control and Shift arrive in the mouse flags. The drag goes
    // three key widths sideways at the same height, which on a head would change the key.
    host.alt = true;
    Drag(on, {on.x + 3 * (At(61, kBar).x - At(60, kBar).x), on.y});
    EXPECT_THAT(Notes(1), ElementsAre("0:60:3840")) << "an Alt drag from elsewhere than the head: nothing";
    host.alt = false;
    // The split falls on the tick of the pressed object: 3840 ticks become 1920 and 1920, with no
    // gap. One undo joins them again, so shortening the first half and adding the second are a
    // single step.
    Click(on);
    EXPECT_THAT(Notes(1), ElementsAre("0:60:1920", "1920:60:1920"));
    EXPECT_THAT(doc->GetUndoText(), HasSubstr("Change Note"));
    doc->Undo();
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(Silent());
}

// The release lies two quarters lower, at 1440, yet tick and duration stay as they were: with Alt,
// only the sideways part of the drag counts.
TEST_F(NoteEntry, AnAltDragMovesTheHeadToAnotherKeyInPlaceAndOtherwiseChangesNothing)
{
    Add(1, note(kQuarter, 60, kQuarter));
    OpenNotes(kBar);
    const std::vector<std::uint8_t> before = Bytes();
    host.alt = true;
    Drag(At(60, kQuarter), At(62, 3 * kQuarter));
    ASSERT_THAT(Notes(1), ElementsAre("480:62:480")) << "only the key changed";
    const CMIDIevent& moved = *Part(1).GetAt(Part(1).LowerBound(kQuarter));
    // The moved head is marked as fixed in place. Its vertical offset is stored only when it is
    // not 0, so a missing attribute and a value other than 0 are both right, but a stored 0 is
    // not.
    EXPECT_EQ(moved.GetAttrInt("note.center.fixed"), 1);
    EXPECT_TRUE(moved.attributes.count("note.center.y") == 0 || moved.GetAttrInt("note.center.y") != 0)
        << "the head's vertical offset, 0 when it sits on its tick";
    EXPECT_THAT(doc->GetUndoText(), HasSubstr("Move Note"));
    doc->Undo();
    EXPECT_EQ(Bytes(), before);

    // Taken after the undo, so the comparison covers the second drag alone. A drag that ends on
    // its own key must not even open a step.
    const int steps = doc->GetChangeCounter();
    Drag(At(60, kQuarter), At(60, 2 * kQuarter));
    EXPECT_THAT(Notes(1), ElementsAre("480:60:480")) << "the same key: nothing";
    EXPECT_EQ(doc->GetChangeCounter(), steps) << "and no step";
    EXPECT_TRUE(Silent());
}

// The same drag moves an ordinary note. This one has level 1 and comes from a template, so
// changing its key would leave the original next to a changed copy; the edit is dropped as a
// whole.
TEST_F(NoteEntry, ATemplatesNoteIsNeverMovedBesideItsCopy)
{
    auto inherited = note(kQuarter, 60, kQuarter);
    inherited->level = 1;
    Add(1, std::move(inherited));
    OpenNotes(kBar);
    Drag(At(60, kQuarter), At(64, kQuarter));
    EXPECT_THAT(Notes(1), ElementsAre("480:60:480")) << "the original stays once, nothing added";
    EXPECT_EQ(doc->GetUndoManager().GetUndoStep(), nullptr) << "and no step kept";
    EXPECT_TRUE(Silent());
}

// Moving to another key during a press ends the old sound and starts the new one. After that come
// three ways out of a press: cancel, change of handler, and release off the staff. Each must bring
// the pending note-off and leave the part empty.
TEST_F(NoteEntry, AuditionEndsWithEveryReleaseCancelAndDeactivation)
{
    OpenNotes(kBar);
    Press(At(60, 0));
    DragTo(At(62, 0));
    DragTo(At(64, 0));
    EXPECT_EQ(heard, (std::vector<int> {60, 62, 64})) << "the key under the pointer sounds";
    EXPECT_FALSE(Silent());
    selection->CancelPress();
    EXPECT_TRUE(Silent()) << "a cancelled press";
    // The button is still physically down after the cancel, so its release does arrive. It has to
    // find no press to finish.
    Release(At(64, 0));
    EXPECT_THAT(Notes(1), ElementsAre()) << "the release after a cancel writes nothing";

    Press(At(65, 0));
    EXPECT_FALSE(Silent());
    // The handler is changed in the middle of a press, with no release first, so leaving it has to
    // stop the sound by itself.
    selection->SetActiveHandler(tn_handler::Area);
    EXPECT_TRUE(Silent()) << "the handler left";

    selection->SetActiveHandler(tn_handler::Note);
    Press(At(67, 0));
    DragTo({-5000, -5000});
    Release({-5000, -5000});
    EXPECT_TRUE(Silent()) << "a release off the staff";
    EXPECT_THAT(Notes(1), ElementsAre()) << "places nothing";
}

// The question interrupts the press, and the release that follows may belong to the dialog. The
// handler therefore gives the press up after the answer and waits for a new one.
TEST_F(NoteEntry, APressOnAStaffWithoutPartAsksAndEndsThePress)
{
    OpenNotes(kBar);
    Part(1).band = -1; // no part on the only staff
    Part(1).active = 0;
    // The answer has to be queued before the press, because the question is asked inside it.
    prompts.script({platform::PromptAnswer::Yes});
    Press(At(60, 0));
    ASSERT_EQ(prompts.messages().size(), 1u);
    // Part 0, the part taken off the staff and the new one make 3, so the new part has index 2,
    // where the later click writes.
    EXPECT_EQ(doc->GetScore().GetPartCount(), 3) << "Yes made a part";
    EXPECT_FALSE(selection->IsButtonHeld()) << "the question ended the press";
    Release(At(60, 0));
    EXPECT_THAT(Notes(2), ElementsAre()) << "a new press writes the note";
    EXPECT_TRUE(Silent());
    Click(At(60, 0));
    EXPECT_THAT(Notes(2), ElementsAre("0:60:-1"));
}

// The first click is used up by the deletion, so clearing up and writing are two steps and two
// undos are needed. The placeholder is itself a note, so an empty list of notes shows that it has
// gone and that none was added.
TEST_F(NoteEntry, APressFirstDeletesAChordPlaceholderLeftWithoutLengthAndDoesNothingElse)
{
    auto placeholder = testdata::element(tn_type::Note, kQuarter, {64, 0, 0, 13, 0, 64});
    Add(1, std::move(placeholder));
    OpenNotes(kBar);
    const std::vector<std::uint8_t> before = Bytes();
    Click(At(60, 2 * kQuarter));
    EXPECT_THAT(Notes(1), ElementsAre()) << "the placeholder went, no note came";
    EXPECT_EQ(doc->GetUndoText().rfind("Delete Note", 0), 0u) << doc->GetUndoText();
    EXPECT_TRUE(Silent());
    Click(At(60, 2 * kQuarter));
    EXPECT_EQ(Notes(1).size(), 1u) << "once it is gone, the next click writes";
    doc->Undo();
    doc->Undo();
    EXPECT_EQ(Bytes(), before);
}

// The meter's exponent gives the beat: 2 means quarters of 480 ticks, 3 means eighths of 240. The
// duration counts beats, and the figure shares them among its notes: 480 / 3 = 160, or 240 / 3 =
// 80 in 6/8.
TEST_F(NoteEntry, AnAntiMetricFigureSharesTheDurationOutWithItsNumberAndBeam)
{
    struct Row {
        const char* name;
        int numerator;
        int exponent;
        std::string number;
        double duration;
        int grid;
        std::vector<std::string> notes;
        int beamLength; // 0: no figure
    };
    const Row rows[] = {
        {"defaults in 4/4", 4, 2, "3", 1.0, 8, {"0:60:160", "160:60:160", "320:60:160"}, 480},
        {"6/8 counts eighths", 6, 3, "3", 1.0, 8, {"0:60:80", "80:60:80", "160:60:80"}, 240},
        {"no number gives 3", 4, 2, "0", 1.0, 8, {"0:60:160", "160:60:160", "320:60:160"}, 480},
        {"grid off: a plain note", 4, 2, "3", 1.0, 0, {"0:60:-1"}, 0},
        {"no duration: a plain note", 4, 2, "3", 0.0, 8, {"0:60:-1"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        Add(0, meter(0, row.numerator, row.exponent));
        OpenNotes(2 * kBar);
        // Set again for each row, since Fresh and OpenNotes bring a new handler.
        handler->SetAntiMetricMode(true);
        EXPECT_TRUE(antiMetricShown);
        antiMetric.numberText = row.number;
        antiMetric.duration = row.duration;
        selection->snapGrid = row.grid;
        const std::vector<std::uint8_t> before = Bytes();
        Click(At(60, 0));
        EXPECT_EQ(Notes(1), row.notes);
        const CMIDIevent* number = nullptr;
        const CMIDIevent* beam = nullptr;
        // Beams with a non-zero beam.auto_meter are passed over, so what is found is the beam of
        // the figure itself. In the plain-note rows both pointers must stay null.
        for (int i = 0; i < Part(1).GetSize(); ++i) {
            const CMIDIevent* e = Part(1).GetAt(i);
            number = e->type == tn_type::Text ? e : number;
            beam = e->type == tn_type::Beam && e->GetAttrInt("beam.auto_meter") == 0 ? e : beam;
        }
        if (row.beamLength == 0) {
            EXPECT_EQ(number, nullptr);
            EXPECT_EQ(beam, nullptr);
        } else {
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->text, row.number);
            // The figure starts at 0, so a third of its length is the start of the second note:
            // 480 / 3 = 160.
            EXPECT_EQ(number->time, row.beamLength / 3) << "over the middle note";
            EXPECT_EQ(number->profile, "ANTIMETRIC");
            ASSERT_NE(beam, nullptr);
            EXPECT_EQ(beam->time, 0);
            EXPECT_EQ(beam->duration, row.beamLength);
            EXPECT_EQ(AsBeam(*beam).Subdivision(), 3);
        }
        // Notes, number and beam go back with a single undo; if they were separate steps, the
        // bytes would still differ here.
        doc->Undo();
        EXPECT_EQ(Bytes(), before) << "the figure is one step";
    }
}

TEST_F(NoteEntry, PaletteNotesTakeTheirShapeAndAGraceNoteBelowTakesTheRestOfTheNote)
{
    OpenNotes(2 * kBar);
    struct Row {
        const char* code;
        int shape; // -1: no shape word
        bool grace;
    };
    // Each drop gets a quarter of its own, so one note does not land on another. The fifth falls
    // on 1920, the start of the second measure.
    int tick = 0;
    for (const Row& row : {Row {"n0", -1, false}, Row {"n1", 2, false}, Row {"n2", 3, false}, Row {"n3", 4, false},
             Row {"n4", 1, true}}) {
        SCOPED_TRACE(row.code);
        Hover(At(60, tick));
        handler->DropItem(0, At(60, tick), tn_type::Note, row.code);
        const CMIDIevent* dropped = Part(1).GetAt(Part(1).LowerBound(tick));
        ASSERT_NE(dropped, nullptr);
        ASSERT_EQ(dropped->time, tick);
        // A note without a shape keeps the two words for key and velocity; a shape needs four
        // words. The shape is therefore read only when those words are there.
        EXPECT_EQ(dropped->ndata, row.shape < 0 ? 2 : 4);
        if (row.shape >= 0) {
            EXPECT_EQ(AsNote(*dropped).Shape(), row.shape);
        }
        EXPECT_EQ(dropped->GetAttrInt("grace.note"), row.grace ? 1 : 0);
        tick += kQuarter;
    }

    // A grace note dropped below the long note lies inside it: the note ends
    // there and the grace note sounds its rest.
    Add(1, note(kBar, 72, kBar));
    // The note was put straight into the part, so it has no drawn object to aim at until the view
    // is rebuilt.
    view->RebuildDrawObjects();
    const CTirvonDrawObject* target = nullptr;
    for (const CTirvonDrawObject* o : view->GetDrawObjects())
        if (o->element != nullptr && o->element->type == tn_type::Note && AsNote(*o->element).Key() == 72)
            target = o;
    ASSERT_NE(target, nullptr);
    const std::vector<std::uint8_t> before = Bytes();
    handler->DropItem(0, CentreOf(*target), tn_type::Note, "n6");
    // The key has to be checked as well: the grace note dropped from "n4" is still in the part, on
    // key 60. The index is kept because the selection is asked by part and index.
    int grace = -1;
    for (int i = 0; i < Part(1).GetSize(); ++i)
        if (Part(1).GetAt(i)->GetAttrInt("grace.note") != 0 && AsNote(*Part(1).GetAt(i)).Key() == 72)
            grace = i;
    ASSERT_GE(grace, 0);
    const CMIDIevent& small = *Part(1).GetAt(grace);
    EXPECT_GT(small.time, kBar);
    // The two pieces together fill the old span from 1920 to 3840: the first ends where the grace
    // note begins, and the grace note ends where the long note did.
    EXPECT_EQ(small.time + small.duration, 2 * kBar) << "the rest of the note";
    EXPECT_EQ(AsNote(small).Class(), 1);
    EXPECT_EQ(AsNote(small).Shape(), 1);
    EXPECT_EQ(small.GetAttrInt("note.center.fixed"), 1);
    EXPECT_TRUE(doc->IsSelected(1, grace)) << "the grace note alone is selected";
    const CMIDIevent* cut = nullptr;
    // Two notes start at 1920, the earlier grace note on key 60 and the shortened note on key 72,
    // so the tick alone would not identify it.
    for (int i = 0; i < Part(1).GetSize(); ++i)
        if (Part(1).GetAt(i)->time == kBar && AsNote(*Part(1).GetAt(i)).Key() == 72)
            cut = Part(1).GetAt(i);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->duration, small.time - kBar) << "the note ends where the grace note begins";
    doc->Undo();
    EXPECT_EQ(Bytes(), before);
}

// The first word tells the cases apart: "Note" for one that a press would write, "Selected Note"
// for one under the mouse, "Inserting" and "Modifying" during a drag. Positions are measure and
// quarter, so tick 960 is 1:3.
TEST_F(NoteEntry, TheStatusTextSaysWhatAPressWouldWriteOrChange)
{
    Add(1, note(kQuarter, 60, kQuarter));
    OpenNotes(kBar);
    Part(1).name = "Right";
    Hover(At(64, 2 * kQuarter));
    EXPECT_THAT(host.status, HasSubstr(", part \"Right\" at 1:3"));
    EXPECT_EQ(host.status.rfind("Note ", 0), 0u) << host.status;
    const SPageRect tracker = selection->GetTrackerRect();
    EXPECT_LE(tracker.left, At(64, 2 * kQuarter).x);
    EXPECT_GE(tracker.right, At(64, 2 * kQuarter).x) << "the tracker frames the key";

    Hover(At(60, kQuarter));
    EXPECT_EQ(host.status.rfind("Selected Note ", 0), 0u) << host.status;
    // Shift keeps the existing note from becoming hot, so the text returns to that of a new note
    // although the mouse has not moved.
    Hover(At(60, kQuarter), in::MouseShift);
    EXPECT_EQ(selection->GetHotObject(), nullptr) << "Shift: a note can go on top of it";
    EXPECT_EQ(host.status.rfind("Note ", 0), 0u) << host.status;

    Press(At(64, 2 * kQuarter));
    DragTo(At(64, 3 * kQuarter));
    EXPECT_THAT(host.status, HasSubstr("Inserting Note "));
    // The pointer's position comes first and the start of the note second: 1440 is 1:4, 960 is
    // 1:3.
    EXPECT_THAT(host.status, HasSubstr(" at 1:4 - 1:3"));
    Release(At(64, 3 * kQuarter));
    Press(At(60, kQuarter));
    DragTo(At(60, 2 * kQuarter));
    EXPECT_THAT(host.status, HasSubstr("Modifying Note "));
    // Gives up the change in progress, so the hover that follows is judged without a held press.
    selection->CancelPress();

    Hover({-5000, -5000});
    EXPECT_EQ(host.status, "Ready") << "off the staff: nothing";
    EXPECT_EQ(selection->GetTrackerRect(), SPageRect {});
}

} // namespace
} // namespace interaction_test
