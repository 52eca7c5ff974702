// History snapshots: the present state as a compact text, the base snapshot,
// the entry stepping back restores, and carrying the history in and out of
// the document's file.
#include "document/doc_history.h"

#include "document/doc_history_codec.h"
#include "model/element_types.h"

#include <array>

// Keeps earlier states of one score as text and carries them in and out of its file. A state is
// written to a byte image, compressed and base64-coded; the base snapshot stays a raw image until
// its text is asked for. The entries in snapshots_ become elements of part 0 only while
// WriteDocument runs, and ExtractSnapshots takes them out again after a read. Stepping back takes
// two calls: StepBackTarget picks an index, and DropFrom cuts the list there once the caller has
// restored that entry.
CDocHistory::CDocHistory(CMIDIfile& score) : score_(score) {}

void CDocHistory::Clear()
{
    snapshots_.clear();
    baseImage_.clear();
    lastBackupTime_ = 0;
}

// On false both outputs are as the caller passed them: the length is set only after compression
// succeeded, the payload last.
bool CDocHistory::EncodeSnapshot(std::string& payload, std::uint32_t& length)
{
    if (score_.parts.empty())
        return false;
    const auto image = score_.Write(CMIDIfile::WriteDocument);
    if (!image)
        return false;
    std::optional<std::string> encoded = EncodeSnapshotPayload(image.value(), length);
    if (!encoded)
        return false;
    payload = std::move(*encoded);
    return true;
}

bool CDocHistory::MakeSnapshot(std::string& text)
{
    std::string payload;
    std::uint32_t length = 0;
    if (!EncodeSnapshot(payload, length))
        return false;
    // Must match what EncodeSnapshotImage builds, as texts from both are compared for equality. An
    // image of 300 bytes gives "1:300:" and the payload.
    text = "1:" + std::to_string(length) + ":" + payload;
    return true;
}

void CDocHistory::TakeBaseSnapshot()
{
    // The first state wins, so later edits do not replace it. After a failed write the image is
    // still empty, and the next call tries again.
    if (!baseImage_.empty() || score_.parts.empty())
        return;
    if (auto image = score_.Write(CMIDIfile::WriteDocument))
        baseImage_ = std::move(image.value());
}

std::string CDocHistory::GetBaseSnapshot() const
{
    if (baseImage_.empty())
        return {};
    return EncodeSnapshotImage(baseImage_).value_or(std::string());
}

void CDocHistory::KeepNewest()
{
    // Cuts from the front, where the oldest are: of 18 entries, 0 and 1 go.
    if (snapshots_.size() > MaxHistory)
        snapshots_.erase(snapshots_.begin(), snapshots_.end() - static_cast<std::ptrdiff_t>(MaxHistory));
}

// --- stepping back ---------------------------------------------------------------

std::optional<std::size_t> CDocHistory::StepBackTarget(const std::string& present) const
{
    if (snapshots_.empty())
        return std::nullopt;
    const std::size_t newest = snapshots_.size() - 1;
    // Restoring a state equal to the present one would change nothing. With three entries the
    // target is 2, or 1 when entry 2 equals `present`.
    if (snapshots_[newest] != present)
        return newest;
    if (newest == 0)
        return std::nullopt;
    return newest - 1;
}

void CDocHistory::DropFrom(std::size_t index)
{
    if (index < snapshots_.size())
        snapshots_.erase(snapshots_.begin() + static_cast<std::ptrdiff_t>(index), snapshots_.end());
}

// --- the history in the file -------------------------------------------------------

std::unique_ptr<CMIDIevent> CDocHistory::MakeHistoryElement(std::size_t sequence) const
{
    auto element = std::make_unique<CMIDIevent>(tn_type::HistorySnapshot);
    element->text = snapshots_[sequence];
    element->attributes["history.version"] = "1";
    element->SetAttrInt("history.sequence", static_cast<int>(sequence));
    return element;
}

platform::Expected<std::size_t, std::string> CDocHistory::WriteDocument(platform::ByteSink& sink, int writeMode)
{
    CMIDItrack* global = score_.GetPart(0);
    if (global == nullptr)
        return platform::Unexpected{std::string("the score has no parts")};
    // The history goes behind the existing elements, so their indexes hold and trimming back to
    // this size removes just what was added.
    const int firstAppended = global->GetSize();
    for (std::size_t i = 0; i < snapshots_.size(); ++i)
        global->InsertAt(global->GetSize(), MakeHistoryElement(i));
    const auto removeAppended = [global, firstAppended] {
        while (global->GetSize() > firstAppended)
            global->RemoveAt(global->GetSize() - 1);
    };
    try {
        auto written = score_.Write(sink, writeMode);
        removeAppended();
        return written;
    } catch (...) {
        // Without this a throwing write would leave the history elements in the live score.
        removeAppended();
        throw;
    }
}

void CDocHistory::ExtractSnapshots()
{
    snapshots_.clear();
    baseImage_.clear();
    CMIDItrack* global = score_.GetPart(0);
    if (global == nullptr)
        return;
    // The snapshots leave part 0 in one pass over it.
    std::vector<int> found;
    for (int i = 0; i < global->GetSize(); ++i) {
        if (global->GetAt(i)->type == tn_type::HistorySnapshot)
            found.push_back(i);
    }
    const CMIDItrack::Elements taken = found.empty() ? CMIDItrack::Elements{} : global->DetachAll(found);
    std::array<std::string, MaxHistory> slots;
    std::vector<std::string> overflow;
    for (const auto& element : taken) {
        // An empty string marks a free slot below, so an empty text cannot be filed.
        if (element->text.empty())
            continue;
        const int sequence = element->GetAttrInt("history.sequence", 0);
        // The sequence, not the place in part 0, decides the order. Sequences 3 and 7 alone become
        // entries 0 and 1; sequence 20 goes to the overflow.
        const bool inSlots = sequence >= 0 && sequence < static_cast<int>(MaxHistory);
        // A second snapshot of the same sequence is kept too, after the slots.
        if (inSlots && slots[static_cast<std::size_t>(sequence)].empty())
            slots[static_cast<std::size_t>(sequence)] = element->text;
        else
            overflow.push_back(element->text);
    }
    for (auto& slot : slots) {
        if (!slot.empty())
            snapshots_.push_back(std::move(slot));
    }
    // Overflow counts as newest: with 16 full slots and two overflow texts, KeepNewest drops
    // sequences 0 and 1.
    snapshots_.insert(snapshots_.end(), overflow.begin(), overflow.end());
    KeepNewest();
}
