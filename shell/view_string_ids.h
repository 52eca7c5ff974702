// String ids of the score view and its commands (resources/strings/score_view.inc).
// A command's own status prompt and tooltip ("prompt\ntip") has the
// command's id (platform/app_commands.h) and is not repeated here.
#pragma once

namespace str {

// The undo and redo items' labels.
constexpr int NothingToUndo = 42464;      // "(Nothing to undo)\tCtrl+Z"
constexpr int UndoLabel = 42465;          // "Undo: %1\tCtrl+Z"
constexpr int NothingToRedo = 42469;      // "(Nothing to redo)\tCtrl+Y"
constexpr int RedoLabel = 42504;          // "Redo: %1\tCtrl+Y"

// Page margins dragged in the view (their step is str::PageSetupStep).
constexpr int ApplyMarginsToAll = 42530;  // "Apply these margins to all pages?"

// The tip over a bendable stem.
constexpr int StemBendTip = 51485;

// The picture copy could not reach the clipboard.
constexpr int PictureCopyFailed = 60180;

// Menu items of the view's commands.
constexpr int ItemCopyImage = 60170;
constexpr int ItemMeasureNumbers = 60171;
constexpr int ItemVelocity = 60181;
constexpr int ItemTranspose = 60182;
constexpr int ItemMerge = 60183;
constexpr int ItemPageSetup = 60184;
constexpr int ItemMeasureDistribution = 60185;
constexpr int ItemSelectByRules = 60186;
constexpr int ItemCleanUp = 60187;
constexpr int ItemChordsToParts = 60188;
constexpr int ItemSettings = 60189;

} // namespace str
