// String-table ids of the About box, the version check, the symbol palette
// and the interface language.
#pragma once

namespace str {

constexpr int kAboutText = 42454;               // "%1": the version text
constexpr int kNoUpdateAvailable = 19004;
constexpr int kVersionServiceUnreachable = 19006;
constexpr int kCheckingForNewVersion = 19010;
constexpr int kVersionCheckFailed = 19011;       // "%1": the reason
constexpr int kVersionCheckTimedOut = 19012;     // "%1": seconds
constexpr int kVersionServiceNotSet = 19013;
constexpr int kCancelButton = 19014;
constexpr int kSymbolPaletteTitle = 19015;
constexpr int kGraceSlurTip = 51495;
constexpr int kLanguageFileDamaged = 19016;      // "%1": the file

constexpr int kPaletteNoteSymbols = 41453;
constexpr int kPaletteKeys = 41454;
constexpr int kPalettePedal = 41455;
constexpr int kPaletteDynamics = 41456;
constexpr int kPaletteTempi = 41457;
constexpr int kPaletteOrnaments = 41458;
constexpr int kPaletteMeasureSymbols = 41459;
constexpr int kPaletteLinesAndSlurs = 41460;
constexpr int kPaletteInstructions = 41461;
constexpr int kPaletteAccordion = 41462;
constexpr int kPaletteStemShape = 41481;
constexpr int kPaletteNotes = 41482;

} // namespace str
