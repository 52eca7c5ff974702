// String ids of the score view's commands and dialogs
// (resources/strings/commands.inc).
#pragma once

namespace str {

// The measure-number dialog.
constexpr int MeasureNumbersTitle = 45100;     // "Measure numbers"
constexpr int MeasureNumbersAlign = 45101;     // "&Align:"
constexpr int MeasureNumbersOff = 45102;       // "Off"
constexpr int MeasureNumbersLeft = 45103;      // "Left"
constexpr int MeasureNumbersRight = 45104;     // "Right"
constexpr int MeasureNumbersQuantity = 45105;  // "Quantity:"
constexpr int MeasureNumbersTop = 45106;       // "&Top of every bar"
constexpr int MeasureNumbersBottom = 45107;    // "&Bottom of every bar"
constexpr int MeasureNumbersEvery = 45108;     // "&Every"
constexpr int MeasureNumbersMeasures = 45109;  // "measures"
constexpr int MeasureNumbersFirst = 45110;     // "First measure:"
constexpr int MeasureNumbersFrom = 45111;      // "From tick:"

// The no-template dialog.
constexpr int NoTemplateTitle = 45120;         // "No template found"
constexpr int NoTemplateIntro = 45121;
constexpr int NoTemplateSuggested = 45122;     // "Use the template suggested by Tirvonote"
constexpr int NoTemplateFullList = 45123;      // "Select a template from the full list"
constexpr int NoTemplateDefault = 45124;       // "Use the default template"
constexpr int NoTemplateDefaultLabel = 45125;  // "Default:"
constexpr int NoTemplateSuggestions = 45126;   // "Suggested templates:"
constexpr int NoTemplateCancelNote = 45127;

} // namespace str
