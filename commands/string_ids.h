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
constexpr int NoTemplateIntroNoSuggestion = 45128;
constexpr int NoTemplateSuggested = 45122;     // "Use the template suggested by Tirvonote"
constexpr int NoTemplateFullList = 45123;      // "Select a template from the full list"
constexpr int NoTemplateDefault = 45124;       // "Use the default template"
constexpr int NoTemplateDefaultLabel = 45125;  // "Default:"
constexpr int NoTemplateSuggestions = 45126;   // "Suggested templates:"
constexpr int NoTemplateCancelNote = 45127;

// Undo steps and messages of the score view's edit and layout commands.
constexpr int GotoOutOfRange = 42451;     // "%1" the measure count, "%2" the page count
constexpr int PageSetupStep = 42470;      // "Pagenumbering and margins"
constexpr int AddMeasureStep = 42471;     // "Add measure"
constexpr int MeasureSizeStep = 42473;    // "Change measure size"
constexpr int TransposeStep = 42480;      // "Transpose %1"
constexpr int OverwritePageMargins = 45130;

// The go-to dialog.
constexpr int GotoTitle = 45131;          // "Goto"
constexpr int GotoMeasure = 45132;        // "&Measure:"
constexpr int GotoPage = 45133;           // "&Page:"

// The transpose and velocity dialogs.
constexpr int TransposeTitle = 45135;     // "Transpose"
constexpr int TransposeSemitones = 45136; // "&Semitones:"
constexpr int TransposeAccidentals = 45137; // "&Accidental direction:"
constexpr int VelocityTitle = 45138;      // "Set velocity"
constexpr int VelocityNew = 45139;        // "New velocity:"

// The page setup dialog.
constexpr int PageSetupTitle = 45140;     // "Page Setup"
constexpr int PageSetupStaffMargins = 45141; // "Margins for staffs"
constexpr int PageSetupTextMargins = 45142;  // "Margins for text"
constexpr int PageSetupLeft = 45143;      // "Left:"
constexpr int PageSetupTop = 45144;       // "Top:"
constexpr int PageSetupRight = 45145;     // "Right:"
constexpr int PageSetupBottom = 45146;    // "Bottom:"
constexpr int PageSetupNumbering = 45147; // "Page numbering"
constexpr int PageSetupPosition = 45148;  // "&Position:"
constexpr int PageSetupPositionOff = 45149;      // "Off"
constexpr int PageSetupPositionTemplate = 45150; // "From template"
constexpr int PageSetupPositionCustom = 45151;   // "Custom"
constexpr int PageSetupPositionTop = 45152;      // "Top of page"
constexpr int PageSetupPositionBottom = 45153;   // "Bottom of Page"
constexpr int PageSetupAlign = 45154;     // "&Align:"
constexpr int PageSetupAlignLeft = 45155;     // "Left"
constexpr int PageSetupAlignRight = 45156;    // "Right"
constexpr int PageSetupAlignCentered = 45157; // "Centered"
constexpr int PageSetupAlignOuter = 45158;    // "Outer"
constexpr int PageSetupAlignInner = 45159;    // "Inner"
constexpr int PageSetupStartAt = 45160;   // "&Start at:"
constexpr int PageSetupFormat = 45161;    // "Format:"
constexpr int PageSetupPositionButton = 45162; // "Position..."

} // namespace str
