// Painting the draw objects of one page through the drawing interface, in
// the order of the view's draw-object list: texts, lyrics, note heads,
// symbols, stems, beams, grid and rhythm lines, handles and the painters of
// bar-line markers, line-like elements, text blocks and measures. Staff and
// bar lines leave gaps where objects interrupt them.
//
// The canvas is in page units (0.01 mm); printed output leaves out every
// mark that only helps on the screen (highlights, handles, silver labels,
// element codes, lyric markers).
#pragma once

#include "document/tirvon_doc.h"
#include "platform/canvas.h"
#include "render/draw_object.h"
#include "render/page_geometry.h"
#include "render/staff_lines.h"
#include "render/text_format.h"
#include "render/view_selection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class CLayoutGenerator;
class CVisMeasure;

namespace platform {
class Settings;
}

// Colours, 0x00BBGGRR.
namespace tn_paint {
constexpr platform::ColorRef Highlight = 0xFF8080;
constexpr platform::ColorRef Silver = 0xC0C0C0;
constexpr platform::ColorRef InactivePart = 0x969696;
constexpr platform::ColorRef SymbolBlue = 0xC00000;
constexpr platform::ColorRef HandleBlue = 0xDC5028;
constexpr platform::ColorRef SelectedConnection = 0xE06000;
constexpr platform::ColorRef TailCross = 0x0000DC;
constexpr platform::ColorRef MarkerGreen = 0x008000;
constexpr platform::ColorRef White = 0xFFFFFF;
constexpr platform::ColorRef Black = 0;
} // namespace tn_paint

// The line kinds of the staff-band layout's styled lines.
namespace tn_linekind {
constexpr int Bar = 11;
constexpr int BarBlue = 12;
constexpr int BarSilver = 13;
constexpr int Dashed = 21;
constexpr int DashedBlue = 22;
constexpr int DashedSilver = 23;
constexpr int DashedShort = 24;
constexpr int SymbolWide = 32;
constexpr int Wide = 33;
} // namespace tn_linekind

// The line kind of a rhythm mark's or a beat line's label.
int LineKindOfLabel(std::string_view label);

// What a paint takes from the view and the settings.
struct SPaintSettings {
    int colorizeVoices = 2;              // 1 colours note heads by voice
    bool distinguishableVoices = false;  // voice wedges on shared heads
    bool stemLRContinue = true;          // wedges in eight directions
    bool markAlterations = false;
    int lineGapMode = 3;                 // which objects interrupt staff and bar lines
    int activeHandler = tn_handler::Idle;
    const CMIDIevent* richEditedElement = nullptr; // the text block edited in place
    double effectiveZoom = 100;          // percent, for the scale of rich text
};

// Reads "DistinguishableVoices", "StemLRContinue" and "MarkAlterations" of
// "Settings", as every paint does.
void ReadPaintSettings(const platform::Settings& settings, SPaintSettings& paint);

// Services of the text builders; without them texts are shown as stored.
struct SPaintTextServices {
    // The text of a text object with its placeholders filled in (Windows-1252).
    std::function<std::string(const CTirvonDrawObject& object, int page)> expandPlaceholders;
    // The display form of a chord text on this canvas; without it the
    // canvas's own fonts decide (FormatChordText).
    std::function<SChordText(platform::Canvas& canvas, std::string_view text)> formatChordText;
};

// A lyric profile marker: its label (UTF-8) and its 180-unit box.
struct SLyricMarker {
    std::string text;
    SPageRect rect;
};

class CPagePainter {
public:
    CPagePainter(CTirvonDoc& doc, const CDrawObjectList& objects, platform::Canvas& canvas,
        const SPaintSettings& settings, SPaintTextServices text = {});

    // Paints every draw object of the page, then the voice wedges.
    void PaintDrawObjects(int page);
    // The green markers with their labels, stacked so they do not overlap;
    // on the screen only.
    void PaintLyricProfileMarkers(const std::vector<SLyricMarker>& markers);

    // A horizontal line of a line kind at y between x1 and x2, broken where
    // objects of the measure's page interrupt it; segments of 50 units or
    // less are left out.
    void DrawLineWithGaps(const CVisMeasure* measure, std::int32_t y, int kind, std::int32_t x1, std::int32_t x2);
    // The leftmost object that interrupts a line from x1 to x2 at y: a note
    // head's own rectangle, or another object's widened by 100 each side.
    std::optional<SPageRect> FindLineGap(int page, std::int32_t x1, std::int32_t x2, std::int32_t y) const;
    // Twice the band size of the object's part in device pixels, at least 1.
    int GetLineWidthPixels(const CTirvonDrawObject& object) const;

    // The element painters, also called on their own by tests.
    void PaintBarMarker(const CTirvonDrawObject& object);
    void PaintMarkerText(const CTirvonDrawObject& object);
    void PaintLineElement(const CTirvonDrawObject& object);
    void PaintTextBlock(const CTirvonDrawObject& object);
    void DrawChordText(std::string_view text, const SPageRect& rect, int alignment);
    void DrawElementBox(const CTirvonDrawObject& object, const CMIDIevent* element);
    void PaintMeasureGrid(const CVisMeasure& measure);

private:
    struct SVoiceHead {
        SPageRect rect;
        bool filled = false;
        std::int32_t lineWidth = 0;
        std::uint8_t voices = 0;
    };
    using VoiceHeadKey = std::tuple<int, std::int32_t, std::int32_t>;
    using KindPainter = void (CPagePainter::*)(const CTirvonDrawObject&);
    struct SKindEntry {
        std::int32_t kind;
        KindPainter paint;
    };
    static const std::vector<SKindEntry>& KindTable();

    // How an object interrupts staff and bar lines.
    enum class EGapRule : std::uint8_t { Always, NoteHead, OnlyInMode1 };
    struct SGapCandidate {
        SPageRect rect; // normalised
        const CTirvonDrawObject* object;
        EGapRule rule;
    };
    // The objects of a page that may interrupt a line, by bands of height,
    // in list order within each band.
    struct SGapIndex {
        std::vector<SGapCandidate> candidates;
        std::map<std::int32_t, std::vector<std::uint32_t>> bands;
    };
    static constexpr std::int32_t GapBandHeight = 512;
    const SGapIndex& GapIndexOf(int page) const;
    bool Interrupts(const SGapCandidate& candidate, std::int32_t y) const;

    bool IsPaintedOnPage(const CTirvonDrawObject& object, int page) const;
    SPageRect VisibilityRect(const CTirvonDrawObject& object) const;
    void PaintObject(const CTirvonDrawObject& object);
    void PaintVoiceConnection(const CTirvonDrawObject& object);
    void PaintVoiceWedges();

    // Painters by kind.
    void PaintText(const CTirvonDrawObject& object);
    void PaintLyric(const CTirvonDrawObject& object);
    void PaintMarker(const CTirvonDrawObject& object) { PaintBarMarker(object); }
    void PaintBeatNumber(const CTirvonDrawObject& object);
    void PaintBandSymbolLabel(const CTirvonDrawObject& object);
    void PaintNoteHead(const CTirvonDrawObject& object);
    void PaintMeasureBreak(const CTirvonDrawObject& object);
    void PaintTextBlockObject(const CTirvonDrawObject& object) { PaintTextBlock(object); }
    void PaintSymbol(const CTirvonDrawObject& object);
    void PaintElementHandle(const CTirvonDrawObject& object);
    void PaintNothing(const CTirvonDrawObject&) {}
    void PaintBeatLine(const CTirvonDrawObject& object);
    void PaintStemLine(const CTirvonDrawObject& object);
    void PaintBeamBox(const CTirvonDrawObject& object);
    void PaintLineElementObject(const CTirvonDrawObject& object) { PaintLineElement(object); }
    void PaintElementCode(const CTirvonDrawObject& object);
    void PaintVisibleMeasure(const CTirvonDrawObject& object);
    void PaintStemHandle(const CTirvonDrawObject& object);
    void PaintStemBendHandle(const CTirvonDrawObject& object);
    void PaintSubdivision(const CTirvonDrawObject& object);
    void PaintStemHeightHandle(const CTirvonDrawObject& object);
    void PaintTempoRange(const CTirvonDrawObject& object);
    void PaintBackdrop(const CTirvonDrawObject& object);
    void PaintLabel(const CTirvonDrawObject& object);

    // Stems (stem_painter.cpp).
    void PaintStemBends(const CTirvonDrawObject& object, const CMIDIevent& stem, bool leftHand, int bends);
    void PaintStemForm(const CTirvonDrawObject& object, const CMIDIevent* stem, bool leftHand);

    // Resources.
    const CMIDItrack* PartOf(const CTirvonDrawObject& object) const;
    // The part's band, 0 when it has none or a negative one.
    int BandOf(const CMIDItrack* part) const;
    std::int32_t BandSizeOf(const CMIDItrack* part) const;
    void SelectBandSymbolFont(const CMIDItrack* part);
    void SelectFont(const SLogFont& font);
    void SelectLinePen(CTirvonDoc::LinePen pen);
    platform::PenSpec LinePen(CTirvonDoc::LinePen pen) const;
    // The element's text colour: voice colours and the inactive-part grey.
    platform::ColorRef NoteColor(const CMIDIevent* element, const CMIDItrack* part) const;
    // Writes the label at the anchor: glyph outlines for the symbol font,
    // text otherwise.
    void WriteLabel(SPagePoint at, std::string_view label);
    void DrawStyledLine(int kind, std::int32_t x1, std::int32_t x2, std::int32_t y);
    void DrawAlterationStroke(SPagePoint anchor, const SPageRect& head, std::int32_t lineWidth, int alteration,
        std::int32_t size);
    void DrawStaffLines(const StaffLines& lines);
    void DrawOctaveSign(const SPageRect& head, int octavesMoved, std::int32_t size);
    bool IsSelected(const CMIDIevent* element, int part, int index) const;

    CTirvonDoc& doc_;
    const CDrawObjectList& objects_;
    platform::Canvas& canvas_;
    SPaintSettings settings_;
    SPaintTextServices text_;
    const CLayoutGenerator& bands_;
    std::map<VoiceHeadKey, SVoiceHead> voiceHeads_;
    // The profile font of an element, by its profile name and type: a page
    // resolves the same few styles for thousands of objects.
    platform::FontSpec ProfileFontOf(const CMIDIevent* element);

    mutable std::map<int, SGapIndex> gapIndexes_;
    mutable std::map<CTirvonDoc::LinePen, platform::PenSpec> linePens_;
    std::map<std::pair<std::string, std::uint16_t>, platform::FontSpec> profileFonts_;
    std::optional<platform::PenSpec> connectionPen_;
    bool connectionPenTried_ = false;
};
