// The document's side of the score clipboard: the clipboard document made of
// what the clipboard offers, and merging one into the score at a tick.
#include "document/note_extent.h"
#include "document/part_settings.h"
#include "document/tirvon_doc.h"

#include "platform/errors.h"
#include "platform/prompts.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view kCannotAttach = "Cannot attach to clipboard";

// A history snapshot is a document's own past, never part of a fragment.
bool isPasted(const CMIDIevent& element)
{
    return element.TypeCode() != tn_type::HistorySnapshot;
}

} // namespace

std::unique_ptr<CTirvonDoc> CTirvonDoc::ReadClipboard(ClipboardStatus* status)
{
    // Lets the code below write a status whether or not the caller asked for one.
    ClipboardStatus ignored = ClipboardStatus::Nothing;
    ClipboardStatus& result = status != nullptr ? *status : ignored;
    if (!clipboard_.IsReachable()) {
        result = ClipboardStatus::Unreachable;
        services_.prompts.show(kCannotAttach, platform::PromptIcon::Warning);
        return nullptr;
    }
    std::unique_ptr<CTirvonDoc> document;
    // The private format takes precedence. A block that fails is reported as Damaged and does not
    // fall back to the text offered beside it.
    if (clipboard_.OffersBlock()) {
        if (const auto block = clipboard_.ReadOfferedBlock())
            document = ReadClipboardBlock(*block);
        result = document ? ClipboardStatus::Read : ClipboardStatus::Damaged;
        return document;
    }
    if (std::unique_ptr<CMIDIevent> text = clipboard_.ReadOfferedText()) {
        document = std::make_unique<CTirvonDoc>(services_);
        auto part = std::make_unique<CMIDItrack>();
        part->InsertAt(0, std::move(text));
        document->score_.parts.push_back(std::move(part));
        // With a single part, the Parts mode has no whole part to move, and PlanPaste sends the
        // text into part 0 of the target.
        document->selection_.SetMode(tn_select::Parts);
    }
    result = document ? ClipboardStatus::Read : ClipboardStatus::Nothing;
    return document;
}

std::unique_ptr<CTirvonDoc> CTirvonDoc::ReadClipboardBlock(const std::vector<std::uint8_t>& block) const
{
    // Comes before ReadScore, which skips the header without checking that it is there.
    const std::optional<CDocClipboard::SBlockHeader> header = CDocClipboard::ReadHeader(block);
    if (!header)
        return nullptr;
    auto document = std::make_unique<CTirvonDoc>(services_);
    // Bad data and a size too large for memory both end as null, which ReadClipboard reports as
    // Damaged. The half-read document is freed on the way out; other exceptions pass through.
    try {
        if (!CDocClipboard::ReadScore(block, document->score_))
            return nullptr;
        for (int i = 0; i < document->score_.GetPartCount(); ++i)
            document->NormalizeTrack(i);
        document->ValidatePartStaffs();
    } catch (const platform::FileError&) {
        return nullptr;
    } catch (const platform::InvalidArgumentError&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // PlanPaste later reads this selection to choose how the fragment is merged.
    document->selection_.Set(header->mode, header->rangeStart, header->rangeEnd);
    return document;
}

// Uses the clipboard document up: its ticks are rescaled, even if the plan then fails, and whole
// parts are moved out of it. Read a new one for another paste.
bool CTirvonDoc::Paste(CTirvonDoc* clipboardDocument, int tick, int partIndex)
{
    if (clipboardDocument == nullptr || clipboardDocument == this || clipboardDocument->score_.division < 1)
        return false;
    CTirvonDoc& source = *clipboardDocument;
    // Must come before the plan, which compares and adds ticks of both scores. At division 960 an
    // element at 1920 stands two quarters in, which is 960 at division 480.
    if (!source.RescaleTicks(score_.division))
        return false;
    const std::optional<CDocClipboard::SPastePlan> plan
        = CDocClipboard::PlanPaste(source.score_, source.selection_, score_, std::max(tick, 0), partIndex);
    if (!plan)
        return false;

    // The first change to this document; the refusals above leave it as it was.
    ClearSelection();
    // The global part is rescanned once, after its last pasted element.
    CGlobalPartDeferral deferral(*this);
    if (plan->movesParts) {
        // Part 0 stays behind to be merged by the loop below. The others are appended in their
        // order.
        auto& parts = source.score_.parts;
        for (auto it = parts.begin() + 1; it != parts.end(); ++it)
            InsertTrack(-1, std::move(*it));
        // Moving left null pointers in these places, and the merging loop would dereference them.
        parts.erase(parts.begin() + 1, parts.end());
    }
    if (plan->insertedTime > 0) {
        // Recorded before the shift so that undo gets the old times back. The gap is opened before
        // the elements are pasted, or they would be moved along with the music after the paste
        // tick.
        RecordAllTracks();
        InsertTimeInTrack(nullptr, plan->tick, plan->insertedTime);
    }
    // Indexes still match `targets` after the erase, because the part that is left is part 0.
    for (int i = 0; i < source.score_.GetPartCount(); ++i) {
        const std::optional<int> target = plan->targets[static_cast<std::size_t>(i)];
        if (!target)
            continue;
        CMIDItrack& from = *source.score_.parts[static_cast<std::size_t>(i)];
        const bool newPart = *target == CDocClipboard::SPastePlan::NewPart;
        // A NewPart target is created only now, and InsertTrack returns the index it got.
        PastePart(from, newPart ? InsertTrack(-1, EmptyPartLike(from)) : *target, *plan);
    }
    deferral.Finish();
    ValidatePartStaffs();
    return true;
}

void CTirvonDoc::PastePart(CMIDItrack& source, int targetIndex, const CDocClipboard::SPastePlan& plan)
{
    const CNoteExtentScope notes(*this, PartOrThrow(targetIndex));
    for (const auto& e : source.GetElements()) {
        if (!isPasted(*e))
            continue;
        // A copy is inserted, so the source part keeps its elements while the loop runs over them.
        std::unique_ptr<CMIDIevent> copy = CMIDIevent::Clone(*e);
        // Set before the insertion, because a part is ordered by time. PlanPaste has already held
        // this 64-bit value to CMIDIfile::MaxTick.
        copy->time = static_cast<std::int32_t>(plan.PastedTime(*e));
        if (copy->type == tn_type::Note)
            InsertNote(targetIndex, std::move(copy));
        else
            InsertEvent(targetIndex, std::move(copy));
    }
}
