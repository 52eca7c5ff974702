// The staff header over the first measure of the current page.
#include "interaction/staff_header_handler.h"

#include "document/part_display_name.h"
#include "document/tirvon_doc.h"
#include "interaction/staff_header_string_ids.h"
#include "model/bilingual.h"
#include "platform/canvas.h"
#include "platform/string_table.h"
#include "render/layout_generator.h"
#include "render/paint_resources.h"
#include "render/score_layout.h"
#include "render/string_ids.h"
#include "render/vis_measure.h"

#include <string>

namespace {

// Paints the editing header above and over the first measure of the current page: the staff names
// and parts, the grid boxes, the buttons and the plus and minus signs. Draw checks whether the
// header belongs on this canvas, saves the canvas state, and runs DrawStaff per staff, which
// passes on to DrawBoundary and DrawGap. Positions come from GetZoneRect, GapButton and RowY,
// which the hit tests use as well, but some offsets are written out here again and have to match
// the handler's numbers.
constexpr platform::ColorRef kInk = platform::MakeColor(45, 140, 190);
constexpr platform::ColorRef kGridFill = platform::MakeColor(235, 248, 255);
constexpr platform::ColorRef kGridText = platform::MakeColor(15, 80, 135);
constexpr platform::ColorRef kWhite = platform::MakeColor(255, 255, 255);

platform::PenSpec Pen(std::int32_t width)
{
    return {platform::PenStyle::Solid, width, kInk};
}

platform::FontSpec Font(std::int32_t height)
{
    platform::FontSpec font;
    font.face = "Arial";
    font.height = height;
    return font;
}

void Text(platform::Canvas& canvas, std::int32_t x, std::int32_t y, const std::string& text)
{
    canvas.DrawText({x, y}, text);
}

void Line(platform::Canvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    canvas.DrawLine({x1, y1}, {x2, y2});
}

void Button(platform::Canvas& canvas, const SPageRect& r)
{
    // The null pen leaves out an outline, so only the rectangle itself is painted.
    canvas.SetPen({platform::PenStyle::Null, 0, kInk});
    canvas.SetBrush({false, kInk});
    canvas.DrawRectangle(ToCanvasRect(r));
}

} // namespace

void CTirvonSelectSystem::Draw(platform::Canvas& canvas, int page)
{
    const CVisMeasure* reference = GetFirstPageMeasure();
    // The null test covers everything below, since DrawStaff and RowY use the first measure
    // without testing it again.
    if (reference == nullptr || reference->page != page || canvas.IsPrinting())
        return;
    canvas.Save();
    canvas.SetOpaqueBackground(false);
    for (int staff = 0; staff < ScoreLayoutOf(GetDocument()).GetBands().GetBandCount(); ++staff)
        DrawStaff(canvas, staff);
    canvas.SetPen(Pen(55));
    const int count = ScoreLayoutOf(GetDocument()).GetBands().GetBandCount();
    // Each plus is two strokes crossing in the middle of its zone, one to the left of staff 0 and
    // one to the right of the last staff, count - 1.
    for (const int zone : {tn_staff_zone::AddLeft, tn_staff_zone::AddRight}) {
        const SPageRect r = GetZoneRect(zone == tn_staff_zone::AddLeft ? 0 : count - 1, zone);
        const std::int32_t midX = (r.left + r.right) / 2;
        const std::int32_t midY = (r.top + r.bottom) / 2;
        Line(canvas, r.left, midY, r.right, midY);
        Line(canvas, midX, r.top, midX, r.bottom);
    }
    // The minus needs two staffs, the same limit that HitTestZone and DeleteStaff apply, so a lone
    // staff offers no delete sign.
    if (count >= 2)
        for (int staff = 0; staff < count; ++staff) {
            const SPageRect r = GetZoneRect(staff, tn_staff_zone::Delete);
            const std::int32_t midY = (r.top + r.bottom) / 2;
            Line(canvas, r.left, midY, r.right, midY);
        }
    canvas.Restore();
}

void CTirvonSelectSystem::DrawStaff(platform::Canvas& canvas, int staff)
{
    CTirvonDoc& doc = GetDocument();
    const SBarLayoutInfo& band = ScoreLayoutOf(doc).GetBands().GetBand(staff);
    const CVisMeasure& reference = *GetFirstPageMeasure();
    const std::int32_t x = reference.measureRect.left;
    const std::int32_t y0 = reference.measureRect.top;
    const std::int32_t centre = (band.leftX + band.rightX) / 2 + x;

    canvas.SetFont(Font(300));
    canvas.SetTextColor(kInk);
    canvas.SetTextAlign(platform::AlignCenter | platform::AlignBottom);
    Text(canvas, centre, y0 - 100, PickLanguageText(band.name, doc.GetServices().texts.language));
    canvas.SetPen(Pen(20));
    Line(canvas, band.leftX + x, y0 - 595, band.rightX + x, y0 - 595);
    const std::vector<int> parts = PartsOfStaff(staff);
    for (std::size_t j = 0; j < parts.size(); ++j) {
        const CMIDItrack& part = *doc.GetPart(parts[j]);
        const std::string hand(1, part.leftHand != 0 ? 'L' : 'R');
        const std::string line = hand + "; " + GetPartDisplayName(doc, parts[j]);
        // Smaller y is higher on the page, so the rows climb away from the measure: y0 - 760, then
        // y0 - 1090, then y0 - 1420. HitStaffNames repeats these offsets; change both together.
        Text(canvas, centre, y0 - 760 - 330 * static_cast<std::int32_t>(j), line);
    }
    // A staff without parts still fills the first row, which HitStaffNames keeps clickable by
    // counting at least one row.
    if (parts.empty())
        Text(canvas, centre, y0 - 760, platform::loadString(str::UnassignedName));

    const SPageRect grid = GetZoneRect(staff, tn_staff_zone::Grid);
    canvas.SetPen(Pen(20));
    canvas.SetBrush({false, kGridFill});
    canvas.DrawRectangle(ToCanvasRect(grid));
    const std::int32_t gridX = (grid.left + grid.right) / 2;
    canvas.SetTextColor(kGridText);
    Text(canvas, gridX, grid.bottom - 20, std::to_string(band.AbsSize()));
    canvas.SetTextColor(kInk);
    Text(canvas, gridX, grid.top - 10, platform::loadString(str::StaffGridLabel));

    // HitTestZone skips the boundary zones of accordion staffs too, so no button shows that would
    // not react.
    if (!IsAccordionStaff(staff)) {
        DrawBoundary(canvas, staff, tn_staff_zone::LeftBoundary);
        DrawBoundary(canvas, staff, tn_staff_zone::RightBoundary);
    }
    DrawGap(canvas, staff);
}

void CTirvonSelectSystem::DrawBoundary(platform::Canvas& canvas, int staff, int zone)
{
    const SPageRect r = GetZoneRect(staff, zone);
    const int y0 = RowY(0);
    // The 30 units left free on each side of the row's centre must stay equal to kButtonSplit, or
    // the painted halves and the clickable ones drift apart.
    const SPageRect upper{r.left, r.top, r.right, y0 - 30};
    const SPageRect lower{r.left, y0 + 30, r.right, r.bottom};
    Button(canvas, upper);
    Button(canvas, lower);
    const bool left = zone == tn_staff_zone::LeftBoundary;
    canvas.SetFont(Font(240));
    canvas.SetTextColor(kWhite);
    canvas.SetTextAlign(platform::AlignCenter | platform::AlignBaseline);
    const std::int32_t midX = (r.left + r.right) / 2;
    // The upper button widens the staff and the lower one narrows it, hence the signs swap between
    // the two sides. The 120 is half the font height and sets the baseline below the middle: with
    // the top at y0 - 340 it lands on y0 - 50.
    Text(canvas, midX, upper.top + (y0 - upper.top) / 2 + 120, left ? "<" : ">");
    Text(canvas, midX, y0 + (lower.bottom - y0) / 2 + 120, left ? ">" : "<");
    canvas.SetFont(Font(300));
    canvas.SetTextColor(kInk);
    canvas.SetTextAlign(platform::AlignCenter | platform::AlignBottom);
}

void CTirvonSelectSystem::DrawGap(platform::Canvas& canvas, int staff)
{
    const SPageRect r = GetZoneRect(staff, tn_staff_zone::Gap);
    const int y1 = RowY(1);
    const std::int32_t d = r.right - r.left;
    std::int32_t a = d / 5;
    std::int32_t h = d / 10;
    // The arrow head is a fifth of the gap long and half as high to each side, within limits: a
    // gap of 300 would give 60 and gets 80 by 40, 600 gives 120 by 60, and 1000 is held at 180 by
    // 90.
    if (a < 80) {
        a = 80;
        h = 40;
    } else if (a > 180) {
        a = 180;
        h = 90;
    }
    canvas.SetPen(Pen(55));
    Line(canvas, r.left, y1, r.right, y1);
    Line(canvas, r.left, y1, r.left + a, y1 - h);
    Line(canvas, r.left, y1, r.left + a, y1 + h);
    Line(canvas, r.right, y1, r.right - a, y1 - h);
    Line(canvas, r.right, y1, r.right - a, y1 + h);
    Button(canvas, GapButton(staff, -1));
    Button(canvas, GapButton(staff, 1));
    canvas.SetFont(Font(240));
    canvas.SetTextColor(kWhite);
    canvas.SetTextAlign(platform::AlignCenter | platform::AlignBaseline);
    // 400 and 620 are the middles of the two GapButton rectangles, which span 300 to 500 and 520
    // to 720 from the left end of the gap.
    Text(canvas, r.left + 400, y1 - 120, "<");
    Text(canvas, r.left + 620, y1 - 120, ">");
    canvas.SetFont(Font(300));
    canvas.SetTextColor(kInk);
    canvas.SetTextAlign(platform::AlignCenter | platform::AlignBottom);
}
