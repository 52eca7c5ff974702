// The staff header handler: hit tests, texts and the edits of the staff
// setup text. Drawing is staff_header_draw.cpp.
#include "interaction/staff_header_handler.h"

#include "document/part_display_name.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/selection.h"
#include "interaction/staff_header_string_ids.h"
#include "model/bilingual.h"
#include "model/element.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "render/core_view.h"
#include "render/layout_generator.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <algorithm>
#include <array>
#include <cstdlib>

// Turns mouse positions over the staff header into staff and zone, and clicks into edits of the
// staff setup text, in which ':' separates staffs and ',' the fields of one staff. HitTestZone
// finds the zone and leaves the button's direction in members that the edit and tooltip code reads
// afterwards. Small edits go through EditStaffEntry, which splits, changes, joins and writes the
// text. AddStaff and DeleteStaff also renumber the staff each part belongs to, so they copy the
// old numbers before writing the text and set the new ones after it.
void SplitString(const std::string& text, char separator, std::vector<std::string>& pieces)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // Empty pieces are kept, so "a::b" gives "a", "" and "b", and an empty text gives one
        // empty piece. Callers may therefore use front() without a test. The pieces are appended
        // to whatever the vector already holds.
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

namespace {

// The inverse of SplitString: joining the pieces with the same separator gives the text back
// unchanged, empty pieces included.
std::string Join(const std::vector<std::string>& pieces, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += separator;
        text += pieces[i];
    }
    return text;
}

// These staffs hold a kind in field 1 where others hold their lowest pitch, and have no highest
// pitch. Their gap and grid size therefore sit in fields 2 and 3 instead of 3 and 4.
bool IsFrettedOrStradella(const std::vector<std::string>& fields)
{
    return fields.size() > 1 && (platform::equalNoCase(fields[1], "GTR") || platform::equalNoCase(fields[1], "ACC"));
}

// The start of the half octave that holds the pitch: its C or its F.
int HalfOctaveStart(int pitch)
{
    // For example 47 is 12 * 3 + 11, and 11 is at least 5, so the result is 36 + 5 = 41; 52 is 12
    // * 4 + 4 and gives 48.
    return 12 * (pitch / 12) + (pitch % 12 >= 5 ? 5 : 0);
}

constexpr std::int32_t kButtonHalfWidth = 110;
constexpr std::int32_t kButtonReach = 340;
// Half the height of the dead strip between the upper and the lower button. DrawBoundary has the
// same 30 written out.
constexpr std::int32_t kButtonSplit = 30;
constexpr std::int32_t kGapHitMargin = 220;

} // namespace

CTirvonSelectSystem::CTirvonSelectSystem(SStaffHeaderServices services)
    : services_(std::move(services))
{
}

// --- geometry -------------------------------------------------------------------------------

const CVisMeasure* CTirvonSelectSystem::GetFirstPageMeasure() const
{
    const CVisMeasCreator& measures = ScoreLayoutOf(GetDocument()).GetMeasures();
    const int page = GetView().GetCurrentPage();
    const int first = measures.FirstMeasureOnPage(page);
    // Null when the page has no measure. The pointer refers into the current layout, so fetch it
    // anew after an edit instead of keeping it.
    return first >= 0 && measures.GetMeasure(first).page == page ? &measures.GetMeasure(first) : nullptr;
}

int CTirvonSelectSystem::BandCount() const
{
    return ScoreLayoutOf(GetDocument()).GetBands().GetBandCount();
}

bool CTirvonSelectSystem::IsAccordionStaff(int staff) const
{
    std::int32_t kind = 0;
    const CLayoutGenerator& bands = ScoreLayoutOf(GetDocument()).GetBands();
    // A staff whose band info can't be read counts as not being an accordion staff.
    return bands.GetBandInfo(staff, nullptr, nullptr, nullptr, nullptr, nullptr, &kind)
        && kind == tn_band::Accordion;
}

// Gives the y of the middle of a beat, counted from 0 at the first measure of the page and running
// on into the following measures. The first measure must exist, as it is used untested; callers
// check that before.
int CTirvonSelectSystem::RowY(int beat) const
{
    const CVisMeasure* reference = GetFirstPageMeasure();
    const CVisMeasCreator& measures = ScoreLayoutOf(GetDocument()).GetMeasures();
    int remaining = beat;
    for (int i = reference->index; i < measures.GetMeasureCount(); ++i) {
        const CVisMeasure& m = measures.GetMeasure(i);
        const int beats = std::max<int>(m.beats, 1);
        // In the last measure the beat is held at that measure's last one, so a short score still
        // gets a position for every row.
        if (remaining < beats || i + 1 == measures.GetMeasureCount()) {
            const int k = std::min(remaining, beats - 1);
            const std::int64_t w = std::max<std::int64_t>(m.length / beats, 1);
            // With a length of 1920 ticks and 4 beats, w is 480 and beat 1 lies at 480 + 240 = 720
            // ticks. The limit to m.length matters when w was raised to 1 for a very short
            // measure.
            const std::int64_t offset = std::min<std::int64_t>(m.length, k * w + w / 2);
            return m.TickToY(m.startTick + static_cast<std::int32_t>(offset));
        }
        remaining -= beats;
    }
    return reference->measureRect.top;
}

SPageRect CTirvonSelectSystem::GetZoneRect(int staff, int zone) const
{
    const CVisMeasure* reference = GetFirstPageMeasure();
    // An empty rectangle stands for no such zone. This test must come before RowY, which needs the
    // first measure.
    if (reference == nullptr || staff < 0 || staff >= BandCount())
        return {};
    const CLayoutGenerator& bands = ScoreLayoutOf(GetDocument()).GetBands();
    const SBarLayoutInfo& band = bands.GetBand(staff);
    const std::int32_t x = reference->measureRect.left;
    const std::int32_t y0 = reference->measureRect.top;
    const std::int32_t left = band.leftX + x;
    const std::int32_t right = band.rightX + x;
    const std::int32_t centre = (band.leftX + band.rightX) / 2 + x;
    const std::int32_t grid = band.AbsSize();
    switch (zone) {
    case tn_staff_zone::LeftBoundary:
    case tn_staff_zone::RightBoundary: {
        // The buttons sit near the staff's outer lines and follow the grid size: with a grid of 51
        // the left middle is 22 units inside the left edge, and the right one 22 units before the
        // last line.
        const std::int32_t middle = zone == tn_staff_zone::LeftBoundary
            ? left + 2 * grid - 80
            : band.leftX + band.lastLineOffset + x + 80 - 2 * grid;
        const int y = RowY(0);
        return {middle - kButtonHalfWidth, y - kButtonReach, middle + kButtonHalfWidth, y + kButtonReach};
    }
    case tn_staff_zone::Gap: {
        // The gap reaches to the next staff. After the last staff there is none, so its own gap
        // value counts, but at least 300 units to leave room for the arrow.
        const std::int32_t end = staff + 1 < BandCount() ? bands.GetBand(staff + 1).leftX + x
                                                         : right + std::max(band.gap, 300);
        const int y = RowY(1);
        return {right, y - kButtonReach, end, y + 170};
    }
    case tn_staff_zone::Names:
        return {left, y0 - 420, right, y0 - 100};
    case tn_staff_zone::AddLeft: {
        const int y = RowY(2);
        const std::int32_t first = bands.GetBand(0).leftX + x;
        return {first - 510, y - 150, first - 210, y + 150};
    }
    case tn_staff_zone::AddRight: {
        const int y = RowY(2);
        const std::int32_t last = bands.GetBand(BandCount() - 1).rightX + x;
        return {last + 210, y - 150, last + 510, y + 150};
    }
    case tn_staff_zone::Delete: {
        const int y = RowY(2);
        return {centre - 150, y - 150, centre + 150, y + 150};
    }
    case tn_staff_zone::Grid: {
        const int y = RowY(3);
        return {centre - 250, y - 130, centre + 250, y + 130};
    }
    default:
        return {};
    }
}

SPageRect CTirvonSelectSystem::GapButton(int staff, int direction) const
{
    const SPageRect zone = GetZoneRect(staff, tn_staff_zone::Gap);
    const int y = RowY(1);
    // The buttons have fixed offsets from the left end of the gap, so in a gap narrower than 720
    // units they reach past its right end.
    return direction < 0 ? SPageRect{zone.left + 300, y - 340, zone.left + 500, y - 60}
                         : SPageRect{zone.left + 520, y - 340, zone.left + 720, y - 60};
}

std::vector<int> CTirvonSelectSystem::PartsOfStaff(int staff) const
{
    std::vector<int> parts;
    const CMIDIfile& score = GetDocument().GetScore();
    // Part 0 is left out because it carries the staff setup and not a staff's notes. Parts come in
    // index order, which is the order of the rows in the header.
    for (int part = 1; part < score.GetPartCount(); ++part)
        if (score.GetPart(part)->band == staff)
            parts.push_back(part);
    return parts;
}

bool CTirvonSelectSystem::HitStaffNames(SPagePoint point, int& staff) const
{
    const CVisMeasure* reference = GetFirstPageMeasure();
    if (reference == nullptr)
        return false;
    const std::int32_t y0 = reference->measureRect.top;
    for (int s = 0; s < BandCount(); ++s) {
        const SPageRect names = GetZoneRect(s, tn_staff_zone::Names);
        if (names.Contains(point)) {
            staff = s;
            return true;
        }
        // An unassigned staff shows one placeholder row, so at least one row is tested. Each row
        // is 320 units high at a pitch of 330, matching the text rows in DrawStaff.
        const int rows = std::max<int>(static_cast<int>(PartsOfStaff(s).size()), 1);
        for (int j = 0; j < rows; ++j) {
            const SPageRect row{names.left, y0 - 1080 - 330 * j, names.right, y0 - 760 - 330 * j};
            if (row.Contains(point)) {
                staff = s;
                return true;
            }
        }
    }
    return false;
}

// Besides reporting a hit it stores the direction in buttonDirection_: -1 moves the boundary to a
// lower pitch, 1 to a higher one. On a miss the old value stays, so read it only after a hit.
bool CTirvonSelectSystem::HitBoundary(int staff, int zone, SPagePoint point)
{
    const SPageRect r = GetZoneRect(staff, zone);
    const int y = RowY(0);
    const SPageRect upper{r.left, r.top, r.right, y - kButtonSplit};
    const SPageRect lower{r.left, y + kButtonSplit, r.right, r.bottom};
    const bool left = zone == tn_staff_zone::LeftBoundary;
    if (upper.Contains(point)) {
        buttonDirection_ = left ? -1 : 1;
        return true;
    }
    if (lower.Contains(point)) {
        buttonDirection_ = left ? 1 : -1;
        return true;
    }
    return false;
}

bool CTirvonSelectSystem::HitGap(int staff, SPagePoint point)
{
    // The buttons are tested before the widened gap, because only they set gapButtonHit_ and a
    // direction. A hit on the rest of the gap is still a hit, but a click there changes nothing.
    for (const int direction : {-1, 1})
        if (GapButton(staff, direction).Contains(point)) {
            gapButtonHit_ = true;
            buttonDirection_ = direction;
            return true;
        }
    SPageRect widened = GetZoneRect(staff, tn_staff_zone::Gap);
    widened.left -= kGapHitMargin;
    widened.right += kGapHitMargin;
    return widened.Contains(point);
}

bool CTirvonSelectSystem::HitTestZone(SPagePoint point, int& staff, int& zone)
{
    // Cleared at the start so that a button hit from an earlier call can't make a later click on
    // the gap's arrow change the gap.
    gapButtonHit_ = false;
    staff = -1;
    zone = -1;
    if (GetFirstPageMeasure() == nullptr)
        return false;
    const int count = BandCount();
    const auto hit = [&](int s, int z) {
        staff = s;
        zone = z;
        return true;
    };
    // Zones can overlap, and the first hit wins: names, then per staff the boundaries and the gap,
    // then the grid boxes, the add signs and last the delete signs.
    if (int s = -1; HitStaffNames(point, s))
        return hit(s, tn_staff_zone::Names);
    for (int s = 0; s < count; ++s) {
        if (!IsAccordionStaff(s)) {
            if (HitBoundary(s, tn_staff_zone::LeftBoundary, point))
                return hit(s, tn_staff_zone::LeftBoundary);
            if (HitBoundary(s, tn_staff_zone::RightBoundary, point))
                return hit(s, tn_staff_zone::RightBoundary);
        }
        if (HitGap(s, point))
            return hit(s, tn_staff_zone::Gap);
    }
    for (int s = 0; s < count; ++s)
        if (GetZoneRect(s, tn_staff_zone::Grid).Contains(point))
            return hit(s, tn_staff_zone::Grid);
    if (count > 0 && GetZoneRect(0, tn_staff_zone::AddLeft).Contains(point))
        return hit(0, tn_staff_zone::AddLeft);
    if (count > 0 && GetZoneRect(count - 1, tn_staff_zone::AddRight).Contains(point))
        return hit(count - 1, tn_staff_zone::AddRight);
    if (count < 2)
        return false;
    for (int s = 0; s < count; ++s)
        if (GetZoneRect(s, tn_staff_zone::Delete).Contains(point))
            return hit(s, tn_staff_zone::Delete);
    return false;
}

bool CTirvonSelectSystem::IsOverStaffButton(SPagePoint client)
{
    int staff = -1;
    int zone = -1;
    // The comparison relies on the numeric order of the zone constants, so a new zone must be
    // numbered with this test in mind. The call also overwrites the stored button direction.
    return HitTestZone(DeviceToLogical(client), staff, zone) && zone <= tn_staff_zone::Gap;
}

// --- the protocol -------------------------------------------------------------------------------

void CTirvonSelectSystem::OnHover(SPagePoint point)
{
    const SPagePoint page = DeviceToLogical(point);
    GetSelection().ForgetHotObject();
    // A miss stores -1 in both hover members, which GetStatusText, GetToolTipText and
    // OnContextMenu read later.
    HitTestZone(page, hoverStaff_, hoverZone_);
    GetSelection().SetTrackerRect(std::nullopt);
}

void CTirvonSelectSystem::OnLButtonDown(unsigned, SPagePoint point)
{
    int staff = -1;
    int zone = -1;
    // The click is tested afresh at its own point instead of using the hover members, and this
    // also sets the button direction for the edits below.
    if (!HitTestZone(DeviceToLogical(point), staff, zone))
        return;
    switch (zone) {
    case tn_staff_zone::Grid:
        if (staff < BandCount() && services_.editGridSize) {
            int grid = ScoreLayoutOf(GetDocument()).GetBands().GetBand(staff).AbsSize();
            const bool ok = services_.editGridSize(grid);
            // The press is cancelled whether or not the dialog was accepted, and before the edit
            // lays the score out again.
            GetSelection().CancelPress();
            if (ok)
                ChangeStaffGrid(staff, grid);
        }
        break;
    case tn_staff_zone::Names:
        if (services_.showPartOverview)
            services_.showPartOverview();
        break;
    case tn_staff_zone::AddLeft:
    case tn_staff_zone::AddRight:
        AddStaff(zone == tn_staff_zone::AddLeft);
        break;
    case tn_staff_zone::Delete:
        DeleteStaff(staff);
        break;
    case tn_staff_zone::LeftBoundary:
    case tn_staff_zone::RightBoundary:
        // ShiftStaffBoundary takes its staff and side from these members, so they must be set
        // before the call; they go back to -1 right after it.
        clickedStaff_ = staff;
        clickedSide_ = zone;
        ShiftStaffBoundary(buttonDirection_);
        clickedStaff_ = clickedSide_ = -1;
        break;
    case tn_staff_zone::Gap:
        if (gapButtonHit_) {
            clickedStaff_ = staff;
            ChangeStaffGap(buttonDirection_);
            clickedStaff_ = clickedSide_ = -1;
        }
        break;
    default:
        break;
    }
}

void CTirvonSelectSystem::OnContextMenu()
{
    if (hoverZone_ == tn_staff_zone::Names && services_.showPartOverview)
        services_.showPartOverview();
}

void CTirvonSelectSystem::GetStatusText(std::string& text)
{
    GetSelection().SetTrackerRect(std::nullopt);
    if (hoverStaff_ < 0)
        return;
    std::vector<std::string> staffs;
    SplitString(CurrentStaffSetup().text, ':', staffs);
    std::string name;
    // The setup text may list fewer staffs than the hovered number; the name then stays empty.
    if (static_cast<std::size_t>(hoverStaff_) < staffs.size()) {
        std::vector<std::string> fields;
        SplitString(staffs[static_cast<std::size_t>(hoverStaff_)], ',', fields);
        name = fields.front();
    }
    const auto format = [&name](int pattern, std::string_view second = {}) {
        return platform::formatMessage(platform::loadString(pattern), {name, second});
    };
    switch (hoverZone_) {
    case tn_staff_zone::LeftBoundary:
    case tn_staff_zone::RightBoundary:
        text = format(str::StaffBoundaryStatus, platform::loadString(hoverZone_ == tn_staff_zone::LeftBoundary
                                                    ? str::StaffLeftBoundary
                                                    : str::StaffRightBoundary));
        break;
    case tn_staff_zone::Gap:
        text = format(str::StaffGapStatus);
        break;
    case tn_staff_zone::Names:
        text = format(str::StaffNamesStatus);
        break;
    case tn_staff_zone::AddLeft:
    case tn_staff_zone::AddRight:
        text = platform::formatMessage(platform::loadString(str::StaffAddStatus),
            {platform::loadString(hoverZone_ == tn_staff_zone::AddLeft ? str::StaffLeftSide : str::StaffRightSide)});
        break;
    case tn_staff_zone::Delete:
        text = format(str::StaffDeleteStatus);
        break;
    // The grid zone has no status text of its own, so the caller's text stays as it was.
    default:
        break;
    }
}

void CTirvonSelectSystem::Activate(bool active)
{
    if (active)
        return;
    hoverStaff_ = hoverZone_ = clickedStaff_ = clickedSide_ = -1;
    gapButtonHit_ = false;
}

bool CTirvonSelectSystem::GetToolTipText(std::string& text)
{
    text.clear();
    if (hoverStaff_ < 0)
        return false;
    int tip = 0;
    switch (hoverZone_) {
    case tn_staff_zone::LeftBoundary:
        // Moving the left boundary down, direction -1, widens the staff; for the right boundary it
        // is direction 1. The direction comes from the last hit test.
        tip = buttonDirection_ == -1 ? str::StaffWidenLeftTip : str::StaffNarrowLeftTip;
        break;
    case tn_staff_zone::RightBoundary:
        tip = buttonDirection_ >= 1 ? str::StaffWidenRightTip : str::StaffNarrowRightTip;
        break;
    case tn_staff_zone::Gap:
        tip = str::StaffGapTip;
        break;
    case tn_staff_zone::AddLeft:
    case tn_staff_zone::AddRight:
        tip = str::StaffAddTip;
        break;
    case tn_staff_zone::Delete:
        tip = str::StaffDeleteTip;
        break;
    case tn_staff_zone::Grid:
        tip = str::StaffGridTip;
        break;
    default:
        return false;
    }
    text = platform::loadString(tip);
    return true;
}

// --- the edits ------------------------------------------------------------------------------------

CTirvonSelectSystem::SStaffSetup CTirvonSelectSystem::CurrentStaffSetup() const
{
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack* global = doc.GetPart(0);
    SStaffSetup setup;
    for (int i = 0; global != nullptr && i < global->GetSize(); ++i) {
        CMIDIevent* element = global->GetAt(i);
        // The loop doesn't stop at the first match, so of several setup elements at or before time
        // 0 the last one counts.
        if (element->TypeCode() == tn_type::StaffSetup && element->time <= 0) {
            setup.element = element;
            setup.index = i;
        }
    }
    // Without such an element the layout's own setup text is used and element stays null, which
    // WriteStaffSetup receives as it is.
    setup.text = setup.element != nullptr ? setup.element->text : doc.GetLayout().GetStaffSetup();
    return setup;
}

// The callback edits the fields of one staff in place and returns false to refuse. Nothing is
// written then, so an edit without effect leaves the document alone and causes no new layout.
void CTirvonSelectSystem::EditStaffEntry(int staff, const std::function<bool(std::vector<std::string>&)>& change)
{
    const SStaffSetup setup = CurrentStaffSetup();
    std::vector<std::string> staffs;
    SplitString(setup.text, ':', staffs);
    if (staff < 0 || static_cast<std::size_t>(staff) >= staffs.size())
        return;
    std::string& entry = staffs[static_cast<std::size_t>(staff)];
    std::vector<std::string> fields;
    SplitString(entry, ',', fields);
    if (!change(fields))
        return;
    entry = Join(fields, ',');
    GetDocument().WriteStaffSetup(setup.element, setup.index, Join(staffs, ':'), true);
    GetSelection().RefreshLayout();
}

void CTirvonSelectSystem::ShiftStaffBoundary(int step)
{
    const bool left = clickedSide_ == tn_staff_zone::LeftBoundary;
    EditStaffEntry(clickedStaff_, [step, left](std::vector<std::string>& fields) {
        if (fields.size() < 5 || IsFrettedOrStradella(fields))
            return false;
        const std::size_t moving = left ? 1 : 2;
        int q = ParsePitchName(fields[moving]);
        for (;;) {
            // Walks by semitones to the next allowed edge: a C or F on the left, an E or B on the
            // right. From 48 a step of -1 ends at 41, and from 71 a step of 1 ends at 76. The step
            // has to be 1 or -1, or edges are missed or the loop doesn't end.
            q += step;
            if (q < 1 || q > 127)
                return false;
            const int pitchClass = q % 12;
            if (left ? (pitchClass == 0 || pitchClass == 5) : (pitchClass == 4 || pitchClass == 11))
                break;
        }
        // A staff keeps at least two half octaves.
        const bool keepsTwoHalves = left ? HalfOctaveStart(q) < HalfOctaveStart(ParsePitchName(fields[2]))
                                         : HalfOctaveStart(q) > HalfOctaveStart(ParsePitchName(fields[1]));
        // With the top at 71, whose half octave starts at 65, a left edge of 60 passes, but 65 is
        // refused because only one half octave would be left.
        if (!keepsTwoHalves)
            return false;
        fields[moving] = PitchToName(q);
        return true;
    });
}

void CTirvonSelectSystem::ChangeStaffGap(int step)
{
    EditStaffEntry(clickedStaff_, [step](std::vector<std::string>& fields) {
        if (fields.size() < 4)
            return false;
        std::string& gap = fields[IsFrettedOrStradella(fields) ? 2 : 3];
        const int value = std::max(0, platform::atoiCompat(gap));
        // Each click moves the gap by 100 and stops at 0: 50 becomes 0 on a step of -1, and a
        // further step finds no change and writes nothing.
        const int changed = std::max(0, value + 100 * step);
        if (changed == value)
            return false;
        gap = std::to_string(changed);
        return true;
    });
}

void CTirvonSelectSystem::ChangeStaffGrid(int staff, int gridSize)
{
    EditStaffEntry(staff, [gridSize](std::vector<std::string>& fields) {
        const std::size_t field = IsFrettedOrStradella(fields) ? 3 : 4;
        // Four fields are enough for the kinds with the grid in field 3; for the others the second
        // test makes sure that field 4 exists.
        if (fields.size() < 4 || field >= fields.size() || platform::atoiCompat(fields[field]) == gridSize)
            return false;
        fields[field] = std::to_string(gridSize);
        return true;
    });
}

void CTirvonSelectSystem::WritePartBand(int part, int band)
{
    CTirvonDoc& doc = GetDocument();
    // Only the part's info event is replaced here. The band member of the part is set separately
    // by the callers, and both must end up with the same number.
    doc.ReplaceSingletonEvent(part, AddMode::ReplaceSameType, MakePartInfo(*doc.GetPart(part), band));
}

namespace {

// The lowest channel no part uses; the drum channel (10, index 9) only when
// every other one is taken. -1 when all sixteen are in use.
int FreeChannel(const CMIDIfile& score)
{
    std::array<bool, 16> used{};
    for (int part = 1; part < score.GetPartCount(); ++part) {
        const int channel = score.GetPart(part)->channel;
        // Channels outside 0 to 15 are ignored, since they would index past the array.
        if (channel >= 0 && channel < 16)
            used[static_cast<std::size_t>(channel)] = true;
    }
    constexpr int kDrumChannel = 9;
    // With parts on channels 0, 1 and 9 the result is 2.
    for (int channel = 0; channel < 16; ++channel)
        if (channel != kDrumChannel && !used[static_cast<std::size_t>(channel)])
            return channel;
    return used[kDrumChannel] ? -1 : kDrumChannel;
}

} // namespace

void CTirvonSelectSystem::AddStaff(bool left)
{
    CTirvonDoc& doc = GetDocument();
    CMIDIfile& score = doc.GetScore();
    std::vector<std::string> names;
    for (int part = 1; part < score.GetPartCount(); ++part)
        names.push_back(GetPartDisplayName(doc, part));
    constexpr std::array<int, 5> kGridDefaults{51, 64, 51, 82, 60};
    // Stops the build when the range of grid options and the list of defaults no longer have the
    // same length, as the loop below pairs them by index.
    static_assert(WordOf(OptionKey::StaffGridLast) - WordOf(OptionKey::StaffGridFirst) + 1 == kGridDefaults.size());
    std::array<int, 5> grids{};
    for (std::size_t i = 0; i < grids.size(); ++i)
        grids[i] = doc.GetOptionValue(OptionKeyAfter(OptionKey::StaffGridFirst, static_cast<int>(i)), kGridDefaults[i]);
    if (!services_.chooseNewStaff)
        return;
    const std::optional<SNewStaffChoice> choice = services_.chooseNewStaff(grids, names);
    GetSelection().CancelPress();
    if (!choice)
        return;
    int channel = -1;
    if (choice->newPart) {
        // The channel is settled before the first write, so running out of channels leaves the
        // score unchanged.
        channel = FreeChannel(score);
        if (channel < 0) {
            doc.GetServices().prompts.showString(str::NoFreeChannel);
            return;
        }
    } else if (choice->partIndex < 1 || choice->partIndex >= score.GetPartCount()) {
        // A part that does not exist is refused before anything is written.
        return;
    }

    const SStaffSetup setup = CurrentStaffSetup();
    const std::string text = left ? choice->definition + ":" + setup.text : setup.text + ":" + choice->definition;
    std::vector<int> bands;
    // Copied before the setup text is written, so the renumbering below starts from the old
    // numbers whatever the write does to the parts. Part 0 is included to keep the index equal to
    // the part number.
    for (int part = 0; part < score.GetPartCount(); ++part)
        bands.push_back(score.GetPart(part)->band);
    doc.WriteStaffSetup(setup.element, setup.index, text, true);

    // A staff added on the left becomes staff 0 and pushes the others up by one, so 0 becomes 1.
    // Parts without a staff keep their negative number, and adding on the right moves nobody.
    const auto shifted = [left](int band) { return band >= 0 && left ? band + 1 : band; };
    for (int part = 1; part < static_cast<int>(bands.size()); ++part) {
        const int band = bands[static_cast<std::size_t>(part)];
        // The part gets its old number back before MakePartInfo reads it; the new one is passed
        // separately.
        score.GetPart(part)->band = band;
        if (band >= 0)
            WritePartBand(part, shifted(band));
    }
    // Read after the setup text was written, because the last index has to count the new staff:
    // two staffs have become three, so the new one is 2.
    const int staff = left ? 0 : BandCount() - 1;
    int target = choice->partIndex;
    if (choice->newPart) {
        auto part = std::make_unique<CMIDItrack>();
        part->band = staff;
        part->active = 1;
        part->leftHand = 0;
        part->channel = channel;
        part->name = choice->partName + ":R";
        target = doc.InsertTrack(-1, std::move(part));
        auto name = std::make_unique<CMIDIevent>(tn_type::Name);
        name->text = choice->partName + ":R";
        doc.ReplaceSingletonEvent(target, AddMode::ReplaceSameType, std::move(name));
    } else {
        score.GetPart(target)->band = staff;
        score.GetPart(target)->active = 1;
    }
    // Comes after the loop above, so for an existing part this replaces the shifted number of its
    // former staff.
    WritePartBand(target, staff);
    // Sets the members again once all events are written. The copy knows only the parts from
    // before the insertion, so this relies on a new part standing after them; it got its staff
    // when it was created.
    for (int part = 1; part < static_cast<int>(bands.size()); ++part)
        score.GetPart(part)->band = part == target ? staff : shifted(bands[static_cast<std::size_t>(part)]);
    doc.ValidatePartStaffs();
    ResetInputState(staff, target);
}

// Puts the input cursor on the given staff and part and sets its measure, key and tick to -1, as
// positions from before the edit no longer fit. The layout refresh comes last, and AddStaff
// depends on it, having none of its own.
void CTirvonSelectSystem::ResetInputState(int staff, int part)
{
    CTirvonSelection& selection = GetSelection();
    selection.SetTrackerRect(std::nullopt);
    selection.GetHandler(tn_handler::Note).dragStartTick = -1;
    selection.cursorStaff = staff;
    selection.cursorPart = part;
    selection.cursorMeasure = selection.cursorKey = selection.cursorTick = -1;
    selection.ForgetHotObject();
    clickedStaff_ = clickedSide_ = -1;
    selection.RefreshLayout();
}

void CTirvonSelectSystem::DeleteStaff(int staff)
{
    if (BandCount() < 2)
        return;
    CTirvonDoc& doc = GetDocument();
    CMIDIfile& score = doc.GetScore();
    const SStaffSetup setup = CurrentStaffSetup();
    std::vector<std::string> staffs;
    SplitString(setup.text, ':', staffs);
    // The text is checked as well as the layout's band count, so the last entry can't be removed
    // and the erase below stays in range.
    if (staff < 0 || static_cast<std::size_t>(staff) >= staffs.size() || staffs.size() < 2)
        return;
    staffs.erase(staffs.begin() + staff);
    std::vector<int> bands;
    for (int part = 0; part < score.GetPartCount(); ++part) {
        const int band = score.GetPart(part)->band;
        // Deleting staff 1 of three keeps 0, turns 1 into -1, meaning no staff, and moves 2 down
        // to 1. The parts themselves stay in the score.
        bands.push_back(band == staff ? -1 : (band > staff ? band - 1 : band));
    }
    doc.WriteStaffSetup(setup.element, setup.index, Join(staffs, ':'), true);
    for (int part = 1; part < static_cast<int>(bands.size()); ++part)
        WritePartBand(part, bands[static_cast<std::size_t>(part)]);
    // The members follow after all the events, as in AddStaff, and before ValidatePartStaffs looks
    // at the result.
    for (int part = 1; part < static_cast<int>(bands.size()); ++part)
        score.GetPart(part)->band = bands[static_cast<std::size_t>(part)];
    doc.ValidatePartStaffs();
    clickedStaff_ = clickedSide_ = -1;
    GetSelection().RefreshLayout();
}
