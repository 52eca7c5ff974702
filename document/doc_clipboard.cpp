// The score clipboard: the private format's blocks, what the system
// clipboard offers, and the plan of a paste. Everything a paste could fail on
// is found by the plan, so a paste either happens whole or leaves the
// document as it was.
#include "document/doc_clipboard.h"

#include "model/element_views.h"
#include "model/text_edit.h"
#include "platform/rtf_reader.h"

#include <algorithm>

namespace {

// A pasted rich text: 100 mm by 50 mm, shape 1 (text through the music).
constexpr std::int32_t kRichTextWidth = 10000;
constexpr std::int32_t kRichTextHeight = 5000;
constexpr std::int32_t kRichTextShape = 1;

// The writer refuses a document with any element or end beyond the last tick
// a file holds, so nothing is pasted past it.
constexpr std::int64_t kMaxTick = CMIDIfile::MaxTick;

// The low byte goes first whatever the byte order of the machine: 20 is written as the bytes 20,
// 0, 0, 0. Signed ticks arrive cast to unsigned and get their sign back when ReadHeader casts the
// word again.
void appendWord(std::vector<std::uint8_t>& out, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(word >> shift));
}

// Needs four bytes from `offset` on and does not check for them; ReadHeader compares the block's
// size with HeaderSize first. The cast before the shift keeps a top byte of 128 or more out of the
// sign bit of an int.
std::uint32_t wordAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return word;
}

// The order of the words is the format: ReadHeader finds them again at the byte offsets 0, 8, 12
// and 16. Five words of four bytes make up HeaderSize, so a word added here would have to change
// that constant too.
std::vector<std::uint8_t> encodeHeader(const CDocClipboard::SBlockHeader& header)
{
    std::vector<std::uint8_t> out;
    appendWord(out, CDocClipboard::HeaderSize);
    appendWord(out, 0); // reserved
    appendWord(out, static_cast<std::uint32_t>(header.mode));
    appendWord(out, static_cast<std::uint32_t>(header.rangeStart));
    appendWord(out, static_cast<std::uint32_t>(header.rangeEnd));
    return out;
}

// The score writer's mode for each selection mode; -1 for none.
int writeModeOf(int selectionMode)
{
    switch (selectionMode) {
    case tn_select::All: return CMIDIfile::WriteDocument;
    case tn_select::Parts: return CMIDIfile::WriteSelectedParts;
    case tn_select::Elements: return CMIDIfile::WriteSelectedElements;
    case tn_select::Range: return CMIDIfile::WriteTimeRange;
    default: return -1;
    }
}

// Sets the score's write range for one write and puts the old one back.
class ScopedWriteRange {
public:
    // The initializers take the old range before the body overwrites it.
    ScopedWriteRange(CMIDIfile& score, std::int32_t start, std::int32_t end)
        : score_(score), start_(score.rangeStart), end_(score.rangeEnd)
    {
        score.rangeStart = start;
        score.rangeEnd = end;
    }
    // Also runs when the writer throws, so a failed copy leaves the score with its own range.
    ~ScopedWriteRange()
    {
        score_.rangeStart = start_;
        score_.rangeEnd = end_;
    }
    ScopedWriteRange(const ScopedWriteRange&) = delete;
    ScopedWriteRange& operator=(const ScopedWriteRange&) = delete;

private:
    CMIDIfile& score_;
    std::int32_t start_;
    std::int32_t end_;
};

// Takes the bytes up to the first zero, or all of them when there is none, so a text that begins
// with a zero comes out empty.
std::string plainTextOf(const std::vector<std::uint8_t>& bytes)
{
    std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// Null when the format cannot be read or leaves no content after parsing; ReadOfferedText then
// turns to the plain text.
std::unique_ptr<CMIDIevent> richTextElement(platform::Clipboard& clipboard)
{
    const auto rtf = clipboard.read(platform::ClipboardRichText, platform::rtf::kMaxRtfBytes);
    if (!rtf)
        return nullptr;
    auto element = std::make_unique<CMIDIevent>(tn_type::RichText);
    auto* edit = dynamic_cast<CED_TextEdit*>(element->GetExtraData(tn_type::RichText));
    if (edit == nullptr)
        return nullptr;
    edit->PasteRichText({reinterpret_cast<const char*>(rtf->data()), rtf->size()});
    if (platform::rtf::isEmpty(edit->GetContent()))
        return nullptr;
    const RichTextView block = AsRichText(*element);
    block.SetWidth(kRichTextWidth);
    block.SetHeight(kRichTextHeight);
    block.SetShape(kRichTextShape);
    element->ndata = 3;
    return element;
}

std::unique_ptr<CMIDIevent> plainTextElement(platform::Clipboard& clipboard)
{
    const auto bytes = clipboard.read(platform::ClipboardText, CDocClipboard::MaxPlainText);
    if (!bytes)
        return nullptr;
    std::string text = plainTextOf(*bytes);
    if (text.empty())
        return nullptr;
    auto element = std::make_unique<CMIDIevent>(tn_type::Text);
    element->text = std::move(text);
    return element;
}

// The part must hold an element, since front() of an empty list is undefined; PlanPaste asks only
// for parts in `holding`. The first element is the earliest because a part keeps its elements in
// time order.
int firstTime(const CMIDItrack& part)
{
    return part.GetElements().front()->time;
}

// The furthest tick any part reaches: its end, or an element's time or end.
std::int64_t extentOf(const CMIDIfile& score)
{
    // Summed in 64 bits, because a time plus a duration can pass the 32-bit range. A part that
    // ends at 1000 with an element at 990 lasting 50 reaches 1040.
    std::int64_t extent = 0;
    for (const auto& part : score.parts) {
        extent = std::max<std::int64_t>(extent, part->end);
        for (const auto& e : part->GetElements())
            extent = std::max({extent, static_cast<std::int64_t>(e->time),
                static_cast<std::int64_t>(e->time) + e->duration});
    }
    return extent;
}

} // namespace

CDocClipboard::CDocClipboard(CMIDIfile& score, const CDocSelection& selection)
    : score_(score), selection_(selection)
{
}

std::vector<std::uint8_t> CDocClipboard::WriteBlock()
{
    const int writeMode = writeModeOf(selection_.GetMode());
    if (writeMode < 0)
        return {};
    // The header has to come first and complete, because ReadScore skips exactly HeaderSize bytes
    // to find the score. It carries the range in each mode, also where the body does not depend on
    // it.
    std::vector<std::uint8_t> block
        = encodeHeader({selection_.GetMode(), selection_.GetRangeStart(), selection_.GetRangeEnd()});
    // Only the time-range mode writes by the range.
    const ScopedWriteRange range(score_, selection_.GetRangeStart(), selection_.GetRangeEnd());
    const std::vector<std::uint8_t> body = score_.WriteToBytes(writeMode);
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

bool CDocClipboard::CopySelection()
{
    // Refusing an empty selection here keeps an empty block from replacing what the clipboard
    // holds.
    if (clipboard_ == nullptr || selection_.GetMode() == tn_select::None)
        return false;
    // Built in full before the clipboard is touched, so an exception from the writer leaves the
    // old contents there.
    std::vector<std::uint8_t> block = WriteBlock();
    return clipboard_->setFormats({{std::string(FormatName), std::move(block)}});
}

bool CDocClipboard::IsReachable() const
{
    return clipboard_ != nullptr && clipboard_->isAvailable();
}

bool CDocClipboard::CanPaste() const
{
    // IsReachable comes first because it also rules out the null pointer that the calls after it
    // would follow.
    return IsReachable() && (clipboard_->hasFormat(FormatName) || clipboard_->hasFormat(platform::ClipboardText));
}

bool CDocClipboard::OffersBlock() const
{
    return IsReachable() && clipboard_->hasFormat(FormatName);
}

std::optional<std::vector<std::uint8_t>> CDocClipboard::ReadOfferedBlock() const
{
    if (!IsReachable())
        return std::nullopt;
    // One byte more than is read, so that a longer block shows.
    auto block = clipboard_->read(FormatName, MaxBlock + 1);
    // A block of exactly MaxBlock bytes passes. A longer one is refused whole, since a cut score
    // would not read completely anyway.
    if (!block || block->size() > MaxBlock)
        return std::nullopt;
    return block;
}

std::unique_ptr<CMIDIevent> CDocClipboard::ReadOfferedText() const
{
    if (!IsReachable())
        return nullptr;
    std::unique_ptr<CMIDIevent> element;
    if (clipboard_->hasFormat(platform::ClipboardRichText))
        element = richTextElement(*clipboard_);
    // Rich text without any content is taken as not there.
    if (!element && clipboard_->hasFormat(platform::ClipboardText))
        element = plainTextElement(*clipboard_);
    return element;
}

std::optional<CDocClipboard::SBlockHeader> CDocClipboard::ReadHeader(std::span<const std::uint8_t> block)
{
    // Has to precede the first wordAt, which reads without a bounds check.
    if (block.size() < HeaderSize)
        return std::nullopt;
    const std::uint32_t headerSize = wordAt(block, 0);
    const std::uint32_t mode = wordAt(block, 8);
    // The mode is still unsigned here, so a negative one shows as a huge number and fails the
    // upper bound. Modes below All get through and are refused by PlanPaste.
    if (headerSize != HeaderSize || mode > tn_select::Range)
        return std::nullopt;
    SBlockHeader header;
    header.mode = static_cast<int>(mode);
    header.rangeStart = static_cast<std::int32_t>(wordAt(block, 12));
    header.rangeEnd = static_cast<std::int32_t>(wordAt(block, 16));
    // The range is checked for the Range mode alone, the one mode in which PlanPaste uses it.
    // Equal start and end are accepted and insert no time.
    if (header.mode == tn_select::Range && (header.rangeStart < 0 || header.rangeEnd < header.rangeStart))
        return std::nullopt;
    return header;
}

bool CDocClipboard::ReadScore(std::span<const std::uint8_t> block, CMIDIfile& score)
{
    // Three conditions in order: the read succeeded, its report has no complaint, and there is a
    // part to paste. The block must be at least HeaderSize long for subspan to be valid.
    return score.Read(block.subspan(HeaderSize)) == CMIDIfile::ReadOk && score.GetReadReport().ok()
        && score.GetPartCount() > 0;
}

std::int64_t CDocClipboard::SPastePlan::PastedTime(const CMIDIevent& element) const
{
    // With tick 4800 and baseTick 960, an element at 1200 lands on 5040 and one at 900 on 4800.
    // The result stays in 64 bits so that PlanPaste can compare it with the last tick before
    // anyone narrows it. Outside the Elements mode baseTick is 0 and times just move by `tick`.
    return tick + std::max<std::int64_t>(0, static_cast<std::int64_t>(element.time) - baseTick);
}

// Changes neither score; CTirvonDoc::Paste starts editing only once it has a plan, which is why
// each refusal belongs here.
std::optional<CDocClipboard::SPastePlan> CDocClipboard::PlanPaste(const CMIDIfile& source,
    const CDocSelection& sourceSelection, const CMIDIfile& target, std::int32_t tick, int partIndex)
{
    const int mode = sourceSelection.GetMode();
    if (mode < tn_select::All || mode > tn_select::Range || target.GetPartCount() == 0)
        return std::nullopt;
    const bool differentCounts = source.GetPartCount() != target.GetPartCount();
    SPastePlan plan;
    plan.tick = tick;
    plan.movesParts = mode == tn_select::Parts;

    std::vector<int> holding;
    // When parts go over whole, only part 0 is merged element by element, so the others are not
    // looked at.
    for (int i = 0; i < (plan.movesParts ? 1 : source.GetPartCount()); ++i) {
        if (source.GetPart(i)->GetSize() > 0)
            holding.push_back(i);
    }
    plan.targets.assign(static_cast<std::size_t>(source.GetPartCount()), std::nullopt);
    if (mode == tn_select::Elements && holding.size() == 1) {
        // A negative partIndex means the same index the elements had in their source, which the
        // target may not have; hence the check that follows.
        const int into = partIndex >= 0 ? partIndex : holding.front();
        if (target.GetPart(into) == nullptr)
            return std::nullopt;
        plan.targets[static_cast<std::size_t>(holding.front())] = into;
    } else {
        // Part 0 goes into part 0. The others keep their index only if both scores have equally
        // many parts: three parts pasted into a score of five give 0, NewPart, NewPart, while
        // three into three give 0, 1, 2.
        for (const int i : holding)
            plan.targets[static_cast<std::size_t>(i)] = i != 0 && differentCounts ? SPastePlan::NewPart : i;
    }
    // Several parts keep their distance in time: the earliest of their first
    // elements lands on the paste tick.
    if (mode == tn_select::Elements && !holding.empty()) {
        plan.baseTick = firstTime(*source.GetPart(holding.front()));
        for (const int i : holding)
            plan.baseTick = std::min(plan.baseTick, firstTime(*source.GetPart(i)));
    }
    if (mode == tn_select::Range) {
        const std::int64_t length
            = static_cast<std::int64_t>(sourceSelection.GetRangeEnd()) - sourceSelection.GetRangeStart();
        // The insertion can push the furthest tick of the target back by the whole length: an
        // extent of 10000 and a length of 1920 need 11920 to be within the limit.
        if (length > 0 && extentOf(target) + length > kMaxTick)
            return std::nullopt;
        plan.insertedTime = static_cast<std::int32_t>(std::max<std::int64_t>(length, 0));
    }
    const bool movesAnyPart = plan.movesParts && source.GetPartCount() > 1;
    // Empty parts do not make a paste empty: whole parts to move, or a silent range whose time is
    // inserted, are enough.
    if (holding.empty() && !movesAnyPart && plan.insertedTime == 0)
        return std::nullopt;
    for (const int i : holding) {
        for (const auto& e : source.GetPart(i)->GetElements()) {
            // A negative duration counts as 0, so it cannot hide a start beyond the last tick.
            if (plan.PastedTime(*e) + std::max(e->duration, 0) > kMaxTick)
                return std::nullopt;
        }
    }
    return plan;
}
