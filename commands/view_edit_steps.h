// The document's side of the score view's edit and layout commands: what
// each command reads from the document and what it changes, over the
// document and plain values, without a window. The commands
// (commands/view_edit_commands.h) add the dialogs and the view's refresh.
// Ticks are the score's; lengths and positions page units (0.01 mm).
#pragma once

#include "document/tirvon_doc.h"
#include "model/objpos.h"
#include "render/page_geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CVisMeasCreator;

namespace viewedit {

// --- Select All ---------------------------------------------------------------

enum class SelectAllOutcome {
    Selected,       // the selection changed
    NotesToChoose,  // single elements with a note among them: the note selection dialog decides
};

// With single elements selected and no note among them: every element, in
// every part, of the first one's type (for a text, of its profile name too,
// compared exactly). With a note among them nothing changes here. In every
// other mode: everything.
SelectAllOutcome SelectAllElements(CTirvonDoc& doc);

// --- velocity -------------------------------------------------------------------

constexpr int kDefaultVelocity = 64;
// A note's velocity: 0 would silence the note, as a note-off.
constexpr int kMinVelocity = 1;
constexpr int kMaxVelocity = 127;

// The velocity of the first selected note; kDefaultVelocity without one.
int FirstSelectedVelocity(CTirvonDoc& doc);
// Every selected note takes `velocity`, limited to kMinVelocity..kMaxVelocity,
// as one step (str::ChangeStep for the first note). No step without
// selected notes.
void SetSelectedVelocity(CTirvonDoc& doc, int velocity);

// --- transposing ----------------------------------------------------------------

// A selected text with the profile name "CHORD".
bool ChordSymbolsSelected(CTirvonDoc& doc);

constexpr int kSharps = 0;
constexpr int kFlats = 1;

// Moves the selected elements by the whole number that `semitoneText` reads
// as (atoi), as one step (str::TransposeStep with the text): notes change
// key, limited to 0..127; chord texts move by the fifths that many
// semitones give (only when `chordsSelected`; written with sharps or flats
// by `accidentals`); every other element's note-relative positions move
// their reference key along, limited to 0..127. No step when nothing is
// selected.
void TransposeSelection(CTirvonDoc& doc, const std::string& semitoneText, bool chordsSelected, int accidentals);

// --- go to ------------------------------------------------------------------------

// The measure that Go to turns to, from the texts the user typed (both
// counted from 1): a page text naming a page with a measure on it or after
// it wins; else a measure text naming an existing measure; else none.
std::optional<int> GotoTarget(const CVisMeasCreator& measures, const std::string& measureText,
    const std::string& pageText);
// Where the view scrolls for a measure: 5 mm above and left of its corner,
// not before the page's origin.
SPagePoint GotoScrollPoint(const CVisMeasCreator& measures, int measureIndex);

// --- page numbers and margins ------------------------------------------------------

// What the page setup dialog shows and gives back.
struct SPageSetup {
    SPageMargins staffMargins;
    SPageMargins textMargins;
    // The page-number text's first position, its text and the number of the
    // first page; without a page number the position and format are kept
    // as they are.
    CObjPos pageNumberPosition;
    bool noPageNumber = true;
    int startNumber = 1;
    std::string format = "%p";
    bool operator==(const SPageSetup&) const = default;
};

inline constexpr const char* kPageNumberProfile = "PAGE";

// The margins of page `page` and the text margins, and the page-number text
// of part 0 (a text at tick 0 with the profile name "PAGE", any case).
SPageSetup ReadPageSetup(CTirvonDoc& doc, int page);
// Some page has margins of its own that differ from `staffMargins`.
bool PagesWithOtherMargins(const CTirvonDoc& doc, const SPageMargins& staffMargins);
// Writes the setup as one step (str::PageSetupStep): the default staff
// margins and the text margins; with `overwritePageMargins` the pages with
// margins of their own take the staff margins too; then the page-number
// text and the first page's number, or, with noPageNumber, the page-number
// text goes.
void ApplyPageSetup(CTirvonDoc& doc, const SPageSetup& setup, bool overwritePageMargins);

// --- measure distribution ------------------------------------------------------------

// The measure-setup element that the measure distribution starts from: a
// copy of the last one of part 0 at or before `tick` (its index and tick
// are kept), else one with the default size; at `tick`.
struct SMeasureSetupProbe {
    std::unique_ptr<CMIDIevent> element;
    int foundIndex = -1;                 // in part 0; -1 none
    std::int32_t foundTick = -1;
};

// The tick the measure distribution starts from: the hot object's tick, or
// without one (-1) the cursor's; at least 0.
std::int32_t MeasureDistributionTick(std::int32_t hotObjectTick, std::int32_t cursorTick);
SMeasureSetupProbe MakeMeasureSetupProbe(CTirvonDoc& doc, std::int32_t tick);
// Writes the edited setting (a copy of the probe's element that the user
// changed) as one step (str::MeasureSizeStep). With a time range selected
// the setting as it was (the probe) goes to the range's end and the edited
// one to its start; else the edited one replaces the setting found at its
// own tick, or is inserted.
void ApplyMeasureSetup(CTirvonDoc& doc, const SMeasureSetupProbe& probe, std::unique_ptr<CMIDIevent> setting);

// --- add a measure -------------------------------------------------------------------

// Part 0 ends one measure, as long as the last one, after the last visible
// measure (a short last measure counts as long as its meter and becomes
// whole); 8 quarters (at the score's division) without measures (also for
// a null layout). One step (str::AddMeasureStep).
void AddMeasureAtEnd(CTirvonDoc& doc, const CVisMeasCreator* measures);

} // namespace viewedit
