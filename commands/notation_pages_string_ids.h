// String ids of the property pages of notation elements, of the profile
// page and its font dialog, and of the element list window
// (resources/strings/notation_pages.inc).
#pragma once

namespace str {

// The notation pages.
constexpr int NotationPosition = 45900;         // "&Position:"
constexpr int NotationSymbol = 45901;           // "&Symbol:"
constexpr int NotationPreview = 45902;          // "Preview:"
constexpr int NotationVia = 45903;              // "&Via:"
constexpr int NotationDashed = 45904;           // "&Dashed line"
constexpr int NotationCrescendo = 45905;        // "&Crescendo"
constexpr int NotationDiminuendo = 45906;       // "&Diminuendo"
constexpr int NotationStartAt = 45907;          // "&Start at..."
constexpr int NotationEndAt = 45908;            // "&End at..."
constexpr int NotationLineShapes = 45909;       // the four line shapes, one per line
constexpr int NotationOrnamentShapes = 45910;   // the four ornament shapes, one per line
constexpr int NotationSubdivision = 45911;      // "Subdivision:"
constexpr int NotationLength = 45912;           // "&Length"
constexpr int NotationBended = 45913;           // "Bended stem"
constexpr int NotationArpeggioHighest = 45914;  // "Arpeggio highest"
constexpr int NotationArpeggioLowest = 45915;   // "lowest"
constexpr int NotationInner = 45916;            // "Distance inner:"
constexpr int NotationOuter = 45917;            // "Distance outer:"
constexpr int NotationHeightMiddle = 45918;     // "Height middle:"
constexpr int NotationHeightEnd = 45919;        // "Height end:"
constexpr int NotationStemLength = 45920;       // "Length:"
constexpr int NotationBendedMiddle = 45921;     // "Attributes: bended at middle"
constexpr int NotationBendedEnd = 45922;        // "Attributes: bended at end"
constexpr int NotationBendAttributes = 45923;   // "Bend attributes"
constexpr int NotationBend1X = 45924;           // "Bend 1 X:"
constexpr int NotationTransitionX = 45925;      // "Transition X:"
constexpr int NotationBend1Y = 45926;           // "Bend 1 Y:"
constexpr int NotationEndHeight = 45927;        // "End height:"
constexpr int NotationBend1Width = 45928;       // "Bend 1 width:"
constexpr int NotationBend2X = 45929;           // "Bend 2 X:"
constexpr int NotationBend2Y = 45930;           // "Bend 2 Y:"
constexpr int NotationStemBend = 45931;         // "Bend"
constexpr int NotationTextShape = 45932;        // "&Shape"
constexpr int NotationTextShapes = 45933;       // the nine text shapes, one per line
constexpr int NotationWidth = 45934;            // "&Width"
constexpr int NotationHeight = 45935;           // "&Height:"

// The profile page and its font dialog.
constexpr int ProfileFontButton = 45940;        // "Font..."
constexpr int ProfileBorderButton = 45941;      // "Border..."
constexpr int ProfilePositionButton = 45942;    // "Position..."
constexpr int ProfileCode = 45943;              // "&Code:"
constexpr int ProfileDescription = 45944;       // "&Description:"
constexpr int FontTitle = 45945;                // "Font"
constexpr int FontFace = 45946;                 // "&Font:"
constexpr int FontSize = 45947;                 // "&Size:"
constexpr int FontBold = 45948;                 // "&Bold"
constexpr int FontItalic = 45949;               // "&Italic"
constexpr int FontUnderline = 45950;            // "&Underline"
constexpr int FontStrikeOut = 45951;            // "Stri&keout"
constexpr int FontColor = 45952;                // "&Colour:"

// The element list window.
constexpr int ElementListTitle = 45960;         // "Element list"
constexpr int ElementListCount = 45961;         // "Number of elements:"
constexpr int ElementListClose = 45962;         // "Close"
constexpr int ElementListRemove = 45963;        // "&Remove"
constexpr int ElementListModify = 45964;        // "&Modify..."
constexpr int ElementListInsert = 45965;        // "&Insert..."
constexpr int ElementListStem = 45966;          // "Stem [attributes: %1]"
constexpr int ElementListOldStem = 45967;       // "Stem [old data]"
constexpr int ElementListVoice = 45968;         // ", voice %1"
constexpr int ElementListColumns = 42484;       // "Meas.Tick:Type:Part:MIDI Ch:Description"
constexpr int ElementListAllTemplate = 51473;   // "All (including template)"
constexpr int ElementListGeneral = 51474;       // "General / tempo"
constexpr int ElementListGeneralTemplate = 51475;  // "General / tempo (including template)"
constexpr int ElementListTemplate = 51476;      // "Template"
constexpr int ElementListSelection = 51483;     // "Selection"

} // namespace str
