// A score view with stems to edit: the view fixture's score with stem
// elements put on two chords of part 1 through the model (one with a length
// of its own, one bent at its middle), the stem tool active and the first
// of those chords scrolled into sight at 200 %.
#pragma once

#include "model/element_views.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "platform/app_commands.h"
#include "score_view_fixture.h"

#include <QWheelEvent>

#include <stdexcept>
#include <string>
#include <vector>

namespace stemtest {

struct StemScenario : viewtest::ViewFixture {
    static constexpr int kStemPart = 1;
    static constexpr int kOwnLength = 300; // the first stem's length beyond its outer note
    int plainTick = -1; // the chord whose stem has a length of its own
    int bentTick = -1;  // the chord whose stem is bent at its middle
    std::vector<std::uint8_t> original;

    void startWithStems()
    {
        start();
        std::vector<int> ticks;
        const CMIDItrack& part = *doc().GetPart(kStemPart);
        for (const auto& e : part.GetElements())
            if (e->type == tn_type::Note && (ticks.empty() || ticks.back() != e->time))
                ticks.push_back(e->time);
        ASSERT_GE(ticks.size(), 3u);
        plainTick = ticks[0];
        bentTick = ticks[2];
        auto plain = testdata::element(tn_type::Stem, plainTick, {0, 0, 0, 0, kOwnLength, 0});
        doc().GetPart(kStemPart)->Add(AddMode::Insert, std::move(plain));
        auto bent = testdata::element(tn_type::Stem, bentTick, {0, 0, 0, 0, 0, 0});
        bent->attributes["stem.bend.mode"] = "middle";
        doc().GetPart(kStemPart)->Add(AddMode::Insert, std::move(bent));
        doc().NoteStructureChange();
        view().LayOutAgain();
        frame().SendCommand(cmd::Zoom200);
        frame().SendCommand(cmd::ToolStemsBeams);
        ASSERT_EQ(view().Selection().GetActiveSlot(), tn_handler::ObjPosStem);
        const SPagePoint at = centre(object(tn_kind::Line, plainTick));
        window().ScrollToPosition(device(at.x, at.y) - QPoint(250, 250) + window().GetScrollPosition());
        original = bytes();
    }

    std::vector<std::uint8_t> bytes() { return doc().GetScore().WriteToBytes(0); }
    CTirvonCoreView& core() { return window().Core(); }

    CMIDIevent* stemAt(int tick)
    {
        for (const auto& e : doc().GetPart(kStemPart)->GetElements())
            if (e->type == tn_type::Stem && e->time == tick)
                return e.get();
        return nullptr;
    }

    const CTirvonDrawObject& object(int kind, int tick, int subIndex = 0)
    {
        for (const CTirvonDrawObject* o : core().GetDrawObjects())
            if (o->kind == kind && o->part == kStemPart && o->GetTick() == tick && o->subIndex == subIndex
                && o->page == core().GetCurrentPage())
                return *o;
        throw std::logic_error("no object of kind " + std::to_string(kind) + " at tick " + std::to_string(tick));
    }
    static SPagePoint centre(const CTirvonDrawObject& o)
    {
        return CentreOf(o.rect);
    }
    QPoint pixel(const CTirvonDrawObject& o)
    {
        const SPagePoint c = centre(o);
        return device(c.x, c.y);
    }
    // The page point under a viewport pixel.
    SPagePoint page(QPoint pixel) { return window().DeviceToPage(pixel); }

    void drag(QPoint from, QPoint to)
    {
        QTest::mouseMove(port(), from);
        QTest::mousePress(port(), Qt::LeftButton, {}, from);
        QTest::mouseMove(port(), (from + to) / 2);
        QTest::mouseMove(port(), to);
        QTest::mouseRelease(port(), Qt::LeftButton, {}, to);
    }
    void wheel(QPoint at, int delta)
    {
        QWheelEvent event(at, port()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(port(), &event);
    }

    // Undo `steps` steps gives back the original bytes, redoing them the
    // edited ones.
    void expectUndoRedo(int steps)
    {
        const auto edited = bytes();
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(frame().SendCommand(cmd::EditUndo));
        EXPECT_EQ(bytes(), original) << "undo gives back the original bytes";
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(frame().SendCommand(cmd::EditRedo));
        EXPECT_EQ(bytes(), edited) << "redo gives back the edited bytes";
    }
};

} // namespace stemtest
