// The score view's edit and layout commands that act on its document: Select
// All, note velocity, Transpose, Merge, Go to, page numbers and margins,
// measure distribution and Add a measure. The view registers them on its
// command target with AddViewEditCommands and hands over, in
// SViewEditContext, what they need of it; the commands themselves only call
// the headless steps of commands/view_edit_steps.h and the dialogs.
#pragma once

#include "render/page_geometry.h"

#include <cstdint>
#include <functional>

class CMIDIevent;
class CObjPos;
class CTirvonDoc;
class CVisMeasCreator;
class QWidget;

namespace platform {
class CommandTarget;
class DialogRunner;
class Prompts;
} // namespace platform

// What the view gives its edit commands. The pointers are not owned and must
// outlive the command target; a callback left empty does nothing, unless its
// comment says otherwise.
struct SViewEditContext {
    CTirvonDoc* doc = nullptr;
    platform::Prompts* prompts = nullptr;
    // Runs the commands' dialogs modally (the real runner, or a test's).
    platform::DialogRunner* dialogs = nullptr;
    // The window the dialogs belong to; null for none.
    QWidget* dialogParent = nullptr;

    // Full re-layout of the view (measures and pages), then its build.
    std::function<void()> rebuild;
    // The build of the view's draw objects alone.
    std::function<void()> rebuildDrawObjects;
    // Every view of the document repaints (hint 0).
    std::function<void()> updateAllViews;
    // The view's measure layout as the last re-layout left it; null when
    // there is none. Go to and Add a measure read it.
    std::function<const CVisMeasCreator*()> measures;
    // The current page, from 0.
    std::function<int()> currentPage;
    // Turns to a page; the view keeps it within its pages.
    std::function<void(int page)> setCurrentPage;
    // Scrolls the view so that this point of the current page (page units,
    // 0.01 mm) is at the window's top left, as far as the scroll range allows.
    std::function<void(SPagePoint point)> scrollToPagePoint;
    // The tick of the object under the mouse (its element's tick when the
    // object has none); -1 without one.
    std::function<std::int32_t()> hotObjectTick;
    // The tick of the selection's cursor.
    std::function<std::int32_t()> cursorTick;
    // The element list shows the selection afresh.
    std::function<void()> refillElementList;
    // The selection forgets the object under the mouse and clears its
    // tracker rectangle.
    std::function<void()> forgetHotObject;

    // Select All when single elements with a note among them are selected:
    // the note selection dialog, which selects what matches on OK. Empty:
    // that dialog through `dialogs`.
    std::function<void()> selectMatchingNotes;
    // Page setup's "Position...": the object position dialog on the page
    // number's position; true on OK. Empty: that dialog through `dialogs`.
    std::function<bool(CObjPos& position)> editPageNumberPosition;
    // Measure distribution: edits the measure-setup element `probe` (its
    // tick and data words) in the element property dialog; true on OK.
    // Empty: that dialog through `dialogs`.
    std::function<bool(CMIDIevent& probe)> editMeasureSetup;
};

// Registers the handlers and update handlers of the commands named above
// (cmd::EditSelectAll, cmd::EditVelocity, cmd::EditTranspose, cmd::EditMerge,
// cmd::GotoMeasure, cmd::LayoutPageSetup, cmd::LayoutMeasureDistribution,
// cmd::MeasureSizeDialog, cmd::AddMeasure) on `target`. `context.doc`,
// `context.prompts` and `context.dialogs` must be set
// (platform::InvalidArgumentError otherwise).
void AddViewEditCommands(platform::CommandTarget& target, SViewEditContext context);
