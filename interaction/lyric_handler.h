// The lyric entry handler (slot 13): the user types a whole lyric text once
// in its modeless window and then places it syllable by syllable, one click
// per note. Each click takes the next syllable off the front of the text
// and writes it as a lyric element (type 5) at the tick of the object under
// the mouse, with the profile chosen in the window; undo and redo of a
// placement also give the window back the text it had.
#pragma once

#include "interaction/selection_handler.h"

#include <functional>
#include <string>

// What the handler reads and shows of its window (the shell's lyric dialog).
struct SLyricServices {
    // Opens the window with the document's profiles listed afresh, or
    // closes it; the text left to place survives the closing.
    std::function<void(bool show)> showWindow;
    // The text left to place, read from the window's controls.
    std::function<std::string()> readText;
    // Shows the text left to place in the window.
    std::function<void(const std::string& text)> showText;
    // The code of the profile chosen in the window; empty for the default.
    std::function<std::string()> selectedProfile;
};

// One syllable taken off the front of a lyric text.
struct SSyllable {
    std::string syllable; // followed by a blank unless it ended at "-"
    std::string rest;     // the text after it, without leading separators
};

// Separators are blank, "-", line feed and carriage return; a syllable that
// ends at "-" carries no trailing blank (the word goes on). Empty for an
// empty text.
SSyllable TakeSyllable(const std::string& text);

class CTirvonSelectLyric final : public CTirvonSelectionHandler {
public:
    explicit CTirvonSelectLyric(SLyricServices services);

    void Activate(bool active) override;
    // Places the next syllable at the object under the mouse.
    void OnLButtonDown(unsigned flags, SPagePoint point) override;
    // Shows the text that the undone or redone placement hands on.
    void OnUndoApplied(CDocAtomAction& atom) override;

private:
    SLyricServices services_;
};
