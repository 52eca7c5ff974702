/*
 * Edits a rich text in memory and stores it in an element's "rtf" attribute as an escaped RTF
 * stream. Edits to the content get the document from BeginEdit, which first records an undo step,
 * so a command should call it once and only when it will change something. Loading and undoing
 * replace the content without recording a step. With nothing selected, the font and effect
 * commands change only the insertion format, which pasted plain text then takes on. Selection
 * bounds are kept ordered and within the text, so whatever may shorten the text has to adjust
 * them.
 */
#include "model/text_edit.h"

#include "model/element.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace rtf = platform::rtf;

namespace {

constexpr char kEscape = '%';
// Moves an escaped byte into printable ASCII: a zero byte is stored as "% " and "%" (37) as "%E"
// (69).
constexpr unsigned kEscapeOffset = 32;
constexpr int kTwipsPerInch = 1440;
constexpr int kHundredthsMmPerInch = 2540;
constexpr int kNormalWeight = 400;
// Only a bold bit is kept, not the weight: 600 is above normal, so it is stored as bold and read
// back as 700.
constexpr int kBoldWeight = 700;
const std::string kRtfKey = "rtf";

// |value × 1440 / divisor| in integer arithmetic, truncated, at most the
// largest size the text holds.
int toTwips(int value, int divisor)
{
    // The product is widened first so it cannot overflow an int, and a divisor below 1 counts as 1
    // to avoid dividing by zero. The sign is dropped because font heights may be negative: -16 at
    // 96 pixels per inch gives 240 twips.
    const long long twips = std::llabs(static_cast<long long>(value) * kTwipsPerInch / std::max(divisor, 1));
    // Limited before the cast, so the narrowing to int cannot change the value.
    return static_cast<int>(std::min<long long>(twips, rtf::kMaxSizeTwips));
}

// Fields not set here, such as the colour, keep their values in `format`.
void applyFont(rtf::CharFormat& format, const TextFont& font, int sizeTwips)
{
    format.face = font.face;
    format.charset = font.charset;
    format.pitchAndFamily = font.pitchAndFamily;
    format.sizeTwips = sizeTwips;
    const auto set = [&](rtf::Effect effect, bool on) {
        format.effects = static_cast<std::uint8_t>(on ? format.effects | effect : format.effects & ~effect);
    };
    set(rtf::Bold, font.weight > kNormalWeight);
    set(rtf::Italic, font.italic);
    set(rtf::Underline, font.underline);
}

} // namespace

std::string EscapeRtfAttribute(std::string_view stream)
{
    std::string stored;
    stored.reserve(stream.size());
    for (const char c : stream) {
        // The escape character must be escaped too, or UnescapeRtfAttribute would take a plain "%"
        // for the start of a pair.
        if (c == '\0' || c == kEscape) {
            stored += kEscape;
            stored += static_cast<char>(static_cast<unsigned char>(c) + kEscapeOffset);
        } else {
            stored += c;
        }
    }
    return stored;
}

std::string UnescapeRtfAttribute(std::string_view stored)
{
    std::string stream;
    stream.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != kEscape) {
            stream += stored[i];
            continue;
        }
        // An escape character at the very end has no partner and is dropped.
        if (++i == stored.size())
            break;
        const auto byte = static_cast<unsigned char>(stored[i]);
        // A byte below 32 after "%" is kept as it is, since subtracting the offset would wrap it
        // round.
        stream += static_cast<char>(byte < kEscapeOffset ? byte : byte - kEscapeOffset);
    }
    return stream;
}

void CED_TextEdit::SaveToEvent(CMIDIevent& element)
{
    SaveRtf(element);
}

void CED_TextEdit::LoadFromEvent(const CMIDIevent& element)
{
    LoadRtf(element);
}

std::size_t CED_TextEdit::SaveRtf(CMIDIevent& element)
{
    const std::string stream = text_.save();
    // Without text the attribute is removed, so no old stream stays behind in the element.
    if (stream.empty()) {
        element.attributes.erase(kRtfKey);
        return 0;
    }
    std::string& stored = element.attributes[kRtfKey];
    stored = EscapeRtfAttribute(stream);
    return stored.size();
}

std::size_t CED_TextEdit::LoadRtf(const CMIDIevent& element)
{
    const auto it = element.attributes.find(kRtfKey);
    // An element without the attribute leaves the current text, undo steps and selection
    // untouched.
    if (it == element.attributes.end())
        return 0;
    const rtf::RichText::LoadResult result = text_.load(UnescapeRtfAttribute(it->second));
    // The recorded steps belong to the replaced text, and the old selection could reach past the
    // end of the new one.
    undo_.clear();
    selection_ = {};
    if (const std::optional<rtf::CharFormat> format = rtf::formatAt(text_.document(), 0))
        insertionFormat_ = *format;
    // This comes from reading the unescaped stream, while SaveRtf returns the escaped length, so
    // the two can differ for the same text.
    return result.consumed;
}

std::string CED_TextEdit::GetPlainText() const
{
    return rtf::plainText(text_.document());
}

void CED_TextEdit::SetContent(rtf::Document content)
{
    // Makes sure that the stored document has at least one paragraph.
    if (content.paragraphs.empty())
        content.paragraphs.emplace_back();
    BeginEdit() = std::move(content);
    ClampSelection();
}

void CED_TextEdit::SetPlainText(std::string_view text)
{
    // Read before the text is replaced, so the new text keeps the format found at the start of the
    // old one.
    const rtf::CharFormat format = rtf::formatAt(text_.document(), 0).value_or(insertionFormat_);
    rtf::setPlainText(BeginEdit(), text, format);
    ClampSelection();
}

void CED_TextEdit::SetSelection(std::size_t start, std::size_t end)
{
    // The ends may come in either order: 7 and 3 give 3 to 7.
    selection_ = {std::min(start, end), std::max(start, end)};
    ClampSelection();
    if (!selection_.empty())
        return;
    // Placing the caret takes over the format found there, which discards effects toggled for an
    // earlier caret. A real selection returns above and leaves the insertion format alone.
    if (const std::optional<rtf::CharFormat> format = rtf::formatAt(text_.document(), selection_.start))
        insertionFormat_ = *format;
}

void CED_TextEdit::ClampSelection()
{
    const std::size_t length = rtf::textLength(text_.document());
    // The end is limited first and the start then against it, which keeps start <= end <= length:
    // 4 to 9 in a text of length 3 becomes 3 to 3.
    selection_.end = std::min(selection_.end, length);
    selection_.start = std::min(selection_.start, selection_.end);
}

rtf::Document& CED_TextEdit::BeginEdit()
{
    // At the limit the oldest step makes room, so the list does not grow past kMaxUndoSteps.
    if (undo_.size() == kMaxUndoSteps)
        undo_.erase(undo_.begin());
    // Taken before edit() hands out the document, so the step holds the content, edited flag and
    // selection from before the change.
    undo_.push_back({text_.document(), text_.edited(), selection_});
    return text_.edit();
}

void CED_TextEdit::Undo()
{
    if (undo_.empty())
        return;
    UndoStep step = std::move(undo_.back());
    undo_.pop_back();
    // The edited flag returns with the content. The step is gone afterwards, so there is no redo,
    // and the insertion format is not restored.
    text_.restore(std::move(step.content), step.modified);
    selection_ = step.selection;
}

rtf::CharFormat CED_TextEdit::GetSelectionFormat() const
{
    if (selection_.empty())
        return insertionFormat_;
    // Asks one position past the start, so 3 to 5 is asked at 4. Only that place counts, even if
    // the formats within the selection differ.
    return rtf::formatAt(text_.document(), selection_.start + 1).value_or(insertionFormat_);
}

std::uint8_t CED_TextEdit::GetSelectionEffects() const
{
    return selection_.empty() ? insertionFormat_.effects : rtf::commonEffects(text_.document(), selection_);
}

void CED_TextEdit::ToggleEffect(rtf::Effect effect)
{
    if (selection_.empty()) {
        // No text changes here, so no undo step is recorded.
        insertionFormat_.effects ^= effect;
        return;
    }
    // The effect is cleared only when the whole selection has it; a partly bold selection first
    // becomes bold throughout, and a second toggle clears it.
    const bool all = (rtf::commonEffects(text_.document(), selection_) & effect) != 0;
    rtf::setEffect(BeginEdit(), selection_, effect, !all);
}

void CED_TextEdit::Align(rtf::Alignment alignment)
{
    // Mixed alignments have no common value and so compare unequal, which applies the new one. An
    // alignment already in force records no undo step.
    if (rtf::commonAlignment(text_.document(), selection_) != alignment)
        rtf::setAlignment(BeginEdit(), selection_, alignment);
}

bool CED_TextEdit::OnCommand(int command)
{
    // True means the command was recognised, even if it changed nothing. CmdFont, CmdCopy and
    // CmdCut give false, so the caller has to carry them out.
    switch (command) {
    case CmdBold: ToggleEffect(rtf::Bold); return true;
    case CmdItalic: ToggleEffect(rtf::Italic); return true;
    case CmdUnderscore: ToggleEffect(rtf::Underline); return true;
    case CmdAlignLeft: Align(rtf::Alignment::Left); return true;
    case CmdAlignCenter: Align(rtf::Alignment::Centre); return true;
    case CmdAlignRight: Align(rtf::Alignment::Right); return true;
    case CmdUndo: Undo(); return true;
    default: return false;
    }
}

std::optional<CED_TextEdit::CommandState> CED_TextEdit::GetCommandState(int command) const
{
    const auto effect = [&](rtf::Effect bit) { return CommandState{true, (GetSelectionEffects() & bit) != 0}; };
    const auto alignment = [&](rtf::Alignment wanted) {
        return CommandState{true, rtf::commonAlignment(text_.document(), selection_) == wanted};
    };
    switch (command) {
    case CmdBold: return effect(rtf::Bold);
    case CmdItalic: return effect(rtf::Italic);
    case CmdUnderscore: return effect(rtf::Underline);
    case CmdAlignLeft: return alignment(rtf::Alignment::Left);
    case CmdAlignCenter: return alignment(rtf::Alignment::Centre);
    case CmdAlignRight: return alignment(rtf::Alignment::Right);
    case CmdFont:
    case CmdCopy:
    case CmdCut:
    // These commands have no on or off state and get the default one; an empty result is left for
    // unknown commands.
    case CmdUndo: return CommandState{};
    default: return std::nullopt;
    }
}

CED_TextEdit::ClipboardData CED_TextEdit::CopySelection() const
{
    if (selection_.empty())
        return {};
    const rtf::Document part = rtf::extract(text_.document(), selection_);
    return {rtf::writeRtf(part), rtf::plainText(part)};
}

CED_TextEdit::ClipboardData CED_TextEdit::CutSelection()
{
    // Copied first, because the replacement changes both the text and the selection.
    ClipboardData cut = CopySelection();
    // Without this check, cutting nothing would still record an undo step.
    if (!selection_.empty())
        ReplaceSelection(rtf::Document{});
    return cut;
}

void CED_TextEdit::ReplaceSelection(const rtf::Document& inserted)
{
    const rtf::TextRange placed = rtf::replace(BeginEdit(), selection_, inserted);
    // Leaves the caret behind the inserted text. The selection is set directly, not through
    // SetSelection, so the insertion format stays as it was.
    selection_ = {placed.end, placed.end};
}

void CED_TextEdit::PasteRichText(std::string_view rtfStream)
{
    const rtf::ReadResult read = rtf::readRtf(rtfStream);
    // A stream that yields no content leaves the selected text in place and records no undo step.
    if (!rtf::isEmpty(read.document))
        ReplaceSelection(read.document);
}

void CED_TextEdit::PastePlainText(std::string_view text)
{
    if (text.empty())
        return;
    // The pasted lines take the alignment of the paragraph they land in.
    rtf::Document inserted;
    // Only the start of the selection is asked, as a selection over differently aligned paragraphs
    // would have no common alignment.
    inserted.paragraphs.front().alignment = rtf::commonAlignment(text_.document(), {selection_.start, selection_.start})
                                                .value_or(rtf::Alignment::Left);
    rtf::setPlainText(inserted, text, GetSelectionFormat());
    ReplaceSelection(inserted);
}

CED_TextEdit::FontChoice CED_TextEdit::GetSelectionFont(int pixelsPerInch) const
{
    const rtf::CharFormat format = GetSelectionFormat();
    FontChoice choice;
    choice.font.face = format.face;
    choice.font.charset = format.charset;
    choice.font.pitchAndFamily = format.pitchAndFamily;
    // Negative, as Windows fonts give a character height: 240 twips at 96 pixels per inch becomes
    // -16. SetSelectionFont accepts it back because toTwips drops the sign.
    choice.font.height = static_cast<int>(-(static_cast<long long>(format.sizeTwips) * pixelsPerInch / kTwipsPerInch));
    choice.font.weight = (format.effects & rtf::Bold) != 0 ? kBoldWeight : kNormalWeight;
    choice.font.italic = (format.effects & rtf::Italic) != 0;
    choice.font.underline = (format.effects & rtf::Underline) != 0;
    choice.colour = format.colour;
    return choice;
}

void CED_TextEdit::SetSelectionFont(const FontChoice& choice, int pixelsPerInch)
{
    const int sizeTwips = toTwips(choice.font.height, pixelsPerInch);
    if (selection_.empty()) {
        applyFont(insertionFormat_, choice.font, sizeTwips);
        insertionFormat_.colour = choice.colour;
        return;
    }
    // One BeginEdit covers all the changes below, so a single Undo takes back the whole font
    // choice.
    rtf::Document& content = BeginEdit();
    rtf::setFace(content, selection_, choice.font.face, choice.font.charset, choice.font.pitchAndFamily);
    rtf::setSizeTwips(content, selection_, sizeTwips);
    rtf::setColour(content, selection_, choice.colour);
    rtf::setEffect(content, selection_, rtf::Bold, choice.font.weight > kNormalWeight);
    rtf::setEffect(content, selection_, rtf::Italic, choice.font.italic);
    rtf::setEffect(content, selection_, rtf::Underline, choice.font.underline);
}

void SetRichEditDefaultFont(CED_TextEdit& edit, const TextFont& font)
{
    // Starts from the current insertion format to keep its colour. Text already present is not
    // changed, and a later load or caret move may replace this format.
    rtf::CharFormat format = edit.GetInsertionFormat();
    // The height is in hundredths of a millimetre here, not pixels: 423 gives 239 twips, just
    // under 12 points.
    applyFont(format, font, toTwips(font.height, kHundredthsMmPerInch));
    edit.SetInsertionFormat(format);
}
