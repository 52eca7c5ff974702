// The player commands of the score view, the play cursor that follows the
// player through this document's measures, and what the screen's pages get
// beside the score: the margin frame and the play cursor's band.
#include "shell/score_view.h"

#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "platform/canvas.h"
#include "playback/midi_recorder.h"
#include "render/draw_object.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"

#include <algorithm>

namespace shell {
namespace {

constexpr std::int32_t kCursorHalfHeight = 15; // page units: a band 0.3 mm high
constexpr platform::ColorRef kMarginFrameColor = platform::MakeColor(230, 120, 0);
constexpr platform::ColorRef kPlayCursorColor = platform::MakeColor(30, 115, 220);
constexpr int kFramePixels = 2;
constexpr int kInvalidateSlack = 2; // pixels round a band

using Play = CMidiRecorder::PlayCommand;
using State = CMidiRecorder::State;

// A rectangle without area counts as empty, and so does one whose edges are swapped.
bool IsEmpty(const SPageRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

} // namespace

// --- the pages on the screen --------------------------------------------------------------

void CScoreViewWindow::DrawPage(platform::Canvas& canvas, int page)
{
    // The base class paints the page first, so the overlay, frame and band below lie on top of it.
    CCoreViewWindow::DrawPage(canvas, page);
    if (view_ == nullptr)
        return;
    // The active handler's overlay; a handler leaves out what only helps on the screen.
    if (ScoreLayoutOf(view_->Document()).GetMeasures().GetMeasureCount() > 0) {
        platform::CanvasStateGuard overlay(canvas);
        view_->Selection().Draw(canvas, page);
    }
    // Everything after this line is for the screen alone. Other canvas targets get neither the
    // margin frame nor the play cursor.
    if (canvas.Target() != platform::CanvasTarget::Screen)
        return;
    if (view_->Selection().GetActiveSlot() == tn_handler::System) {
        // The frame should be about two pixels wide at any zoom, so the width is converted to page
        // units. At 0.1 pixels per unit it is 2 / 0.1 = 20 units. At 4 pixels per unit the result
        // 0.5 is cut to 0 and raised to 1. A scale of 0 also gives 1, which avoids the division.
        const double perUnit = canvas.PixelsPerUnitX();
        const auto width
            = std::max<std::int32_t>(1, static_cast<std::int32_t>(perUnit > 0 ? kFramePixels / perUnit : 1));
        const SPageRect music = view_->GetMusicRect(page);
        platform::CanvasStateGuard guard(canvas);
        canvas.SetPen({platform::PenStyle::Solid, width, kMarginFrameColor});
        canvas.SetBrush({true, 0});
        canvas.DrawRectangle({music.left, music.top, music.right, music.bottom});
    }
    const SPageRect& band = view_->GetPlayCursorRect();
    if (page == view_->GetPlayCursorPage() && !IsEmpty(band))
        canvas.FillRect({band.left, band.top, band.right, band.bottom}, kPlayCursorColor);
}

// --- the player ---------------------------------------------------------------------------

bool CTirvonView::PlaysThisDocument() const
{
    const playback::PositionText* layout = nullptr;
    context_.player->GetPosition(layout);
    return layout == &positions_;
}

// The command number must be a value of Play, as it is cast unchecked. Each command hands over
// this view's score and positions, so the player works on this document whatever it had before.
void CTirvonView::PlayerCommand(int command)
{
    context_.player->Command(&doc_.GetScore(), &positions_, static_cast<Play>(command));
    UpdateBackupTimer();
}

// Takes the first place it finds: the start of a selected range, then the hot object, then the
// cursor. Negative ticks become 0, so a range starting at -5 gives 0.
std::int32_t CTirvonView::CommandTick() const
{
    int start = 0;
    if (doc_.GetSelection(&start) == tn_select::Range)
        return std::max(start, 0);
    if (const CTirvonDrawObject* hot = selection_->GetHotObject())
        return std::max(hot->GetTick(), 0);
    return std::max(selection_->cursorTick, 0);
}

void CTirvonView::PlayFromSelection()
{
    // The source is set before the position, so that the tick is applied to this score and not to
    // one the player held before.
    context_.player->SetSource(&doc_.GetScore(), &positions_);
    context_.player->SetPosition(CommandTick());
    PlayerCommand(static_cast<int>(Play::Play));
}

// A measure lookup that never shows a message: the play cursor and the
// measure steps run while the user does something else.
const CVisMeasure* CTirvonView::QuietMeasureAt(int tick) const
{
    const CVisMeasCreator& measures = ScoreLayoutOf(doc_).GetMeasures();
    if (tick < 0 || measures.IsEmpty())
        return nullptr;
    // A negative index means that no measure holds the tick. It becomes null, which callers must
    // test for.
    const int index = measures.TickToMeasureIndex(tick, false);
    return index < 0 ? nullptr : &measures.GetMeasure(index);
}

// Steps back to the start of the current measure first, and to the previous measure only from
// exactly there. With measures starting at 0, 1920 and 3840 and the player at 2500, back goes to
// 1920 and once more to 0, while forward goes to 3840. A target of -1 means no step, as at tick 0
// going back or in the last measure going forward.
void CTirvonView::MoveOneMeasure(bool forward)
{
    CMidiRecorder& player = *context_.player;
    const playback::PositionText* layout = nullptr;
    // Read before the stop below, which moves the player away from this position.
    const int position = player.GetPosition(layout);
    player.Command(&doc_.GetScore(), &positions_, Play::Stop);
    player.SetSource(&doc_.GetScore(), &positions_);
    const CVisMeasure* measure = QuietMeasureAt(position);
    if (measure != nullptr) {
        const CVisMeasCreator& measures = ScoreLayoutOf(doc_).GetMeasures();
        int target = -1;
        if (forward)
            target = measure->index + 1 < measures.GetMeasureCount() ? measure->index + 1 : -1;
        else if (position == measure->startTick)
            target = position == 0 ? -1 : measure->index - 1;
        else
            target = measure->index;
        // Stopping puts the player back at the start; without a step the
        // position stays where it was.
        player.SetPosition(target >= 0 ? measures.GetMeasure(target).startTick : position);
        player.UpdatePositionDisplay();
    }
    UpdateBackupTimer();
}

void CTirvonView::AddPlayerCommands()
{
    // The player is dereferenced here and the reference is kept by several handlers, so this
    // method needs a player that outlives them.
    CMidiRecorder& player = *context_.player;
    onCommand(cmd::PlayPlay, [this] {
        if (context_.showBar)
            context_.showBar(cmd::BarRecorder);
        // Sets the source but no position, unlike PlayViaMidi, which starts from CommandTick.
        context_.player->SetSource(&doc_.GetScore(), &positions_);
        PlayerCommand(static_cast<int>(Play::Play));
    });
    onCommand(cmd::PlayViaMidi, [this] {
        if (context_.showBar)
            context_.showBar(cmd::BarRecorder);
        PlayFromSelection();
    });
    onCommand(cmd::PlayPause, [this] { PlayerCommand(static_cast<int>(Play::Pause)); });
    onCommand(cmd::PlayStop, [this] { PlayerCommand(static_cast<int>(Play::Stop)); });
    onCommand(cmd::PlayRecord, [this] { PlayerCommand(static_cast<int>(Play::Record)); });
    onCommand(cmd::PlayAllNotesOff, [this] { PlayerCommand(static_cast<int>(Play::AllNotesOff)); });
    onCommand(cmd::PlayMeasureForward, [this] { MoveOneMeasure(true); });
    onCommand(cmd::PlayMeasureBack, [this] { MoveOneMeasure(false); });
    // Shared by the jumps to start and end. It does not stop the player first, as MoveOneMeasure
    // does.
    const auto moveTo = [this](int tick) {
        context_.player->SetSource(&doc_.GetScore(), &positions_);
        context_.player->SetPosition(tick);
        context_.player->UpdatePositionDisplay();
        UpdateBackupTimer();
    };
    onCommand(cmd::PlayToStart, [moveTo] { moveTo(0); });
    onCommand(cmd::PlayToEnd, [this, moveTo] { moveTo(positions_.LastMeasureStart()); });

    // Paused counts as busy, so while paused both Play and Pause show as checked, and Pause stays
    // enabled to be pressed again.
    const auto busy = [&player] { return player.GetState() == State::Playing || player.GetState() == State::Paused; };
    onUpdate(cmd::PlayPlay, [busy](platform::CommandUpdate& u) { u.setCheck(busy()); });
    onUpdate(cmd::PlayPause, [&player, busy](platform::CommandUpdate& u) {
        u.enable(busy());
        u.setCheck(player.GetState() == State::Paused);
    });
    // Stop stays enabled and unchecked, also while nothing plays.
    onUpdate(cmd::PlayStop, [](platform::CommandUpdate& u) { u.enable(true); });
    onUpdate(cmd::PlayRecord, [](platform::CommandUpdate& u) { u.enable(false); });
    onCommand(cmd::SetupMidiDevices, [&player] { player.SetupDevices(); });
}

// --- the play cursor ----------------------------------------------------------------------

void CTirvonView::InvalidatePageRect(const SPageRect& rect)
{
    if (IsEmpty(rect))
        return;
    // The corners are converted separately and then normalized, in case the mapping swaps them.
    // The slack covers the rounding to whole pixels, which could otherwise leave a thin trace of
    // the old band.
    const QPoint a = window_->PageToDevice(rect.left, rect.top);
    const QPoint b = window_->PageToDevice(rect.right, rect.bottom);
    const QRect device = QRect(a, b).normalized().adjusted(-kInvalidateSlack, -kInvalidateSlack, kInvalidateSlack,
        kInvalidateSlack);
    window_->viewport()->update(device);
}

void CTirvonView::UpdatePlayCursor()
{
    // A repaint or a page turn below must not start another round.
    if (updatingCursor_)
        return;
    updatingCursor_ = true;
    // The starting values, tick -1 and no layout, mean that there is no cursor. They remain when
    // there is no player or it is neither playing nor paused, and the old band is then erased
    // below.
    int tick = -1;
    const playback::PositionText* layout = nullptr;
    if (context_.player != nullptr
        && (context_.player->GetState() == State::Paused || context_.player->GetState() == State::Playing))
        tick = context_.player->GetPosition(layout);
    SPageRect band;
    int page = -1;
    const CVisMeasCreator& measures = ScoreLayoutOf(doc_).GetMeasures();
    // When the player plays another document, its layout is not positions_, so this view shows no
    // band.
    if (layout == &positions_ && tick >= 0 && !measures.IsEmpty() && measures.GetTotalTicks() > 0) {
        const std::int32_t total = measures.GetTotalTicks();
        // At the very end the tick equals the total, which lies in no measure. With 7680 ticks in
        // all, the lookup uses 7679 and finds the last measure, while TickToY still gets 7680 and
        // puts the band at its end.
        const CVisMeasure* measure = QuietMeasureAt(std::min(tick, total - 1));
        if (measure != nullptr && measure->length > 0) {
            const std::int32_t y = measure->TickToY(std::min(tick, total));
            band = {measure->measureRect.left, y - kCursorHalfHeight, measure->measureRect.right,
                y + kCursorHalfHeight};
            page = measure->page;
        }
    }
    // Nothing is repainted while page and band stay the same, which keeps frequent calls cheap.
    if (page != cursorPage_ || !(band == cursorRect_)) {
        const int current = window_->GetCurrentPage();
        // The old band must be invalidated before cursorRect_ is overwritten, and only if its page
        // is the one on show.
        if (cursorPage_ == current)
            InvalidatePageRect(cursorRect_);
        cursorRect_ = band;
        cursorPage_ = page;
        if (page >= 0 && page != current) {
            // The window and its core both get the new page number, so that they stay in step. A
            // page turn repaints the whole viewport, whereas a move within the page repaints just
            // the band.
            window_->SetCurrentPage(page);
            window_->Core().SetCurrentPage(page);
            window_->ScrollToPosition(QPoint(0, 0));
            window_->viewport()->update();
        } else if (page == current) {
            InvalidatePageRect(band);
        }
    }
    updatingCursor_ = false;
}

} // namespace shell
