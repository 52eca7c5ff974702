// History snapshots: the present state as a compact text, restoring one,
// stepping back, and carrying the history in and out of the document's file.
#include "document/doc_history_codec.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"

#include "platform/message_format.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "platform/text_case.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace {

constexpr std::string_view kDefaultTemplate = "default";

using platform::equalNoCase;

// The document image of a snapshot read back into a score; null unless it
// reads whole and holds a part.
std::unique_ptr<CMIDIfile> readSnapshot(std::string_view text)
{
    const std::optional<std::vector<std::uint8_t>> image = DecodeSnapshotImage(text);
    if (!image)
        return nullptr;
    auto score = std::make_unique<CMIDIfile>();
    if (score->Read(*image) != CMIDIfile::ReadOk || !score->GetReadReport().ok() || score->parts.empty())
        return nullptr;
    return score;
}

// Holds the plain messages of a trial run, which are shown only when the run
// is not repeated for real; questions still go to the user at once.
class HeldPrompts final : public platform::Prompts {
public:
    explicit HeldPrompts(platform::Prompts& user) : user_(user) {}

    platform::PromptAnswer ask(const platform::PromptMessage& message) override
    {
        if (message.buttons != platform::PromptButtons::Ok)
            return user_.ask(message);
        held_.push_back(message);
        return platform::PromptAnswer::Ok;
    }

    void ShowHeld()
    {
        for (const platform::PromptMessage& message : held_)
            user_.ask(message);
        held_.clear();
    }

private:
    platform::Prompts& user_;
    std::vector<platform::PromptMessage> held_;
};

} // namespace

bool CTirvonDoc::EncodeSnapshot(std::string& payload, std::uint32_t& length)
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

bool CTirvonDoc::MakeSnapshot(std::string& text)
{
    std::string payload;
    std::uint32_t length = 0;
    if (!EncodeSnapshot(payload, length))
        return false;
    text = "1:" + std::to_string(length) + ":" + payload;
    return true;
}

void CTirvonDoc::TakeBaseSnapshot()
{
    if (!baseImage_.empty() || score_.parts.empty())
        return;
    if (auto image = score_.Write(CMIDIfile::WriteDocument))
        baseImage_ = std::move(image.value());
}

std::string CTirvonDoc::GetBaseSnapshot() const
{
    if (baseImage_.empty())
        return {};
    return EncodeSnapshotImage(baseImage_).value_or(std::string());
}

bool CTirvonDoc::RestoreSnapshot(std::string_view text)
{
    std::unique_ptr<CMIDIfile> restored = readSnapshot(text);
    if (!restored) {
        services_.prompts.showString(str::SnapshotDamaged, platform::PromptIcon::Warning);
        return false;
    }
    // The template is tried on a copy first: when it cannot be applied, the
    // present score, its undo steps and the history stay as they are. What
    // the trial reports is shown once, by the trial only when it fails.
    HeldPrompts held(services_.prompts);
    CTirvonDoc trial(SDocServices{services_.settings, held, services_.makeLayout});
    trial.TakeOverScore(*readSnapshot(text));
    if (!trial.ApplyTemplateForRestore()) {
        held.ShowHeld();
        services_.prompts.show(platform::formatMessage(platform::loadString(str::SnapshotTemplateMissing),
                                   {TemplateCodeForRestore(*trial.GetPart(0))}),
            platform::PromptIcon::Warning);
        return false;
    }
    // Undo steps describe the score that goes; none of them may run on the
    // restored one.
    undo_.ClearHistory();
    TakeOverScore(*restored);
    const bool templateApplied = ApplyTemplateForRestore();
    SettleParts();
    SetModifiedFlag(true);
    RaiseChangeCounter();
    return templateApplied;
}

std::string CTirvonDoc::TemplateCodeForRestore(CMIDItrack& global)
{
    global.Sort();
    CMIDIevent probe(tn_type::Template);
    const int index = global.Find(tn_match::SameTimeAndType, probe);
    std::string code = index >= 0 ? global.GetAt(index)->text : std::string();
    return code.empty() ? std::string(kDefaultTemplate) : code;
}

bool CTirvonDoc::ApplyTemplateForRestore()
{
    const std::string code = TemplateCodeForRestore(*score_.parts.front());
    if (ApplyTemplate(code, 0) == 0)
        return true;
    return !equalNoCase(code, kDefaultTemplate) && ApplyTemplate(std::string(kDefaultTemplate), 0) == 0;
}

bool CTirvonDoc::StepBack()
{
    std::string present;
    if (history_.empty() || !MakeSnapshot(present))
        return false;
    std::size_t target = history_.size() - 1;
    if (history_[target] == present) {
        if (target == 0)
            return false;
        --target;
    }
    if (!RestoreSnapshot(history_[target]))
        return false;
    history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(target), history_.end());
    return true;
}

bool CTirvonDoc::UndoOrStepBack()
{
    if (undo_.GetUndoStep() != nullptr) {
        Undo();
        return true;
    }
    return StepBack();
}

// --- the history in the file ---------------------------------------------------

std::unique_ptr<CMIDIevent> CTirvonDoc::MakeHistoryElement(std::size_t sequence) const
{
    auto element = std::make_unique<CMIDIevent>(tn_type::HistorySnapshot);
    element->text = history_[sequence];
    element->attributes["history.version"] = "1";
    element->SetAttrInt("history.sequence", static_cast<int>(sequence));
    return element;
}

platform::Expected<std::size_t, std::string> CTirvonDoc::WriteDocument(platform::ByteSink& sink, int writeMode)
{
    CMIDItrack* global = GetPart(0);
    if (global == nullptr)
        return platform::Unexpected{std::string("the score has no parts")};
    const int firstAppended = global->GetSize();
    for (std::size_t i = 0; i < history_.size(); ++i)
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
        removeAppended();
        throw;
    }
}

void CTirvonDoc::ExtractSnapshots()
{
    history_.clear();
    baseImage_.clear();
    CMIDItrack* global = GetPart(0);
    if (global == nullptr)
        return;
    std::array<std::string, MaxHistory> slots;
    std::vector<std::string> overflow;
    for (int i = 0; i < global->GetSize();) {
        if (global->GetAt(i)->type != tn_type::HistorySnapshot) {
            ++i;
            continue;
        }
        const std::unique_ptr<CMIDIevent> element = global->DetachAt(i);
        if (element->text.empty())
            continue;
        const int sequence = element->GetAttrInt("history.sequence", 0);
        const bool inSlots = sequence >= 0 && sequence < static_cast<int>(MaxHistory);
        // A second snapshot of the same sequence is kept too, after the slots.
        if (inSlots && slots[static_cast<std::size_t>(sequence)].empty())
            slots[static_cast<std::size_t>(sequence)] = element->text;
        else
            overflow.push_back(element->text);
    }
    for (auto& slot : slots) {
        if (!slot.empty())
            history_.push_back(std::move(slot));
    }
    history_.insert(history_.end(), overflow.begin(), overflow.end());
    if (history_.size() > MaxHistory)
        history_.erase(history_.begin(), history_.end() - static_cast<std::ptrdiff_t>(MaxHistory));
}
