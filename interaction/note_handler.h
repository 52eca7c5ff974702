// The note entry handler (slot 1): the user writes notes with it. Hovering
// shows where a note would go and what it would be; a press, drag and release
// inserts a note, gives it a length, moves it to another key, lengthens,
// shortens or splits it; palette items drop notes, grace notes and accordion
// rows; the key under the pointer sounds while the button is held. Its keys
// add fingerings and chord symbols, change shapes, stop, continue and double
// notes and move a note to the other hand; its commands delete, insert
// symbols, choose the input part and the split point and switch anti-metric
// figures on. On accordion staffs it writes Stradella basses and chords with
// their companion notes and a placeholder that the chord entry replaces.
//
// Pointer, drops and status text: note_handler.cpp; keys, chord entry, menu
// and commands: note_handler_keys.cpp; the Stradella model and the accordion
// release: note_handler_accordion.cpp.
#pragma once

#include "interaction/selection_handler.h"
#include "model/word_values.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CMIDIevent;

// The three values the handler reads of the anti-metric dialog.
struct SAntiMetricValues {
    std::string numberText = "3"; // the number of notes as typed
    bool addNumber = true;
    bool fixBeam = true;
    double duration = 1.0; // the figure's total length in beats
};

// What the pointer part of the handler needs beside the document.
struct SNoteEntryServices {
    // Sounds a key while the button is held, and stops it; empty: silent.
    std::function<void(int key, int channel, int program)> auditionNote;
    std::function<void()> stopAudition;
    // The modeless anti-metric dialog: shown while anti-metric mode is on,
    // its values read (controls into values first) when a figure is written.
    std::function<void(bool show)> showAntiMetric;
    std::function<SAntiMetricValues()> readAntiMetric;
};

// What the keys and commands need beside the document.
struct SNoteKeyServices {
    // The insert-chord dialog with `text` as its start text; false for
    // Cancel, else the text typed.
    std::function<bool(std::string& text)> askChordText;
    // "Settings"/"AccordionChordText" is not 0: the chord entry also writes
    // its text as a chord symbol.
    std::function<bool()> writeAccordionChordText;
};

// Gives a note its Stradella row, root flag and sounding pitch: data0 the
// pitch, data3 the row + 6, at least 6 data words, "strad.root" 1 or 0.
void SetStradellaNote(CMIDIevent& note, int row, bool root, int pitch);

class CTirvonSelectNote final : public CTirvonSelectionHandler {
public:
    CTirvonSelectNote(SNoteEntryServices entry, SNoteKeyServices keys);
    ~CTirvonSelectNote() override;

    // --- the protocol (note_handler.cpp) ------------------------------------------
    bool WantsDragFrom(CTirvonDrawObject& object, SPagePoint point) override;
    bool OwnsObject(CTirvonDrawObject& object) override;
    void DropItem(unsigned flags, SPagePoint point, int elementType, const char* itemCode) override;
    void OnHover(SPagePoint point) override;
    void OnDrag(SPagePoint point) override;
    void OnLButtonUp(unsigned flags, SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void GetStatusText(std::string& text) override;
    void CancelPress() override;
    // --- the protocol (note_handler_keys.cpp) ---------------------------------------
    void OnContextMenu() override;
    bool OnKeyDown(int code) override;

    // --- helpers of the pointer (note_handler.cpp) ------------------------------------
    // The tick lies in the last beat before a measure that opens a measure
    // area and `measure` is the measure drawn there.
    bool IsDrawnInNextBar(int measure, int tick) const;
    // Ends the part's notes sounding at the tick there, unless the flags hold
    // Control or a note of the part starts exactly at the tick.
    void CutAtInsert(int part, int tick, unsigned flags);
    // The last note before the cursor tick of the cursor key in the cursor
    // part, else in the other parts of the cursor staff; with `covering`, one
    // that ended before the cursor tick does not count. Null when none.
    CMIDIevent* FindNoteAtCursor(int& part, int& index, bool covering) const;

    // --- the pointer's own (note_handler.cpp) ---------------------------------------------
    // Leaving the handler ends an audition note.
    void Activate(bool active) override;
    // Anti-metric mode on or off; its dialog shows while the mode is on.
    void SetAntiMetricMode(bool on);

    // --- Stradella notes (note_handler_accordion.cpp) ---------------------------------
    // The root pitch (48..59) of a row at a key column of the part's staff.
    int StradellaPitch(int part, int column, int row) const;
    // Inserts the row's companion notes of `root` into the part.
    void AddStradellaCompanions(int part, CMIDIevent& root, int pitch, int row);
    static bool IsStradellaCompanion(const CMIDIevent& element, const CMIDIevent& root, int column, int row);
    // The x lies on the staff: always on keyboard and guitar staffs, between
    // the edges (widened while a palette item hovers or a Stradella note is
    // dragged) on accordion staffs.
    bool IsInStaffRange(int x, int measure, int staff) const;
    // The release in accordion mode: moves or lengthens a Stradella note, or
    // leaves a placeholder and opens the chord entry.
    void AccordionRelease(unsigned flags, SPagePoint point);
    // A palette's accordion row dropped at key column `key` (without the
    // pitch offset) of the part.
    void DropStradellaRow(int row, int part, int key);

    // --- keys, chord entry and commands (note_handler_keys.cpp) ------------------------
    bool EnterChord(int code);
    static bool IsValidChordText(std::string_view text);
    void TogglePart();
    // A new part for the other hand of `part`'s staff; its index, -1 when none was made.
    int CreateSiblingPart(int part);
    void ToggleShape(NoteShape shape);
    void InsertNoteAtCursor();
    void AddOctave(bool keep, bool down);
    void InsertStop();
    void InsertContinuation();
    void OnDelete();

    // --- state -------------------------------------------------------------------------
    bool IsAntiMetricMode() const { return antiMetricMode_; }
    int GetSplitKey() const { return splitKey_; }

private:
    void RegisterCommands(); // note_handler_keys.cpp

    SNoteEntryServices entry_;
    SNoteKeyServices keys_;
    bool accordionMode_ = false;
    bool altDrag_ = false;
    bool antiMetricMode_ = false;
    int splitKey_ = -1;
    int pressKey_ = -1;

    // --- the pointer's own (note_handler.cpp) ---------------------------------------------
    void Audition(int key, int part);
    void StopAudition();
    // The pending placeholder of an earlier accordion release is deleted;
    // true when there was one.
    bool DiscardPendingPlaceholder(const CMIDIevent* hot);
    // Hover and drag: the cursor from a note object, from a grace hover, or
    // from the pitch under the page point.
    void CursorFromNote(const CTirvonDrawObject& object);
    void CursorForGraceHover(SPagePoint page);
    void CursorFromPitch(SPagePoint page, bool findNote);
    // Release on keyboard and guitar staffs: the edit of the pressed note,
    // true when one was made; a new note; an anti-metric figure.
    bool EditPressedNote(const CTirvonDrawObject& object, int key, int length, bool drag);
    void InsertNewNote(unsigned flags, int key, int pressTick, int length, bool drag);
    bool InsertAntiMetricFigure(int part, std::unique_ptr<CMIDIevent>& note);
    void MakeActivePartOfStaff(int part);
    void DropGraceNote(SPagePoint point, int side);
    void DropNote(unsigned flags, bool note, int value);
    SPageRect CursorTracker(const CVisMeasure& measure) const;
    std::string DescribeHot(const CTirvonDrawObject& object) const;
    std::string DescribeCursor() const;
    // === keys, chord entry and accordion staffs (note_handler_keys.cpp, note_handler_accordion.cpp) ===
public:
    // The press state that the accordion release and the keys read: the
    // press tick and key column, and whether the press was on an accordion
    // staff (accordion mode). A press sets it.
    void SetPressState(int tick, int key, bool accordionStaff)
    {
        dragStartTick = tick;
        pressKey_ = key;
        accordionMode_ = accordionStaff;
    }
    // A value brought into -5..6 by a multiple of 12.
    static int FoldIntoOctave(int value);

private:
    // --- the chord entry's placeholder ---
    // The placeholder the last accordion release left for the chord entry,
    // found again by its address in its part: the entry replaces or deletes
    // exactly this one, whatever the pointer is over.
    struct SPlaceholder {
        const CMIDIevent* element = nullptr;
        int part = -1;
    };
    SPlaceholder placeholder_;
    // The element's index in the part, -1 when it is no longer there.
    int FindPlaceholder(const SPlaceholder& placeholder) const;
    // The placeholder the chord entry works on: the one the release left,
    // else the hot note when it is one; only on an accordion staff.
    SPlaceholder ChordEntryTarget() const;
    // Cancelled chord entry: the placeholder goes, as one undo step.
    void DeletePlaceholder(const SPlaceholder& placeholder);
    // A release on empty space of an accordion staff: a placeholder from the
    // press to the cursor tick, then the chord entry on it.
    void PlacePlaceholder(int pressTick, SPagePoint point);
    // The release after pressing a Stradella root: moves it to the cursor's
    // column or gives it and its companions the dragged length.
    void ReleaseStradellaNote(int part, CMIDIevent& root);

    // --- helpers of the keys and commands (note_handler_keys.cpp) ---
    void DeleteHead(int part, int index);
    bool AskForTogglePart() const;
    // The active flag of a staff goes from one part to the other, recorded for undo.
    void MoveActiveFlag(int from, int to);
    void SetInputPart(int part);
    // The cursor part holds a note of the cursor key sounding at the cursor tick.
    bool CursorNoteSounds() const;
    void InsertSymbolAtCursor();
    void UpdateSplitPoint(platform::CommandUpdate& update) const;
    // The placeholder at `index` of the part becomes the Stradella note of
    // the chord text, with its companions.
    void WriteStradellaChord(int part, int index, const std::string& text);
    // === end of keys, chord entry and accordion staffs ===
};

// The root pitch (48..59) of Stradella row `row` (0..6) drawn at key column
// `column` of an accordion staff whose low note is `low`: successive columns
// lie a fifth apart.
int StradellaRootPitch(int low, int column, int row);
