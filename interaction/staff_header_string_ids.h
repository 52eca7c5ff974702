// String-table ids of the staff header handler; the texts are in
// resources/strings/staff_header.inc.
#pragma once

namespace str {

constexpr int StaffBoundaryStatus = 61780; // "Selecteer systeem: %1 (%2)"
constexpr int StaffLeftBoundary = 61781;
constexpr int StaffRightBoundary = 61782;
constexpr int StaffGapStatus = 61783;
constexpr int StaffNamesStatus = 61784;
constexpr int StaffAddStatus = 61785;
constexpr int StaffLeftSide = 61786;
constexpr int StaffRightSide = 61787;
constexpr int StaffDeleteStatus = 61788;
constexpr int StaffWidenLeftTip = 61789;
constexpr int StaffNarrowLeftTip = 61790;
constexpr int StaffWidenRightTip = 61791;
constexpr int StaffNarrowRightTip = 61792;
constexpr int StaffGapTip = 61793;
constexpr int StaffAddTip = 61794;
constexpr int StaffDeleteTip = 61795;
constexpr int StaffGridTip = 61796;
constexpr int NoFreeChannel = 61797;
constexpr int StaffGridLabel = 61798;

} // namespace str
