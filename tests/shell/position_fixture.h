// The score view with positioned objects added to the fixture score, a
// stand-in for the area handler that hands drags over to the handler of the
// object under the press, and the checks every scenario ends with: the
// score's bytes, undone to the original and redone to the edited ones.
#pragma once

#include "interaction/selection.h"
#include "platform/app_commands.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"
#include "render/score_layout.h"
#include "score_view_fixture.h"

#include <functional>

namespace positiontest {

// Finds the object under the mouse like the area handler and hands a drag
// that leaves the press square to the handler that wants the object.
class TakeOverHandler final : public CTirvonSelectionHandler {
public:
    void OnDrag(SPagePoint point) override { GetSelection().TakeOverDrag(point); }
};

struct PositionFixture : viewtest::ViewFixture {
    std::vector<std::uint8_t> original;

    // The fixture score at 100 % with what `add` puts into the document,
    // laid out, and the stand-in active in the area slot.
    void startWith(const std::function<void(CTirvonDoc&)>& add)
    {
        start();
        frame().SendCommand(cmd::Zoom100);
        add(doc());
        doc().NoteStructureChange();
        view().LayOutAgain();
        view().Selection().InstallHandler(tn_handler::Area, std::make_unique<TakeOverHandler>());
        view().Selection().SetActiveHandler(tn_handler::Area);
        original = bytes();
    }

    std::vector<std::uint8_t> bytes() { return doc().GetScore().WriteToBytes(0); }

    // The first element of a type in a part.
    CMIDIevent* find(int part, std::uint16_t type, const std::function<bool(const CMIDIevent&)>& also = {})
    {
        for (const auto& e : doc().GetPart(part)->GetElements())
            if (e->type == type && (!also || also(*e)))
                return e.get();
        return nullptr;
    }

    // The object that shows the element (its handle, or the body).
    const CTirvonDrawObject* objectOf(const CMIDIevent* element, bool handle = false)
    {
        for (const CTirvonDrawObject* o : window().Core().GetDrawObjects())
            if (o->element == element && o->selectOnly == handle && o->subIndex == (handle ? 1 : 0))
                return o;
        return nullptr;
    }

    QPoint at(SPagePoint p) { return device(p.x, p.y); }
    QPoint centreOf(const CTirvonDrawObject& o)
    {
        return at(CentreOf(o.rect));
    }

    const CVisMeasure& measure(int i) { return ScoreLayoutOf(doc()).GetMeasures().GetMeasure(i); }

    // Press, two moves and the release, with a look at the view before the
    // release when `shot` names a picture.
    void drag(QPoint from, QPoint to, const std::string& shot = {}, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseMove(port(), from);
        QTest::mousePress(port(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(port(), (from + to) / 2);
        QTest::mouseMove(port(), to);
        if (!shot.empty()) {
            shelltest::saveShot(window(), shot);
            const SPageRect m = measure(0).measureRect;
            saveCrop(shot + "_detail", {m.left - 500, m.top - 500, m.right + 500, m.bottom});
        }
        QTest::mouseRelease(port(), Qt::LeftButton, modifiers, to);
    }

    // The view's pixels over a page rectangle, enlarged twice, into the
    // screenshots as `name`.
    void saveCrop(const std::string& name, const SPageRect& r)
    {
        QApplication::processEvents();
        const QImage view = window().grab().toImage();
        const QRect area = QRect(at({r.left, r.top}), at({r.right, r.bottom})).normalized().intersected(view.rect());
        view.copy(area).scaled(area.size() * 2).save(QString::fromStdString(shelltest::shotPath(name).string()));
    }

    // Space over the object: one nudge step.
    void nudge(QPoint over)
    {
        QTest::mouseMove(port(), over + QPoint(1, 0));
        QTest::mouseMove(port(), over);
        QTest::keyClick(&window(), Qt::Key_Space);
    }

    // The score holds `edited`; undoing every step gives back the original
    // bytes, redoing them the edited ones.
    void checkUndoRedo(int steps)
    {
        const std::vector<std::uint8_t> edited = bytes();
        EXPECT_NE(edited, original) << "the scenario changed the score";
        for (int i = 0; i < steps; ++i)
            EXPECT_TRUE(frame().SendCommand(cmd::EditUndo));
        EXPECT_EQ(bytes(), original) << "undone to the original bytes";
        for (int i = 0; i < steps; ++i)
            EXPECT_TRUE(frame().SendCommand(cmd::EditRedo));
        EXPECT_EQ(bytes(), edited) << "redone to the edited bytes";
    }
};

} // namespace positiontest
