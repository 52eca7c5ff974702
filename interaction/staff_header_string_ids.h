// String-table ids of the staff header handler; the texts are in
// resources/strings/staff_header.inc.
#pragma once

namespace str {

// Each name has its own number in one unbroken run from 61800 to 61818; two names sharing a number
// would fetch the same text. The numbers have to agree with the entries in staff_header.inc, so
// renumbering here means changing that table in step.
constexpr int StaffBoundaryStatus = 61800; // "Selecteer systeem: %1 (%2)"
constexpr int StaffLeftBoundary = 61801;
constexpr int StaffRightBoundary = 61802;
constexpr int StaffGapStatus = 61803;
constexpr int StaffNamesStatus = 61804;
constexpr int StaffAddStatus = 61805;
constexpr int StaffLeftSide = 61806;
constexpr int StaffRightSide = 61807;
constexpr int StaffDeleteStatus = 61808;
constexpr int StaffWidenLeftTip = 61809;
constexpr int StaffNarrowLeftTip = 61810;
constexpr int StaffWidenRightTip = 61811;
constexpr int StaffNarrowRightTip = 61812;
constexpr int StaffGapTip = 61813;
constexpr int StaffAddTip = 61814;
constexpr int StaffDeleteTip = 61815;
constexpr int StaffGridTip = 61816;
constexpr int NoFreeChannel = 61817;
constexpr int StaffGridLabel = 61818;

} // namespace str
