/*
 * Keeps the active slot and the tracker rectangle for a view without handlers, and draws the
 * tracker frame. Changing the slot drops the rectangle, so it has to be set after
 * SetActiveHandler.
 */
#include "render/view_selection.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "model/element.h"
#include "platform/canvas.h"

int CBasicViewSelection::SetActiveHandler(int slot)
{
    tracker_ = {};
    slot_ = slot;
    return slot;
}

void CBasicViewSelection::ResetTracker(int mode, std::string* status)
{
    if (status != nullptr)
        status->clear();
    // The other modes leave the rectangle as it is.
    if (mode == TrackerClear || mode == TrackerErase)
        tracker_ = {};
}

void DrawTrackerFrame(platform::Canvas& canvas, const SPageRect& rect)
{
    if (rect.left == rect.right && rect.top == rect.bottom)
        return;
    SPageRect r = Normalized(rect);
    // A rectangle from 100 to 102 becomes 96 to 106.
    if (r.bottom - r.top < 4) {
        r.top -= 4;
        r.bottom += 4;
    }
    const double perUnitX = canvas.PixelsPerUnitX();
    const double perUnitY = canvas.PixelsPerUnitY();
    // Two pixels in page units, rounded: 0.05 pixels per unit gives 40.
    const auto wx = static_cast<std::int32_t>(perUnitX > 0 ? 2.0 / perUnitX + 0.5 : 2.0);
    const auto wy = static_cast<std::int32_t>(perUnitY > 0 ? 2.0 / perUnitY + 0.5 : 2.0);
    constexpr platform::ColorRef kHalftone = 0x808080;
    canvas.FillRect({r.left, r.top, r.right, r.top + wy}, kHalftone);
    canvas.FillRect({r.left, r.bottom - wy, r.right, r.bottom}, kHalftone);
    // The side bars stop short of the top and bottom bars, so the corners are filled once.
    canvas.FillRect({r.left, r.top + wy, r.left + wx, r.bottom - wy}, kHalftone);
    canvas.FillRect({r.right - wx, r.top + wy, r.right, r.bottom - wy}, kHalftone);
}

void CBasicViewSelection::UpdateAllViews()
{
    ForgetHotObject();
    doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
}

bool IsNoteSymbol(const CMIDIevent* element)
{
    if (element == nullptr || element->type != tn_type::Symbol)
        return false;
    const std::string& t = element->text;
    return t == "t-small" || t == "t-note" || t == "t-dot" || t == "t-stop" || t.starts_with("acc-")
        || tn_attr::GraceNote.Of(*element);
}
