/*
 * Creates, moves, resizes and edits text blocks. A press records either a grip on the hot block or
 * the first corner of a new one, pointer moves only redraw the tracker frame, and the release
 * turns the final rectangle into a new or changed element. Placement commands go through
 * ChangeHotBlock. Both ways change a copy of an existing block and open a step only if its
 * placement differs, so a gesture without effect leaves the document alone. Typing is left to an
 * editor reached through the services, each of which may be absent and is tested before use.
 */
#include "interaction/text_handler.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/popup_menu.h"
#include "interaction/selection.h"
#include "interaction/text_string_ids.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "model/text_edit.h"
#include "platform/app_commands.h"
#include "platform/string_table.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int kWordCount = 3; // width, height, shape

bool IsTextBlock(const CTirvonDrawObject& object)
{
    return object.ResolvedKind() == tn_type::RichText;
}

// data2 of a new block for each wrapping choice.
int ShapeOfChoice(int choice)
{
    // The numbers agree with the shapes RegisterCommands gives existing blocks: 0 for wrap around,
    // 1 for float, 2 for solid float.
    switch (choice) {
    case cmd::TextNewSolid: return 2;
    case cmd::TextNewNoBackground: return 1;
    default: return 0;
    }
}

// The offset a position word holds: its low 24 bits, or the reference word's
// when the word is negative.
std::int32_t OffsetOf(const CObjPos& pos, std::int32_t word)
{
    return CObjPos::Offset24(word < 0 ? pos.ref : word);
}

// The fields a move or a command may change.
bool SamePlacement(const CMIDIevent& a, const CMIDIevent& b)
{
    // Text and fonts are not compared, so a change in them alone counts as none. The callers alter
    // just the time, the first position and these words.
    return a.time == b.time && a.pos[0] == b.pos[0] && a.ndata == b.ndata
        && std::equal(a.data.begin(), a.data.begin() + kWordCount, b.data.begin());
}

TextFont TextFontOf(const SLogFont& font)
{
    TextFont text;
    text.face = font.faceName;
    text.charset = font.charSet;
    text.pitchAndFamily = font.pitchAndFamily;
    text.height = font.height;
    text.weight = font.weight;
    text.italic = font.italic != 0;
    text.underline = font.underline != 0;
    return text;
}

} // namespace

// Sorts x and y separately into three bands and looks the pair up in a 3 by 3 table. The right and
// bottom edges count as outside, so an empty rectangle is never hit.
ETrackerHit HitTrackerHandles(const SPageRect& rect, SPagePoint p, std::int32_t handle)
{
    if (p.x < rect.left || p.x >= rect.right || p.y < rect.top || p.y >= rect.bottom)
        return ETrackerHit::Outside;
    // Where the middle handle begins. For edges 0 and 100 and a handle of 10 it is 45: x 0 to 9 is
    // column 0, 45 to 54 column 1, 90 to 99 column 2.
    const std::int32_t midX = (rect.left + rect.right - handle) / 2;
    const std::int32_t midY = (rect.top + rect.bottom - handle) / 2;
    // Column and row of the handle squares: 0 the first edge, 1 the middle,
    // 2 the far edge, -1 between them.
    const auto band = [handle](std::int32_t v, std::int32_t low, std::int32_t mid, std::int32_t high) {
        // The near edge is tested first and wins where squares overlap: at a width of 15 with
        // handles of 10, x 7 is column 0 although it also lies in the far square.
        if (v < low + handle)
            return 0;
        if (v >= high - handle)
            return 2;
        return v >= mid && v < mid + handle ? 1 : -1;
    };
    const int column = band(p.x, rect.left, midX, rect.right);
    const int row = band(p.y, rect.top, midY, rect.bottom);
    static constexpr std::array<std::array<ETrackerHit, 3>, 3> kHandles {{
        {ETrackerHit::TopLeft, ETrackerHit::Top, ETrackerHit::TopRight},
        {ETrackerHit::Left, ETrackerHit::Inside, ETrackerHit::Right},
        {ETrackerHit::BottomLeft, ETrackerHit::Bottom, ETrackerHit::BottomRight},
    }};
    // Between the squares there is no handle. The table's own centre is Inside as well, so the
    // middle square moves the block.
    if (column < 0 || row < 0)
        return ETrackerHit::Inside;
    return kHandles[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Shifts the edges the hit names: two for a corner, all four for Inside, none for Outside. Edges
// may cross, as when the left handle is pulled past the right edge, so the result must be
// normalised before a size is taken from it.
SPageRect ApplyTrackerMove(const SPageRect& rect, ETrackerHit hit, SPagePoint move)
{
    SPageRect r = rect;
    const bool left = hit == ETrackerHit::Left || hit == ETrackerHit::TopLeft || hit == ETrackerHit::BottomLeft;
    const bool right = hit == ETrackerHit::Right || hit == ETrackerHit::TopRight || hit == ETrackerHit::BottomRight;
    const bool top = hit == ETrackerHit::Top || hit == ETrackerHit::TopLeft || hit == ETrackerHit::TopRight;
    const bool bottom = hit == ETrackerHit::Bottom || hit == ETrackerHit::BottomLeft || hit == ETrackerHit::BottomRight;
    if (hit == ETrackerHit::Inside)
        return r.Offset(move.x, move.y);
    if (left)
        r.left += move.x;
    if (right)
        r.right += move.x;
    if (top)
        r.top += move.y;
    if (bottom)
        r.bottom += move.y;
    return r;
}

// The tool decides the wrapping that new blocks start with; the TextNew commands can change it
// later.
CTirvonSelectText::CTirvonSelectText(int mode, STextBlockServices services)
    : mode_(mode)
    , services_(std::move(services))
    , newWrapping_(mode == cmd::ToolTextNote ? cmd::TextNewSolid : cmd::TextNewWrapAround)
{
    RegisterCommands();
}

// --- the protocol ---------------------------------------------------------------

bool CTirvonSelectText::OwnsObject(CTirvonDrawObject& object)
{
    return IsTextBlock(object);
}

bool CTirvonSelectText::OnKeyDown(int code)
{
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    return hot != nullptr && IsTextBlock(*hot) && NudgeObjectOffset(*hot, code);
}

bool CTirvonSelectText::WantsDragFrom(CTirvonDrawObject& object, SPagePoint)
{
    if (!IsTextBlock(object))
        return false;
    // The drag is handed over once it has left the press square, by then
    // the pointer has left a handle a few pixels wide: the press decides.
    const SPagePoint press = DeviceToLogical(GetSelection().pressPoint);
    const ETrackerHit hit = HitTrackerHandles(Normalized(object.rect), press, HandleSize(object.part));
    return hit != ETrackerHit::Outside && hit != ETrackerHit::Inside;
}

void CTirvonSelectText::OnHover(SPagePoint point)
{
    // While text is being typed no search is made, so the hot object stays as it is. The point
    // (-1, -1) is treated as no position.
    if ((services_.isRichEditing && services_.isRichEditing()) || point == SPagePoint {-1, -1})
        return;
    GetSelection().FindObjectAt(GetView().GetCurrentPage(), DeviceToLogical(point), tn_type::RichText);
}

void CTirvonSelectText::OnDrag(SPagePoint point)
{
    if (drag_)
        GetSelection().SetTrackerRect(DragRect(*drag_, DeviceToLogical(point)));
}

void CTirvonSelectText::OnLButtonDown(unsigned, SPagePoint point)
{
    // An open editor is closed before the hot object is read, so the drag notes the element as it
    // stands after the edit.
    if (services_.endRichEdit)
        services_.endRichEdit();
    CTirvonSelection& selection = GetSelection();
    selection.ResetTracker(IViewSelection::TrackerErase, nullptr);
    SBlockDrag drag;
    drag.start = DeviceToLogical(point);
    CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot != nullptr && IsTextBlock(*hot) && hot->element != nullptr) {
        drag.startRect = Normalized(hot->rect);
        drag.hit = HitTrackerHandles(drag.startRect, drag.start, HandleSize(hot->part));
        // Outside would leave ApplyTrackerMove with nothing to shift, so a press that misses the
        // rectangle of the hot block still moves it.
        if (drag.hit == ETrackerHit::Outside)
            drag.hit = ETrackerHit::Inside;
        drag.element = hot->element;
        drag.part = hot->part;
        drag.index = hot->index;
    } else {
        drag.newBlock = true;
        // Starts as an empty rectangle at the press. A plain click leaves it empty, and FinishDrag
        // then makes no block.
        drag.startRect = {drag.start.x, drag.start.y, drag.start.x, drag.start.y};
    }
    drag_ = drag;
}

void CTirvonSelectText::OnLButtonUp(unsigned, SPagePoint point)
{
    if (!drag_)
        return;
    const SBlockDrag drag = *drag_;
    // The drag is over before FinishDrag runs, since that can refresh the layout and open the
    // editor. The copy above keeps its data until then.
    drag_.reset();
    GetSelection().ResetTracker(IViewSelection::TrackerErase, nullptr);
    FinishDrag(drag, Normalized(DragRect(drag, DeviceToLogical(point))));
}

void CTirvonSelectText::CancelPress()
{
    drag_.reset();
    CTirvonSelectionHandler::CancelPress();
}

void CTirvonSelectText::GetStatusText(std::string& text)
{
    CTirvonSelection& selection = GetSelection();
    const CTirvonDrawObject* hot = selection.GetHotObject();
    if (services_.showPointer) {
        // During a drag the pointer keeps the shape for the grip taken at the press, wherever it
        // is now; otherwise the shape follows the last pointer position.
        const ETrackerHit hit = hot == nullptr || drag_
            ? (drag_ ? drag_->hit : ETrackerHit::Outside)
            : HitTrackerHandles(Normalized(hot->rect), DeviceToLogical(selection.lastPoint), HandleSize(hot->part));
        services_.showPointer(hit);
    }
    // While a drag runs the tracker shows its frame.
    if (!drag_)
        selection.SetTrackerFromObject(hot);
    if (hot == nullptr || hot->element == nullptr)
        return;
    text += hot->element->GetTypeName() + " " + hot->element->Describe(GetDocument().GetServices().texts);
}

void CTirvonSelectText::OnContextMenu()
{
    SPopupMenu menu;
    const auto text = [](int id) { return platform::loadString(static_cast<unsigned>(id)); };
    menu.AddItem(cmd::TextEdit, text(str::TextMenuEdit));
    SPopupMenu wrapping;
    wrapping.AddItem(cmd::TextWrapAround, text(str::TextMenuWrapAround));
    wrapping.AddItem(cmd::TextFloat, text(str::TextMenuFloat));
    wrapping.AddItem(cmd::TextFloatSolid, text(str::TextMenuFloatSolid));
    menu.entries.push_back({SPopupMenu::Kind::Popup, 0, text(str::TextMenuWrapping), std::move(wrapping.entries)});
    SPopupMenu stick;
    stick.AddItem(cmd::TextCurrentPageOnly, text(str::TextMenuCurrentPage));
    stick.AddItem(cmd::TextEveryOtherPage, text(str::TextMenuEveryOtherPage));
    stick.AddItem(cmd::TextEveryPage, text(str::TextMenuEveryPage));
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    const bool stickGrayed = hot != nullptr && hot->element != nullptr && AsRichText(*hot->element).Extra() > 65535;
    menu.entries.push_back(
        {SPopupMenu::Kind::Popup, 0, text(str::TextMenuStickTo), std::move(stick.entries), stickGrayed});
    // The object menu from its edit commands on, without the note commands.
    SPopupMenu object = ObjectMenu();
    // Ahead of Cut just the separators are kept; from Cut on everything is, except the three
    // insert commands. The flag is never cleared again, so an entry wanted here must come after
    // Cut in the object menu.
    bool editCommandsReached = false;
    for (SPopupMenu::SEntry& entry : object.entries) {
        editCommandsReached = editCommandsReached || entry.command == cmd::EditCut;
        const bool noteCommand = entry.command == cmd::InsertStop || entry.command == cmd::InsertContinuation
            || entry.command == cmd::InsertSymbol;
        if (editCommandsReached && !noteCommand)
            menu.entries.push_back(std::move(entry));
        else if (!editCommandsReached && entry.kind == SPopupMenu::Kind::Separator)
            menu.AddSeparator();
    }
    FillMoveToPartMenu(menu, hot);
    GetSelection().GetHost().ShowPopupMenu(menu);
}

// --- the drag -----------------------------------------------------------------------

std::int32_t CTirvonSelectText::HandleSize(int part) const
{
    // The pen width of the block's part: twice its band size.
    return std::max(1, 2 * GetDocument().GetLayout().GetPartBandSize(part));
}

// Starts from the press rectangle each time, not from the last frame, so errors cannot add up. For
// a new block the corners come in drag order and may be swapped; OnLButtonUp normalises them.
SPageRect CTirvonSelectText::DragRect(const SBlockDrag& drag, SPagePoint page) const
{
    if (drag.newBlock)
        return {drag.start.x, drag.start.y, page.x, page.y};
    return ApplyTrackerMove(drag.startRect, drag.hit, page - drag.start);
}

// Builds a new block with its kind of reference: the current page for the free tool, the system
// otherwise. FinishDrag goes by that kind and fills in offsets and size, so the zeros are only
// placeholders for them.
std::unique_ptr<CMIDIevent> CTirvonSelectText::MakeNewBlock()
{
    auto block = std::make_unique<CMIDIevent>(tn_type::RichText);
    block->time = 0;
    block->ndata = kWordCount;
    if (mode_ == cmd::ToolTextFree)
        block->pos[0].Set(CObjPos::KindPage, GetView().GetCurrentPage(), 0, 0, 0, false);
    else
        block->pos[0].Set(CObjPos::KindSystem, 0, 0, 0, 0, false);
    AsRichText(*block).SetShape(ShapeOfChoice(newWrapping_));
    if (auto* edit = dynamic_cast<CED_TextEdit*>(block->GetExtraData(tn_type::RichText)))
        SetRichEditDefaultFont(*edit, TextFontOf(GetDocument().GetProfileFont(block.get())));
    return block;
}

// Ties the block to the tick at its vertical centre. The horizontal centre is tried first, then
// the left and the right edge, so a block mostly in the margin can still find the music it
// touches. If all three miss, the result is false and the block is unchanged.
bool CTirvonSelectText::AnchorToMusic(CMIDIevent& block, const SPageRect& r) const
{
    const std::int32_t centreY = (r.top + r.bottom) / 2;
    for (const std::int32_t x : {(r.left + r.right) / 2, r.left, r.right}) {
        int measure = -1;
        int staff = -1;
        int key = -1;
        int tick = -1;
        if (!HitTestPitch({x, centreY}, measure, staff, key, tick, true))
            continue;
        const CVisMeasure& m = ScoreLayoutOf(GetDocument()).GetMeasures().GetMeasure(measure);
        block.time = tick;
        // Counts leftwards from the measure's left edge to the block's right edge: with the
        // measure at 500 and the block ending at 460 it is 40. It is negative for a block that
        // reaches into the measure.
        block.pos[0].Set(CObjPos::KindSystem, 0, 0, m.measureRect.left - r.right, 0, false);
        return true;
    }
    return false;
}

void CTirvonSelectText::FinishDrag(const SBlockDrag& drag, const SPageRect& r)
{
    CTirvonDoc& doc = GetDocument();
    // A new block needs both width and height; an existing one needs a rectangle that differs from
    // the one at the press.
    if (drag.newBlock ? (r.Width() == 0 || r.Height() == 0) : r == drag.startRect)
        return;
    // An edit elsewhere during the drag may have removed the block.
    if (!drag.newBlock && doc.GetEvent(drag.part, drag.index) != drag.element)
        return;
    std::unique_ptr<CMIDIevent> block
        = drag.newBlock ? MakeNewBlock() : CMIDIevent::CopyKeepingExtraData(*drag.element);
    // A system-bound block dropped where no music is found is given up before a step is opened, so
    // an existing one stays where it was. A page-bound block takes the rectangle's corner on the
    // page now shown. For other kinds just the size changes.
    switch (block->pos[0].GetRefKind()) {
    case CObjPos::KindSystem:
        if (!AnchorToMusic(*block, r))
            return;
        break;
    case CObjPos::KindPage:
        block->pos[0].Set(CObjPos::KindPage, GetView().GetCurrentPage(), 0, r.left, r.top, false);
        break;
    default: break;
    }
    RichTextView words = AsRichText(*block);
    words.SetWidth(r.Width());
    words.SetHeight(r.Height());
    // Raised if needed but never lowered, so a block with more data words keeps them.
    block->ndata = std::max<std::int8_t>(block->ndata, kWordCount);
    if (!drag.newBlock && SamePlacement(*block, *drag.element))
        return;
    if (drag.newBlock) {
        // The step is opened while `block` still owns the element, as the next line moves it away.
        // The editor then gets the element looked up by the returned index, which is the one the
        // document holds.
        doc.BeginEventAction(str::InsertStep, *block);
        const int index = doc.ReplaceEvent(0, -1, std::move(block));
        GetSelection().RefreshLayout();
        if (CMIDIevent* written = doc.GetEvent(0, index); written != nullptr && services_.beginRichEdit)
            services_.beginRichEdit(*written, r);
        return;
    }
    doc.BeginEventAction(str::MoveStep, *drag.element);
    doc.ReplaceEvent(drag.part, drag.index, std::move(block));
    GetSelection().RefreshLayout();
}

// --- the commands -------------------------------------------------------------------

void CTirvonSelectText::RegisterCommands()
{
    // Gives the hot block another page reference but keeps its offsets. `pos` refers to the very
    // position being written, which works because OffsetOf returns both values before Set runs.
    const auto pageReference = [this](int subOption, std::int32_t offset) {
        ChangeHotBlock([subOption, offset](CMIDIevent& block) {
            const CObjPos& pos = block.pos[0];
            block.pos[0].Set(CObjPos::KindPage, offset, subOption, OffsetOf(pos, pos.x), OffsetOf(pos, pos.y), false);
        });
    };
    onCommand(cmd::TextCurrentPageOnly, [this, pageReference] { pageReference(0, GetView().GetCurrentPage()); });
    // Only the page's parity is stored: page 7 gives 1 and page 4 gives 0.
    onCommand(cmd::TextEveryOtherPage, [this, pageReference] { pageReference(2, GetView().GetCurrentPage() % 2); });
    onCommand(cmd::TextEveryPage, [this] {
        ChangeHotBlock([](CMIDIevent& block) {
            const CObjPos old = block.pos[0];
            block.pos[0].Set(CObjPos::KindPage, 0, 1, 0, 0, false);
            block.pos[0].x = old.x & 0xFFFFFF;
            block.pos[0].y = old.y & 0xFFFFFF;
        });
    });
    const std::array<std::pair<int, int>, 3> shapes {{{cmd::TextWrapAround, 0}, {cmd::TextFloat, 1},
        {cmd::TextFloatSolid, 2}}};
    for (const auto& [command, shape] : shapes) {
        // The init capture copies the number, since C++17 does not let a lambda capture a
        // structured binding by its plain name.
        onCommand(command, [this, shape = shape] {
            ChangeHotBlock([shape](CMIDIevent& block) {
                AsRichText(block).SetShape(shape);
                block.ndata = std::max<std::int8_t>(block.ndata, kWordCount);
            });
        });
        onUpdate(command, [this, shape = shape](platform::CommandUpdate& update) {
            const CTirvonDrawObject* hot = GetSelection().GetHotObject();
            update.setCheck(hot != nullptr && hot->element != nullptr && AsRichText(*hot->element).Shape() == shape);
        });
    }
    onCommand(cmd::TextEdit, [this] { EditHotBlock(); });
    // These set the shape of the next new block and leave existing ones alone. newWrapping_ holds
    // one of the three values from the constructor on, so one entry is checked.
    for (const int choice : {cmd::TextNewWrapAround, cmd::TextNewSolid, cmd::TextNewNoBackground}) {
        onCommand(choice, [this, choice] { newWrapping_ = choice; });
        onUpdate(choice, [this, choice](platform::CommandUpdate& update) { update.setCheck(newWrapping_ == choice); });
    }
}

// `change` works on a copy, and the stored element stays as it is until ReplaceEvent. If the
// placement comes out equal, as with Float on a block that already has that shape, no step is
// opened.
void CTirvonSelectText::ChangeHotBlock(const std::function<void(CMIDIevent&)>& change)
{
    CTirvonDrawObject* hot = GetSelection().GetHotObject();
    int part = -1;
    int index = -1;
    CMIDIevent* element = hot != nullptr ? hot->GetEvent(&part, &index) : nullptr;
    if (element == nullptr)
        return;
    std::unique_ptr<CMIDIevent> copy = CMIDIevent::CopyKeepingExtraData(*element);
    change(*copy);
    if (SamePlacement(*copy, *element))
        return;
    CTirvonDoc& doc = GetDocument();
    doc.BeginEventAction(str::ChangeStep, *element);
    doc.ReplaceEvent(part, index, std::move(copy));
    GetSelection().RefreshLayout();
}

void CTirvonSelectText::EditHotBlock()
{
    CTirvonDrawObject* hot = GetSelection().GetHotObject();
    int part = -1;
    int index = -1;
    CMIDIevent* element = hot != nullptr ? hot->GetEvent(&part, &index) : nullptr;
    if (element == nullptr)
        return;
    // Taken before the replacement and the refresh, because `hot` describes the old drawing and
    // may not outlast them.
    const SPageRect rect = Normalized(hot->rect);
    CTirvonDoc& doc = GetDocument();
    // The editing that follows belongs to this step: the block is replaced
    // by a copy, which the editor then changes.
    doc.BeginEventAction(str::ChangeStep, *element);
    const int edited = doc.ReplaceEvent(part, index, CMIDIevent::Clone(*element));
    GetSelection().RefreshDrawing();
    // Looked up by the index ReplaceEvent returned: the editor must change the copy now in the
    // part, not the element it replaced.
    if (CMIDIevent* block = doc.GetEvent(part, edited); block != nullptr && services_.beginRichEdit)
        services_.beginRichEdit(*block, rect);
}
