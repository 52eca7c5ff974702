/*
 * Turns drawing calls into a list of records instead of pixels. Setters change the current state;
 * an accepted drawing call then goes through Record, which appends an entry with a copy of that
 * state, and adds its own geometry, text or flags. Save and Restore keep whole states on a stack,
 * clips included, and Restore needs an earlier Save. The clip rectangle affects only
 * IsRectVisible, so a call outside it is still recorded. Text measures come from the font height
 * alone.
 */
#include "platform/recording_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace platform {

namespace {

// Rectangles that merely share an edge do not overlap, and an empty or inverted one overlaps
// nothing.
bool Overlaps(const CanvasRect& a, const CanvasRect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right)
        && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

std::size_t CharacterCount(std::string_view utf8)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts code
    // points, so a two-byte letter counts once.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::vector<RecordedOp> RecordingCanvas::OpsOf(RecordedOp::Kind kind) const
{
    std::vector<RecordedOp> result;
    std::copy_if(ops_.begin(), ops_.end(), std::back_inserter(result),
        [kind](const RecordedOp& op) { return op.kind == kind; });
    return result;
}

void RecordingCanvas::Restore()
{
    if (saved_.empty())
        throw std::logic_error("RecordingCanvas::Restore without Save");
    state_ = saved_.back();
    saved_.pop_back();
}

RecordedOp& RecordingCanvas::Record(RecordedOp::Kind kind)
{
    // The reference is valid only until the next operation is appended, because the vector may
    // reallocate; callers fill in their fields at once.
    RecordedOp& op = ops_.emplace_back();
    op.kind = kind;
    op.pen = state_.pen;
    op.brush = state_.brush;
    op.font = state_.font;
    op.color = state_.textColor;
    op.rasterOp = state_.rasterOp;
    op.antiAliased = state_.antiAliased;
    op.opaqueBackground = state_.opaque;
    op.clipEllipse = state_.clipEllipse;
    return op;
}

void RecordingCanvas::DrawLine(CanvasPoint from, CanvasPoint to)
{
    Record(RecordedOp::Line).points = {from, to};
}

void RecordingCanvas::DrawPolyline(std::span<const CanvasPoint> points)
{
    Record(RecordedOp::Polyline).points.assign(points.begin(), points.end());
}

void RecordingCanvas::DrawPolygon(std::span<const CanvasPoint> points, FillRule rule)
{
    RecordedOp& op = Record(RecordedOp::Polygon);
    op.points.assign(points.begin(), points.end());
    // For a polygon the flags hold the fill rule: 1 for winding, 0 otherwise.
    op.flags = rule == FillRule::Winding ? 1 : 0;
}

bool RecordingCanvas::DrawBezier(std::span<const CanvasPoint> points)
{
    // A chain has a start point and three more per curve, so 4, 7 or 10 points pass. The test
    // precedes Record, so a rejected call leaves no entry.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        return false;
    Record(RecordedOp::Bezier).points.assign(points.begin(), points.end());
    return true;
}

void RecordingCanvas::DrawEllipse(const CanvasRect& rect)
{
    Record(RecordedOp::Ellipse).rect = rect;
}

void RecordingCanvas::DrawRectangle(const CanvasRect& rect)
{
    Record(RecordedOp::Rectangle).rect = rect;
}

void RecordingCanvas::FillRect(const CanvasRect& rect, ColorRef color)
{
    RecordedOp& op = Record(RecordedOp::Fill);
    op.rect = rect;
    // Overwrites the text colour that Record put there.
    op.color = color;
}

void RecordingCanvas::DrawText(CanvasPoint at, std::string_view text)
{
    RecordedOp& op = Record(RecordedOp::Text);
    op.points = {at};
    op.text = text;
    op.flags = state_.align;
}

void RecordingCanvas::DrawTextBox(const CanvasRect& rect, std::string_view text, unsigned flags)
{
    RecordedOp& op = Record(RecordedOp::TextBox);
    op.rect = rect;
    op.text = text;
    op.flags = flags;
}

void RecordingCanvas::DrawGlyphs(CanvasPoint at, std::string_view text)
{
    RecordedOp& op = Record(RecordedOp::Glyphs);
    op.points = {at};
    op.text = text;
    op.flags = state_.align;
}

TextExtent RecordingCanvas::MeasureText(std::string_view text)
{
    const std::int32_t height = std::abs(state_.font.height);
    // The height may be negative, hence the absolute value. Half of it is rounded down before
    // multiplying: at height -25, three characters measure 36 wide.
    return {static_cast<std::int32_t>(CharacterCount(text)) * (height / 2), height};
}

FontMetrics RecordingCanvas::GetFontMetrics()
{
    const std::int32_t height = std::abs(state_.font.height);
    const std::int32_t ascent = height * 4 / 5;
    // The descent is the remainder, so both parts add up to the height despite rounding: 12 gives
    // 9 and 3.
    return {ascent, height - ascent, height};
}

void RecordingCanvas::DrawRichText(const CanvasRect& rect, const rtf::Document& text,
    std::optional<ColorRef> background)
{
    RecordedOp& op = Record(RecordedOp::RichText);
    op.rect = rect;
    op.text = rtf::plainText(text);
    op.color = background.value_or(kNoBackground);
}

void RecordingCanvas::IntersectClipRect(const CanvasRect& rect)
{
    const CanvasRect r = rect.Normalized();
    if (!state_.clip) {
        state_.clip = r;
        return;
    }
    CanvasRect& c = *state_.clip;
    // Disjoint rectangles leave an inverted clip, which makes IsRectVisible false until Restore
    // brings back an earlier clip.
    c = {std::max(c.left, r.left), std::max(c.top, r.top), std::min(c.right, r.right), std::min(c.bottom, r.bottom)};
}

bool RecordingCanvas::IsRectVisible(const CanvasRect& rect) const
{
    const CanvasRect r = rect.Normalized();
    // An empty rectangle still marks a point or a line that may show.
    const CanvasRect probe{r.left, r.top, std::max(r.right, r.left + 1), std::max(r.bottom, r.top + 1)};
    if (visibleArea_ && !Overlaps(probe, *visibleArea_))
        return false;
    return !state_.clip || Overlaps(probe, *state_.clip);
}

} // namespace platform
