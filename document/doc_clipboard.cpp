// Copying the selection to the clipboard in the private format, and reading
// what the clipboard offers into a clipboard document: a score fragment, rich
// text or plain text. The clipboard is outside input, so every block is
// checked before anything is made of it.
#include "document/tirvon_doc.h"

#include "model/element_views.h"
#include "model/text_edit.h"
#include "platform/byte_io.h"
#include "platform/errors.h"
#include "platform/prompts.h"
#include "platform/rtf_reader.h"

#include <algorithm>
#include <new>
#include <optional>
#include <span>

namespace {

constexpr std::string_view kCannotAttach = "Cannot attach to clipboard";

// A pasted rich text: 100 mm by 50 mm, shape 1 (text through the music).
constexpr std::int32_t kRichTextWidth = 10000;
constexpr std::int32_t kRichTextHeight = 5000;
constexpr std::int32_t kRichTextShape = 1;

struct SClipboardHeader {
    std::uint32_t headerSize = CTirvonDoc::ClipboardHeaderSize;
    std::uint32_t reserved = 0;
    std::uint32_t mode = 0;
    std::int32_t rangeStart = 0;
    std::int32_t rangeEnd = 0;
};

void appendWord(std::vector<std::uint8_t>& out, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(word >> shift));
}

std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return word;
}

std::vector<std::uint8_t> encodeHeader(const SClipboardHeader& header)
{
    std::vector<std::uint8_t> out;
    appendWord(out, header.headerSize);
    appendWord(out, header.reserved);
    appendWord(out, header.mode);
    appendWord(out, static_cast<std::uint32_t>(header.rangeStart));
    appendWord(out, static_cast<std::uint32_t>(header.rangeEnd));
    return out;
}

// The header of a block, when it is one the program wrote: the reserved word
// is not looked at.
std::optional<SClipboardHeader> decodeHeader(const std::vector<std::uint8_t>& block)
{
    if (block.size() < CTirvonDoc::ClipboardHeaderSize)
        return std::nullopt;
    SClipboardHeader header;
    header.headerSize = wordAt(block, 0);
    header.mode = wordAt(block, 8);
    header.rangeStart = static_cast<std::int32_t>(wordAt(block, 12));
    header.rangeEnd = static_cast<std::int32_t>(wordAt(block, 16));
    if (header.headerSize != CTirvonDoc::ClipboardHeaderSize || header.mode > tn_select::Range)
        return std::nullopt;
    if (header.mode == tn_select::Range && (header.rangeStart < 0 || header.rangeEnd < header.rangeStart))
        return std::nullopt;
    return header;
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
    ScopedWriteRange(CMIDIfile& score, std::int32_t start, std::int32_t end)
        : score_(score), start_(score.rangeStart), end_(score.rangeEnd)
    {
        score.rangeStart = start;
        score.rangeEnd = end;
    }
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

std::string plainTextOf(const std::vector<std::uint8_t>& bytes)
{
    std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

} // namespace

std::vector<std::uint8_t> CTirvonDoc::WriteClipboardBlock()
{
    const int writeMode = writeModeOf(selection_.GetMode());
    if (writeMode < 0)
        return {};
    SClipboardHeader header;
    header.mode = static_cast<std::uint32_t>(selection_.GetMode());
    header.rangeStart = selection_.GetRangeStart();
    header.rangeEnd = selection_.GetRangeEnd();
    std::vector<std::uint8_t> block = encodeHeader(header);
    // Only the time-range mode writes by the range.
    const ScopedWriteRange range(score_, selection_.GetRangeStart(), selection_.GetRangeEnd());
    const std::vector<std::uint8_t> body = score_.WriteToBytes(writeMode);
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

bool CTirvonDoc::CopySelection()
{
    if (clipboard_ == nullptr || selection_.GetMode() == tn_select::None)
        return false;
    std::vector<std::uint8_t> block = WriteClipboardBlock();
    return clipboard_->setFormats({{std::string(ClipboardFormatName), std::move(block)}});
}

bool CTirvonDoc::CanPaste() const
{
    return clipboard_ != nullptr && clipboard_->isAvailable()
        && (clipboard_->hasFormat(ClipboardFormatName) || clipboard_->hasFormat(platform::ClipboardText));
}

std::unique_ptr<CTirvonDoc> CTirvonDoc::ReadClipboard(ClipboardStatus* status)
{
    ClipboardStatus ignored = ClipboardStatus::Nothing;
    ClipboardStatus& result = status != nullptr ? *status : ignored;
    if (clipboard_ == nullptr || !clipboard_->isAvailable()) {
        result = ClipboardStatus::Unreachable;
        services_.prompts.show(kCannotAttach, platform::PromptIcon::Warning);
        return nullptr;
    }
    std::unique_ptr<CTirvonDoc> document;
    if (clipboard_->hasFormat(ClipboardFormatName)) {
        // One byte more than is read, so that a longer block shows.
        const auto block = clipboard_->read(ClipboardFormatName, MaxClipboardBlock + 1);
        if (block && block->size() <= MaxClipboardBlock)
            document = ReadClipboardBlock(*block);
        result = document ? ClipboardStatus::Read : ClipboardStatus::Damaged;
        return document;
    }
    if (clipboard_->hasFormat(platform::ClipboardRichText))
        document = ReadRichTextClipboard();
    // Rich text without any content is taken as not there.
    if (!document && clipboard_->hasFormat(platform::ClipboardText))
        document = ReadPlainTextClipboard();
    result = document ? ClipboardStatus::Read : ClipboardStatus::Nothing;
    return document;
}

std::unique_ptr<CTirvonDoc> CTirvonDoc::ReadClipboardBlock(const std::vector<std::uint8_t>& block) const
{
    const std::optional<SClipboardHeader> header = decodeHeader(block);
    if (!header)
        return nullptr;
    auto document = std::make_unique<CTirvonDoc>(services_);
    try {
        CMIDIfile& score = document->score_;
        const auto body = std::span(block).subspan(ClipboardHeaderSize);
        if (score.Read(body) != CMIDIfile::ReadOk || !score.GetReadReport().ok() || score.GetPartCount() == 0)
            return nullptr;
        for (int i = 0; i < score.GetPartCount(); ++i)
            document->NormalizeTrack(i);
        document->ValidatePartStaffs();
    } catch (const platform::FileError&) {
        return nullptr;
    } catch (const platform::InvalidArgumentError&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    document->selection_.Set(static_cast<int>(header->mode), header->rangeStart, header->rangeEnd);
    return document;
}

std::unique_ptr<CTirvonDoc> CTirvonDoc::MakeClipboardDocument(std::unique_ptr<CMIDIevent> element) const
{
    auto document = std::make_unique<CTirvonDoc>(services_);
    auto part = std::make_unique<CMIDItrack>();
    part->InsertAt(0, std::move(element));
    document->score_.parts.push_back(std::move(part));
    document->selection_.SetMode(tn_select::Parts);
    return document;
}

std::unique_ptr<CTirvonDoc> CTirvonDoc::ReadRichTextClipboard() const
{
    const auto rtf = clipboard_->read(platform::ClipboardRichText, platform::rtf::kMaxRtfBytes);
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
    return MakeClipboardDocument(std::move(element));
}

std::unique_ptr<CTirvonDoc> CTirvonDoc::ReadPlainTextClipboard() const
{
    const auto bytes = clipboard_->read(platform::ClipboardText, MaxPastedPlainText);
    if (!bytes)
        return nullptr;
    std::string text = plainTextOf(*bytes);
    if (text.empty())
        return nullptr;
    auto element = std::make_unique<CMIDIevent>(tn_type::Text);
    element->text = std::move(text);
    return MakeClipboardDocument(std::move(element));
}
