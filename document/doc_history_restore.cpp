// The document's side of its history: restoring a snapshot, which replaces
// the whole score, stepping back, and the periodic backup, which the
// document runs when it changed and whose failure it tells the user.
#include "document/doc_history_codec.h"
#include "document/doc_open_save.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"

#include "platform/message_format.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "platform/text_encoding.h"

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

// The code of the Template element of `global` (sorted first), or "default"
// when it has none or an empty one.
std::string templateCodeForRestore(CMIDItrack& global)
{
    global.Sort();
    CMIDIevent probe(tn_type::Template);
    const int index = global.Find(tn_match::SameTimeAndType, probe);
    std::string code = index >= 0 ? global.GetAt(index)->text : std::string();
    return code.empty() ? std::string(kDefaultTemplate) : code;
}

// Applies the template the restored score names, else the basic one.
bool applyTemplateForRestore(CTirvonDoc& doc)
{
    const std::string code = templateCodeForRestore(*doc.GetPart(0));
    if (doc.ApplyTemplate(code, 0) == 0)
        return true;
    return !equalNoCase(code, kDefaultTemplate) && doc.ApplyTemplate(std::string(kDefaultTemplate), 0) == 0;
}

} // namespace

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
    if (!applyTemplateForRestore(trial)) {
        held.ShowHeld();
        services_.prompts.show(platform::formatMessage(platform::loadString(str::SnapshotTemplateMissing),
                                   {templateCodeForRestore(*trial.GetPart(0))}),
            platform::PromptIcon::Warning);
        return false;
    }
    // Undo steps describe the score that goes; none of them may run on the
    // restored one.
    undo_.ClearHistory();
    TakeOverScore(*restored);
    const bool templateApplied = applyTemplateForRestore(*this);
    SettleParts();
    SetModifiedFlag(true);
    RaiseChangeCounter();
    return templateApplied;
}

bool CTirvonDoc::StepBack()
{
    std::string present;
    if (history_.GetSnapshots().empty() || !history_.MakeSnapshot(present))
        return false;
    const std::optional<std::size_t> target = history_.StepBackTarget(present);
    if (!target || !RestoreSnapshot(history_.GetSnapshots()[*target]))
        return false;
    history_.DropFrom(*target);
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

bool CTirvonDoc::AutoSave(std::uint32_t tickCount)
{
    if (!IsModified() || savePoint_ == changeCounter_ || !history_.IsBackupDue(tickCount))
        return true;
    std::string present;
    if (!history_.MakeSnapshot(present))
        return false;
    const std::filesystem::path path = GetAutosavePath();
    if (path.empty())
        return false;
    if (const std::optional<std::string> failure
        = history_.WriteBackup(path, present, tickCount, fileServices_.writeFile)) {
        // Once a minute the same message would bury the user's work; a new
        // cause is news.
        if (history_.IsNewBackupFailure(*failure))
            services_.prompts.show(platform::formatMessage(platform::loadString(str::BackupFailed),
                                       {PathText(path), platform::utf8ToCp1252(*failure)}),
                platform::PromptIcon::Warning);
        return false;
    }
    RecordSavePoint();
    return true;
}
