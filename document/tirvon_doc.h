// One open score with everything that belongs to it while it is edited: the
// score, its layout, the undo history, the selection, the page geometry and
// the document-wide state that the global part (part 0) defines.
//
// Every change to the score runs inside a named undo step: open it with
// BeginAction or BeginEventAction, then call the edit operations, which
// record what they change. An element or part handed to an insert operation
// belongs to the document from then on; a deleted one to its undo step.
// Operations that change the score take valid part and element indices and
// raise platform::InvalidArgumentError, changing nothing, for bad ones.
#pragma once

#include "document/doc_clipboard.h"
#include "document/doc_file_services.h"
#include "document/doc_history.h"
#include "document/doc_layout.h"
#include "document/doc_selection.h"
#include "document/doc_style.h"
#include "document/doc_services.h"
#include "document/doc_views.h"
#include "document/undo_manager.h"
#include "model/element.h"
#include "model/midi_file.h"
#include "model/part.h"
#include "model/profile.h"
#include "model/word_values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Page margins in page units (0.01 mm), measured inwards from the edges.
struct SPageMargins {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const SPageMargins&) const = default;
};

// The title texts of the global part's own (level 0) elements.
struct STitleTexts {
    std::string title;           // Title 0x1007
    std::string subtitle;        // SubTitle 0x1008
    std::string author;          // Author 0x1009
    std::string copyright;       // copyright meta 2
    std::string catalogueNumber; // Catalogue Number 0x100C
    bool operator==(const STitleTexts&) const = default;
};

class CTirvonDoc {
public:
    static constexpr std::int32_t DefaultPageWidth = 21000;  // A4, 0.01 mm
    static constexpr std::int32_t DefaultPageHeight = 29700;

    // Profile elements of part 0 in force, by name (doc_style.h).
    using ProfileMap = CDocStyles::ProfileMap;

    explicit CTirvonDoc(const SDocServices& services);
    virtual ~CTirvonDoc();
    CTirvonDoc(const CTirvonDoc&) = delete;
    CTirvonDoc& operator=(const CTirvonDoc&) = delete;

    const SDocServices& GetServices() const { return services_; }

    // --- the document as a file --------------------------------------------
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    // The file the document was read from or written to; empty when untitled.
    const std::string& GetPathName() const { return pathName_; }
    void SetPathName(std::string pathName) { pathName_ = std::move(pathName); }
    // The name shown in the window title.
    const std::string& GetTitle() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // --- views ---------------------------------------------------------------
    // The views showing this document; null for none. Not owned: the view
    // layer clears it before its views go.
    void SetViews(CDocViews* views) { views_ = views; }
    CDocViews* GetViews() const { return views_; }
    void UpdateAllViews(const void* sender, ViewHint hint);

    // --- score and layout ----------------------------------------------------
    CMIDIfile& GetScore() { return score_; }
    const CMIDIfile& GetScore() const { return score_; }
    CDocLayout& GetLayout() { return *layout_; }
    // Null outside the part array.
    CMIDItrack* GetPart(int partIndex) const { return score_.GetPart(partIndex); }
    // Null when either index is out of range.
    CMIDIevent* GetEvent(int partIndex, int elementIndex) const;
    // The index of `element` itself in the part; -1 when the part does not
    // exist or does not hold it.
    int IndexOfEvent(int partIndex, const CMIDIevent& element) const;

    // --- settings and document-wide state (doc_settings.cpp) ----------------
    // Reads "UndoLevels" (25), "LinePercent" and "SymPercent" (tenths of a
    // percent, 1000) of "Settings" and resets the state that part 0 defines
    // (margins, first page number, measure-number format, titles, template
    // code) and the root profile to their defaults.
    void LoadSettings();
    int GetUndoLevels() const { return undoLevels_; }     // 0: no limit
    double GetLinePercent() const { return styles_.GetLinePercent(); } // percent, 100 = normal
    double GetSymbolPercent() const { return symbolPercent_; }
    // The settings' values for this document (the Settings command); the
    // caller stores them in the profile.
    void SetUndoLevels(int levels);
    void SetLinePercent(double percent) { styles_.SetLinePercent(percent); }
    void SetSymbolPercent(double percent);
    std::int32_t GetPageWidth() const { return pageWidth_; }   // 0.01 mm
    std::int32_t GetPageHeight() const { return pageHeight_; }
    void SetPageSize(std::int32_t width, std::int32_t height);
    const SPageMargins& GetFirstPageMargins() const { return firstPageMargins_; }
    const SPageMargins& GetOtherPageMargins() const { return otherPageMargins_; }
    int GetFirstPageNumber() const { return firstPageNumber_; }
    // The MeasureFormat element's data words 2, 1 and 0, in this order.
    const std::array<std::int32_t, 3>& GetMeasureNumberFormatWords() const { return measureNumberFormat_; }
    const STitleTexts& GetTitleTexts() const { return titles_; }
    // The Template element's code in upper case; empty without one.
    const std::string& GetTemplateCode() const { return templateCode_; }
    const ProfileMap& GetProfileMap() const { return styles_.GetProfileMap(); }
    // The profile that applies when no other is found ("ROOT").
    CMIDIevent& GetRootProfile() { return styles_.GetRootProfile(); }

    // --- the global part and staff bands (doc_global_part.cpp) --------------
    // Rebuilds the profile map and the document-wide state from part 0 and
    // marks the template elements that a later element of the same kind
    // overrides as superseded (type bit 15).
    void RescanGlobalPart();
    // Gives every part whose band is out of range a valid one (part 0: -1,
    // the others the layout's main band) and makes one part of each used
    // band its active part. Returns the number of bands.
    int ValidatePartStaffs();
    // Moves the active flag of `band` to its next part (parts 1..n, wrapping)
    // and returns that part's index; -1 when no part uses the band.
    // `previous` receives the part that was active, or -1.
    int ActivateNextPartOfStaff(int band, int* previous = nullptr);

    // --- normalisation (doc_normalize.cpp) -----------------------------------
    // Rewrites an element of an older form into its current form (in place;
    // some add elements, repeat markers inside an undo step) and carries the
    // effect of a global or part-settings element into the document or its
    // part (`partIndex` must exist). Superseded elements have none. Returns
    // the element.
    CMIDIevent& NormalizeEvent(CMIDIevent& element, int partIndex, int elementIndex);
    // NormalizeEvent over the whole part (part 0 is rescanned first);
    // elements marked for removal (type 0x1FFF) are dropped.
    void NormalizeTrack(int partIndex);
    // Moves the default title-block texts of part 0 that still stand where
    // an earlier version of the program put them to where the layout's
    // title-block rules place them now, by rewriting their first positions.
    // It is the last step of normalising an opened or new score: no undo
    // step, and the document stays unmodified.
    void NormalizeTitleBlock();

    // --- undo and redo (doc_undo.cpp) ----------------------------------------
    CDocUndoManager& GetUndoManager() { return undo_; }
    // Opens a step named by string `id` with %1 and %2 replaced.
    CDocAction& BeginAction(unsigned id, std::string_view text1 = {}, std::string_view text2 = {});
    // Opens a step with %1 = the element's type name after its first ":" and
    // %2 = its description (str::MoveStep "Move %1 %2" gives "Move Text ...").
    CDocAction& BeginEventAction(unsigned id, const CMIDIevent& element);
    // A new atom of the current step; null when no step is open.
    CDocAtomAction* AddAtom(int kind, int partIndex, int elementIndex);
    // True when part 0 was touched: the whole score must be laid out again.
    bool Undo();
    bool Redo();
    // The name of the step that Undo would undo; without one "autosave
    // snapshot" when Undo steps back into the history, " " when steps were
    // dropped at the limit and none is left, else empty.
    std::string GetUndoText() const;
    std::string GetRedoText() const;
    // Raised by every opened and every applied step.
    int GetChangeCounter() const { return changeCounter_; }
    // A change made outside the undo steps (a handler's preview or live edit
    // of the element arrays): raises the change counter so that every view
    // builds its draw objects again before it next paints or hit-tests.
    void NoteStructureChange() { ++changeCounter_; }
    // The change counter when the document was last written.
    int GetSavePoint() const { return savePoint_; }
    // A copy of the present state was written (a save or a backup): the
    // save point becomes the change counter.
    void RecordSavePoint();
    // The document's own file now holds the present state: clears the
    // modified flag and records the save point.
    void MarkSaved();

    // --- element edits (doc_edit.cpp) ----------------------------------------
    // Inserts at the element's place in the part order (a negative time
    // becomes 0, the level 0) and returns its index.
    int InsertEvent(int partIndex, std::unique_ptr<CMIDIevent> element);
    // Inserts a note resolving overlaps with the notes of the same key
    // (covered notes are deleted, notes sounding into it end at its start)
    // and closes the part's open notes; -1 when the part does not exist.
    int InsertNote(int partIndex, std::unique_ptr<CMIDIevent> note);
    // False for a negative index, a template element, and, unless replacing
    // or in a template file, a template text.
    bool DeleteEvent(int partIndex, int elementIndex, bool replacing = false);
    // Deletes the element at `elementIndex` (none for -1) and inserts
    // `element` (none for null); returns the new index, else elementIndex. A
    // template element stays, the new one supersedes it.
    int ReplaceEvent(int partIndex, int elementIndex, std::unique_ptr<CMIDIevent> element);
    // Deletes the elements that match `element` under `mode`, then inserts it.
    int ReplaceSingletonEvent(int partIndex, AddMode mode, std::unique_ptr<CMIDIevent> element);
    // Deletes every element matching `probe` under `mode`: ReplaceSameTime
    // those of the same time and type, ReplaceSameType those of the same
    // type, Insert those passing the mode's extra tests alone.
    void RemoveMatchingEvents(int partIndex, AddMode mode, CMIDIevent& probe, bool replacing);
    // Every note before `tick` that is open (or, with allNotes, sounds past
    // it) ends at the tick. Returns the index of the first element at or
    // after the tick; -1 when the part does not exist.
    int CutNotesAt(int partIndex, int tick, bool allNotes);
    // Writes a new staff setup text: a copy of `element` (at `index` of part
    // 0; null and -1 for none, then a new element is inserted) with the text,
    // time 0 and level 0 replaces it, inside a step "Change %1 %2" of its own
    // with `undo`. The parts keep the staffs they had where these still exist.
    void WriteStaffSetup(CMIDIevent* element, int index, const std::string& text, bool undo);
    // Hides the voice connection that starts at note `elementIndex` of part
    // `partIndex`, as one undo step; every view builds again. False when that
    // element is no note.
    bool HideVoiceConnection(int partIndex, int elementIndex);
    // Puts `changed` in place of the profile at `index` of part 0, as one
    // step "Change %1 %2" of that profile; every view builds again. Nothing
    // when part 0 has no element there.
    void ChangeProfile(int index, std::unique_ptr<CMIDIevent> changed);

    // --- time (doc_time.cpp) -------------------------------------------------
    // Inserts `amount` ticks at `tick` into `part`, or every part for null.
    // Records nothing: record the parts first. 0; -1 for amount <= 0.
    int InsertTimeInTrack(CMIDItrack* part, int tick, int amount);
    // Deletes [tick, tick + amount) from the part (every part for a negative
    // index), recording it first. 0; -1 for amount <= 0.
    int DeleteTimeInTrack(int partIndex, int tick, int amount);

    // --- parts and recording (doc_parts.cpp) ---------------------------------
    // Saves all elements of the part for undo, once per step.
    void RecordTrack(int partIndex);
    void RecordAllTracks();
    // Saves the part's header fields (band, pitch offset, channel, program,
    // flags, name, end tick) before the caller changes them.
    void RecordTrackHeader(int partIndex, int kind = tn_atom::PartHeader);
    // Inserts the part at `index` (negative: appends); returns its index.
    int InsertTrack(int index, std::unique_ptr<CMIDItrack> part);
    void RemoveTrack(int partIndex);
    void SwapTracks(int a, int b);

    // --- template texts (template_text.cpp) ----------------------------------
    // A text element (type 1 or 0x1091) marked "template.text", or holding
    // "%" and coming from a template or copying an element of part
    // `partIndex` that does.
    bool IsTemplateText(int partIndex, const CMIDIevent* element) const;

    // --- selection (doc_selection.h) -----------------------------------------
    // The mode; `start` and `end` receive the range [start, end).
    int GetSelection(int* start = nullptr, int* end = nullptr) const { return selection_.Get(start, end); }
    // Whether the part (elementIndex negative) or the element is selected.
    bool IsSelected(int partIndex, int elementIndex) const { return selection_.IsSelected(partIndex, elementIndex); }
    void ClearSelection() { selection_.Clear(); }
    // partIndex negative: all (toggle switches between all and none);
    // elementIndex negative: the part; else the element.
    void Select(int partIndex, int elementIndex, bool toggle, bool value)
    {
        selection_.Select(partIndex, elementIndex, toggle, value);
    }
    void SelectRange(int start, int end, bool extend) { selection_.SelectRange(start, end, extend); }
    // Walk the selected elements in part and element order; null at the end.
    // Inserting and deleting through the edit operations during the walk
    // keeps it in step.
    CMIDIevent* GetFirstSelected(int& partIndex, int& elementIndex) { return selection_.First(partIndex, elementIndex); }
    CMIDIevent* GetNextSelected(int& partIndex, int& elementIndex) { return selection_.Next(partIndex, elementIndex); }

    // --- edits of the selection (doc_selection_edit.cpp) ---------------------
    // Selected notes of parts 1..n that are not template elements; `first`
    // receives the first of them (null when none).
    int CountSelectedNotes(CMIDIevent** first = nullptr);
    // Deletes what the selection covers, inside the open step; mode 0 after.
    void DeleteSelection();
    // Copies the fields named by `mask` from `model` into every selected note
    // of parts 1..n, as one step (str::ChangeStep); true when notes changed.
    bool ChangeSelectedNotes(const CMIDIevent& model, int mask);
    // Closes small gaps (flag 8) and overlaps (flag 0x10) to the next note,
    // or cuts a last note's end to the unit grid (flag 1), as one step
    // (str::TrimSelectionStep). `unit` in ticks must be positive.
    void TrimSelection(int unit, int flags);

    // Document commands.
    // Settings written here are elements of part 0; each replaces only the
    // document's own (level 0) elements of its kind, the template's stay.
    //
    // Moves the selected elements of parts 1..n into a new last part with
    // the settings and name of the first one's part; the parts this empties
    // are removed. One step (str::MergeSelectionStep).
    void MergeSelection();
    // Rounds the selected elements' times (flag 1) and positive durations
    // (flag 2) to the nearest multiple of `grid` ticks, half up; a duration
    // never becomes 0. Flag 4: only notes and lyrics. One step
    // (str::QuantizeSelectionStep); template elements stay as they are. Raises
    // platform::InvalidArgumentError for a grid below 1, changing nothing.
    void QuantizeSelection(int grid, int flags);
    // The properties dialog's exit codes.
    static constexpr int PropertiesOk = 1;
    static constexpr int PropertiesCancel = 2;
    static constexpr int PropertiesInsert = 1508; // "Insert in document"
    // `runDialog` shows the properties dialog on the title texts (the author
    // is its composer), may change them and returns its exit code. OK and
    // Insert write them as one step (str::DocumentPropertiesStep), Insert with the
    // title-page texts; 0. Any other code changes nothing: -1.
    int EditDocumentProperties(const std::function<int(STitleTexts& texts)>& runDialog);
    // Places a placeholder text on the title page for each non-empty text
    // and the title filler, inside the open step; the filler's index.
    int AddTitlePageTexts(const STitleTexts& texts);
    // The MeasureFormat words (mode, second, third) and the first measure
    // number, as one step (str::MeasureNumberStep).
    void SetMeasureNumberFormat(int mode, int second, int third, int firstNumber);
    // Writes option `key` as one step (str::DocumentPropertiesStep), unless it already has
    // `value` (then no step is opened).
    void SetOptionValue(OptionKey key, int value);
    // The margins (0.01 mm) of page selector 0 (first page), 1 (every other
    // page) or n + 2 (page n), inside the open step.
    void AddMarginsEvent(int selector, int left, int right, int top, int bottom);
    // Margins of page `page` (0 = the first) of its own, inside the open
    // step; margins equal to the first page's remove them. Nothing for a
    // negative page.
    void SetPageRect(int page, const SPageMargins& margins);
    // Gives every part on a staff band an automatic beam by the meter at
    // each measure that starts a meter; inside the open step when there is
    // one, else directly, as layout: the document is not marked modified.
    // Raises the change counter when a beam was added or changed.
    void AutoBeamByMeter();
    // Lays the measures out again, then sets the automatic beams by the
    // meters just laid out: the last page index; -1 when the score has no
    // part.
    int LayOutMeasures();

    // Templates (doc_templates.cpp).
    // Merges the template `code` ("<code>.tnt" in the user data folder's
    // Templates folder) and its base templates into part 0, each element one
    // level deeper than in its template (1 for this document's template).
    // Part settings by `partSettingsMode`: 0 parts without a PartInfo take
    // the template part's PartInfo, and its name and program when they have
    // no name, program or note of their own; 1 every part takes its
    // PartInfo and keeps its name and program; ImportedPartSettings as 0,
    // but a part keeps the name, channel and program it brings; any other
    // value every part takes all three. 0; -1 when the document has no part
    // 0 or a template of the chain is missing or unreadable (reported, a
    // missing file excepted), and then the document is as it was.
    int ApplyTemplate(std::string_view code, int partSettingsMode);
    static constexpr int ImportedPartSettings = 3;
    // Copies the placeholder texts of the template's parts 1..n that stand
    // on the page, and the title placeholders on the system, into part 0
    // one level deeper. `templateGlobal` holds the elements of the
    // template's part 0 in its order, wherever they stand now (merging moves
    // them into this document's part 0).
    void CopyTemplateTexts(CTirvonDoc& templateDocument, const std::vector<CMIDIevent*>& templateGlobal);
    // The Select template command (33102) through the services' template
    // dialogs, as one undo step: 0 when a template was applied, else -1.
    int SelectTemplate();

    // Opening, saving and exporting; history snapshots and autosave.
    // --- files (doc_open_save*.cpp) -------------------------------------------
    // The importer, dialogs and recent-file list this document reaches.
    void SetFileServices(SDocFileServices services) { fileServices_ = std::move(services); }
    // Replaces the score by the file's: MusicXML (IsMusicXmlFileName) through
    // the importer, any other file through the score reader (a file that is
    // not a Standard MIDI File gives no part). False, after a message, with
    // the score unchanged when the file cannot be read. A file that ended
    // early or is damaged loads what could be read, with a warning.
    bool LoadFile(const std::filesystem::path& path);
    // Imports a MusicXML file into `score` (empty) and sorts its parts on
    // success; the importer's result, negative on failure.
    int ImportMusicXmlFile(CMIDIfile& score, const std::filesystem::path& path);
    // Makes the document the file's: its history taken out, ticks rescaled
    // below 384 per quarter, undo emptied, the template merged, every part
    // normalised. A score without parts gets one empty part ("Tempo Part").
    bool OnOpenDocument(const std::filesystem::path& path);
    // A new document from the template the user chooses; false on Cancel.
    bool OnNewDocument();
    // Saves as a document to `path` (asking first for an extension other than
    // tnc, mid or tnt); on success the document is not modified and its
    // autosave files are gone. False when the user declined (a cancel) or
    // writing failed.
    bool OnSaveDocument(const std::filesystem::path& path);
    // Saves to `path`, or without one to a path asked for; with `replace` the
    // document takes the path and its name as title.
    bool DoSave(const std::optional<std::filesystem::path>& path, bool replace = true);
    // Writes the document (asDocument: write mode 0, with a new Version
    // element) or its MIDI export (write mode 4) to `path`. A failure is
    // reported and leaves the file on the disk as it was.
    bool SaveToPath(const std::filesystem::path& path, bool asDocument);
    // Writes the document as it stands to `path` (write mode 0) and changes
    // nothing in it: its name, modified flag and undo steps stay. A failure
    // is reported.
    bool SaveCopy(const std::filesystem::path& path);
    // The save guard: a document read from a file other than tnc or tnt is
    // to be saved beside it as ".tnc", once the user agrees. False: stop.
    bool ConfirmDocumentName();
    // Brings every time and length, and the selection range, to
    // `newDivision` ticks per quarter note. False, with nothing changed, for
    // a division below 1 or when a value would pass the last tick a score
    // file holds.
    bool RescaleTicks(std::int32_t newDivision);
    // The commands Save (57603), Save As (57604) and Export as MIDI (33198).
    bool OnFileSave();
    bool OnFileSaveAs();
    bool OnFileExportMidi();
    // The file the document was read from ended early, was damaged or was
    // no score at all: Save asks for a name instead of replacing it.
    bool IsReadIncomplete() const { return !incompleteSource_.empty() && incompleteSource_ == pathName_; }

    // --- history snapshots and autosave (doc_history.h, doc_history_restore.cpp)
    // The snapshots of earlier states, the base snapshot and the backup.
    CDocHistory& GetHistory() { return history_; }
    const CDocHistory& GetHistory() const { return history_; }
    // Replaces the score by a snapshot's. A damaged snapshot, one of another
    // version, or one whose template (and the basic one) cannot be applied
    // is refused with a message, changing nothing.
    bool RestoreSnapshot(std::string_view text);
    // Writes the score in `writeMode` to `path`; a failure is reported.
    bool WriteToPath(const std::filesystem::path& path, int writeMode);
    // Restores the newest snapshot that differs from the present state and
    // drops it and every newer one from the history.
    bool StepBack();
    // Undoes the current undo step when there is one, else steps back.
    bool UndoOrStepBack();
    // The backup of the document at `path` (CDocHistory::AutosavePathOf);
    // without a path, of the document's own. Empty when there is no user
    // data folder.
    std::filesystem::path GetAutosavePath(const std::optional<std::filesystem::path>& path = std::nullopt) const
    {
        return CDocHistory::AutosavePathOf(path ? *path : std::filesystem::path(pathName_));
    }
    // The periodic backup, `tickCount` the system's milliseconds: writes the
    // document with its history to the autosave file when it changed since
    // it was last written and CDocHistory::BackupInterval has passed. False
    // only when a backup was due and failed.
    bool AutoSave(std::uint32_t tickCount);
    // The document closes after the user saved or let go of its changes: the
    // backup it wrote in this run is no longer needed. A backup it did not
    // write (one a crashed run left) stays.
    void DeleteOwnBackup() { history_.DeleteOwnBackup(GetAutosavePath()); }

    // Clipboard and queries.
    // --- the score clipboard (doc_clipboard.h, doc_clipboard_paste.cpp) -----
    using ClipboardStatus = CDocClipboard::Status;
    // The private format's blocks of this document's selection and what the
    // system clipboard offers.
    CDocClipboard& GetClipboard() { return clipboard_; }
    // The system clipboard that copying and pasting use; not owned, null for
    // none.
    void SetClipboard(platform::Clipboard* clipboard) { clipboard_.SetSystemClipboard(clipboard); }
    // Puts the selection on the clipboard in the private format, where it
    // stays after this document closes. False when nothing is selected or
    // the clipboard cannot be reached.
    bool CopySelection() { return clipboard_.CopySelection(); }
    // The clipboard offers the private format or plain text.
    bool CanPaste() const { return clipboard_.CanPaste(); }
    // A new document, never shown, holding what the clipboard offers: a
    // score fragment of the private format, else rich text, else plain text
    // as one text element of part 0. Null when nothing usable is there
    // (`status` says why); an unreachable clipboard is also reported to the
    // user.
    std::unique_ptr<CTirvonDoc> ReadClipboard(ClipboardStatus* status = nullptr);
    // The document of one private-format block, with the block's selection;
    // null when the block is damaged (CDocClipboard::ReadHeader, ReadScore).
    std::unique_ptr<CTirvonDoc> ReadClipboardBlock(const std::vector<std::uint8_t>& block) const;
    // Merges a clipboard document into this one at `tick` (0 when negative),
    // inside the step the caller opened (str::PasteStep "Paste"); single
    // elements of one part go into part `partIndex` (their own part's index
    // when negative). The clipboard document is rescaled and may give up
    // parts. False, with nothing changed, when there is nothing to merge or
    // it cannot be merged: times would pass the last tick, or the target part
    // does not exist.
    bool Paste(CTirvonDoc* clipboardDocument, int tick, int partIndex);

    // --- queries (doc_queries.cpp) -------------------------------------------
    // Data word 1 of the last Option element of part 0 with more than one
    // data word whose data word 0 is `key`; `defaultValue` without one.
    int GetOptionValue(OptionKey key, int defaultValue) const;
    // The margins of the first page, or those stored for the other pages.
    const SPageMargins& GetPageMargins(bool otherPages) const;
    // Page index (from 0) -> margins, from the Margins elements of part 0
    // with five data words and a page selector of 2 or more (page selector
    // - 2); a later element of a selector replaces an earlier one.
    using PageRectMap = std::map<int, SPageMargins>;
    PageRectMap BuildPageRectMap() const;
    // The margins of a page: its own, else those of the first page.
    SPageMargins GetPageRect(int pageIndex) const;
    // Among parts 1..n, the next part after `partIndex` on the same staff
    // band, wrapping round (to the part itself when it is the only one);
    // null for a negative index or when none is. `index` receives its index.
    // platform::InvalidArgumentError past the last part.
    CMIDItrack* FindNextPartOfStaff(int partIndex, int* index = nullptr) const;
    // The first part from part 1 on that is on `band` and is its active part.
    CMIDItrack* FindActivePartOfStaff(int band, int* index = nullptr) const;
    // The next Profile element of part 0 at or after `cursor`, which moves
    // past every element looked at; null at the end. `displayName` receives
    // its description in the interface language, in parentheses for a
    // hidden profile, which `skipHidden` passes over.
    CMIDIevent* GetNextProfile(int& cursor, std::string* displayName, bool skipHidden);
    // A name ending in "$" or holding "." after its first character is not
    // offered to the user.
    static bool IsHiddenProfileName(std::string_view name);

    // --- style profiles (doc_style.h) -----------------------------------------
    static std::string GetDefaultProfileName(const CMIDIevent* element)
    {
        return CDocStyles::GetDefaultProfileName(element);
    }
    CMIDIevent& ResolveProfile(const CMIDIevent* element, int variant, int aspects, CED_Profile** data = nullptr,
        int* index = nullptr)
    {
        return styles_.ResolveProfile(element, variant, aspects, data, index);
    }
    using SBorderStyle = CDocStyles::SBorderStyle;
    SBorderStyle GetProfileBrushAndPen(const CMIDIevent* element, int variant = 0)
    {
        return styles_.GetProfileBrushAndPen(element, variant);
    }
    SLogFont GetProfileFont(const CMIDIevent* element, int variant = 0)
    {
        return styles_.GetProfileFont(element, variant);
    }
    CObjPos GetProfileObjPos(const CMIDIevent* element, int variant = 0)
    {
        return styles_.GetProfileObjPos(element, variant);
    }
    using LinePen = CDocStyles::LinePen;
    SProfilePen GetLinePen(LinePen pen) { return styles_.GetLinePen(pen); }

private:
    friend class CDocUndoManager;

    CMIDItrack& PartOrThrow(int partIndex) const;
    void RaiseChangeCounter() { ++changeCounter_; }

    // Settings and global state.
    void ResetGlobalState();
    // Rescan steps.
    // nextEdited: for each index of part 0, the first index from it on, in
    // the run of elements of its type, of a text the document edited from a
    // template text; -1 when there is none.
    void JudgeGlobalElement(int previousIndex, int currentIndex, const std::vector<int>& nextEdited);
    bool IsOverriddenTemplateText(int previousIndex, int currentIndex, const std::vector<int>& nextEdited) const;
    void ChooseStaffSetup();
    // The effect of each element type on the document (doc_normalize.cpp).
    struct NormalizeRules;
    // Edit steps.
    int InsertOwned(int partIndex, std::unique_ptr<CMIDIevent> element);
    void ReplaceByCopyEndingAt(int partIndex, int elementIndex, std::int32_t end);
    void ReplaceByCopyEndingAt(int partIndex, const CMIDIevent& element, std::int32_t end);
    // Normalises what an insertion changed: the element alone when its rule
    // stays within it and the part was normalised before, else the part.
    void NormalizeInserted(int partIndex, CMIDItrack& part, CMIDIevent& element, int elementIndex);
    // An element with an effect beyond itself came into the part or left it
    // without the part being normalised: the next insertion normalises the
    // whole part, as every insertion once did.
    void NoteElementChanged(const CMIDItrack& part, const CMIDIevent& element);
    // Whether the part, normalised whole, holds elements whose effect
    // reaches beyond it (titles, margins, template and the like); such
    // parts are normalised whole at every insertion.
    void NoteDocumentEffects(const CMIDItrack& part, bool documentEffects);
    // What parts 1..n derive from their elements may no longer hold.
    void NormalizeEveryPartAtItsNextInsertion();
    // The own notes of a part that may sound at a tick (note_extent.h).
    struct SNoteExtent;
    class CNoteExtentScope;
    // The global part's rescan after an edit, deferred while several edits
    // run as one (a paste, the atoms of a step) and done once at the end, or
    // earlier where a later edit reads what it derives (doc_global_part.cpp).
    enum class GlobalPending { None, Rescan, Normalize };
    class CGlobalPartDeferral;
    void GlobalPartChanged(GlobalPending needed);
    void SettleGlobalPart();
    // The staff-band check over every part.
    int ValidateAllPartStaffs();
    // While parts are normalised one after another, each checks the bands
    // again; the check then looks only at the parts normalised since the
    // last one (doc_part_staffs.cpp).
    class CStaffCheck;
    class CStaffCheckScope;
    bool IsInTemplateFile() const;
    bool HasPartElementsAtom(int partIndex) const;
    void DeleteTimeInPart(int partIndex, std::int32_t tick, std::int32_t amount);
    // Selection steps.
    void ChangePartNotes(int partIndex, const std::vector<int>& picked, const CMIDIevent& model, int mask);
    void ReplacePartNotesOneByOne(int partIndex, const std::vector<int>& picked, const CMIDIevent& model, int mask);
    void DeleteSelectedRange();

    SDocServices services_;
    CDocUndoManager undo_;
    CMIDIfile score_;
    CDocSelection selection_{score_};
    CDocStyles styles_{score_};
    std::unique_ptr<CDocLayout> layout_;
    CDocViews* views_ = nullptr;
    bool modified_ = false;
    std::string pathName_;
    std::string title_;

    std::int32_t pageWidth_ = DefaultPageWidth;
    std::int32_t pageHeight_ = DefaultPageHeight;

    SPageMargins firstPageMargins_;
    SPageMargins otherPageMargins_;
    std::array<std::int32_t, 3> measureNumberFormat_{};
    int firstPageNumber_ = 1;

    int changeCounter_ = 0;
    int savePoint_ = 0;

    STitleTexts titles_;
    int undoLevels_ = 0;
    double symbolPercent_ = 100.0;
    std::string templateCode_;

    // Templates and element normalisation.
    int ApplyTemplateChain(std::string_view code, int partSettingsMode, std::vector<std::string>& chain);
    bool ReadTemplate(std::string_view code);
    // Moves the elements of the template's part 0 into part 0, one level
    // deeper; the template document is left without them. The elements the
    // template's part 0 held, in its order.
    std::vector<CMIDIevent*> MergeGlobalPart(CTirvonDoc& templateDocument);
    void AddLyricProfiles();
    void CopyPartSettings(CTirvonDoc& templateDocument, int partSettingsMode);
    // The staff setup the band layout last refused, warned about once.
    std::optional<std::string> refusedStaffSetup_;

    // Opening, saving and exporting; history snapshots and autosave.
    bool ReadScoreFile(const std::filesystem::path& path, CMIDIfile& score);
    // `score` was just read or built: its elements carry no selected flags.
    void TakeOverScore(CMIDIfile& score);
    void ReportFileError(unsigned id, const std::filesystem::path& path, const std::string& detail);
    std::string ChooseTemplateForOpening(const std::filesystem::path& path, int& mode);
    void ApplyTemplateForOpening(std::string code, int mode);
    void SetTemplateElement(const std::string& code);
    void SettleParts();
    void PlaceKeySymbolsOfImport();
    void InsertVersionElement();
    void DeleteAutosaveFiles(const std::string& oldPath, const std::filesystem::path& newPath);
    // Steps that reach the templates and the template dialogs.
    std::optional<std::string> AskTemplateForUntemplated();
    std::optional<std::string> ChooseTemplate(const std::string& preselected);
    std::optional<int> GetBandLowestKey(int band) const;
    // Asks before a save replaces a read-only file or one of several names.
    bool ConsentsToReplace(const std::filesystem::path& path, const platform::ReplacedFile& replaced);

    SDocFileServices fileServices_;
    CDocHistory history_{score_};
    // The path of the file last read that ended early or was damaged.
    std::string incompleteSource_;

    // Clipboard and queries.
    void PastePart(CMIDItrack& source, int targetIndex, const CDocClipboard::SPastePlan& plan);

    CDocClipboard clipboard_{score_, selection_};

    // Edits that run as one: parts to normalise whole at their next
    // insertion, the notes of the part being pasted into, and the global
    // part's deferred rescan.
    std::unordered_set<const CMIDItrack*> partsToNormalize_;
    std::unordered_set<const CMIDItrack*> partsWithDocumentEffects_;
    // Parts that took an insertion while the global part's rescan waited,
    // or whose normalisation waits for the end of the edits that run as one,
    // in the order of their last insertions.
    std::vector<const CMIDItrack*> editedWhilePending_;
    SNoteExtent* noteExtent_ = nullptr;
    int globalDeferrals_ = 0;
    GlobalPending globalPending_ = GlobalPending::None;
    CStaffCheck* staffCheck_ = nullptr;
};

// Defers the global part's rescan while it lives; Finish does what was
// deferred once the outermost deferral ends. Left without Finish (an
// exception), the deferred work waits for the next edit of the global part.
class CTirvonDoc::CGlobalPartDeferral {
public:
    explicit CGlobalPartDeferral(CTirvonDoc& doc);
    ~CGlobalPartDeferral();
    CGlobalPartDeferral(const CGlobalPartDeferral&) = delete;
    CGlobalPartDeferral& operator=(const CGlobalPartDeferral&) = delete;
    void Finish();

private:
    CTirvonDoc& doc_;
    bool finished_ = false;
};
