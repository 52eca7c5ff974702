// The title-block rules: the default title, subtitle, composer and
// catalogue-number texts of part 0 that still stand where an earlier version
// of the program put them move to where they belong now. The document
// applies them once when a score is opened or made, writing the new
// positions into its elements; a build applies them again to copies of the
// positions, for a score that did not pass that way (one made in code, or
// one whose pages changed since), and never changes the document.
#pragma once

#include "model/objpos.h"
#include "platform/text_metrics.h"
#include "render/page_geometry.h"

#include <map>
#include <optional>
#include <string_view>

class CMIDIevent;
class CMIDItrack;
class CTirvonDoc;
class CVisMeasCreator;

// Where a text was placed: its page (-1: every page it repeats on) and its
// box, in page units.
struct STitleTextBox {
    int page = 0;
    SPageRect rect;
};

// New first positions by element of part 0.
using TitleBlockMoves = std::map<const CMIDIevent*, CObjPos>;

// What the rules ask of the one who places the texts.
class ITitleBlockPlacer {
public:
    virtual ~ITitleBlockPlacer() = default;
    // The extent of `text` (Windows-1252) in the element's profile font.
    virtual platform::TextExtent MeasureText(const CMIDIevent& element, std::string_view text) = 0;
    // The element's text, expanded for the first measure, measured and
    // placed as the build places it, with the moves found so far; none when
    // it cannot be placed.
    virtual std::optional<STitleTextBox> PlaceText(const CMIDIevent& element) = 0;
};

// Part 0 holds a text that one of the rules looks at.
bool HasTitleBlockTexts(const CMIDItrack& global);

// Applies the rules to the document laid out in `measures`. The new
// positions go into `moves` as they are found, so that a later rule's
// placement (asked of `placer`) sees the earlier moves. Nothing without
// part 0 or without a measure.
void ApplyTitleBlockRules(
    const CTirvonDoc& doc, const CVisMeasCreator& measures, ITitleBlockPlacer& placer, TitleBlockMoves& moves);

// The first position the build uses for `element`: its move, else its own.
const CObjPos& TitleBlockPosition(const TitleBlockMoves& moves, const CMIDIevent& element);
