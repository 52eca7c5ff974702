// What the scenarios of the text block and lyric tools share: the score's
// bytes as saved, the note heads and text blocks of the view's current page
// in viewport pixels, drags with the left button, and the lyric window.
#pragma once

#include "commands/lyric_dialog.h"
#include "model/element_types.h"
#include "model/midi_file.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "score_view_fixture.h"

#include <QPlainTextEdit>

#include <cstdint>
#include <vector>

namespace viewtest {

struct TextLyricFixture : ViewFixture {
    using Bytes = std::vector<std::uint8_t>;

    Bytes bytes() { return doc().GetScore().WriteToBytes(CMIDIfile::WriteDocument); }

    // The viewport rectangle of a page rectangle of the current page.
    QRect deviceRect(const SPageRect& r)
    {
        return QRect(device(r.left, r.top), device(r.right, r.bottom)).normalized();
    }

    // The centre of the note head of part 1 at `tick`.
    QPoint headAt(int tick)
    {
        for (const CTirvonDrawObject* o : window().Core().GetDrawObjects())
            if (o->ResolvedKind() == tn_kind::NoteHead && o->part == 1 && o->tick == tick
                && o->page == window().GetCurrentPage())
                return deviceRect(o->rect).center();
        ADD_FAILURE() << "no note head at " << tick;
        return {};
    }

    // The drawn frame of the first text block of part 0, in viewport
    // pixels; empty when none.
    QRect blockRect()
    {
        for (const CTirvonDrawObject* o : window().Core().GetDrawObjects())
            if (o->ResolvedKind() == tn_type::RichText && o->part == 0)
                return deviceRect(o->rect);
        return {};
    }

    std::vector<CMIDIevent*> elementsOf(int part, std::uint16_t type)
    {
        std::vector<CMIDIevent*> found;
        for (const auto& e : doc().GetPart(part)->GetElements())
            if (e->type == type)
                found.push_back(e.get());
        return found;
    }

    void drag(QPoint from, QPoint to)
    {
        QTest::mouseMove(port(), from);
        QTest::mousePress(port(), Qt::LeftButton, {}, from);
        QTest::mouseMove(port(), (from + to) / 2);
        QTest::mouseMove(port(), to);
        QTest::mouseRelease(port(), Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }

    void click(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseMove(port(), at);
        QTest::mouseClick(port(), Qt::LeftButton, modifiers, at);
        QApplication::processEvents();
    }

    commands::CLyricDialog* lyricWindow() { return window().findChild<commands::CLyricDialog*>("lyricWindow"); }
    QPlainTextEdit* lyricBox()
    {
        commands::CLyricDialog* dialog = lyricWindow();
        return dialog != nullptr ? dialog->controlAs<QPlainTextEdit>(commands::CLyricDialog::kTextId) : nullptr;
    }
    std::string lyricText()
    {
        QPlainTextEdit* box = lyricBox();
        return box != nullptr ? box->toPlainText().toStdString() : std::string("<no window>");
    }

    void undoAll(int steps)
    {
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(frame().SendCommand(cmd::EditUndo)) << i;
    }
    void redoAll(int steps)
    {
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(frame().SendCommand(cmd::EditRedo)) << i;
    }
};

} // namespace viewtest
