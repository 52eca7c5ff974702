// The text block handler over a laid-out score: where a point lies on a
// block's frame, drawing a block on the page and at the music, moving and
// resizing one, presses that change nothing, the block's commands and menu.
#include "selection_fixture.h"

#include "interaction/text_handler.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/app_commands.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::note;

// Draws, moves, resizes and configures text blocks by pointer and command, then reads the result
// from the blocks in part 0. The first test is plain geometry on a rectangle and needs no score.
// For the others the fixture adds blocks before the score is opened and installs one handler for
// blocks on the page and one for blocks at the music; their callbacks only record what was asked
// for in the fixture's fields. The change counter and the undo text tell an edit from a gesture
// that left the document alone.
TEST(TrackerHandles, APointFindsTheHandleUnderItInsideTheFrame)
{
    const SPageRect r {0, 0, 1000, 600};
    struct Row {
        const char* name;
        SPagePoint point;
        ETrackerHit hit;
    };
    // Handles of 100: the middle ones span (1000 - 100) / 2 = 450..550 and
    // (600 - 100) / 2 = 250..350.
    const Row rows[] = {
        {"top left", {50, 50}, ETrackerHit::TopLeft},
        {"top middle", {500, 50}, ETrackerHit::Top},
        {"between handles on the top edge", {300, 50}, ETrackerHit::Inside},
        {"right middle", {950, 300}, ETrackerHit::Right},
        {"bottom right", {950, 550}, ETrackerHit::BottomRight},
        {"bottom left", {0, 599}, ETrackerHit::BottomLeft},
        {"the middle", {500, 300}, ETrackerHit::Inside},
        {"right of it", {1000, 300}, ETrackerHit::Outside},
        {"above it", {500, -1}, ETrackerHit::Outside},
    };
    // The right and bottom sides are exclusive: y 599 still hits the bottom-left handle, while x
    // 1000 is outside. Between two handles the top edge counts as Inside, since only the handle
    // squares resize.
    for (const Row& row : rows)
        EXPECT_EQ(HitTrackerHandles(r, row.point, 100), row.hit) << row.name;
    // The offset goes to the sides the handle holds. For {10, 20}, Inside shifts all four,
    // TopRight turns right 1000 into 1010 and top 0 into 20, and Left uses the 10 and drops the
    // 20.
    EXPECT_EQ(ApplyTrackerMove(r, ETrackerHit::Inside, {10, 20}), (SPageRect {10, 20, 1010, 620}));
    EXPECT_EQ(ApplyTrackerMove(r, ETrackerHit::TopRight, {10, 20}), (SPageRect {0, 20, 1010, 600}));
    EXPECT_EQ(ApplyTrackerMove(r, ETrackerHit::Left, {10, 20}), (SPageRect {10, 0, 1000, 600}));
}

class TextHandler : public SelectionFixture {
protected:
    // The score, with the text blocks already in part 0, and both handlers.
    void OpenWith(std::vector<std::unique_ptr<CMIDIevent>> blocks = {})
    {
        for (auto& block : blocks)
            Add(0, std::move(block));
        Add(1, note(0, 60, 480));
        Open(2 * kBar);
        // Both slots get the same class in different modes, each with its own callbacks. These
        // share the fixture's fields, so an edit begun through one handler counts as open for the
        // other too. They capture this, so the fixture must still exist whenever a handler calls
        // them.
        for (const int slot : {tn_handler::Text, tn_handler::TextAlternative}) {
            STextBlockServices services;
            services.endRichEdit = [this] { return std::exchange(editing, false); };
            services.isRichEditing = [this] { return editing; };
            // No editor is opened. The block stays in the document's ownership, so edited may be
            // compared or read only while the block exists.
            services.beginRichEdit = [this](CMIDIevent& block, const SPageRect& rect) {
                editing = true;
                edited = &block;
                editRect = rect;
            };
            services.showPointer = [this](ETrackerHit hit) { pointer = hit; };
            const int mode = slot == tn_handler::Text ? cmd::ToolTextFree : cmd::ToolTextNote;
            selection->InstallHandler(slot, std::make_unique<CTirvonSelectText>(mode, std::move(services)));
        }
    }

    static std::unique_ptr<CMIDIevent> PageBlock(int page, int x, int y, int w, int h, int sub = 0)
    {
        // The three data words are width, height and shape; shape 0 lets the music wrap round the
        // block. The tick is 0 because page, x and y give the place.
        auto block = testdata::element(tn_type::RichText, 0, {w, h, 0});
        block->pos[0].Set(CObjPos::KindPage, page, sub, x, y, false);
        return block;
    }

    // The rebuild brings the drawn objects in line with earlier edits; without it the hover could
    // find a frame at its old place.
    void Drag(SPagePoint from, SPagePoint to)
    {
        view->Rebuild();
        selection->OnMouseMove(0, from);
        selection->OnLButtonDown(1, from);
        selection->OnMouseMove(1, to);
        selection->OnLButtonUp(0, to);
    }

    CTirvonSelectText& Handler(int slot) { return dynamic_cast<CTirvonSelectText&>(selection->GetHandler(slot)); }

    std::vector<CMIDIevent*> Blocks() const
    {
        std::vector<CMIDIevent*> found;
        for (const auto& e : doc->GetPart(0)->GetElements())
            if (e->type == tn_type::RichText)
                found.push_back(e.get());
        return found;
    }

    const CTirvonDrawObject& BlockObject() const
    {
        const auto objects = OfKind(tn_type::RichText);
        if (objects.empty())
            throw std::logic_error("no text block drawn");
        return *objects.front();
    }

    bool editing = false;
    CMIDIevent* edited = nullptr;
    SPageRect editRect;
    ETrackerHit pointer = ETrackerHit::Outside;
};

TEST_F(TextHandler, DrawingOnThePageMakesABlockOfThatPageAndOpensItForTyping)
{
    OpenWith();
    selection->SetActiveHandler(tn_handler::Text);
    // Drawn from the bottom right to the top left, so the handler has to sort the corners before
    // it stores the position and a positive size.
    Drag({6000, 3000}, {2000, 1000});
    const std::vector<CMIDIevent*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    const CMIDIevent& block = *blocks.front();
    EXPECT_EQ(block.time, 0);
    EXPECT_EQ(block.pos[0].GetRefKind(), CObjPos::KindPage);
    EXPECT_EQ(block.pos[0].GetSubOption(), 0);
    EXPECT_EQ(block.pos[0].GetRefOffset(), view->GetCurrentPage());
    EXPECT_EQ(block.pos[0].x, 2000);
    EXPECT_EQ(block.pos[0].y, 1000);
    const ConstRichTextView words = AsRichText(block);
    EXPECT_EQ(block.ndata, 3);
    EXPECT_EQ(words.Width(), 6000 - 2000);
    EXPECT_EQ(words.Height(), 3000 - 1000);
    EXPECT_EQ(words.Shape(), 0) << "floating blocks make the music wrap round them";
    EXPECT_EQ(edited, &block);
    EXPECT_EQ(editRect, (SPageRect {2000, 1000, 6000, 3000}));
    EXPECT_EQ(doc->GetUndoText().rfind("Insert Text", 0), 0u) << doc->GetUndoText();
    doc->Undo();
    EXPECT_TRUE(Blocks().empty());
}

TEST_F(TextHandler, DrawingAtTheMusicAnchorsTheBlockToTheTickAtItsCentre)
{
    OpenWith();
    selection->SetActiveHandler(tn_handler::TextAlternative);
    const CVisMeasure& m = Measures().GetMeasure(0);
    const SPageRect r = m.measureRect;
    // The band runs from 1/8 to 5/8 of the measure's height, so its centre lies at 3/8: in a
    // measure of 1920 ticks the block lands at about tick 720.
    const int top = r.top + (r.bottom - r.top) / 8;
    const int bottom = r.top + (r.bottom - r.top) * 5 / 8;
    const int right = (r.left + r.right) / 2;
    Drag({r.left + 100, top}, {right, bottom});
    ASSERT_EQ(Blocks().size(), 1u);
    const CMIDIevent& block = *Blocks().front();
    const int centre = (top + bottom) / 2;
    const std::int64_t fromTop = centre - r.top;
    EXPECT_EQ(block.time, m.startTick + static_cast<int>(fromTop * m.length / (r.bottom - r.top)));
    EXPECT_EQ(block.pos[0].GetRefKind(), CObjPos::KindSystem);
    // The offset is the measure's left edge less the band's right edge: for a measure from 1000 to
    // 5000 the band ends at 3000 and x is -2000. y is 0 because the tick already gives the height.
    EXPECT_EQ(CObjPos::Offset24(block.pos[0].x), r.left - right);
    EXPECT_EQ(block.pos[0].y, 0);
    EXPECT_EQ(AsRichText(block).Shape(), 2) << "blocks at the music float with a solid background";
}

TEST_F(TextHandler, ABlockAtTheMusicWithNoMeasureUnderItIsNotWritten)
{
    OpenWith();
    selection->SetActiveHandler(tn_handler::TextAlternative);
    const int changes = doc->GetChangeCounter();
    Drag({100, 100}, {900, 500});
    EXPECT_TRUE(Blocks().empty());
    EXPECT_EQ(doc->GetChangeCounter(), changes);
    EXPECT_EQ(doc->GetUndoText(), "");
    EXPECT_EQ(edited, nullptr);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(TextHandler, DraggingABlockMovesItToTheCurrentPageAndItsHandlesResizeIt)
{
    std::vector<std::unique_ptr<CMIDIevent>> blocks;
    blocks.push_back(PageBlock(0, 3000, 2000, 4000, 2000, 1)); // every page
    OpenWith(std::move(blocks));
    selection->SetActiveHandler(tn_handler::Text);
    const SPageRect r = BlockObject().rect;
    // A point 1000 across and 700 down keeps clear of the corner handles and of the middle ones,
    // which for 4000 by 2000 lie around 2000 and 1000, so this press moves the block.
    Drag({r.left + 1000, r.top + 700}, {r.left + 1500, r.top + 1000});
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0]->pos[0].GetSubOption(), 0) << "a moved block shows on its page only";
    EXPECT_EQ(Blocks()[0]->pos[0].x, r.left + 500);
    EXPECT_EQ(Blocks()[0]->pos[0].y, r.top + 300);
    EXPECT_EQ(doc->GetUndoText().rfind("Move Text", 0), 0u) << doc->GetUndoText();

    // The bottom-right handle; the press on it also wants a drag of its own.
    const SPageRect moved = BlockObject().rect;
    const SPagePoint corner {moved.right - 10, moved.bottom - 10};
    view->Rebuild();
    selection->OnMouseMove(0, corner);
    CTirvonDrawObject* hot = selection->GetHotObject();
    ASSERT_NE(hot, nullptr);
    // pressPoint is set by hand because WantsDragFrom judges the handle by it: the same object and
    // target give true from the corner and false from inside.
    selection->pressPoint = corner;
    EXPECT_TRUE(Handler(tn_handler::Text).WantsDragFrom(*hot, {corner.x + 900, corner.y}));
    selection->pressPoint = {moved.left + 1000, moved.top + 700};
    EXPECT_FALSE(Handler(tn_handler::Text).WantsDragFrom(*hot, {corner.x + 900, corner.y}));
    EXPECT_EQ(pointer, ETrackerHit::BottomRight);
    Drag(corner, {corner.x + 600, corner.y - 400});
    EXPECT_EQ(AsRichText(*Blocks()[0]).Width(), 4000 + 600);
    EXPECT_EQ(AsRichText(*Blocks()[0]).Height(), 2000 - 400);
}

TEST_F(TextHandler, TheAreaToolHandsADragFromAHandleOverAndGetsItsToolBack)
{
    std::vector<std::unique_ptr<CMIDIevent>> blocks;
    blocks.push_back(PageBlock(0, 3000, 2000, 4000, 2000));
    OpenWith(std::move(blocks));
    Install(tn_handler::Area, "area").takesOverDrags = true;
    selection->SetActiveHandler(tn_handler::Area);
    const SPageRect r = BlockObject().rect;
    // From the middle handle of the right edge; from inside nothing is taken over.
    Drag({r.right - 10, (r.top + r.bottom) / 2}, {r.right + 990, (r.top + r.bottom) / 2});
    EXPECT_EQ(AsRichText(*Blocks()[0]).Width(), 4000 + 1000);
    EXPECT_EQ(selection->GetActiveSlot(), tn_handler::Area);
    // This drag starts inside the frame, so Area keeps it and x stays 3000. The rectangle read
    // before the resize still serves, because its left and top have not changed.
    Drag({r.left + 1000, r.top + 700}, {r.left + 3000, r.top + 700});
    EXPECT_EQ(Blocks()[0]->pos[0].x, 3000);
}

TEST_F(TextHandler, APressThatMovesNothingOrIsCancelledRecordsNoStep)
{
    std::vector<std::unique_ptr<CMIDIevent>> blocks;
    blocks.push_back(PageBlock(0, 3000, 2000, 4000, 2000));
    OpenWith(std::move(blocks));
    selection->SetActiveHandler(tn_handler::Text);
    const SPageRect r = BlockObject().rect;
    const int changes = doc->GetChangeCounter();
    const SPagePoint inside {r.left + 1000, r.top + 700};
    Drag(inside, inside);
    // An empty rubber band, and a drag cancelled before its release.
    Drag({9000, 9000}, {9000, 9000});
    view->Rebuild();
    selection->OnMouseMove(0, inside);
    selection->OnLButtonDown(1, inside);
    selection->OnMouseMove(1, {inside.x + 800, inside.y});
    EXPECT_TRUE(Handler(tn_handler::Text).IsDragging());
    selection->CancelPress();
    EXPECT_FALSE(Handler(tn_handler::Text).IsDragging());
    // The release still arrives after the cancel, as it would from a real mouse, and must not
    // finish the move that was given up.
    selection->OnLButtonUp(0, {inside.x + 800, inside.y});
    EXPECT_EQ(doc->GetChangeCounter(), changes);
    EXPECT_EQ(doc->GetUndoText(), "");
    EXPECT_EQ(Blocks()[0]->pos[0].x, 3000);
}

TEST_F(TextHandler, TheBlockCommandsSetItsPagesAndItsWrappingAsOneStepEach)
{
    std::vector<std::unique_ptr<CMIDIevent>> blocks;
    auto block = PageBlock(0, 3000, 2000, 4000, 2000);
    // 0x1000000 is the percentage bit above the 24-bit offset. The check for plain 3000 further
    // down shows that the page command clears the bit and leaves the number.
    block->pos[0].x = 0x1000000 | 3000; // in percent of the grid
    blocks.push_back(std::move(block));
    OpenWith(std::move(blocks));
    selection->SetActiveHandler(tn_handler::Area);
    const SPageRect r = BlockObject().rect;
    const SPagePoint inside {r.left + 1000, r.top + 700};
    // Area is the active tool, so the block is picked by hovering over it; the rebuild makes the
    // hover meet its current frame. The position is returned as a copy, so later commands do not
    // alter pos.
    const auto run = [&](int command) {
        view->Rebuild();
        selection->OnMouseMove(0, inside);
        EXPECT_TRUE(selection->OnCmdMsg(command)) << command;
        return Blocks()[0]->pos[0];
    };
    CObjPos pos = run(cmd::TextEveryPage);
    EXPECT_EQ(pos.GetSubOption(), 1);
    EXPECT_EQ(pos.x, 3000) << "the percentage flag is dropped";
    pos = run(cmd::TextEveryOtherPage);
    EXPECT_EQ(pos.GetSubOption(), 2);
    // For every other page the reference keeps only odd or even: page 3 gives 1 and page 4 gives
    // 0.
    EXPECT_EQ(pos.GetRefOffset(), view->GetCurrentPage() % 2);
    pos = run(cmd::TextCurrentPageOnly);
    EXPECT_EQ(pos.GetSubOption(), 0);
    EXPECT_EQ(pos.GetRefOffset(), view->GetCurrentPage());
    run(cmd::TextFloatSolid);
    EXPECT_EQ(AsRichText(*Blocks()[0]).Shape(), 2);
    platform::CommandUpdate solid(cmd::TextFloatSolid);
    view->Rebuild();
    selection->OnMouseMove(0, inside);
    ASSERT_TRUE(Handler(tn_handler::Text).runUpdate(solid));
    EXPECT_TRUE(solid.checked());
    // This takes back the wrapping alone. The page setting stays, as the repeated page command
    // below finds nothing to change.
    doc->Undo();
    EXPECT_EQ(AsRichText(*Blocks()[0]).Shape(), 0);
    // The same value again is no change and no step.
    const std::string undo = doc->GetUndoText();
    const int changes = doc->GetChangeCounter();
    run(cmd::TextCurrentPageOnly);
    EXPECT_EQ(doc->GetChangeCounter(), changes);
    EXPECT_EQ(doc->GetUndoText(), undo);

    // Edit opens the block in a step of its own for what is typed.
    run(cmd::TextEdit);
    EXPECT_EQ(edited, Blocks()[0]);
    EXPECT_EQ(editRect, (SPageRect {r.left, r.top, r.right, r.bottom}));
    EXPECT_EQ(doc->GetUndoText().rfind("Change Text", 0), 0u) << doc->GetUndoText();
}

TEST_F(TextHandler, NewBlocksTakeTheWrappingChosenForThem)
{
    OpenWith();
    CTirvonSelectText& free = Handler(tn_handler::Text);
    EXPECT_EQ(free.GetNewBlockWrapping(), cmd::TextNewWrapAround);
    EXPECT_EQ(Handler(tn_handler::TextAlternative).GetNewBlockWrapping(), cmd::TextNewSolid);
    selection->SetActiveHandler(tn_handler::Text);
    ASSERT_TRUE(selection->OnCmdMsg(cmd::TextNewNoBackground));
    platform::CommandUpdate update(cmd::TextNewNoBackground);
    ASSERT_TRUE(free.runUpdate(update));
    EXPECT_TRUE(update.checked());
    Drag({2000, 1000}, {6000, 3000});
    ASSERT_EQ(Blocks().size(), 1u);
    // Shape 1 floats without a background, next to 0 for wrapping and 2 for a solid one.
    EXPECT_EQ(AsRichText(*Blocks()[0]).Shape(), 1);
}

TEST_F(TextHandler, TheBlockMenuOffersEditingWrappingPagesAndTheEditCommands)
{
    std::vector<std::unique_ptr<CMIDIevent>> blocks;
    blocks.push_back(PageBlock(0, 3000, 2000, 4000, 2000));
    OpenWith(std::move(blocks));
    selection->SetActiveHandler(tn_handler::Area);
    const SPageRect r = BlockObject().rect;
    selection->OnMouseMove(0, {r.left + 1000, r.top + 700});
    selection->OnRButtonDown(2, {r.left + 1000, r.top + 700});
    ASSERT_EQ(host.menus.size(), 1u);
    std::vector<int> commands;
    std::vector<std::vector<int>> popups;
    for (const SPopupMenu::SEntry& entry : host.menus[0].entries) {
        commands.push_back(entry.command);
        // Popups without a command of their own are gathered in menu order, so their contents can
        // be compared one by one while commands keeps a 0 in their place.
        if (entry.kind == SPopupMenu::Kind::Popup && entry.command == 0) {
            popups.emplace_back();
            for (const SPopupMenu::SEntry& item : entry.entries)
                popups.back().push_back(item.command);
        }
    }
    EXPECT_EQ(commands, (std::vector<int> {cmd::TextEdit, 0, 0, 0, cmd::EditCut, cmd::EditCopy, cmd::EditPaste,
                            cmd::EditDelete, 0, 0, cmd::GotoMeasure, 0, 0, cmd::EditProfile, cmd::Properties}));
    ASSERT_GE(popups.size(), 3u);
    EXPECT_EQ(popups[0], (std::vector<int> {cmd::TextWrapAround, cmd::TextFloat, cmd::TextFloatSolid}));
    EXPECT_EQ(popups[1], (std::vector<int> {cmd::TextCurrentPageOnly, cmd::TextEveryOtherPage, cmd::TextEveryPage}));
    // The command is kMoveToPartFirst plus the part's index. The block is in part 0, so part 1 is
    // the one offered.
    EXPECT_EQ(popups[2], (std::vector<int> {CTirvonSelectionHandler::kMoveToPartFirst + 1}))
        << "Move to part: the parts but the block's own";
    EXPECT_FALSE(host.menus[0].entries[2].grayed);

    // A block with a sixth word above 16 bits is offered no page choice.
    AsRichText(*Blocks()[0]).SetExtra(65536);
    view->Rebuild();
    selection->OnMouseMove(0, {r.left + 1000, r.top + 700});
    selection->OnRButtonDown(2, {r.left + 1000, r.top + 700});
    ASSERT_EQ(host.menus.size(), 2u);
    // Entry 2 holds the page commands. It is grayed and not left out, so it keeps its place in the
    // menu. The 65536 set above is the smallest value that does not fit in 16 bits.
    EXPECT_TRUE(host.menus[1].entries[2].grayed);
}

} // namespace
} // namespace interaction_test
