// The score view's input: the order in which a press reaches the in-place
// editor, the voice-connection lines, the lyric markers, the page margins,
// the palette and the selection; the margin drag; the hover tips; the keys
// the view keeps for itself; and the cancel of a press.
#include "shell/score_view.h"

#include "commands/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/staff_header_handler.h"
#include "model/bilingual.h"
#include "model/element_types.h"
#include "platform/app_commands.h"
#include "platform/input_keys.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "playback/midi_recorder.h"
#include "render/draw_object.h"
#include "shell/frame_string_ids.h"
#include "shell/view_string_ids.h"

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

namespace shell {
namespace {

namespace in = platform::input;

constexpr int kMarginReach = 5;              // pixels either side of a margin line
constexpr std::int32_t kMinimumMusicSize = 1000; // 10 mm of music area each way
constexpr int kTipWidth = 300;
constexpr QPoint kTipOffset{16, 20};

// The tips of the view's own objects; the texts are the program's own, in
// both languages where the picker chooses.
constexpr const char* kLineTailTip = "verwijder hoekje";
constexpr const char* kLineLengthTip = "pas lijnlengte aan";
constexpr const char* kLyricMarkerTip = "NL=Sleep om zangtekst te verschuiven;EN=Drag to move lyrics";
constexpr const char* kMarginTip = "NL=sleep voor bladmarge;EN=drag for page margin";

// The left and right margins are upright lines that move sideways. Every other kind gets the
// vertical cursor, None included, so callers pass a real hit.
Qt::CursorShape SizingCursorOf(int kind)
{
    return kind == margin::Left || kind == margin::Right ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

// Both ends count: a line at 100 is hit from 95 to 105.
bool Near(int value, int line)
{
    return std::abs(value - line) <= kMarginReach;
}

} // namespace

// Null when the context has no palette function or that function returns null, so callers test the
// result.
CSymBar* CTirvonView::Palette() const
{
    return context_.palette ? context_.palette() : nullptr;
}

// --- the press and its road ---------------------------------------------------------------

void CTirvonView::OnLButtonDown(unsigned flags, QPoint point)
{
    // A press that ends a text edit is used up by it and does nothing else.
    if (window_->EndRichEdit())
        return;
    CTirvonCoreView& core = window_->Core();
    core.SetCurrentPage(window_->GetCurrentPage());
    // Any press that gets this far drops the selected voice line, whatever it hits next; a repaint
    // is asked only if there was one.
    if (core.ClearVoiceConnectionSelection())
        window_->viewport()->update();
    const SPagePoint page = PagePoint(point);
    if (core.HitLyricProfileMarker(page)) {
        HideToolTip();
        // Only the start is noted here. Nothing moves until the release, which hands both points
        // to DropLyricProfileMarker.
        markerDrag_ = {true, page};
        captured_ = true;
        return;
    }
    if (const int kind = HitPageMargin(point); kind != margin::None && !captured_) {
        StartMarginDrag(kind, point);
        return;
    }
    CSymBar* palette = Palette();
    if (palette != nullptr && palette->InsertArmedSymbol(this, static_cast<int>(flags), point))
        return;
    // Only a plain press picks a voice line; with Shift, Ctrl or Alt it goes on to the selection.
    if ((flags & (in::MouseShift | in::MouseControl)) == 0 && !keyboard_.IsAltDown()
        && window_->SelectVoiceConnectionAt(point)) {
        HideToolTip();
        return;
    }
    HideToolTip();
    selection_->OnLButtonDown(flags, {point.x(), point.y()});
}

void CTirvonView::OnLButtonUp(unsigned flags, QPoint point)
{
    // The view's own drags come before the palette and the selection, matching the press that
    // started them, so the selection gets no release for a press it was not given.
    if (marginDrag_.kind != margin::None) {
        EndMarginDrag(point);
        return;
    }
    if (markerDrag_.active) {
        markerDrag_.active = false;
        captured_ = false;
        DropLyricProfileMarker(markerDrag_.start, PagePoint(point));
        return;
    }
    CSymBar* palette = Palette();
    // A nonzero result means a palette drag was running. It has ended by now, so the early return
    // below leaves none behind.
    if (palette != nullptr && palette->EndDrag() != 0) {
        // A drag released outside the view (over the palette, another
        // window) drops nothing.
        if (!window_->viewport()->rect().contains(point))
            return;
        int slot = 0;
        int type = 0;
        std::string code;
        palette->GetCurrentSymbol(slot, type, code);
        DropItem(static_cast<int>(flags), point, slot, type, code);
        return;
    }
    // Only a press the selection took has a release there; one that ended
    // an edit, selected a line or was cancelled has none.
    if (window_->Core().GetSelectedVoiceConnection() == nullptr && selection_->IsButtonHeld())
        selection_->OnLButtonUp(flags, {point.x(), point.y()});
}

void CTirvonView::OnMouseMove(unsigned flags, QPoint point)
{
    if (marginDrag_.kind != margin::None) {
        StepMarginDrag(point);
        return;
    }
    // The marker drag shows nothing on the way and keeps the move from the palette and the
    // selection.
    if (markerDrag_.active)
        return;
    const int kind = HitPageMargin(point);
    // A lyric marker over a margin line wins, as it does in OnLButtonDown, so the cursor agrees
    // with what a press would do.
    if (kind != margin::None && !captured_ && !window_->Core().HitLyricProfileMarker(PagePoint(point))) {
        // The margin's own tip says what a drag does.
        ShowSizingCursor(kind);
        ScheduleTip(point, flags);
        return;
    }
    window_->viewport()->unsetCursor();
    CSymBar* palette = Palette();
    if (palette != nullptr && palette->MoveDragImage(static_cast<int>(flags), point) != 0) {
        HideToolTip();
        int slot = 0;
        int type = 0;
        std::string code;
        palette->GetCurrentSymbol(slot, type, code);
        // The drag image is put aside while HoverItem works and brought back after it; the two
        // calls must stay paired.
        palette->SuspendDragImage(true);
        HoverItem(static_cast<int>(flags), point, slot, code);
        palette->SuspendDragImage(false);
        return;
    }
    if (palette != nullptr && palette->TrackArmedSymbol(this, static_cast<int>(flags), point)) {
        HideToolTip();
        return;
    }
    selection_->OnMouseMove(flags, {point.x(), point.y()});
    // The tip comes after the selection has had the move, because ScheduleTip asks the selection
    // for its hot object and tip text.
    ScheduleTip(point, flags);
}

void CTirvonView::OnLButtonDblClk(QPoint point)
{
    selection_->OnLButtonDblClk({point.x(), point.y()});
}

bool CTirvonView::OnMouseWheel(int delta, QPoint point)
{
    // The wheel's delta is a 16-bit word, as the handlers read it.
    return selection_->OnMouseWheel(static_cast<std::int16_t>(delta), {point.x(), point.y()});
}

void CTirvonView::OnRButtonDown(unsigned flags, QPoint point)
{
    if (window_->EndRichEdit())
        return;
    if (CSymBar* palette = Palette())
        palette->Disarm();
    // The selection first gets a move to the same point, so the press finds it up to date with the
    // pointer's position.
    selection_->OnMouseMove(flags, {point.x(), point.y()});
    selection_->OnRButtonDown(flags, {point.x(), point.y()});
}

void CTirvonView::CancelPress()
{
    if (marginDrag_.kind != margin::None) {
        // What the drag wrote stays as the open undo step.
        marginDrag_.kind = margin::None;
        // Clearing the flag together with the kind drops the question about the other pages, which
        // EndMarginDrag asks only after a change.
        marginDrag_.changed = false;
        window_->viewport()->unsetCursor();
    }
    markerDrag_.active = false;
    captured_ = false;
    if (context_.player != nullptr)
        context_.player->StopAudition();
    selection_->CancelPress();
}

// False means that no line lies at the point. True means the menu was shown, even if the user
// dismissed it without a choice.
bool CTirvonView::ShowVoiceConnectionMenu(SPagePoint client)
{
    if (!window_->SelectVoiceConnectionAt(QPoint(client.x, client.y)))
        return false;
    QMenu menu(window_);
    menu.setObjectName(QStringLiteral("voiceConnectionMenu"));
    const std::string label = platform::loadString(str::ItemDelete);
    QAction* remove = menu.addAction(QString::fromStdString(platform::cp1252ToUtf8(label)));
    const QPoint screen = ScreenPoint(QPoint(client.x, client.y));
    QAction* chosen = context_.runMenu ? context_.runMenu(menu, screen) : menu.exec(screen);
    // The menu ran its own loop inside the click.
    selection_->CancelPress();
    // A dismissed menu gives a null action, which differs from remove, so the line stays.
    if (chosen == remove)
        HideSelectedVoiceConnection();
    return true;
}

// The result tells whether a line was selected, not whether the document changed; the core is
// brought up to date only when the document reports a change.
bool CTirvonView::HideSelectedVoiceConnection()
{
    CTirvonCoreView& core = window_->Core();
    const CTirvonDrawObject* connection = core.GetSelectedVoiceConnection();
    if (connection == nullptr)
        return false;
    if (doc_.HideVoiceConnection(connection->part, connection->index))
        core.EnsureCurrent();
    return true;
}

void CTirvonView::DropLyricProfileMarker(SPagePoint from, SPagePoint to)
{
    // Only the sideways distance counts: a drag from x 2000 to 2350 passes 350, whatever its
    // height. Without a move found the document is left alone.
    std::optional<SLyricProfileMove> move = window_->Core().FindLyricProfileMove(from, to.x - from.x);
    if (move)
        doc_.ChangeProfile(move->profileIndex, std::move(move->moved));
}

// --- page margins -------------------------------------------------------------------------

SPageRect CTirvonView::GetMusicRect(int page) const
{
    // Margins are distances from their own page edges, while the rectangle holds positions: on a
    // page 21000 wide a right margin of 1500 puts the right side at 19500.
    const SPageMargins m = doc_.GetPageRect(page);
    return {m.left, m.top, window_->GetPageWidth() - m.right, window_->GetPageHeight() - m.bottom};
}

// Margins can be taken only while the System slot is active and the score has a part; otherwise
// the result is None and the press goes on.
int CTirvonView::HitPageMargin(QPoint client)
{
    if (selection_->GetActiveSlot() != tn_handler::System || doc_.GetScore().GetPartCount() == 0)
        return margin::None;
    // The staff header's boundary and gap buttons lie over the margins.
    if (auto* header = dynamic_cast<CTirvonSelectSystem*>(&selection_->GetHandler(tn_handler::System));
        header != nullptr && header->IsOverStaffButton({client.x(), client.y()}))
        return margin::None;
    const SPageRect music = GetMusicRect(window_->GetCurrentPage());
    const QPoint a = window_->PageToDevice(music.left, music.top);
    const QPoint b = window_->PageToDevice(music.right, music.bottom);
    const int left = std::min(a.x(), b.x());
    const int right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    const int bottom = std::max(a.y(), b.y());
    const int x = client.x();
    const int y = client.y();
    // An upright line counts only along the music area's height plus the reach. Sides are tested
    // before top and bottom, so a point 3 pixels from both the left and top lines gives Left.
    if (y >= top - kMarginReach && y <= bottom + kMarginReach) {
        if (Near(x, left))
            return margin::Left;
        if (Near(x, right))
            return margin::Right;
    }
    if (x >= left - kMarginReach && x <= right + kMarginReach) {
        if (Near(y, top))
            return margin::Top;
        if (Near(y, bottom))
            return margin::Bottom;
    }
    return margin::None;
}

void CTirvonView::ShowSizingCursor(int kind)
{
    window_->viewport()->setCursor(SizingCursorOf(kind));
}

void CTirvonView::StartMarginDrag(int kind, QPoint point)
{
    HideToolTip();
    window_->setFocus(Qt::MouseFocusReason);
    marginDrag_.kind = kind;
    marginDrag_.changed = false;
    marginDrag_.page = window_->GetCurrentPage();
    // The starting margins and point stay fixed for the whole drag. Each step works from them, so
    // clamping in one step does not shift the next.
    marginDrag_.startMargins = doc_.GetPageRect(marginDrag_.page);
    marginDrag_.start = PagePoint(point);
    captured_ = true;
    ShowSizingCursor(kind);
}

void CTirvonView::StepMarginDrag(QPoint point)
{
    // When another page is shown the drag stops, and the margins stay as the last step left them.
    if (window_->GetCurrentPage() != marginDrag_.page) {
        marginDrag_.kind = margin::None;
        captured_ = false;
        return;
    }
    const SPagePoint now = PagePoint(point);
    const std::int32_t dx = now.x - marginDrag_.start.x;
    const std::int32_t dy = now.y - marginDrag_.start.y;
    const SPageMargins& m0 = marginDrag_.startMargins;
    const std::int32_t width = window_->GetPageWidth();
    const std::int32_t height = window_->GetPageHeight();
    SPageMargins m = m0;
    switch (marginDrag_.kind) {
    // The upper bound keeps 1000 units of music. With width 21000, left 2000, right 1500 and dx
    // 20000, the wanted 22000 is cut to 18500; with dx -3000, -1000 becomes 0. Right and bottom
    // subtract the movement, as their margins shrink when the pointer goes right or down.
    case margin::Left: m.left = std::max(0, std::min(m0.left + dx, width - m0.right - kMinimumMusicSize)); break;
    case margin::Right: m.right = std::max(0, std::min(m0.right - dx, width - m0.left - kMinimumMusicSize)); break;
    case margin::Top: m.top = std::max(0, std::min(m0.top + dy, height - m0.bottom - kMinimumMusicSize)); break;
    case margin::Bottom:
        m.bottom = std::max(0, std::min(m0.bottom - dy, height - m0.top - kMinimumMusicSize));
        break;
    default: return;
    }
    // Compared with the document's present value, so a move that changes nothing costs no rebuild
    // and opens no undo step.
    if (m == doc_.GetPageRect(marginDrag_.page))
        return;
    // The undo step opens at the first real change and only once in a drag, so a mere click on a
    // margin leaves none and the later steps join it.
    if (!marginDrag_.changed) {
        doc_.BeginAction(str::PageSetupStep);
        marginDrag_.changed = true;
    }
    doc_.SetPageRect(marginDrag_.page, m);
    window_->Rebuild();
    doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    // repaint() draws at once instead of queueing as update() does, so the page keeps up with the
    // pointer.
    window_->viewport()->repaint();
    ShowSizingCursor(marginDrag_.kind);
}

void CTirvonView::EndMarginDrag(QPoint point)
{
    // The release point counts as a last step, which may itself be the first change.
    StepMarginDrag(point);
    marginDrag_.kind = margin::None;
    captured_ = false;
    window_->viewport()->unsetCursor();
    if (!marginDrag_.changed)
        return;
    // All drag state except the page is cleared before the question, since its loop can bring new
    // mouse events to the view. ApplyMarginsToAllPages still needs the page.
    marginDrag_.changed = false;
    const platform::PromptAnswer answer = doc_.GetServices().prompts.showString(str::ApplyMarginsToAll,
        platform::PromptIcon::Question, platform::PromptButtons::YesNo, platform::PromptAnswer::No);
    // The question ran a loop of its own after the release; nothing of the press is left to cancel.
    if (answer == platform::PromptAnswer::Yes)
        ApplyMarginsToAllPages();
}

void CTirvonView::ApplyMarginsToAllPages()
{
    // The dragged page is the model for the others; its number outlives the drag in marginDrag_.
    const SPageMargins m = doc_.GetPageRect(marginDrag_.page);
    // Within the step the drag opened: the default margins, then every page of its own.
    doc_.AddMarginsEvent(0, m.left, m.right, m.top, m.bottom);
    for (const auto& [page, own] : doc_.BuildPageRectMap())
        doc_.SetPageRect(page, m);
    window_->Rebuild();
    doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
}

// --- tooltips -----------------------------------------------------------------------------

bool CTirvonView::GetToolTipText(QPoint client, std::string& text)
{
    // This point is in client pixels despite its type, as the selection's tests expect; the lyric
    // marker below is tested in page units through PagePoint. The first hit decides the text, and
    // the selection's own tip comes last.
    const SPagePoint point{client.x(), client.y()};
    const std::string language = doc_.GetServices().texts.language;
    if (selection_->FindLineTailAt(point, nullptr, nullptr, nullptr) != nullptr) {
        text = kLineTailTip;
        return true;
    }
    if (selection_->FindLineLengthHandleAt(point) != nullptr) {
        text = kLineLengthTip;
        return true;
    }
    if (window_->Core().HitLyricProfileMarker(PagePoint(client))) {
        text = PickLanguageText(kLyricMarkerTip, language);
        return true;
    }
    if (HitPageMargin(client) != margin::None) {
        text = PickLanguageText(kMarginTip, language);
        return true;
    }
    return selection_->GetToolTipText(text);
}

// True only while the hot object is the middle of a stem's bend. ScheduleTip asks it first, and
// OnTipTimer again, as the hot object may have changed during the delay.
bool CTirvonView::StemTipCondition()
{
    const CTirvonDrawObject* hot = selection_->GetHotObject();
    if (hot == nullptr || hot->ResolvedKind() != tn_kind::StemBend || hot->element == nullptr
        || hot->element->TypeCode() != tn_type::Stem)
        return false;
    return hot->element->IsStemBendMiddle();
}

void CTirvonView::ScheduleTip(QPoint point, unsigned flags)
{
    bool text = false;
    bool stem = false;
    std::string found;
    // With the left button down neither kind is looked for, so both flags stay false and a tip on
    // show is hidden.
    if ((flags & in::MouseLeft) == 0) {
        text = GetToolTipText(point, found);
        stem = !text && StemTipCondition();
    }
    if (!text && !stem) {
        HideToolTip();
        return;
    }
    CTirvonDrawObject* hot = selection_->GetHotObject();
    // A tip that is already shown or waiting for the same text or the same stem is left alone;
    // otherwise each small move along a margin would restart the delay.
    const bool sameKind = text == textTip_ && (tipShown_ || timers_->isRunning(kTooltipTimerId));
    if (sameKind && (text ? found == tipText_ : hot == hoveredStem_.Get(window_->Core())))
        return;
    // This must come before the new values are set, because it clears textTip_ and the hovered
    // stem and stops the timer.
    HideToolTip();
    textTip_ = text;
    if (text)
        hoveredStem_.Clear();
    else
        hoveredStem_.Set(hot, window_->Core());
    tipText_ = text ? found : platform::loadString(str::StemBendTip);
    hoverPoint_ = point;
    timers_->setTimer(kTooltipTimerId, kTooltipMilliseconds, [this] { OnTipTimer(); });
}

void CTirvonView::OnTipTimer()
{
    // Stopped at once so that one scheduling gives one tip.
    timers_->killTimer(kTooltipTimerId);
    bool valid = false;
    if (textTip_) {
        std::string now;
        // The lookup is repeated at the stored point, since the score may have changed during the
        // delay; other text there, or none, means no tip.
        valid = GetToolTipText(hoverPoint_, now) && now == tipText_;
    } else {
        CTirvonDrawObject* stem = hoveredStem_.Get(window_->Core());
        valid = stem != nullptr && stem == selection_->GetHotObject() && StemTipCondition();
    }
    if (!valid)
        return;
    // The label is made at the first tip and used again for later ones; as a child of the window
    // it is deleted with it.
    if (tip_ == nullptr) {
        tip_ = new QLabel(window_, Qt::ToolTip);
        tip_->setObjectName(QStringLiteral("viewTip"));
        tip_->setTextFormat(Qt::PlainText);
        tip_->setFrameShape(QFrame::Box);
        tip_->setMargin(3);
        tip_->setPalette(QToolTip::palette());
        tip_->setAutoFillBackground(true);
    }
    tip_->setText(QString::fromStdString(platform::cp1252ToUtf8(tipText_)));
    // One line each, wrapped only where a line is wider than the tip may be.
    tip_->setWordWrap(false);
    // Lifts the fixed width a long tip left behind, so the label can be measured afresh. A text
    // 420 wide is wrapped at 300; a following one of 120 would otherwise stay 300 wide.
    tip_->setMinimumWidth(0);
    tip_->setMaximumWidth(QWIDGETSIZE_MAX);
    tip_->adjustSize();
    if (tip_->width() > kTipWidth) {
        tip_->setWordWrap(true);
        tip_->setFixedWidth(kTipWidth);
        tip_->adjustSize();
    }
    // The offset puts the tip to the right of and below the pointer, which would otherwise cover
    // it.
    tip_->move(ScreenPoint(hoverPoint_ + kTipOffset));
    tip_->show();
    tipShown_ = true;
}

// Also cancels a tip still waiting, and may be called when there is none. tipText_ keeps its old
// value, which does no harm: ScheduleTip compares it only while a tip is shown or its timer runs.
void CTirvonView::HideToolTip()
{
    timers_->killTimer(kTooltipTimerId);
    if (tip_ != nullptr && tipShown_)
        tip_->hide();
    hoveredStem_.Clear();
    tipShown_ = false;
    textTip_ = false;
}

// --- keys ---------------------------------------------------------------------------------

void CTirvonView::OnKeyDown(int code)
{
    const int key = code & in::KeyMask;
    if ((code & (in::KeyCtrl | in::KeyShift)) == 0) {
        // Escape is used up only if a line was really selected; otherwise it goes on to the
        // selection.
        if (key == in::vk::Escape && window_->Core().ClearVoiceConnectionSelection()) {
            window_->viewport()->update();
            return;
        }
        // A selected voice line takes Delete before the selection sees the key.
        if (key == in::vk::Delete && window_->Core().GetSelectedVoiceConnection() != nullptr) {
            SendViewCommand(cmd::EditDelete);
            return;
        }
    }
    // The active handler has first call on the arrows and other keys; the view scrolls or sends
    // commands only with what it leaves.
    if (selection_->OnKeyDown(code))
        return;
    HandleViewKey(code);
}

void CTirvonView::Scroll(int horizontal, int vertical)
{
    // Per axis: 0/1 a line back/on, 2/3 a page back/on, 6/7 to the start/end, -1 none.
    const auto move = [](QScrollBar& bar, int how) {
        switch (how) {
        case 0: bar.triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case 1: bar.triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case 2: bar.triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case 3: bar.triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case 6: bar.setValue(bar.minimum()); break;
        case 7: bar.setValue(bar.maximum()); break;
        default: break;
        }
    };
    move(*window_->horizontalScrollBar(), horizontal);
    move(*window_->verticalScrollBar(), vertical);
}

// Codes are compared whole, modifiers included: Left scrolls a line, Ctrl+Left goes to the start,
// and Left with both Ctrl and Shift matches nothing. False tells the caller that the key was not
// used.
bool CTirvonView::HandleViewKey(int code)
{
    struct SScrollKey {
        int code;
        int horizontal;
        int vertical;
    };
    static constexpr SScrollKey kScrollKeys[] = {
        {in::vk::Left, 0, -1}, {in::vk::Right, 1, -1}, {in::vk::Up, -1, 0}, {in::vk::Down, -1, 1},
        {in::vk::Left | in::KeyCtrl, 6, -1}, {in::vk::Right | in::KeyCtrl, 7, -1},
        {in::vk::Up | in::KeyCtrl, -1, 6}, {in::vk::Down | in::KeyCtrl, -1, 7},
        {in::vk::Left | in::KeyShift, 2, -1}, {in::vk::Right | in::KeyShift, 3, -1},
        {in::vk::Up | in::KeyShift, -1, 2}, {in::vk::Down | in::KeyShift, -1, 3},
    };
    for (const SScrollKey& key : kScrollKeys)
        if (key.code == code) {
            Scroll(key.horizontal, key.vertical);
            return true;
        }
    struct SGridKey {
        int digit;
        int grid;
    };
    // Ctrl with a digit sets the selection's snap grid, so Ctrl+4 gives 16 and Ctrl+0 gives 0.
    // Digits not listed, such as 3, fall through unused.
    static constexpr SGridKey kGridKeys[] = {{0, 0}, {1, 4}, {2, 8}, {4, 16}, {8, 32}};
    for (const SGridKey& key : kGridKeys)
        if (code == ((in::vk::Digit0 + key.digit) | in::KeyCtrl)) {
            selection_->snapGrid = key.grid;
            return true;
        }
    const int f5 = in::vk::F1 + 4;
    if (code == in::vk::Insert) {
        SendViewCommand(cmd::MeasureInsert);
    } else if (code == in::vk::Delete) {
        SendViewCommand(cmd::EditDelete);
    } else if (code == f5) {
        // F5 rebuilds the window before repainting; with Shift the views are only repainted from
        // what is already built.
        window_->Rebuild();
        doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    } else if (code == (f5 | in::KeyShift)) {
        doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    } else {
        return false;
    }
    return true;
}

} // namespace shell
