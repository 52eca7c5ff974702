// String ids of the anti-metric, post-processing and border-and-fill dialogs
// (resources/strings/value_dialogs.inc).
#pragma once

namespace str {

constexpr int AntiMetricTitle = 45400;       // "Anti-metric figures"
constexpr int AntiMetricAddNumber = 45401;   // "&Add number"
constexpr int AntiMetricFixBeam = 45402;     // "&Fix beam"
constexpr int AntiMetricNotes = 45403;       // "Notes:"
constexpr int AntiMetricDuration = 45404;    // "Duration:"
constexpr int AntiMetricDurationRows = 45405; // the ten rows of the duration list, one per line
constexpr int PostprocessTitle = 45410;      // "Postprocessing"
constexpr int PostprocessQuantize = 45411;   // "Quantize"
constexpr int PostprocessStartTime = 45412;  // "&Start Time"
constexpr int PostprocessDuration = 45413;   // "&Duration"
constexpr int PostprocessOnlyNotes = 45414;  // "&Only notes and lyrics"
constexpr int PostprocessGrid = 45415;       // "&Duration:"
constexpr int PostprocessTrimNotes = 45416;  // "Trim notes"
constexpr int PostprocessRests = 45417;      // "R&ests"
constexpr int PostprocessOverlap = 45418;    // "Over&lap"
constexpr int PostprocessRemaining = 45419;  // "&Quantize remaining"
constexpr int PostprocessTrimGrid = 45420;   // "D&uration:"
constexpr int PostprocessQuantizeButton = 45421; // "&Quantize"
constexpr int PostprocessTrimButton = 45422; // "Tri&m"
constexpr int PostprocessClose = 45423;      // "&Close"
constexpr int PostprocessGridRows = 45424;   // the six grid rows, one per line
constexpr int BorderFillTitle = 45430;       // "Border and fill"
constexpr int BorderFillBorder = 45431;      // "Border"
constexpr int BorderFillColor = 45432;       // "Color:"
constexpr int BorderFillPenSize = 45433;     // "Pen Size:"
constexpr int BorderFillFill = 45434;        // "Fill"
constexpr int BorderFillStyle = 45435;       // "Style:"
constexpr int BorderFillNoFill = 45436;      // "(No fill)"
constexpr int BorderFillSolid = 45437;       // "Solid"

} // namespace str
