// The staff header handler over a laid-out score: its zones, its texts and
// the edits of the staff setup text with their undo steps.
#include "selection_fixture.h"

#include "interaction/staff_header_handler.h"
#include "interaction/staff_header_string_ids.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/recording_canvas.h"
#include "platform/string_table.h"
#include "render/layout_generator.h"
#include "render/score_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::note;

// A setup text holds its staffs from left to right, parted by colons. The tests rely on the fields
// being name, lowest note, highest note, gap and grid, so "Left" here runs from C2 to B2 with gap
// 500 and grid 64.
constexpr const char* kTwoStaffs = "Left,C2,B2,500,64:Right,C3,B3,300,64";

// Edits go through the selection as mouse input, and the results are read back from the document's
// setup text and from the parts. The dialogs are replaced by callbacks that answer from the fields
// below, so a test sets the answer first and clicks afterwards.
class StaffHeader : public SelectionFixture {
protected:
    // A score on the staffs of `setup`: part 1 on staff 0, part 2 on staff 1,
    // part 3 unassigned; the handler is the active one.
    CTirvonSelectSystem& Open(const std::string& setup, int level = 0)
    {
        auto element = std::make_unique<CMIDIevent>(tn_type::StaffSetup);
        element->text = setup;
        // Level 0 marks the document's own setup. A test passes 1 to get one that counts as coming
        // from a template.
        element->level = static_cast<std::int8_t>(level);
        Add(0, std::move(element));
        Part(1).band = 0;
        // The three parts take channels 0, 1 and 2, which makes 3 the lowest free one for a part
        // added later.
        Part(1).channel = 0;
        AddPart(1);
        Part(2).channel = 1;
        AddPart(-1);
        Part(3).channel = 2;
        Add(1, note(0, 40, 480));
        SelectionFixture::Open(4 * 480);
        // The callbacks capture the fixture and not the values, so an answer set after Open still
        // counts at the next click.
        auto handler = std::make_unique<CTirvonSelectSystem>(SStaffHeaderServices{
            [this](int& grid) {
                // The incoming value is kept before it is overwritten, because it is the grid the
                // handler found on the staff.
                gridAsked = grid;
                if (!gridAnswer)
                    return false;
                grid = *gridAnswer;
                return true;
            },
            [this](const std::array<int, 5>&, const std::vector<std::string>& parts) {
                namesOffered = parts;
                return newStaff;
            },
            [this] { ++overviews; }});
        // The reference is taken before the pointer is moved away. It stays good because the move
        // hands over ownership without moving the handler itself.
        CTirvonSelectSystem& installed = *handler;
        selection->InstallHandler(tn_handler::System, std::move(handler));
        selection->SetActiveHandler(tn_handler::System);
        return installed;
    }

    CTirvonSelectSystem& Header()
    {
        // The cast to a reference throws std::bad_cast if another type of handler sits in the
        // slot, so a wrong set-up stops the test at once.
        return dynamic_cast<CTirvonSelectSystem&>(selection->GetHandler(tn_handler::System));
    }
    std::string Setup() const { return doc->GetLayout().GetStaffSetup(); }
    // The view as a re-layout would leave it.
    void Relayout()
    {
        doc->LayOutMeasures();
        view->Rebuild();
    }
    // A point inside the upper (or lower) button of a boundary zone.
    SPagePoint Button(int staff, int zone, bool upper)
    {
        const SPageRect r = Header().GetZoneRect(staff, zone);
        // The two buttons lie at the top and bottom of the zone, so a point 50 units inside either
        // edge hits the wanted one whatever the zone's height.
        return {(r.left + r.right) / 2, upper ? r.top + 50 : r.bottom - 50};
    }
    // Ends with a fresh layout, since an edit can shift the zones. Zone rectangles must therefore
    // be asked for again after a click and not kept from before it.
    void Click(SPagePoint point)
    {
        selection->OnMouseMove(0, point);
        selection->OnLButtonDown(1, point);
        selection->OnLButtonUp(0, point);
        Relayout();
    }
    // Reads the staff from the part's first PartInfo element, which has to agree with the part's
    // own band. A missing element gives -100, which can't be mistaken for the -1 of an unassigned
    // part.
    int PartInfoBand(int part)
    {
        for (int i = 0; i < Part(part).GetSize(); ++i)
            if (Part(part).GetAt(i)->TypeCode() == tn_type::PartInfo)
                return AsPartInfo(*Part(part).GetAt(i)).Band();
        return -100;
    }

    // Left empty, the grid callback returns false, which stands for Cancel.
    std::optional<int> gridAnswer;
    int gridAsked = -1;
    // The choice holds the new staff's setup text, whether to make a new part, that part's name,
    // and the index of an existing part to use instead, with -1 for none.
    std::optional<SNewStaffChoice> newStaff;
    std::vector<std::string> namesOffered;
    int overviews = 0;
};

// One click on a boundary button of staff 1. `staff` and `expected` are that staff's setup text
// before and after; equal texts mean the click must be refused. `name` becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct BoundaryCase {
    const char* name;
    const char* staff;
    int zone;
    bool upper;
    const char* expected;
};

class StaffBoundary : public StaffHeader, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(StaffBoundary, ButtonsMoveAStaffEdgeByHalfOctaves)
{
    // The first staff is the same in all cases, so a changed prefix in the result would show that
    // the edit reached the wrong staff.
    const BoundaryCase& c = GetParam();
    Open(std::string("Left,C2,B2,500,64:") + c.staff);
    const std::string before = doc->GetUndoText();
    Click(Button(1, c.zone, c.upper));
    EXPECT_EQ(Setup(), std::string("Left,C2,B2,500,64:") + c.expected) << "the other staff keeps its text";
    if (std::string(c.staff) == c.expected) {
        EXPECT_EQ(doc->GetUndoText(), before) << "no step for a change that did not happen";
    } else {
        EXPECT_GT(host.layouts, 0);
    }
}

// Edges step between the half octaves C to E and F to B. The low edge C3 widens to F2 and the high
// edge B3 to E4. C3 to B3 is exactly two halves, so narrowing either end is refused. A low edge
// inside a half goes to that half's start when widened, D3 to C3, and to the next half when
// narrowed, D3 to F3. The GTR staff has no note edges to move.
INSTANTIATE_TEST_SUITE_P(Edges, StaffBoundary,
    ::testing::Values(
        BoundaryCase{"LeftWidens", "Right,C3,B3,300,64", tn_staff_zone::LeftBoundary, true, "Right,F2,B3,300,64"},
        BoundaryCase{"LeftKeepsTwoHalves", "Right,C3,B3,300,64", tn_staff_zone::LeftBoundary, false,
            "Right,C3,B3,300,64"},
        BoundaryCase{"RightKeepsTwoHalves", "Right,C3,B3,300,64", tn_staff_zone::RightBoundary, false,
            "Right,C3,B3,300,64"},
        BoundaryCase{"RightWidens", "Right,C3,B3,300,64", tn_staff_zone::RightBoundary, true, "Right,C3,E4,300,64"},
        BoundaryCase{"LeftNarrowsFromD", "Right,D3,B4,300,64", tn_staff_zone::LeftBoundary, false,
            "Right,F3,B4,300,64"},
        BoundaryCase{"LeftWidensFromD", "Right,D3,B4,300,64", tn_staff_zone::LeftBoundary, true, "Right,C3,B4,300,64"},
        BoundaryCase{"GuitarStaffStays", "Gtr,GTR,300,64", tn_staff_zone::LeftBoundary, true, "Gtr,GTR,300,64"}),
    [](const ::testing::TestParamInfo<BoundaryCase>& info) { return std::string(info.param.name); });

// Widening takes a gap of 0 to 100, while narrowing takes 50 to 0 and stops there instead of going
// negative.
TEST_F(StaffHeader, GapAndGridChangeOnlyWhenTheyDiffer)
{
    Open("Left,C2,B2,50,64:Right,C3,B3,0,64");
    // Both gap buttons share one zone and are told apart by x: 400 units from its left edge
    // narrows and 620 widens. The rectangle is read at each call because the previous click may
    // have moved the zone.
    const auto gapButton = [this](int staff, bool wider) {
        const SPageRect zone = Header().GetZoneRect(staff, tn_staff_zone::Gap);
        return SPagePoint{zone.left + (wider ? 620 : 400), zone.top + 100};
    };
    Click(gapButton(0, false));
    EXPECT_EQ(Setup(), "Left,C2,B2,0,64:Right,C3,B3,0,64");
    const std::string afterGap = doc->GetUndoText();
    Click(gapButton(0, false));
    EXPECT_EQ(doc->GetUndoText(), afterGap) << "a gap of 0 stays without a step";
    Click(gapButton(1, true));
    EXPECT_EQ(Setup(), "Left,C2,B2,0,64:Right,C3,B3,100,64");

    gridAnswer = 80;
    Click(::CentreOf(Header().GetZoneRect(1, tn_staff_zone::Grid)));
    EXPECT_EQ(gridAsked, 64);
    EXPECT_EQ(Setup(), "Left,C2,B2,0,64:Right,C3,B3,100,80");
    // The staff's grid is now 80 and the dialog answers 80 again, so the following click must not
    // leave a step.
    const std::string afterGrid = doc->GetUndoText();
    Click(::CentreOf(Header().GetZoneRect(1, tn_staff_zone::Grid)));
    EXPECT_EQ(doc->GetUndoText(), afterGrid) << "the same grid again";
    gridAnswer.reset();
    // Cleared so that the 64 expected below can come only from a new question about staff 0, and
    // not from the earlier one.
    gridAsked = -1;
    Click(::CentreOf(Header().GetZoneRect(0, tn_staff_zone::Grid)));
    EXPECT_EQ(gridAsked, 64);
    EXPECT_EQ(Setup(), "Left,C2,B2,0,64:Right,C3,B3,100,80") << "Cancel changes nothing";
}

// A staff put in at index 0 pushes the others up by one, so bands 0 and 1 become 1 and 2, in the
// parts and in their PartInfo elements alike. The -1 of an unassigned part is not an index and
// must not be shifted.
TEST_F(StaffHeader, AddingAStaffOnTheLeftMovesEveryStaffedPartAndUndoesAtOnce)
{
    Open(kTwoStaffs);
    newStaff = SNewStaffChoice{"New,C4,B4,300,51", true, "Flute", -1};
    Click(::CentreOf(Header().GetZoneRect(0, tn_staff_zone::AddLeft)));
    EXPECT_EQ(Setup(), std::string("New,C4,B4,300,51:") + kTwoStaffs);
    ASSERT_EQ(doc->GetScore().GetPartCount(), 5);
    EXPECT_EQ(Part(1).band, 1);
    EXPECT_EQ(Part(2).band, 2);
    EXPECT_EQ(Part(3).band, -1) << "an unassigned part stays so";
    EXPECT_EQ(PartInfoBand(1), 1);
    EXPECT_EQ(PartInfoBand(2), 2);
    EXPECT_EQ(Part(4).band, 0);
    // The name typed in the dialog is stored with a hand suffix.
    EXPECT_EQ(Part(4).name, "Flute:R");
    EXPECT_EQ(Part(4).channel, 3) << "the lowest channel no part uses";
    EXPECT_EQ(PartInfoBand(4), 0);
    EXPECT_EQ(selection->cursorStaff, 0);
    EXPECT_EQ(selection->cursorPart, 4);

    // A single undo has to take back the staff, the new part and the shifted bands together.
    // Otherwise parts would be left pointing at the wrong staffs.
    doc->Undo();
    Relayout();
    EXPECT_EQ(Setup(), kTwoStaffs);
    EXPECT_EQ(doc->GetScore().GetPartCount(), 4);
    EXPECT_EQ(Part(1).band, 0);
    EXPECT_EQ(Part(2).band, 1);
}

TEST_F(StaffHeader, ANewPartSkipsTheDrumChannelAndNeedsAFreeOne)
{
    Open(kTwoStaffs);
    // With 0 to 2 taken by Open, this fills all sixteen channels but number 9, which is MIDI
    // channel 10, the drum channel.
    for (int channel = 3; channel < 16; ++channel)
        if (channel != 9) {
            const int part = AddPart(-1);
            Part(part).channel = channel;
        }
    newStaff = SNewStaffChoice{"New,C4,B4,300,51", true, "Drums", -1};
    Click(::CentreOf(Header().GetZoneRect(1, tn_staff_zone::AddRight)));
    EXPECT_EQ(doc->GetScore().GetPart(doc->GetScore().GetPartCount() - 1)->channel, 9)
        << "channel 10 when it is the only free one";

    // All sixteen channels are now in use. The next attempt must fail as a whole: no part, and no
    // staff without its part.
    const int parts = doc->GetScore().GetPartCount();
    const std::string setup = Setup();
    Click(::CentreOf(Header().GetZoneRect(2, tn_staff_zone::AddRight)));
    EXPECT_EQ(doc->GetScore().GetPartCount(), parts);
    EXPECT_EQ(Setup(), setup);
    EXPECT_THAT(prompts.messages().back().text, ::testing::HasSubstr("No free MIDI channel"));
}

TEST_F(StaffHeader, AnExistingPartMovesToTheNewStaffAndABadIndexWritesNothing)
{
    Open(kTwoStaffs);
    // Index 3 is the part Open left unassigned. The new staff goes to the right end as number 2,
    // so the bands of the other parts stay as they are.
    newStaff = SNewStaffChoice{"New,C4,B4,300,51", false, "", 3};
    Click(::CentreOf(Header().GetZoneRect(1, tn_staff_zone::AddRight)));
    EXPECT_EQ(Setup(), std::string(kTwoStaffs) + ":New,C4,B4,300,51");
    EXPECT_EQ(Part(3).band, 2);
    EXPECT_EQ(Part(3).active, 1);
    EXPECT_EQ(Part(1).band, 0);

    const std::string before = doc->GetUndoText();
    // The score has parts 0 to 3, so 17 names no part. The staff must not be added either.
    newStaff = SNewStaffChoice{"Other,C4,B4,300,51", false, "", 17};
    Click(::CentreOf(Header().GetZoneRect(2, tn_staff_zone::AddRight)));
    EXPECT_EQ(Setup(), std::string(kTwoStaffs) + ":New,C4,B4,300,51");
    EXPECT_EQ(doc->GetUndoText(), before);
}

TEST_F(StaffHeader, DeletingAStaffUnassignsItsPartsAndMovesLaterOnesDown)
{
    Open("A,C2,B2,300,64:" + std::string(kTwoStaffs));
    // Moves the parts one staff to the right, so the deleted middle staff has a part on it, a
    // staff before it and an occupied staff after it.
    Part(1).band = 1;
    Part(2).band = 2;
    doc->ValidatePartStaffs();
    Relayout();
    Click(::CentreOf(Header().GetZoneRect(1, tn_staff_zone::Delete)));
    EXPECT_EQ(Setup(), "A,C2,B2,300,64:Right,C3,B3,300,64");
    // Part 1 stood on the deleted staff and becomes unassigned. Part 2 goes from 2 to 1, which is
    // still the staff "Right".
    EXPECT_EQ(Part(1).band, -1);
    EXPECT_EQ(Part(2).band, 1);
    EXPECT_EQ(PartInfoBand(1), -1);
    EXPECT_EQ(PartInfoBand(2), 1);
}

TEST_F(StaffHeader, WithOneStaffThereIsNothingToDelete)
{
    Open("Only,C3,B4,300,64");
    int staff = -1;
    int zone = -1;
    const SPageRect r = Header().GetZoneRect(0, tn_staff_zone::Delete);
    // Another zone may lie at that point; the test rules out just a hit on the delete zone.
    EXPECT_FALSE(Header().HitTestZone(::CentreOf(r), staff, zone) && zone == tn_staff_zone::Delete);
    // Called directly, past the hit test, to show that the last staff is also kept by the delete
    // itself.
    Header().DeleteStaff(0);
    EXPECT_EQ(Setup(), "Only,C3,B4,300,64");
}

TEST_F(StaffHeader, ATemplateStaffSetupIsReplacedByTheDocumentsOwn)
{
    Open(kTwoStaffs, 1);
    Click(Button(1, tn_staff_zone::RightBoundary, true));
    // The template's element may still be in part 0, so the search passes over superseded ones and
    // takes the setup that now counts.
    const CMIDIevent* own = nullptr;
    for (int i = 0; i < Part(0).GetSize(); ++i)
        if (Part(0).GetAt(i)->TypeCode() == tn_type::StaffSetup && !Part(0).GetAt(i)->IsSuperseded())
            own = Part(0).GetAt(i);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->level, 0);
    EXPECT_EQ(own->text, "Left,C2,B2,500,64:Right,C3,E4,300,64");
}

TEST_F(StaffHeader, ZonesNameTheirStaffInStatusAndTips)
{
    Open(kTwoStaffs);
    struct Case {
        int staff;
        int zone;
        bool upper;
        const char* status;
        int tip;
    };
    // `upper` matters for the boundary zones alone, since the others are hit at their centre. The
    // grid zone has a tip but an empty status text.
    const Case cases[] = {
        {0, tn_staff_zone::LeftBoundary, true, "Selecteer systeem: Left (linker grens)", str::StaffWidenLeftTip},
        {0, tn_staff_zone::LeftBoundary, false, "Selecteer systeem: Left (linker grens)", str::StaffNarrowLeftTip},
        {1, tn_staff_zone::RightBoundary, true, "Selecteer systeem: Right (rechter grens)", str::StaffWidenRightTip},
        {0, tn_staff_zone::Delete, true, "Balk wissen: Left", str::StaffDeleteTip},
        {1, tn_staff_zone::AddRight, true, "Nieuwe balk toevoegen aan de rechterkant", str::StaffAddTip},
        {1, tn_staff_zone::Grid, true, "", str::StaffGridTip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Relies on the order of the zone constants: the boundaries come first and Gap follows
        // them, so one comparison picks out the boundaries here and the staff buttons at the end
        // of the loop.
        const bool boundary = c.zone <= tn_staff_zone::RightBoundary;
        const SPagePoint point
            = boundary ? Button(c.staff, c.zone, c.upper) : ::CentreOf(Header().GetZoneRect(c.staff, c.zone));
        int staff = -1;
        int zone = -1;
        ASSERT_TRUE(Header().HitTestZone(point, staff, zone));
        selection->OnMouseMove(0, point);
        EXPECT_EQ(Header().GetHoverStaff(), c.staff);
        EXPECT_EQ(Header().GetHoverZone(), c.zone);
        std::string status;
        Header().GetStatusText(status);
        EXPECT_EQ(status, c.status);
        std::string tip;
        EXPECT_TRUE(Header().GetToolTipText(tip));
        EXPECT_EQ(tip, platform::loadString(c.tip));
        EXPECT_EQ(Header().IsOverStaffButton(point), c.zone <= tn_staff_zone::Gap);
    }
    selection->OnMouseMove(0, ::CentreOf(Header().GetZoneRect(0, tn_staff_zone::Names)));
    EXPECT_EQ(Header().GetHoverZone(), tn_staff_zone::Names);
    Header().OnContextMenu();
    EXPECT_EQ(overviews, 1);
    // Leaving the handler must clear its hover state, or a staff would stay marked with no pointer
    // handling behind it.
    selection->SetActiveHandler(tn_handler::Idle);
    EXPECT_EQ(Header().GetHoverStaff(), -1);
}

} // namespace
} // namespace interaction_test
