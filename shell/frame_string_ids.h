// String ids of the frames, bars and start-up (resources/strings/shell_frame.inc).
// A command's own status prompt and tooltip ("prompt\ntip") has the
// command's id (platform/app_commands.h) and is not repeated here.
#pragma once

namespace str {

// Window titles and bar captions.
constexpr int AppName = 57344;            // "Tirvonote"
constexpr int DocTemplate = 129;          // the document template's names
constexpr int FileToolbarTitle = 59392;
constexpr int EditToolbarTitle = 32804;
constexpr int RichToolbarTitle = 32827;
constexpr int AdvancedToolbarTitle = 32996;
constexpr int ViewsBarTitle = 32821;
constexpr int RecorderBarTitle = 32826;
constexpr int SymbolsBarTitle = 33021;
constexpr int PagePane = 103;             // " Page -/-     "
constexpr int CapsPane = 59137;
constexpr int NumPane = 59138;
constexpr int ScrollPane = 59139;
constexpr int ReadyMessage = 57345;       // "Ready"
constexpr int ZoomPageWidth = 42517;
constexpr int ZoomFullPage = 42518;
constexpr int FontMissing = 60210;        // the symbol font did not load; go on?
constexpr int UntitledBarTitle = 60000;   // "Unset"
constexpr int RecentFileEntry = 60001;    // "Recent File"

// Menu bar popups.
constexpr int MenuFile = 60010;
constexpr int MenuEdit = 60011;
constexpr int MenuView = 60012;
constexpr int MenuToolbars = 60013;
constexpr int MenuLayout = 60014;
constexpr int MenuPlay = 60015;
constexpr int MenuSettings = 60016;
constexpr int MenuWindow = 60017;
constexpr int MenuHelp = 60018;
constexpr int MenuZoom = 60019;

// Menu items.
constexpr int ItemNew = 60100;
constexpr int ItemOpen = 60101;
constexpr int ItemClose = 60102;
constexpr int ItemSave = 60103;
constexpr int ItemSaveAs = 60104;
constexpr int ItemExportMidi = 60105;
constexpr int ItemPrintSetup = 60106;
constexpr int ItemPrint = 60107;
constexpr int ItemPrintPreview = 60108;
constexpr int ItemSendMail = 60109;
constexpr int ItemExit = 60110;
constexpr int ItemUndo = 60111;
constexpr int ItemRedo = 60112;
constexpr int ItemCut = 60113;
constexpr int ItemCopy = 60114;
constexpr int ItemPaste = 60115;
constexpr int ItemDelete = 60116;
constexpr int ItemSelectAll = 60117;
constexpr int ItemParts = 60118;
constexpr int ItemElements = 60119;
constexpr int ItemFileBar = 60120;
constexpr int ItemEditBar = 60121;
constexpr int ItemViewsBar = 60122;
constexpr int ItemRecorderBar = 60123;
constexpr int ItemRichBar = 60124;
constexpr int ItemAdvancedBar = 60125;
constexpr int ItemSymbolsBar = 60126;
constexpr int ItemStatusBar = 60127;
constexpr int ItemNextPage = 60128;
constexpr int ItemPreviousPage = 60129;
constexpr int ItemGoto = 60130;
constexpr int ItemZoom100 = 60131;
constexpr int ItemZoom50 = 60132;
constexpr int ItemZoom200 = 60133;
constexpr int ItemZoom400 = 60134;
constexpr int ItemSelectTemplate = 60135;
constexpr int ItemTitles = 60136;
constexpr int ItemMeterTempo = 60137;
constexpr int ItemPlay = 60138;
constexpr int ItemPause = 60139;
constexpr int ItemStop = 60140;
constexpr int ItemRecord = 60141;
constexpr int ItemToStart = 60142;
constexpr int ItemToEnd = 60143;
constexpr int ItemMeasureBack = 60144;
constexpr int ItemMeasureForward = 60145;
constexpr int ItemAllNotesOff = 60146;
constexpr int ItemMidiDevices = 60147;
constexpr int ItemOptions = 60148;
constexpr int ItemCascade = 60149;
constexpr int ItemTile = 60150;
constexpr int ItemArrange = 60151;
constexpr int ItemAbout = 60152;
constexpr int ItemCheckUpdate = 60153;

// Dialogs and messages of the frames and the start-up.
constexpr int LanguageDialogTitle = 60200;   // "Options"
constexpr int LanguageDialogLabel = 60201;   // "Language after restart:"
constexpr int OpenDialogTitle = 60202;
constexpr int OpenDialogFilter = 60203;
constexpr int SavePrompt = 60204;            // "Save changes to %1?"
constexpr int NotRegularFile = 60206;
constexpr int NewerBackupFound = 63651;     // "%1" the file, "%2" its backup
constexpr int UntitledBackupFound = 63652;  // "%1" the backup
constexpr int Untitled = 60209;
constexpr int PageOfPages = 42455;          // "Page %1"

} // namespace str
