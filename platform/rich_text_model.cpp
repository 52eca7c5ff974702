/*
 * Edits and queries formatted text by position. Ranges are clamped first, then locate turns a
 * position into a paragraph and an offset, or a loop walks the runs while counting bytes and
 * breaks. Format changes cut runs at the ends of the range and let normalise drop empty pieces and
 * rejoin equal ones. extract and replace are built from splitAt and append, which work on whole
 * documents. The functions rely on a document having at least one paragraph.
 */
#include "platform/rich_text_model.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform::rtf {
namespace {

// Objects add nothing, since their text is empty.
std::size_t paragraphLength(const Paragraph& paragraph)
{
    std::size_t length = 0;
    for (const Run& run : paragraph.runs)
        length += run.text.size();
    return length;
}

TextRange clamped(const Document& document, TextRange range)
{
    const std::size_t length = textLength(document);
    // The end is limited first and the start then to that end, so a reversed range collapses: {8,
    // 3} becomes {3, 3}.
    const std::size_t end = std::min(range.end, length);
    return {std::min(range.start, end), end};
}

struct Location {
    std::size_t paragraph = 0;
    std::size_t offset = 0; // within the paragraph's text
};

// The first paragraph whose text or closing break holds `position`.
Location locate(const Document& document, std::size_t position)
{
    std::size_t start = 0;
    // The last paragraph is left out because it has no closing break and takes whatever position
    // remains. With paragraphs "ab" and "cd", position 2 is offset 2 of the first and position 3
    // is offset 0 of the second.
    for (std::size_t i = 0; i + 1 < document.paragraphs.size(); ++i) {
        const std::size_t length = paragraphLength(document.paragraphs[i]);
        if (position <= start + length)
            return {i, position - start};
        start += length + 1;
    }
    const std::size_t last = document.paragraphs.size() - 1;
    // Positions beyond the text end up at its end; the inner minimum keeps the unsigned
    // subtraction from wrapping.
    return {last, std::min(position - std::min(position, start), paragraphLength(document.paragraphs[last]))};
}

// Splits at `position`: objects before it go left, objects at or after it right.
std::pair<Document, Document> splitAt(const Document& document, std::size_t position)
{
    const Location at = locate(document, position);
    Document left;
    Document right;
    left.paragraphs.assign(document.paragraphs.begin(), document.paragraphs.begin() + static_cast<std::ptrdiff_t>(at.paragraph));
    right.paragraphs.assign(document.paragraphs.begin() + static_cast<std::ptrdiff_t>(at.paragraph) + 1,
        document.paragraphs.end());

    const Paragraph& split = document.paragraphs[at.paragraph];
    // Both halves of the cut paragraph keep its alignment, and either may be without runs, so each
    // side has at least one paragraph.
    Paragraph before{split.alignment, {}};
    Paragraph after{split.alignment, {}};
    std::size_t runStart = 0;
    for (const Run& run : split.runs) {
        // An object has the same start and end here. A text run that ends at the cut goes left,
        // while an object standing at the cut goes right. Cutting "abcd" at 1 gives "a" and "bcd",
        // both in the run's format.
        const std::size_t runEnd = runStart + run.text.size();
        if (run.isObject()) {
            (runStart < at.offset ? before : after).runs.push_back(run);
        } else if (runEnd <= at.offset) {
            before.runs.push_back(run);
        } else if (runStart >= at.offset) {
            after.runs.push_back(run);
        } else {
            before.runs.push_back({run.format, run.text.substr(0, at.offset - runStart), {}});
            after.runs.push_back({run.format, run.text.substr(at.offset - runStart), {}});
        }
        runStart = runEnd;
    }
    left.paragraphs.push_back(std::move(before));
    right.paragraphs.insert(right.paragraphs.begin(), std::move(after));
    return {std::move(left), std::move(right)};
}

// Appends `tail`; its first paragraph joins the last one of `head`, which
// keeps its alignment.
void append(Document& head, Document tail)
{
    // This reference must not be used after the last statement, which may reallocate the
    // paragraphs.
    Paragraph& joint = head.paragraphs.back();
    for (Run& run : tail.paragraphs.front().runs)
        joint.runs.push_back(std::move(run));
    // The runs meeting at the seam may have one format and are joined here. Only this paragraph
    // needs it, as the others are moved over unchanged.
    normalise(joint);
    std::move(tail.paragraphs.begin() + 1, tail.paragraphs.end(), std::back_inserter(head.paragraphs));
}

// Calls `change` on the format of every piece of text inside `range`,
// splitting runs at its ends.
template <typename Change>
void changeFormat(Document& document, TextRange range, Change change)
{
    // Clamping also keeps the end from lying before the start.
    range = clamped(document, range);
    std::size_t position = 0;
    for (Paragraph& paragraph : document.paragraphs) {
        std::vector<Run> runs;
        for (Run& run : paragraph.runs) {
            const std::size_t runStart = position;
            const std::size_t runEnd = position + run.text.size();
            position = runEnd;
            const std::size_t from = std::max(runStart, range.start);
            const std::size_t to = std::min(runEnd, range.end);
            // Untouched runs and objects move over whole.
            if (run.isObject() || from >= to) {
                runs.push_back(std::move(run));
                continue;
            }
            // The run is cut into the parts before, inside and after the range: "abcdef" at
            // position 0 with range {2, 4} gives "ab", "cd" and "ef". Either outer part may be
            // empty; normalise removes it.
            runs.push_back({run.format, run.text.substr(0, from - runStart), {}});
            runs.push_back({run.format, run.text.substr(from - runStart, to - from), {}});
            // Has to come before the third part is added, while the middle one is still last.
            change(runs.back().format);
            runs.push_back({run.format, run.text.substr(to - runStart), {}});
        }
        paragraph.runs = std::move(runs);
        normalise(paragraph);
        ++position; // the paragraph break
    }
}

// The first and last paragraph `range` touches.
std::pair<std::size_t, std::size_t> touchedParagraphs(const Document& document, TextRange range)
{
    range = clamped(document, range);
    const std::size_t first = locate(document, range.start).paragraph;
    // The last byte in the range decides, not its end. In "ab" and "cd", range {0, 3} ends just
    // after the break and touches only the first paragraph.
    return {first, range.empty() ? first : locate(document, range.end - 1).paragraph};
}

} // namespace

void normalise(Paragraph& paragraph)
{
    std::vector<Run> runs;
    for (Run& run : paragraph.runs) {
        if (!run.isObject() && run.text.empty())
            continue;
        // An object between two text runs keeps them apart even when their formats match.
        if (!run.isObject() && !runs.empty() && !runs.back().isObject() && runs.back().format == run.format)
            runs.back().text += run.text;
        else
            runs.push_back(std::move(run));
    }
    paragraph.runs = std::move(runs);
}

std::string plainText(const Document& document)
{
    std::string text;
    for (const Paragraph& paragraph : document.paragraphs) {
        // The address comparison puts a break between paragraphs but none before the first.
        if (&paragraph != &document.paragraphs.front())
            text += '\n';
        for (const Run& run : paragraph.runs)
            text += run.text;
    }
    // One byte replaces one byte, so positions still match.
    std::replace(text.begin(), text.end(), '\v', '\n');
    return text;
}

std::size_t textLength(const Document& document)
{
    // One break lies between each two neighbouring paragraphs. Without any paragraph this unsigned
    // value would wrap.
    std::size_t length = document.paragraphs.size() - 1;
    for (const Paragraph& paragraph : document.paragraphs)
        length += paragraphLength(paragraph);
    return length;
}

bool isEmpty(const Document& document)
{
    // Looks for runs, not for text: an empty text run that normalise has not removed counts as
    // content.
    return std::all_of(document.paragraphs.begin(), document.paragraphs.end(),
        [](const Paragraph& paragraph) { return paragraph.runs.empty(); });
}

void setPlainText(Document& document, std::string_view text, const CharFormat& format)
{
    // Has to be read before the paragraphs are replaced.
    const Alignment alignment = document.paragraphs.front().alignment;
    document.paragraphs.assign(1, Paragraph{alignment, {}});
    std::size_t lineStart = 0;
    // The loop goes one step past the text so that the last line is stored too. "a\r\n" gives a
    // paragraph "a" and an empty one after it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != '\r' && text[i] != '\n')
            continue;
        if (i > lineStart)
            document.paragraphs.back().runs.push_back({format, std::string(text.substr(lineStart, i - lineStart)), {}});
        if (end)
            break;
        // Steps over the line feed so that the pair ends one line, not two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        lineStart = i + 1;
        document.paragraphs.push_back(Paragraph{alignment, {}});
    }
}

void setEffect(Document& document, TextRange range, Effect effect, bool on)
{
    changeFormat(document, range, [&](CharFormat& format) {
        format.effects = static_cast<std::uint8_t>(on ? format.effects | effect : format.effects & ~effect);
    });
}

void setFace(Document& document, TextRange range, const std::string& face, std::uint8_t charset,
    std::uint8_t pitchAndFamily)
{
    changeFormat(document, range, [&](CharFormat& format) {
        format.face = face;
        format.charset = charset;
        format.pitchAndFamily = pitchAndFamily;
    });
}

void setSizeTwips(Document& document, TextRange range, int sizeTwips)
{
    changeFormat(document, range, [&](CharFormat& format) { format.sizeTwips = sizeTwips; });
}

void setColour(Document& document, TextRange range, std::uint32_t colour)
{
    changeFormat(document, range, [&](CharFormat& format) { format.colour = colour; });
}

void setAlignment(Document& document, TextRange range, Alignment alignment)
{
    // Both indexes are inclusive, so at least one paragraph changes.
    const auto [first, last] = touchedParagraphs(document, range);
    for (std::size_t i = first; i <= last; ++i)
        document.paragraphs[i].alignment = alignment;
}

std::optional<CharFormat> formatAt(const Document& document, std::size_t position)
{
    const Location at = locate(document, std::min(position, textLength(document)));
    std::size_t runEnd = 0;
    const Run* first = nullptr;
    for (const Run& run : document.paragraphs[at.paragraph].runs) {
        if (run.isObject())
            continue;
        if (first == nullptr)
            first = &run;
        runEnd += run.text.size();
        // At the border of two runs the left one wins: with bold "ab" before plain "cd", position
        // 2 gives bold and 3 gives plain.
        if (at.offset > 0 && at.offset <= runEnd)
            return run.format;
    }
    // Reached at the start of a paragraph or when it has no text.
    return first == nullptr ? std::nullopt : std::optional<CharFormat>(first->format);
}

std::uint8_t commonEffects(const Document& document, TextRange range)
{
    range = clamped(document, range);
    // Starts with all effects set; each run in the range can only take bits away.
    std::uint8_t effects = Bold | Italic | Underline;
    bool anyText = false;
    std::size_t position = 0;
    for (const Paragraph& paragraph : document.paragraphs) {
        for (const Run& run : paragraph.runs) {
            const std::size_t runStart = position;
            position += run.text.size();
            if (!run.isObject() && std::max(runStart, range.start) < std::min(position, range.end)) {
                effects &= run.format.effects;
                anyText = true;
            }
        }
        ++position;
    }
    if (anyText)
        return effects;
    // The range is empty or covers only paragraph breaks.
    const std::optional<CharFormat> format = formatAt(document, range.start);
    return format ? format->effects : 0;
}

std::optional<Alignment> commonAlignment(const Document& document, TextRange range)
{
    const auto [first, last] = touchedParagraphs(document, range);
    const Alignment alignment = document.paragraphs[first].alignment;
    for (std::size_t i = first + 1; i <= last; ++i) {
        if (document.paragraphs[i].alignment != alignment)
            return std::nullopt;
    }
    return alignment;
}

Document extract(const Document& document, TextRange range)
{
    range = clamped(document, range);
    Document part = splitAt(document, range.start).second;
    // At the end of the text there is no second cut, as it would send objects standing there to
    // the right and lose them. Otherwise the end is counted from the start of the part: {3, 7}
    // cuts it at 4.
    if (range.end < textLength(document))
        part = splitAt(part, range.end - range.start).first;
    return part;
}

TextRange replace(Document& document, TextRange range, const Document& inserted)
{
    range = clamped(document, range);
    auto [result, rest] = splitAt(document, range.start);
    // Three cases follow. A range ending inside the text keeps what lies behind it. An empty range
    // at the very end keeps the rest, which may hold objects there. A filled range reaching the
    // end leaves this as one empty paragraph, so those objects go.
    Document after;
    if (range.end < textLength(document))
        after = splitAt(rest, range.end - range.start).second;
    else if (range.empty())
        after = std::move(rest);
    append(result, inserted);
    // The text behind the range joins the last inserted paragraph and so takes the alignment of
    // the paragraph it lands in.
    append(result, std::move(after));
    document = std::move(result);
    // Joining paragraphs adds no break, so the inserted length holds: three positions put at 5
    // return {5, 8}.
    return {range.start, range.start + textLength(inserted)};
}

} // namespace platform::rtf
