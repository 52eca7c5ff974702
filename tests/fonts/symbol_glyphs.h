// What the painters expect of the symbol font: every character they draw
// with it, and the symbol table rows whose glyph boxes the symbol builder
// measures. Shared by the font tests and the glyph sheet.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

// Where a glyph's ink must lie, relative to the point it is written at
// (baseline, horizontally centred).
enum class Placement {
    Symbol,          // inside the glyph box of its symbol table rows
    Centred,         // centred on the point it is placed at
    HeadGlyph,       // where the anti-aliased head geometry paints the head
    ContinuationDot, // inside the continuation dot's box below the tick's line
    EndMark,         // inside the end mark's box above the tick's line
    RowAbove,        // accordion rows 0 to 3: inside the head square above the line
    RowBelow,        // accordion rows 4 to 6: inside the head square below the line
    Free,            // only inside the cell (pedal marks, breaks, the space)
};

struct SymbolGlyph {
    char32_t code;
    const char* name; // glyph name in the font
    const char* use;
    Placement placement;
};

inline constexpr SymbolGlyph kSymbolGlyphs[] = {
    {0x20, "space", "empty labels", Placement::Free},
    {0x21, "downbowLeft", "symbol downbow-l", Placement::Symbol},
    {0x22, "shakeStrokes", "symbol shake1", Placement::Symbol},
    {0x23, "forefall", "symbol forefall", Placement::Symbol},
    {0x24, "segno", "symbol segno", Placement::Symbol},
    {0x25, "abbreviation", "symbol multiply", Placement::Symbol},
    {0x26, "coda", "symbol coda", Placement::Symbol},
    {0x27, "backfall", "symbol backfall", Placement::Symbol},
    {0x28, "fermataLeft", "symbol fermato-l", Placement::Symbol},
    {0x29, "fermataRight", "symbol fermato-r", Placement::Symbol},
    {0x2A, "pedalUp", "pedal mark, pedal up", Placement::Free},
    {0x2B, "stopped", "symbol stopped", Placement::Symbol},
    {0x2C, "comma", "symbol comma", Placement::Centred},
    {0x2E, "dot", "symbol t-dot; continuation dot", Placement::ContinuationDot},
    {0x2F, "phrase", "symbol phrase", Placement::Symbol},
    {0x30, "accordionRow0", "symbol acc-0; accordion row 0", Placement::RowAbove},
    {0x31, "accordionRow1", "symbol acc-1; accordion row 1", Placement::RowAbove},
    {0x32, "accordionRow2", "symbol acc-2; accordion row 2", Placement::RowAbove},
    {0x33, "accordionRow3", "symbol acc-3; accordion row 3", Placement::RowAbove},
    {0x34, "accordionRow4", "symbol acc-4; accordion row 4", Placement::RowBelow},
    {0x35, "accordionRow5", "symbol acc-5; accordion row 5", Placement::RowBelow},
    {0x36, "accordionRow6", "symbol acc-6; accordion row 6", Placement::RowBelow},
    {0x37, "flat", "symbol flat", Placement::Symbol},
    {0x38, "natural", "symbol natural", Placement::Symbol},
    {0x39, "sharp", "symbol sharp", Placement::Symbol},
    {0x3A, "repeatDotsBefore", "symbol repeat-end; repeat's end", Placement::Symbol},
    {0x3B, "repeatDotsAfter", "symbol repeat-start; repeat's start", Placement::Symbol},
    {0x3C, "wedgeLeft", "symbols marcato-l, upbow-r", Placement::Symbol},
    {0x3D, "shakeBars", "symbol shake2", Placement::Symbol},
    {0x3E, "wedgeRight", "symbols marcato-r, upbow-l", Placement::Symbol},
    {0x3F, "downbowRight", "symbol downbow-r; unknown head or break", Placement::Symbol},
    {0x41, "slideUpTrill4", "symbol slideu-tr4", Placement::Symbol},
    {0x42, "staffBreak", "measure break, next column", Placement::Free},
    {0x43, "trill", "symbol trill; measure break, next page", Placement::Symbol},
    {0x44, "modeDoricWhite", "symbol doric, white key", Placement::Symbol},
    {0x45, "modeAeolicWhite", "symbol aeolic, white key", Placement::Symbol},
    {0x46, "slideDownTrill4", "symbol slided-tr4", Placement::Symbol},
    {0x47, "slideUpTrill4Turn", "symbol slideu-tr4-l", Placement::Symbol},
    {0x48, "trill4", "symbol pralltriller4", Placement::Symbol},
    {0x49, "trill2", "symbol pralltriller2", Placement::Symbol},
    {0x4A, "modeIonicWhite", "symbol ionic, white key", Placement::Symbol},
    {0x4B, "trill4Mordent", "symbol triller4-m", Placement::Symbol},
    {0x4C, "modeLydicWhite", "symbol lydic, white key", Placement::Symbol},
    {0x4D, "modeMajorWhite", "symbol major, white key", Placement::Symbol},
    {0x4E, "modeMinorWhite", "symbol minor, white key", Placement::Symbol},
    {0x4F, "flageolet", "symbol flageolet", Placement::Symbol},
    {0x50, "pedalDown", "pedal mark, pedal down", Placement::Free},
    {0x51, "headOpenLarge", "large note, white key", Placement::HeadGlyph},
    {0x52, "headFilledLarge", "large note, black key", Placement::HeadGlyph},
    {0x53, "modePhrygicWhite", "symbol phrygic, white key", Placement::Symbol},
    {0x54, "headOpenGrace", "grace note, white key; held note", Placement::HeadGlyph},
    {0x55, "headFilledGrace", "grace note, black key", Placement::HeadGlyph},
    {0x56, "accent", "symbol l-accent", Placement::Symbol},
    {0x57, "mordent", "symbol mordent", Placement::Symbol},
    {0x58, "modeMixolydicWhite", "symbol mixolydic, white key", Placement::Symbol},
    {0x59, "straightSlideTrill3", "symbol sslide-tr3", Placement::Symbol},
    {0x5A, "turnInverted", "symbol turninv", Placement::Symbol},
    {0x5B, "portatoLeft", "symbol portato-l", Placement::Symbol},
    {0x5C, "staccato", "symbol staccato", Placement::Symbol},
    {0x5D, "portatoRight", "symbol portato-r", Placement::Symbol},
    {0x5E, "toe", "symbol toe", Placement::Symbol},
    {0x5F, "slideUpTrill4Mordent", "symbol slideu-tr4-m", Placement::Symbol},
    {0x60, "slideDownTrill4Mordent", "symbol slided-tr4-m", Placement::Symbol},
    {0x61, "slideUpTrill3", "symbol slideu-tr3", Placement::Symbol},
    {0x62, "turn", "symbol turn", Placement::Symbol},
    {0x63, "heel", "symbol heel", Placement::Symbol},
    {0x64, "modeDoricBlack", "symbol doric, black key", Placement::Symbol},
    {0x65, "modeAeolicBlack", "symbol aeolic, black key", Placement::Symbol},
    {0x66, "slideDownTrill3", "symbol slided-tr3", Placement::Symbol},
    {0x67, "slideDownTrill4Turn", "symbol slided-tr4-l", Placement::Symbol},
    {0x68, "trill3", "symbol pralltriller3", Placement::Symbol},
    {0x69, "trill3Mordent", "symbol triller3-m", Placement::Symbol},
    {0x6A, "modeIonicBlack", "symbol ionic, black key", Placement::Symbol},
    {0x6B, "turnSlashed", "symbol turnslash", Placement::Symbol},
    {0x6C, "modeLydicBlack", "symbol lydic, black key", Placement::Symbol},
    {0x6D, "modeMajorBlack", "symbol major, black key", Placement::Symbol},
    {0x6E, "modeMinorBlack", "symbol minor, black key", Placement::Symbol},
    {0x6F, "headOpen", "note, white key; t-note, key-sharp, key-flat", Placement::HeadGlyph},
    {0x70, "headFilled", "note, black key; t-note, key-sharp, key-flat", Placement::HeadGlyph},
    {0x71, "headOpenSmall", "ossia note, white key; t-small", Placement::HeadGlyph},
    {0x72, "headFilledSmall", "ossia note, black key; t-small", Placement::HeadGlyph},
    {0x73, "modePhrygicBlack", "symbol phrygic, black key", Placement::Symbol},
    {0x74, "headOpenStemLevel", "stem-level note, white key", Placement::HeadGlyph},
    {0x75, "headFilledStemLevel", "stem-level note, black key", Placement::HeadGlyph},
    {0x76, "endMark", "symbol t-stop; end mark of a note", Placement::EndMark},
    {0x78, "modeMixolydicBlack", "symbol mixolydic, black key", Placement::Symbol},
    {0x79, "trillSlide", "symbol tr-slide", Placement::Symbol},
    {0x7A, "turnUp", "symbol turnup", Placement::Symbol},
    {0x7B, "staccatissimoRight", "symbol stac-r", Placement::Symbol},
    {0x7C, "tenuto", "symbol tenuto", Placement::Symbol},
    {0x7D, "staccatissimoLeft", "symbol stac-l", Placement::Symbol},
    {0x7E, "shakeTilde", "symbol shake3", Placement::Symbol},
};

// One row of the notation symbol table, as far as glyph placement goes.
struct SymbolRow {
    const char* name;
    int sideMode;
    char32_t glyph1;
    char32_t glyph2; // 0: none
    bool noteAttached;
    int sizePercent;
    int offsetPercent; // downward, in percent of the scaled box height
};

inline constexpr SymbolRow kSymbolRows[] = {
    {"major", 2, 0x6D, 0x4D, false, 100, 0},
    {"minor", 2, 0x6E, 0x4E, false, 100, 0},
    {"aeolic", 2, 0x65, 0x45, false, 100, -20},
    {"doric", 2, 0x64, 0x44, false, 100, 0},
    {"ionic", 2, 0x6A, 0x4A, false, 100, 0},
    {"mixolydic", 2, 0x78, 0x58, false, 100, -20},
    {"phrygic", 2, 0x73, 0x53, false, 100, 0},
    {"lydic", 2, 0x6C, 0x4C, false, 200, -10},
    {"t-note", 2, 0x70, 0x6F, true, 120, 30},
    {"t-dot", 0, 0x2E, 0, true, 100, 70},
    {"t-stop", 1, 0x76, 0, true, 45, -60},
    {"t-small", 2, 0x72, 0x71, true, 120, 30},
    {"multiply", 0, 0x25, 0, false, 100, 0},
    {"comma", 0, 0x2C, 0, false, 300, -75},
    {"phrase", 0, 0x2F, 0, false, 300, 0},
    {"toe", 1, 0x5E, 0, false, 100, 0},
    {"heel", 0, 0x63, 0, false, 100, -30},
    {"segno", 0, 0x24, 0, false, 200, 0},
    {"coda", 0, 0x26, 0, false, 110, 0},
    {"staccato", 0, 0x5C, 0, false, 100, 0},
    {"l-accent", 0, 0x56, 0, false, 130, -10},
    {"tenuto", 0, 0x7C, 0, false, 1000, 0},
    {"stac-l", 0, 0x7D, 0, false, 60, 0},
    {"stac-r", 0, 0x7B, 0, false, 60, 0},
    {"marcato-l", 0, 0x3C, 0, false, 130, 0},
    {"marcato-r", 0, 0x3E, 0, false, 130, 0},
    {"fermato-l", 0, 0x28, 0, false, 400, 0},
    {"fermato-r", 0, 0x29, 0, false, 400, 0},
    {"portato-l", 0, 0x5B, 0, false, 200, 0},
    {"portato-r", 0, 0x5D, 0, false, 200, 0},
    {"repeat-start", 0, 0x3B, 0, false, 50, 25},
    {"repeat-end", 0, 0x3A, 0, false, 50, -25},
    {"stopped", 0, 0x2B, 0, false, 100, 0},
    {"flageolet", 0, 0x4F, 0, false, 100, 0},
    {"upbow-l", 0, 0x3E, 0, false, 100, 0},
    {"upbow-r", 0, 0x3C, 0, false, 100, 0},
    {"downbow-l", 0, 0x21, 0, false, 300, 0},
    {"downbow-r", 0, 0x3F, 0, false, 300, 0},
    {"acc-0", 1, 0x30, 0, true, 100, 0},
    {"acc-1", 1, 0x31, 0, true, 100, 0},
    {"acc-2", 1, 0x32, 0, true, 100, 0},
    {"acc-3", 1, 0x33, 0, true, 100, 0},
    {"acc-4", 0, 0x34, 0, true, 100, 0},
    {"acc-5", 0, 0x35, 0, true, 100, 0},
    {"acc-6", 0, 0x36, 0, true, 100, 0},
    {"slideu-tr4", 0, 0x41, 0, false, 100, 0},
    {"slideu-tr3", 0, 0x61, 0, false, 100, 0},
    {"slided-tr4", 0, 0x46, 0, false, 100, 0},
    {"slided-tr3", 0, 0x66, 0, false, 100, 0},
    {"slideu-tr4-l", 0, 0x47, 0, false, 100, 0},
    {"slided-tr4-l", 0, 0x67, 0, false, 100, 0},
    {"slideu-tr4-m", 0, 0x5F, 0, false, 100, 0},
    {"slided-tr4-m", 0, 0x60, 0, false, 100, 0},
    {"pralltriller4", 0, 0x48, 0, false, 100, 0},
    {"pralltriller3", 0, 0x68, 0, false, 100, 0},
    {"pralltriller2", 0, 0x49, 0, false, 100, 0},
    {"triller4-m", 0, 0x4B, 0, false, 100, 0},
    {"triller3-m", 0, 0x69, 0, false, 100, 0},
    {"mordent", 0, 0x57, 0, false, 100, 0},
    {"tr-slide", 0, 0x79, 0, false, 100, 0},
    {"sslide-tr3", 0, 0x59, 0, false, 100, 0},
    {"turn", 0, 0x62, 0, false, 100, 0},
    {"turninv", 0, 0x5A, 0, false, 100, 0},
    {"turnslash", 0, 0x6B, 0, false, 100, 0},
    {"turnup", 0, 0x7A, 0, false, 100, 0},
    {"shake1", 0, 0x22, 0, false, 100, 0},
    {"shake2", 0, 0x3D, 0, false, 100, 0},
    {"shake3", 0, 0x7E, 0, false, 100, 0},
    {"forefall", 0, 0x23, 0, false, 100, 0},
    {"backfall", 0, 0x27, 0, false, 100, 0},
    {"flat", 0, 0x37, 0, false, 100, 0},
    {"natural", 0, 0x38, 0, false, 100, 0},
    {"sharp", 0, 0x39, 0, false, 100, 0},
    {"trill", 0, 0x43, 0, false, 100, 0},
    {"key-sharp", 2, 0x70, 0x6F, true, 100, 0},
    {"key-flat", 2, 0x70, 0x6F, true, 100, 0},
};

inline const QString kSymbolFamily = QStringLiteral("TirvonSymbols Normal");

// Registers the font file with the application's font database once and
// answers the family found, empty on failure. The test program holds one Qt
// application from before the first test to after the last.
QString registerSymbolFont();

// The symbol font file at a pixel size, without hinting, so that outlines
// keep their design coordinates.
QRawFont symbolRawFont(qreal pixelSize);
