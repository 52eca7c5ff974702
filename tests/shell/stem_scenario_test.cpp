// The stem tool on a real score view offscreen, driven by synthetic Qt
// events: a stem's length by dragging its end, a bend point by a double
// click and its drag, the bend's strength by the wheel, the beat grouping
// from the stem menu, the tip over a bend point; each edit checked in the
// score and undone to the original bytes and redone. The pictures of the
// handles over the page go into the build folder's screenshots.
#include "interaction/stem_handler.h"
#include "shell/score_view.h"
#include "stem_scenario_fixture.h"

#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using stemtest::StemScenario;

CTirvonSelectObjPosStem& stemHandler(shell::CTirvonView& view)
{
    return dynamic_cast<CTirvonSelectObjPosStem&>(view.Selection().GetHandler(tn_handler::ObjPosStem));
}

TEST_F(StemScenario, DraggingAStemsEndHandleSetsItsLengthAsOneStep)
{
    startWithStems();
    // A click on the stem line selects its stem element, which shows its handle.
    QTest::mouseClick(port(), Qt::LeftButton, {}, pixel(object(tn_kind::Line, plainTick)));
    ASSERT_TRUE(doc().IsSelected(kStemPart, [&] {
        const auto& elements = doc().GetPart(kStemPart)->GetElements();
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i].get() == stemAt(plainTick))
                return static_cast<int>(i);
        return -1;
    }()));
    const CTirvonDrawObject& handle = object(tn_kind::StemHandle, plainTick);
    const int centreX = centre(handle).x;
    const QPoint from = pixel(handle);
    shelltest::saveShot(window(), "stem_handle_selected");
    const QPoint to = from + QPoint(60, 4);
    drag(from, to);
    const CMIDIevent* stem = stemAt(plainTick);
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(AsStem(*stem).Extension(), kOwnLength + page(to).x - centreX);
    EXPECT_EQ(doc().GetUndoText().rfind("Change Stem", 0), 0u) << doc().GetUndoText();
    expectUndoRedo(1);

    // Toward the notes until nothing is left: the stem is hidden.
    original = bytes();
    const QPoint end = pixel(object(tn_kind::StemHandle, plainTick));
    drag(end, end - QPoint(400, 0));
    EXPECT_EQ(AsStem(*stemAt(plainTick)).Extension(), 0);
    EXPECT_EQ(stemAt(plainTick)->GetAttrInt("stem.hidden"), 1);
    expectUndoRedo(1);
}

TEST_F(StemScenario, ADoubleClickAddsABendPointThatADragMovesAndTheWheelStrengthens)
{
    startWithStems();
    const SPagePoint at = centre(object(tn_kind::Line, bentTick));
    window().ScrollToPosition(device(at.x, at.y) - QPoint(300, 250) + window().GetScrollPosition());
    const CTirvonDrawObject& line = object(tn_kind::Line, bentTick);
    const int root = std::min(line.rect.left, line.rect.right);
    const int middle = (line.rect.top + line.rect.bottom) / 2;
    const QPoint onLine = device(root + (std::abs(line.rect.right - line.rect.left)) / 3, middle);
    // As from the mouse: the double click's first click selects the stem,
    // its second bends it there.
    QTest::mouseClick(port(), Qt::LeftButton, {}, onLine);
    QTest::mouseDClick(port(), Qt::LeftButton, {}, onLine);
    QTest::mouseRelease(port(), Qt::LeftButton, {}, onLine);
    int x = 0, y = 0, strength = 0;
    ASSERT_TRUE(stemAt(bentTick)->GetStemBend(0, x, y, strength));
    EXPECT_EQ(SPagePoint(x, y), SPagePoint(page(onLine).x - root, page(onLine).y - middle));
    EXPECT_EQ(strength, 1000);

    const QPoint bend = pixel(object(tn_kind::StemBend, bentTick));
    // The tip over a bend point of a stem bent at its middle.
    QTest::mouseMove(port(), bend);
    timers().advance(shell::kTooltipMilliseconds);
    ASSERT_TRUE(view().IsTipShown());
    EXPECT_EQ(view().TipWindow()->text(), "drag: move bendpoint\nmousewheel: change bendradius");
    QImage shot = window().grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawPixmap(window().mapFromGlobal(view().TipWindow()->pos()), view().TipWindow()->grab());
    }
    shot.save(QString::fromStdString(shelltest::shotPath("stem_bend_tip").string()));

    const QPoint moved = bend + QPoint(30, 24);
    drag(bend, moved);
    ASSERT_TRUE(stemAt(bentTick)->GetStemBend(0, x, y, strength));
    EXPECT_EQ(SPagePoint(x, y), SPagePoint(page(moved).x - root, page(moved).y - middle));
    EXPECT_EQ(stemHandler(view()).GetWheelTarget(), stemAt(bentTick));

    // Two notches up over the view, whatever lies under the pointer.
    wheel(QPoint(20, 20), 240);
    ASSERT_TRUE(stemAt(bentTick)->GetStemBend(0, x, y, strength));
    EXPECT_EQ(strength, 1000 + 2 * 300);
    EXPECT_EQ(doc().GetUndoText().rfind("Change Stem", 0), 0u);
    expectUndoRedo(3);
}

TEST_F(StemScenario, TheStemMenuGroupsBeamsAndTheHandleDragMakesATrackedStem)
{
    startWithStems();
    const int tick = [&] {
        // A chord of part 1 without a stem element.
        for (const auto& e : doc().GetPart(kStemPart)->GetElements())
            if (e->type == tn_type::Note && e->time != plainTick && e->time != bentTick && e->time > plainTick)
                return e->time;
        return -1;
    }();
    ASSERT_GE(tick, 0);
    const QPoint onLine = pixel(object(tn_kind::Line, tick));
    QTest::mouseMove(port(), onLine);
    QTest::mouseClick(port(), Qt::RightButton, {}, onLine);
    ASSERT_EQ(menusShown, (std::vector<std::string> {"handlerMenu"}));
    QTest::mouseMove(port(), onLine);
    ASSERT_TRUE(frame().SendCommand(cmd::StemOnceBeat));
    const CMIDIevent* beam = nullptr;
    for (const auto& e : doc().GetPart(kStemPart)->GetElements())
        if (e->type == tn_type::Beam && e->time == tick && AsBeam(*e).Flags() == 1)
            beam = e.get();
    ASSERT_NE(beam, nullptr);
    EXPECT_GT(beam->duration, 0);
    expectUndoRedo(1);

    // A click tracks the stem without element; its handle's drag makes one.
    original = bytes();
    QTest::mouseClick(port(), Qt::LeftButton, {}, pixel(object(tn_kind::Line, tick)));
    ASSERT_TRUE(stemHandler(view()).IsTrackingStem(kStemPart, tick, core().GetCurrentPage()));
    const QPoint handle = pixel(object(tn_kind::StemHandle, tick));
    shelltest::saveShot(window(), "stem_tracked_handle");
    drag(handle, handle + QPoint(40, 0));
    ASSERT_NE(stemAt(tick), nullptr);
    EXPECT_GT(AsStem(*stemAt(tick)).Extension(), 0);
    EXPECT_EQ(doc().GetUndoText().rfind("Insert Stem", 0), 0u);
    expectUndoRedo(1);
    const QImage shot = shelltest::saveShot(window(), "stem_handles");
    EXPECT_GT(shelltest::distinctColours(shot), 2);
}

TEST_F(StemScenario, AShapeFromTheMenuBendsTheStemAndItsHeightHandleRaisesTheEnd)
{
    startWithStems();
    QTest::mouseClick(port(), Qt::LeftButton, {}, pixel(object(tn_kind::Line, plainTick)));
    ASSERT_TRUE(frame().Router().update(cmd::StemShapeEndUp).enabled());
    ASSERT_TRUE(frame().SendCommand(cmd::StemShapeEndUp));
    EXPECT_FALSE(stemAt(plainTick)->IsStemBendMiddle());
    EXPECT_TRUE(frame().Router().update(cmd::StemShapeEndUp).checked());
    int x = 0, y = 0, strength = 0;
    ASSERT_TRUE(stemAt(plainTick)->GetStemBend(0, x, y, strength));
    const int bendX = x;
    const int endY = y;
    const QPoint height = pixel(object(tn_kind::StemHeight, plainTick));
    shelltest::saveShot(window(), "stem_height_handle");
    drag(height, height + QPoint(5, 30));
    ASSERT_TRUE(stemAt(plainTick)->GetStemBend(0, x, y, strength));
    EXPECT_EQ(x, bendX) << "the height handle keeps the bend's x";
    EXPECT_GT(y, endY);
    expectUndoRedo(2);
}

} // namespace
