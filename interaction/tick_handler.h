// The measure-line handler (slot 10): it works on time positions and
// measures, not on objects. Dragging down the score selects a time range;
// its menu (measure_menu.cpp) writes a measure size, time signature, tempo,
// repeat, marker or break at the tick under the pointer (or for the selected
// range), and the palette's measure items (measure symbols, repeat and
// section marks, breaks, texts at a tick) are dropped through it. Everything
// it writes goes into part 0, the global part.
//
// Ticks are the score's; points are client points, page points page units.
#pragma once

#include "interaction/selection_handler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CMIDIevent;
struct SPopupMenu;

// What the handler needs beside the document.
struct STickServices {
    // Reads the measure-number settings before an edit that may move
    // measures; the function returned generates the numbers again after it
    // when they were set up from the start of the score, and is true when
    // that changed anything. Empty: measure numbers are left as they are.
    std::function<std::function<bool()>()> watchMeasureNumbers;
};

class CTirvonSelectTick final : public CTirvonSelectionHandler {
public:
    explicit CTirvonSelectTick(STickServices services = {});
    ~CTirvonSelectTick() override;

    // --- the protocol -------------------------------------------------------------
    void DropItem(unsigned flags, SPagePoint point, int elementType, const char* itemCode) override;
    void OnHover(SPagePoint point) override;
    void OnDrag(SPagePoint point) override;
    void OnLButtonUp(unsigned flags, SPagePoint point) override;
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    void OnContextMenu() override;
    void GetStatusText(std::string& text) override;
    void CancelPress() override;

    // --- the measure menu (measure_menu.cpp) -----------------------------------------
    // The measure menu: sizes, time signatures, tempi and measure features
    // with the dialogs of each, the edit commands, Go to, zoom and playing.
    static SPopupMenu MeasureMenu();
    // The tick the menu's commands work at: the object's under the mouse,
    // else the cursor's; negative when there is none.
    int CommandTick() const;
    // Writes the element of a measure-menu command at the command tick.
    void RunMeasureCommand(int command);

    // --- state, for the tests ---------------------------------------------------------

private:
    // The snapped tick under a client point; -1 outside every measure. The
    // selection's cursor measure becomes the measure under it.
    int CursorTickAt(SPagePoint point);
    void SetTrackerToRange();
    void SetTrackerToCursor();
    // Puts a written element into part 0 as the menu's commands do: it
    // replaces what stands at its tick, and in a range the value before
    // it resumes at the range's end.
    void WriteSetting(std::unique_ptr<CMIDIevent> element, bool resumesAfterRange, bool movesMeasures);
    void DropMeasureElements(int elementType, const std::string& code, int tick);
    void RenumberAfter(const std::function<bool()>& renumber);
    void RegisterCommands(); // measure_menu.cpp

    STickServices services_;
    int rangeStart_ = 0;
    int rangeEnd_ = 0;
    bool movesStart_ = true;
    bool pressed_ = false; // a press inside a measure began the range
};
