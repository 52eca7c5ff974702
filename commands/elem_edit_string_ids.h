// String ids of the element property dialog and its pages
// (resources/strings/elem_edit.inc; "Change %1 %2" is the document's
// str::ChangeStep).
#pragma once

namespace str {

// The dialog.
constexpr int ElemEditTitle = 45800;          // "Modify music element"
constexpr int ElemEditTick = 45801;           // "&Tick:"
constexpr int ElemEditProfile = 45802;        // "&Profile:"
constexpr int ElemEditProfileButton = 45803;  // "..."
constexpr int ElemEditType = 45804;           // "Type:"
constexpr int ElemEditPrevious = 45805;       // "&Previous"
constexpr int ElemEditNext = 45806;           // "&Next"
constexpr int ElemEditDelete = 45807;         // "&Delete"
constexpr int ElemEditNotesTitle = 45808;     // "%1 notes - Properties"
constexpr int ElemEditNoProfile = 45809;      // "(Standaard)", the combo's entry without a document
constexpr int ElemEditChangeInPart = 51479;   // "Change %1 in part %2"
constexpr int ElemEditCannotEdit = 42485;     // "You cannot edit elements of type %1 directly"

// The pages for notes and MIDI events.
constexpr int PageShape = 45820;              // "&Shape:"
constexpr int PageShapeRows = 45821;          // the thirteen note shapes, one per line
constexpr int PageNote = 45822;               // "&Note:"
constexpr int PageChannel = 45823;            // "&Channel:"
constexpr int PageDuration = 45824;           // "&Duration:"
constexpr int PageVelocity = 45825;           // "&Velocity:"
constexpr int PageVoice = 45826;              // "&Voice:"
constexpr int PageAlteration = 45827;         // "Alteration:"
constexpr int PageHideVoice = 45828;          // "hide voice connections"
constexpr int PageInstrument = 45830;         // "&Instrument:"
constexpr int PageValue = 45831;              // "&Value:"
constexpr int PageSecondValue = 45832;        // "V&alue:"
constexpr int PageTempo = 45833;              // "T&empo:"
constexpr int PageBpm = 45834;                // "bpm"
constexpr int PageMeter = 45840;              // "Meter:"
constexpr int PageVisible = 45841;            // "&Visible"
constexpr int PageAdapted = 45842;            // "&Adapted:"
constexpr int PageAutoSubdivision = 45843;    // "Automatic subdivision"
constexpr int PageSubdivided = 45844;         // "Subdivided:"
constexpr int PagePatternText = 45845;        // "&Text:"
constexpr int PageOnce = 45846;               // "&Once"
constexpr int PageText = 45847;               // "T&ext:"
constexpr int PagePosition = 45848;           // "&Position..."
constexpr int PageMultiLineText = 45849;      // "Te&xt:"
constexpr int PageAlign = 45850;              // "Align:"
constexpr int PageAlignLeft = 45851;          // "&Left"
constexpr int PageAlignRight = 45852;         // "&Right"
constexpr int PageAlignCentered = 45853;      // "&Centered"
constexpr int PageNoStretch = 45860;          // "&Do not stretch measures"
constexpr int PageStretchBar = 45861;         // "Stretch to create a full &bar and the end"
constexpr int PageStretchPage = 45862;        // "Stretch to create a full &page at the end"
constexpr int PageMinimalSize = 45863;        // "&Minimal size:"
constexpr int PagePerBeat = 45864;            // "per beat"
constexpr int PageStretchMax = 45865;         // "&Stretch with max."

} // namespace str
