// The score view with the note tool, for scenarios driven by synthetic Qt
// events: the fixture score lengthened by empty measures to write in, the
// viewport point of a key at a tick on a staff computed from the layout,
// presses, drags and releases at such points, the score's bytes, and the
// audition's note-ons and note-offs on the recording output.
#pragma once

#include "platform/app_commands.h"
#include "render/layout_generator.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"
#include "score_view_fixture.h"

#include <QScrollBar>

#include <cstdint>
#include <string>
#include <vector>

namespace viewtest {

struct NoteViewFixture : ViewFixture {
    // Starts the application on the fixture score with audition on, makes
    // the score `measures` measures of 4/4 long (those after the fixture's
    // three are empty) and picks the note tool.
    void startNotes(int measures = 8)
    {
        settings.setInt("MidiDevices", "Audition", 1);
        start();
        doc().GetPart(0)->end = measures * bar();
        doc().NoteStructureChange();
        view().LayOutAgain();
        ASSERT_TRUE(frame().SendCommand(cmd::Zoom100));
        ASSERT_TRUE(frame().SendCommand(cmd::ToolNoteEdit));
        ASSERT_EQ(view().Selection().GetActiveSlot(), tn_handler::Note);
    }

    int quarter() { return doc().GetScore().division; }
    int bar() { return 4 * quarter(); }
    const CVisMeasCreator& measures() { return ScoreLayoutOf(doc()).GetMeasures(); }
    const CLayoutGenerator& bands() { return ScoreLayoutOf(doc()).GetBands(); }
    int staffOf(int part) { return doc().GetPart(part)->band; }

    // The page point of a key at a tick on a staff: the middle of the key's
    // note rectangle, at the tick's height in the measure holding the tick.
    SPagePoint pageAt(int key, int tick, int staff)
    {
        const CVisMeasure& m = *measures().GetMeasureAtTick(tick);
        const SPageRect r = bands().GetNoteRect(key, staff);
        return {m.measureRect.left + (r.left + r.right) / 2, m.TickToY(tick)};
    }

    // The viewport point of a key at a tick: the view shows the tick's page
    // and is scrolled so that the point lies well inside the viewport.
    QPoint pointAt(int key, int tick, int staff)
    {
        const CVisMeasure& m = *measures().GetMeasureAtTick(tick);
        if (window().GetCurrentPage() != m.page)
            window().SetCurrentPage(m.page);
        const SPagePoint p = pageAt(key, tick, staff);
        QPoint at = device(p.x, p.y);
        const QRect inside = port()->rect().adjusted(60, 60, -60, -60);
        if (!inside.contains(at)) {
            window().ScrollToPosition(window().GetScrollPosition() + at - port()->rect().center());
            at = device(p.x, p.y);
        }
        return at;
    }

    void hover(QPoint at) { QTest::mouseMove(port(), at); }
    void press(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseMove(port(), at);
        QTest::mousePress(port(), Qt::LeftButton, modifiers, at);
    }
    void moveTo(QPoint at) { QTest::mouseMove(port(), at); }
    void release(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(port(), Qt::LeftButton, modifiers, at);
    }
    void click(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        press(at, modifiers);
        release(at, modifiers);
    }
    // A press at `from`, a move half-way and to `to`, and the release there.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        press(from, modifiers);
        moveTo((from + to) / 2);
        moveTo(to);
        release(to, modifiers);
    }

    std::vector<std::uint8_t> scoreBytes() { return doc().GetScore().WriteToBytes(CMIDIfile::WriteDocument); }

    // "tick:key:duration" of the part's notes from `from` on, in part order.
    std::vector<std::string> notesFrom(int part, int from)
    {
        std::vector<std::string> notes;
        const CMIDItrack& track = *doc().GetPart(part);
        for (int i = track.LowerBound(from); i < track.GetSize(); ++i) {
            const CMIDIevent& e = *track.GetAt(i);
            if (e.type == tn_type::Note)
                notes.push_back(std::to_string(e.time) + ":" + std::to_string(AsNote(e).Key()) + ":"
                    + std::to_string(e.duration));
        }
        return notes;
    }

    // The audition's messages on the recording output: note-ons (velocity
    // above 0) and note-offs (or note-ons of velocity 0).
    int auditionOns() const
    {
        int count = 0;
        for (const auto& m : recording->messages())
            count += !m.reset && (m.message.status & 0xF0) == 0x90 && m.message.data2 > 0 ? 1 : 0;
        return count;
    }
    int auditionOffs() const
    {
        int count = 0;
        for (const auto& m : recording->messages()) {
            const int kind = m.message.status & 0xF0;
            count += !m.reset && (kind == 0x80 || (kind == 0x90 && m.message.data2 == 0)) ? 1 : 0;
        }
        return count;
    }
    // Every note-on sent was followed by its note-off.
    bool auditionBalanced() const { return auditionOns() == auditionOffs(); }
};

} // namespace viewtest
