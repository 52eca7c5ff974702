// Merging a template and its base templates into the document, the template
// texts that come along, and the Select template command.
#include "document/doc_templates.h"
#include "document/string_ids.h"
#include "document/template_dialogs.h"
#include "document/template_text.h"
#include "document/tirvon_doc.h"

#include "model/element_views.h"
#include "model/profile.h"
#include "platform/byte_io.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>
#include <vector>

namespace {

// The part-settings mode that keeps every part's name and program.
constexpr int kPartInfoOnly = 1;
// Levels are signed bytes; real chains are a few templates long.
constexpr std::size_t kMaxChain = 16;
constexpr std::size_t kMaxReason = 1024;
constexpr std::int32_t kLyricProfileStep = 200;
constexpr std::array<std::string_view, 5> kTitlePlaceholders{"%T", "%s", "%C", "%c", "%n"};

using platform::upperCase;

// "%s: %s" of the path and the reason, as an error box.
void reportTemplateError(platform::Prompts& prompts, const std::filesystem::path& path, std::string reason)
{
    if (reason.size() > kMaxReason)
        reason.resize(kMaxReason);
    prompts.show(platform::utf8ToCp1252(path.string()) + ": " + reason, platform::PromptIcon::Error);
}

// The element of `type` at tick 0 that is the part's own (level 0); -1 for none.
int findOwnAtStart(const CMIDItrack& part, std::uint16_t type)
{
    CMIDIevent probe(type);
    return part.Find(tn_match::SameTimeAndType, probe);
}

// The template's settings for `part` with the channel and the program the
// part has of its own, so that each part keeps sounding as it did.
void keepOwnSound(const CMIDItrack& part, CMIDIevent& partInfo)
{
    const PartInfoView info = AsPartInfo(partInfo);
    if (part.channel >= 0)
        info.SetChannelPlusOne(part.channel + 1);
    const int program = findOwnAtStart(part, tn_type::Program);
    if (program >= 0)
        info.SetProgramPlusOne(AsProgram(*part.GetAt(program)).Program() + 1);
}

std::unique_ptr<CMIDIevent> copyOneLevelDeeper(CMIDIevent& source)
{
    std::unique_ptr<CMIDIevent> copy = CMIDIevent::Clone(source);
    copy->level = static_cast<std::int8_t>(copy->level + 1);
    return copy;
}

std::int32_t withOffset24(std::int32_t word, std::int32_t offset)
{
    const auto top = static_cast<std::uint32_t>(word) & 0xFF000000u;
    return static_cast<std::int32_t>(top | (static_cast<std::uint32_t>(offset) & 0xFFFFFFu));
}

// The last live Profile element of a global part (its elements in order)
// named `name`, as the profile map would hold it; null for none.
CMIDIevent* findProfile(const std::vector<CMIDIevent*>& global, const std::string& name)
{
    CMIDIevent* found = nullptr;
    for (CMIDIevent* e : global) {
        if (e->type == tn_type::Profile && e->text == name)
            found = e;
    }
    return found;
}

// Whether a profile of the template places what it styles. A profile that
// merging moved into this document (each at a time from 0 on) is read through
// a copy, so that it gains no live object there; one left in the template
// document is read in place.
bool placesByProfile(CMIDIevent& profile)
{
    std::unique_ptr<CMIDIevent> copy;
    if (profile.time >= 0)
        copy = CMIDIevent::CopyKeepingExtraData(profile);
    const CED_Profile* data = GetProfileData(copy ? *copy : profile);
    return data != nullptr && (data->flags & CED_Profile::AspectPosition) != 0;
}

// Where a text of the template stands: its own position, or for an automatic
// one the position of the profile that places it (its own profile name, or
// "TEXT", then "$" variants and parents, ending at the root profile).
// `templateGlobal`: the elements of the template's part 0, in order.
CObjPos effectivePosition(
    CTirvonDoc& templateDocument, const std::vector<CMIDIevent*>& templateGlobal, const CMIDIevent& text)
{
    if (text.pos[0].ref != 0)
        return text.pos[0];
    std::string name = text.profile.empty() ? "TEXT" : text.profile.str();
    for (std::size_t depth = 0; depth < kMaxChain && name != "ROOT"; ++depth) {
        CMIDIevent* profile = findProfile(templateGlobal, name);
        if (profile == nullptr)
            profile = findProfile(templateGlobal, name + "$");
        if (profile == nullptr)
            break;
        if (placesByProfile(*profile))
            return profile->pos[0];
        name = profile->profile.empty() ? "ROOT" : profile->profile.str();
    }
    return templateDocument.GetRootProfile().pos[0];
}

bool hasTitlePlaceholder(const std::string& text)
{
    return std::any_of(kTitlePlaceholders.begin(), kTitlePlaceholders.end(),
        [&text](std::string_view placeholder) { return text.find(placeholder) != std::string::npos; });
}

// A part reads as a left-hand part by its PartInfo, as opening reads it;
// without one every part but the first is.
bool isLeftHandPart(const CMIDItrack& part, int partIndex)
{
    const int info = findOwnAtStart(part, tn_type::PartInfo);
    return info >= 0 ? AsPartInfo(*part.GetAt(info)).LeftHand() != 0 : partIndex != 1;
}

// A part with neither a name, a program nor a note of its own.
bool isBlankPart(const CMIDItrack& part)
{
    const auto& elements = part.GetElements();
    return std::none_of(elements.begin(), elements.end(), [](const auto& e) {
        const std::uint16_t type = e->TypeCode();
        return type == tn_type::Name || type == tn_type::Program || type == tn_type::Note;
    });
}

// The effective position with its horizontal offset mirrored, both offsets
// with the percent flag of the x side.
CObjPos mirrored(const CObjPos& effective)
{
    CObjPos position = effective.GetEditCopy();
    position.x = withOffset24(position.x, -CObjPos::Offset24(position.x));
    return position;
}

} // namespace

int CTirvonDoc::ApplyTemplate(std::string_view code, int partSettingsMode)
{
    std::vector<std::string> chain;
    return ApplyTemplateChain(code, partSettingsMode, chain);
}

int CTirvonDoc::ApplyTemplateChain(std::string_view code, int partSettingsMode, std::vector<std::string>& chain)
{
    if (GetPart(0) == nullptr)
        return -1;
    // The whole chain is read before the document changes, so that a
    // missing or damaged template leaves the document as it was.
    CTirvonDoc templateDocument(services_);
    chain.push_back(upperCase(std::string(code)));
    if (!templateDocument.ReadTemplate(code))
        return -1;
    CMIDItrack& templateGlobal = *templateDocument.GetPart(0);
    templateGlobal.Sort();
    const int base = findOwnAtStart(templateGlobal, tn_type::Template);
    if (base >= 0) {
        const std::string& baseCode = templateGlobal.GetAt(base)->text;
        if (chain.size() >= kMaxChain || std::count(chain.begin(), chain.end(), upperCase(baseCode)) != 0) {
            reportTemplateError(services_.prompts, templateDocument.GetPathName(),
                "its base templates \"" + baseCode + "\" run in a circle or too deep");
            return -1;
        }
        if (templateDocument.ApplyTemplateChain(baseCode, 0, chain) != 0)
            return -1;
    }
    const std::vector<CMIDIevent*> templateGlobalElements = MergeGlobalPart(templateDocument);
    CopyTemplateTexts(templateDocument, templateGlobalElements);
    AddLyricProfiles();
    CopyPartSettings(templateDocument, partSettingsMode);
    GetPart(0)->Sort();
    RescanGlobalPart();
    return 0;
}

bool CTirvonDoc::ReadTemplate(std::string_view code)
{
    const std::optional<std::filesystem::path> path = FindTemplateFile(code);
    if (!path)
        return false;
    SetPathName(path->string());
    std::error_code missing;
    if (!std::filesystem::exists(*path, missing))
        return false;
    try {
        platform::FileSource source(*path);
        const int result = score_.Read(source);
        const SReadReport& report = score_.GetReadReport();
        if (result != CMIDIfile::ReadOk || score_.GetPartCount() == 0) {
            reportTemplateError(services_.prompts, *path, "not a Tirvonote template");
            return false;
        }
        if (!report.ok()) {
            reportTemplateError(services_.prompts, *path,
                "damaged at byte " + std::to_string(report.offset));
            return false;
        }
    } catch (const platform::FileError& error) {
        const std::string message = error.what();
        const std::string prefix = path->string() + ": ";
        reportTemplateError(services_.prompts, *path,
            message.starts_with(prefix) ? message.substr(prefix.size()) : message);
        return false;
    }
    return true;
}

std::vector<CMIDIevent*> CTirvonDoc::MergeGlobalPart(CTirvonDoc& templateDocument)
{
    // The map points into part 0, which changes now; the rescan rebuilds it.
    styles_.ForgetProfiles();
    // One pass out and one merge in: a template's global part may hold
    // hundreds of thousands of elements, and an insertion into the middle of
    // the part per element would take time quadratic in their number.
    CMIDItrack& global = *GetPart(0);
    std::vector<int> merged;
    for (int i = 0; i < global.GetSize(); ++i) {
        if (global.GetAt(i)->level > 0)
            merged.push_back(i);
    }
    global.DetachAll(merged);
    // The template document goes once its template is applied, so its
    // elements move over instead of being copied; each is what a copy would
    // be, its live object having written itself into its attributes.
    CMIDItrack& templateGlobal = *templateDocument.GetPart(0);
    std::vector<CMIDIevent*> templateElements;
    templateElements.reserve(templateGlobal.GetElements().size());
    std::vector<int> moving;
    for (const auto& e : templateGlobal.GetElements()) {
        if (e->time >= 0)
            moving.push_back(static_cast<int>(templateElements.size()));
        templateElements.push_back(e.get());
    }
    CMIDItrack::Elements moved = templateGlobal.DetachAll(moving);
    for (const auto& e : moved) {
        e->SaveExtraData();
        e->level = static_cast<std::int8_t>(e->level + 1);
    }
    global.InsertAllOrdered(std::move(moved));
    return templateElements;
}

void CTirvonDoc::CopyTemplateTexts(CTirvonDoc& templateDocument, const std::vector<CMIDIevent*>& templateGlobal)
{
    CMIDItrack* global = GetPart(0);
    if (global == nullptr || templateDocument.GetPart(0) == nullptr)
        return;
    const int parts = templateDocument.GetScore().GetPartCount();
    for (int j = 1; j < parts; ++j) {
        const CMIDItrack& part = *templateDocument.GetPart(j);
        for (const auto& e : part.GetElements()) {
            if (e->type != tn_type::Text || e->text.find('%') == std::string::npos)
                continue;
            const CObjPos effective = effectivePosition(templateDocument, templateGlobal, *e);
            const bool onPage = effective.GetRefKind() == CObjPos::KindPage;
            const bool title = hasTitlePlaceholder(e->text) && effective.GetRefKind() == CObjPos::KindSystem;
            if (!onPage && !title)
                continue;
            std::unique_ptr<CMIDIevent> copy = copyOneLevelDeeper(*e);
            if (!onPage && e->pos[0].ref == 0 && isLeftHandPart(part, j))
                copy->pos[0] = mirrored(effective);
            global->Add(AddMode::Insert, std::move(copy));
        }
    }
}

void CTirvonDoc::AddLyricProfiles()
{
    CMIDItrack& global = *GetPart(0);
    const auto isProfile = [](const CMIDIevent& e, const std::string& name) {
        return e.TypeCode() == tn_type::Profile && e.text == name;
    };
    const auto& elements = global.GetElements();
    const auto source = std::find_if(elements.begin(), elements.end(),
        [&](const auto& e) { return isProfile(*e, "LYRICRIGHT"); });
    if (source == elements.end())
        return;
    CMIDIevent& lyric = **source;
    for (int k = 2; k <= 5; ++k) {
        const std::string name = "LYRICRIGHT" + std::to_string(k);
        if (std::any_of(elements.begin(), elements.end(), [&](const auto& e) { return isProfile(*e, name); }))
            continue;
        std::unique_ptr<CMIDIevent> copy = CMIDIevent::CopyKeepingExtraData(lyric);
        copy->text = name;
        copy->pos[0].ref = withOffset24(copy->pos[0].ref, copy->pos[0].GetRefOffset() + (k - 1) * kLyricProfileStep);
        GetProfileData(*copy)->description = platform::cformat("NL=Zangtekst (rechts %d);EN=Lyrics (right %d)", k, k);
        global.Add(AddMode::Insert, std::move(copy));
    }
}

void CTirvonDoc::CopyPartSettings(CTirvonDoc& templateDocument, int partSettingsMode)
{
    const int parts = std::min(score_.GetPartCount(), templateDocument.GetScore().GetPartCount());
    for (int j = 1; j < parts; ++j) {
        CMIDItrack& part = *GetPart(j);
        CMIDItrack& templatePart = *templateDocument.GetPart(j);
        // Mode 0 leaves a part that has settings of its own alone, and the
        // name and program of a part that brings its own music as they are;
        // an imported part keeps the name, channel and program it brings.
        const bool imported = partSettingsMode == ImportedPartSettings;
        if ((partSettingsMode == 0 || imported) && findOwnAtStart(part, tn_type::PartInfo) >= 0)
            continue;
        std::vector<std::uint16_t> types{tn_type::PartInfo};
        if (partSettingsMode != kPartInfoOnly && (partSettingsMode != 0 || isBlankPart(part))) {
            types.push_back(tn_type::Name);
            types.push_back(tn_type::Program);
        }
        for (const std::uint16_t type : types) {
            const int found = findOwnAtStart(templatePart, type);
            if (found < 0)
                continue;
            // An imported part keeps the name and program it brings; the
            // template fills in what it lacks.
            if (imported && type != tn_type::PartInfo && findOwnAtStart(part, type) >= 0)
                continue;
            std::unique_ptr<CMIDIevent> copy = CMIDIevent::Clone(*templatePart.GetAt(found));
            if (imported && type == tn_type::PartInfo)
                keepOwnSound(part, *copy);
            part.Add(AddMode::ReplaceSameTime, std::move(copy));
        }
    }
}

int CTirvonDoc::SelectTemplate()
{
    CTemplateDialogs* dialogs = services_.templateDialogs;
    CMIDItrack* global = GetPart(0);
    if (dialogs == nullptr || global == nullptr)
        return -1;
    const int current = findOwnAtStart(*global, tn_type::Template);
    const std::optional<std::string> code
        = dialogs->ChooseTemplate(*this, current >= 0 ? global->GetAt(current)->text : std::string());
    if (!code)
        return -1;
    const std::string question = platform::formatMessage(platform::loadString(str::CopyPartSettings),
        {FindTemplateDescription(services_, *code)});
    const platform::PromptAnswer answer
        = services_.prompts.show(question, platform::PromptIcon::Question, platform::PromptButtons::YesNoCancel);
    if (answer == platform::PromptAnswer::Cancel)
        return -1;

    auto templateElement = std::make_unique<CMIDIevent>(tn_type::Template);
    templateElement->text = *code;
    BeginEventAction(str::ChangeStep, *templateElement);
    // Every part may receive settings, also when the answer is No.
    RecordAllTracks();
    for (int i = global->GetSize() - 1; i >= 0; --i) {
        const CMIDIevent* e = global->GetAt(i);
        if (e->level == 0 && IsTemplateText(0, e))
            DeleteEvent(0, i, true);
    }
    ReplaceEvent(0, findOwnAtStart(*global, tn_type::Template), std::move(templateElement));
    for (int i = global->GetSize() - 1; i >= 0; --i) {
        const CMIDIevent* e = global->GetAt(i);
        if (e->level == 0 && e->TypeCode() == tn_type::StaffSetup)
            DeleteEvent(0, i);
    }
    if (ApplyTemplate(*code, answer == platform::PromptAnswer::Yes ? 2 : 0) != 0)
        return -1;
    for (int i = 0; i < score_.GetPartCount(); ++i)
        NormalizeTrack(i);
    return 0;
}
