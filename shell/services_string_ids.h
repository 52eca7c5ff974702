// String-table ids of the About box, the version check, the symbol palette
// and the interface language.
#pragma once

namespace str {

constexpr int AboutText = 42454;               // "%1": the version text
constexpr int NoUpdateAvailable = 19004;
constexpr int VersionServiceUnreachable = 19006;
constexpr int CheckingForNewVersion = 19010;
constexpr int VersionCheckFailed = 19011;       // "%1": the reason
constexpr int VersionCheckTimedOut = 19012;     // "%1": seconds
constexpr int VersionServiceNotSet = 19013;
constexpr int CancelButton = 19014;
constexpr int SymbolPaletteTitle = 19015;
constexpr int GraceSlurTip = 51495;
constexpr int LanguageFileDamaged = 19016;      // "%1": the file
constexpr int VersionAnswerUnreadable = 19017;

constexpr int PaletteNoteSymbols = 41453;
constexpr int PaletteKeys = 41454;
constexpr int PalettePedal = 41455;
constexpr int PaletteDynamics = 41456;
constexpr int PaletteTempi = 41457;
constexpr int PaletteOrnaments = 41458;
constexpr int PaletteMeasureSymbols = 41459;
constexpr int PaletteLinesAndSlurs = 41460;
constexpr int PaletteInstructions = 41461;
constexpr int PaletteAccordion = 41462;
constexpr int PaletteStemShape = 41481;
constexpr int PaletteNotes = 41482;

} // namespace str
