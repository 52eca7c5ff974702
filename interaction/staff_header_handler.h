// The staff header handler (slot 14, the "Select system" tool): the staff
// layout edited on the page. While it is active the view's current page
// carries a header over every staff with its name and parts, buttons that
// widen or narrow the staff by half octaves on either side, buttons that
// shrink or grow the space after it, its grid size, a delete button, and at
// the two outer sides buttons that add a staff. Every change rewrites the
// staff setup text of part 0 as one undo step and lays the view out again.
#pragma once

#include "interaction/selection_handler.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CMIDIevent;
class CVisMeasure;

// Zones of a staff's header, as the hit test reports them.
namespace tn_staff_zone {
constexpr int LeftBoundary = 0;
constexpr int RightBoundary = 1;
constexpr int Gap = 2;
constexpr int Names = 3;
constexpr int AddLeft = 4;
constexpr int AddRight = 5;
constexpr int Delete = 6;
constexpr int Grid = 7;
} // namespace tn_staff_zone

// What the New bar dialog chose.
struct SNewStaffChoice {
    std::string definition; // the new staff's entry of the staff setup text
    bool newPart = false;   // a part is to be made for it
    std::string partName;   // the name of that part
    int partIndex = -1;     // else the existing part that moves to it
};

// What the handler needs of the application.
struct SStaffHeaderServices {
    // The grid dialog with the present grid size; false for Cancel, else the
    // value entered (2..1000).
    std::function<bool(int& gridSize)> editGridSize;
    // The New bar dialog with the five default grid sizes and the names of
    // parts 1, 2, ...; none for Cancel.
    using ChooseNewStaff = std::function<std::optional<SNewStaffChoice>(
        const std::array<int, 5>& grids, const std::vector<std::string>& parts)>;
    ChooseNewStaff chooseNewStaff;
    // Shows the view's part overview window and brings it to the top.
    std::function<void()> showPartOverview;
};

class CTirvonSelectSystem final : public CTirvonSelectionHandler {
public:
    explicit CTirvonSelectSystem(SStaffHeaderServices services);

    void OnHover(SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void OnContextMenu() override;
    void GetStatusText(std::string& text) override;
    void Activate(bool active) override;
    void Draw(platform::Canvas& canvas, int page) override;
    bool GetToolTipText(std::string& text) override;

    // A boundary or gap button lies under the client point: the view then
    // shows the arrow and keeps its margin drags away.
    bool IsOverStaffButton(SPagePoint client);
    // The staff and zone under a page point; false (both -1) for none.
    bool HitTestZone(SPagePoint point, int& staff, int& zone);
    // The rectangle of a zone (page units); empty without a reference
    // measure or for a staff out of range. Zone 3 gives the name row.
    SPageRect GetZoneRect(int staff, int zone) const;
    bool HitStaffNames(SPagePoint point, int& staff) const;
    // The first visible measure on the view's current page; null for none.
    const CVisMeasure* GetFirstPageMeasure() const;
    bool IsAccordionStaff(int staff) const;

    // The edits; each is one undo step and lays the view out again.
    void AddStaff(bool left);
    void ShiftStaffBoundary(int step);
    void ChangeStaffGap(int step);
    void ChangeStaffGrid(int staff, int gridSize);
    void DeleteStaff(int staff);

    int GetHoverStaff() const { return hoverStaff_; }
    int GetHoverZone() const { return hoverZone_; }

private:
    struct SStaffSetup {
        std::string text;
        CMIDIevent* element = nullptr; // part 0's staff setup element, null when none
        int index = -1;
    };
    SStaffSetup CurrentStaffSetup() const;
    // Rewrites the fields of a staff's entry through `change`, which returns
    // false to leave the text as it is; one undo step and a new layout when
    // it changed them.
    void EditStaffEntry(int staff, const std::function<bool(std::vector<std::string>&)>& change);
    int BandCount() const;
    int RowY(int beat) const;
    SPageRect GapButton(int staff, int direction) const;
    std::vector<int> PartsOfStaff(int staff) const;
    bool HitBoundary(int staff, int zone, SPagePoint point);
    bool HitGap(int staff, SPagePoint point);
    void ResetInputState(int staff, int part);
    void WritePartBand(int part, int band);
    void DrawStaff(platform::Canvas& canvas, int staff);
    void DrawBoundary(platform::Canvas& canvas, int staff, int zone);
    void DrawGap(platform::Canvas& canvas, int staff);

    SStaffHeaderServices services_;
    int hoverStaff_ = -1;
    int hoverZone_ = -1;
    int buttonDirection_ = -1;
    bool gapButtonHit_ = false;
    int clickedStaff_ = -1;
    int clickedSide_ = -1;
};

// Appends to `pieces` the pieces of `text` between the separators: an empty
// text gives one empty piece, two separators in a row an empty piece between.
void SplitString(const std::string& text, char separator, std::vector<std::string>& pieces);
