// String-table ids of the score model: element descriptions, object
// positions, style profiles, part names and symbol names. The English texts
// are in resources/strings/*.inc. The display names of element types are ids
// computed from the type code (tn_type::NameStringBase).
#pragma once

namespace str {

// Words of the element descriptions.
constexpr int DescribeUnfinished = 41463;
constexpr int DescribeTicks = 41464;
constexpr int DescribeSmall = 41465;
constexpr int DescribeBassNote = 41466;
constexpr int DescribeStaff = 41467;
constexpr int DescribeOffset = 41468;
constexpr int DescribeChannel = 41469;
constexpr int DescribeSize = 41470;
constexpr int DescribePosition = 41471;
constexpr int DescribeMode = 41474;
constexpr int DescribeAtTopOfEachStaff = 41476;
constexpr int DescribeAtBottomOfEachStaff = 41477;
constexpr int DescribeEachMeasure = 41478;
constexpr int DescribeTextElements = 41479;
constexpr int DescribeInvisible = 41480;
constexpr int DescribeNoBreak = 41483;
constexpr int DescribeStaffBreak = 41484;
constexpr int DescribePageBreak = 41485;
constexpr int DescribeType = 41487;
constexpr int DescribeVia = 41488;
constexpr int DescribeTill = 41489;
constexpr int DescribePer = 41497;
constexpr int DescribeBpm = 41509;
constexpr int DescribeLeft = 42492;
constexpr int DescribeRight = 42493;
constexpr int DescribeLeftTop = 51468;
constexpr int DescribeRightBottom = 51469;

// Texts of object positions.
constexpr int PositionPage = 41496;
constexpr int PositionFromProfile = 51452;
constexpr int PositionNote = 51453;
constexpr int PositionSystem = 51454;
constexpr int PositionStem = 51455;
constexpr int PositionInnerSideOf = 51456;
constexpr int PositionOuterSideOf = 51457;
constexpr int PositionLeftOf = 51458;
constexpr int PositionRightOf = 51459;
constexpr int PositionStaff = 51461;
constexpr int PositionStartingAtPage = 51465;
constexpr int PositionEveryOtherPage = 51466;
constexpr int PositionStartingAtPageMirrored = 51467;
constexpr int PositionOutsideOf = 51484;

// Descriptions of style profiles.
constexpr int ProfileNoBorder = 51448;
constexpr int ProfileBorderSizeColor = 51449;
constexpr int ProfileNoFill = 51450;
constexpr int ProfileFillTypeColor = 51451;
constexpr int ProfileNoFont = 51464;

// Part names.
constexpr int NewPartName = 42498;
constexpr int MidiChannelPartName = 42499;  // "MIDI Channel %1"

// The display names of the symbols, "," after each, one per row in table
// order; the last rows (the octave marks) have none.
constexpr int SymbolDisplayNames = 51478;

} // namespace str
