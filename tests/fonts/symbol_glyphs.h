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

// One row of the notation symbol table, as far as its glyph box goes.
struct SymbolRow {
    const char* name;
    char32_t glyph1;
    char32_t glyph2; // 0: none
    int sizePercent;
};

inline constexpr SymbolRow kSymbolRows[] = {
    {"major", 0x6D, 0x4D, 100},
    {"minor", 0x6E, 0x4E, 100},
    {"aeolic", 0x65, 0x45, 100},
    {"doric", 0x64, 0x44, 100},
    {"ionic", 0x6A, 0x4A, 100},
    {"mixolydic", 0x78, 0x58, 100},
    {"phrygic", 0x73, 0x53, 100},
    {"lydic", 0x6C, 0x4C, 200},
    {"t-note", 0x70, 0x6F, 120},
    {"t-dot", 0x2E, 0, 100},
    {"t-stop", 0x76, 0, 45},
    {"t-small", 0x72, 0x71, 120},
    {"multiply", 0x25, 0, 100},
    {"comma", 0x2C, 0, 300},
    {"phrase", 0x2F, 0, 300},
    {"toe", 0x5E, 0, 100},
    {"heel", 0x63, 0, 100},
    {"segno", 0x24, 0, 200},
    {"coda", 0x26, 0, 110},
    {"staccato", 0x5C, 0, 100},
    {"l-accent", 0x56, 0, 130},
    {"tenuto", 0x7C, 0, 1000},
    {"stac-l", 0x7D, 0, 60},
    {"stac-r", 0x7B, 0, 60},
    {"marcato-l", 0x3C, 0, 130},
    {"marcato-r", 0x3E, 0, 130},
    {"fermato-l", 0x28, 0, 400},
    {"fermato-r", 0x29, 0, 400},
    {"portato-l", 0x5B, 0, 200},
    {"portato-r", 0x5D, 0, 200},
    {"repeat-start", 0x3B, 0, 50},
    {"repeat-end", 0x3A, 0, 50},
    {"stopped", 0x2B, 0, 100},
    {"flageolet", 0x4F, 0, 100},
    {"upbow-l", 0x3E, 0, 100},
    {"upbow-r", 0x3C, 0, 100},
    {"downbow-l", 0x21, 0, 300},
    {"downbow-r", 0x3F, 0, 300},
    {"acc-0", 0x30, 0, 100},
    {"acc-1", 0x31, 0, 100},
    {"acc-2", 0x32, 0, 100},
    {"acc-3", 0x33, 0, 100},
    {"acc-4", 0x34, 0, 100},
    {"acc-5", 0x35, 0, 100},
    {"acc-6", 0x36, 0, 100},
    {"slideu-tr4", 0x41, 0, 100},
    {"slideu-tr3", 0x61, 0, 100},
    {"slided-tr4", 0x46, 0, 100},
    {"slided-tr3", 0x66, 0, 100},
    {"slideu-tr4-l", 0x47, 0, 100},
    {"slided-tr4-l", 0x67, 0, 100},
    {"slideu-tr4-m", 0x5F, 0, 100},
    {"slided-tr4-m", 0x60, 0, 100},
    {"pralltriller4", 0x48, 0, 100},
    {"pralltriller3", 0x68, 0, 100},
    {"pralltriller2", 0x49, 0, 100},
    {"triller4-m", 0x4B, 0, 100},
    {"triller3-m", 0x69, 0, 100},
    {"mordent", 0x57, 0, 100},
    {"tr-slide", 0x79, 0, 100},
    {"sslide-tr3", 0x59, 0, 100},
    {"turn", 0x62, 0, 100},
    {"turninv", 0x5A, 0, 100},
    {"turnslash", 0x6B, 0, 100},
    {"turnup", 0x7A, 0, 100},
    {"shake1", 0x22, 0, 100},
    {"shake2", 0x3D, 0, 100},
    {"shake3", 0x7E, 0, 100},
    {"forefall", 0x23, 0, 100},
    {"backfall", 0x27, 0, 100},
    {"flat", 0x37, 0, 100},
    {"natural", 0x38, 0, 100},
    {"sharp", 0x39, 0, 100},
    {"trill", 0x43, 0, 100},
    {"key-sharp", 0x70, 0x6F, 100},
    {"key-flat", 0x70, 0x6F, 100},
};

inline const QString kSymbolFamily = QStringLiteral("TirvonSymbols Normal");

// Registers the font file with the application's font database once and
// answers the family found, empty on failure. The test program holds one Qt
// application from before the first test to after the last.
QString registerSymbolFont();

// The symbol font file at a pixel size, without hinting, so that outlines
// keep their design coordinates.
QRawFont symbolRawFont(qreal pixelSize);
