// Opening a file as a document and making a new document from a template.
#include "document/doc_open_save.h"
#include "document/doc_normalize_rules.h"
#include "document/staff_check.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"

#include "document/doc_templates.h"
#include "document/template_dialogs.h"

#include "model/element_views.h"
#include "model/smf_reader.h"
#include "platform/message_format.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>

namespace {

// Scores with a coarser division are brought to a finer one on opening.
constexpr std::int32_t kMinDivision = 384;
constexpr std::int32_t kOpenedDivision = 480;
// The part that the template chooser of a new document sees.
constexpr std::int32_t kNewPartEnd = 40000;
constexpr std::string_view kDefaultTemplate = "default";

bool isKeySymbol(const CMIDIevent& element)
{
    return element.type == tn_type::Symbol && (element.text == "key-sharp" || element.text == "key-flat");
}

} // namespace

std::string PathText(const std::filesystem::path& path)
{
    return platform::utf8ToCp1252(path.string());
}

bool IsMusicXmlFileName(const std::filesystem::path& path)
{
    const std::string name = path.string();
    return platform::endsWithNoCase(name, ".mxl") || platform::endsWithNoCase(name, ".xml")
        || platform::endsWithNoCase(name, ".musicxml");
}

bool BringKeySymbolsIntoOctave(CMIDItrack& part, int lowestKey)
{
    bool changed = false;
    for (const auto& element : part.GetElements()) {
        if (!isKeySymbol(*element))
            continue;
        CObjPos& position = element->pos[0];
        const std::int32_t key = position.GetRefOffset();
        std::int32_t step = (key - lowestKey) % 12;
        if (step < 0)
            step += 12;
        const std::int32_t moved = lowestKey + step - part.pitchOffset;
        if (moved == key)
            continue;
        position.ref = static_cast<std::int32_t>((static_cast<std::uint32_t>(position.ref) & 0xFF000000u)
            | (static_cast<std::uint32_t>(moved) & 0x00FFFFFFu));
        changed = true;
    }
    if (changed)
        part.Sort();
    return changed;
}

// --- loading -----------------------------------------------------------------

void CTirvonDoc::ReportFileError(unsigned id, const std::filesystem::path& path, const std::string& detail)
{
    services_.prompts.show(platform::formatMessage(platform::loadString(id), {PathText(path), detail}),
        platform::PromptIcon::Error);
}

bool CTirvonDoc::ReadScoreFile(const std::filesystem::path& path, CMIDIfile& score)
{
    // A file that is not a Standard MIDI File, or an empty one, gives a
    // score without parts, which opening turns into an empty score.
    bool notAScore = false;
    bool empty = false;
    try {
        platform::FileSource source(path);
        empty = source.size() == 0;
        if (!empty)
            notAScore = score.Read(source) == CMIDIfile::ReadNotMidi;
        // Its notes would stand in the global part, which no staff shows.
        smf::SplitSingleTrackSong(score);
    } catch (const std::exception& error) {
        ReportFileError(str::OpenFailed, path, error.what());
        return false;
    }
    incompleteSource_.clear();
    if (empty)
        services_.prompts.show(platform::formatMessage(platform::loadString(str::FileIsEmpty), {PathText(path)}),
            platform::PromptIcon::Information);
    if (notAScore || !score.GetReadReport().ok()) {
        // Saving over the file would lose what could not be read.
        incompleteSource_ = path.string();
        const int message = notAScore ? str::NotAScore : str::ReadIncomplete;
        services_.prompts.show(platform::formatMessage(platform::loadString(message), {PathText(path)}),
            platform::PromptIcon::Warning);
    }
    return true;
}

void CTirvonDoc::TakeOverScore(CMIDIfile& score)
{
    // The profile map and the selection point into the parts that go.
    styles_.ForgetProfiles();
    score_.parts = std::move(score.parts);
    score_.format = score.format;
    score_.division = score.division;
    // The parts of a score just read or built carry no selected flags (the
    // elements are made without), so only the mode is reset: clearing the
    // flags would visit every element of the score.
    selection_.SetMode(tn_select::None);
}

int CTirvonDoc::ImportMusicXmlFile(CMIDIfile& score, const std::filesystem::path& path)
{
    if (!fileServices_.importMusicXml) {
        ReportFileError(str::OpenFailed, path, platform::loadString(str::NoMusicXmlImporter));
        return -1;
    }
    const int result = fileServices_.importMusicXml(score, path, services_.prompts);
    if (result >= 0)
        score.SortTracks();
    return result;
}

bool CTirvonDoc::LoadFile(const std::filesystem::path& path)
{
    CMIDIfile loaded;
    if (IsMusicXmlFileName(path)) {
        if (ImportMusicXmlFile(loaded, path) < 0)
            return false;
        incompleteSource_.clear();
        TakeOverScore(loaded);
        // The importer is a service of its own, free to build its elements
        // as it likes.
        selection_.ClearFlags();
    } else {
        if (!ReadScoreFile(path, loaded))
            return false;
        TakeOverScore(loaded);
    }
    SetModifiedFlag(false);
    return true;
}

// --- opening -------------------------------------------------------------------

bool CTirvonDoc::OnOpenDocument(const std::filesystem::path& path)
{
    if (!LoadFile(path))
        return false;
    history_.ExtractSnapshots();
    changeCounter_ = 0;
    savePoint_ = 0;
    history_.ResetBackupTime();
    if (score_.division < kMinDivision)
        RescaleTicks(kOpenedDivision);
    undo_.ClearHistory();
    if (score_.parts.empty()) {
        auto part = std::make_unique<CMIDItrack>();
        part->name = platform::loadString(str::TempoPartName);
        score_.parts.push_back(std::move(part));
    } else {
        int mode = 0;
        const std::string code = ChooseTemplateForOpening(path, mode);
        ApplyTemplateForOpening(code, IsMusicXmlFileName(path) && mode == 0 ? ImportedPartSettings : mode);
        SettleParts();
        if (IsMusicXmlFileName(path))
            PlaceKeySymbolsOfImport();
    }
    SetPathName(path.string());
    SetTitle(PathText(path.filename()));
    NormalizeTitleBlock();
    return true;
}

std::string CTirvonDoc::ChooseTemplateForOpening(const std::filesystem::path& path, int& mode)
{
    mode = 0;
    CMIDItrack& global = *score_.parts.front();
    global.Sort();
    CMIDIevent probe(tn_type::Template);
    const int index = global.Find(tn_match::SameTimeAndType, probe);
    if (index >= 0)
        return global.GetAt(index)->text;
    // A template file without a base template is a template of its own.
    if (path.string().ends_with(".tnt"))
        return std::string(kDefaultTemplate);
    const std::optional<std::string> code = AskTemplateForUntemplated();
    if (!code)
        return std::string(kDefaultTemplate);
    SetTemplateElement(*code);
    mode = 1;
    return *code;
}

void CTirvonDoc::ApplyTemplateForOpening(std::string code, int mode)
{
    if (ApplyTemplate(code, mode) == 0)
        return;
    if (code != kDefaultTemplate) {
        const platform::PromptAnswer answer = services_.prompts.show(
            platform::formatMessage(platform::loadString(str::TemplateNotFound), {code}),
            platform::PromptIcon::Question, platform::PromptButtons::YesNo);
        code = kDefaultTemplate;
        if (answer == platform::PromptAnswer::Yes) {
            if (const std::optional<std::string> chosen = ChooseTemplate(code)) {
                code = *chosen;
                SetTemplateElement(code);
            }
        }
    }
    ApplyTemplate(code, mode == ImportedPartSettings ? mode : 0);
}

void CTirvonDoc::SetTemplateElement(const std::string& code)
{
    auto element = std::make_unique<CMIDIevent>(tn_type::Template);
    element->text = code;
    score_.parts.front()->Add(AddMode::ReplaceSameTime, std::move(element));
}

void CTirvonDoc::SettleParts()
{
    CStaffCheckScope staffCheck(*this);
    const std::vector<NormalizeRules::SNotePass> notes = NormalizeRules::PassNotesOfParts(score_.parts);
    for (int i = 0; i < score_.GetPartCount(); ++i) {
        CMIDItrack& part = *score_.parts[static_cast<std::size_t>(i)];
        staffCheck.Touch(i);
        // Part 1 is the right hand; the PartInfo element sets the real
        // values while the part is normalised.
        part.leftHand = i != 1 ? 1 : 0;
        part.band = -2;
        if (!NormalizeRules::NormalizePart(*this, i, &notes[static_cast<std::size_t>(i)]))
            part.Sort();
    }
    ValidatePartStaffs();
}

void CTirvonDoc::PlaceKeySymbolsOfImport()
{
    for (int i = 1; i < score_.GetPartCount(); ++i) {
        CMIDItrack& part = *score_.parts[static_cast<std::size_t>(i)];
        if (const std::optional<int> lowestKey = GetBandLowestKey(part.band))
            BringKeySymbolsIntoOctave(part, *lowestKey);
    }
}

// --- ticks ---------------------------------------------------------------------

namespace {

// Calls `visit` with every value in ticks of the score and its selection
// range: part ends, times, durations and slur lengths. Negative values mark
// "none" (a range) or "open" (a note whose end was never read) and are left
// out.
template <typename Visit>
void forEachTickValue(CMIDIfile& score, std::int32_t& rangeStart, std::int32_t& rangeEnd, Visit visit)
{
    const auto visitValue = [&](std::int32_t& value) {
        if (value >= 0)
            visit(value);
    };
    visitValue(rangeStart);
    visitValue(rangeEnd);
    for (const auto& part : score.parts) {
        visitValue(part->end);
        for (const auto& e : part->GetElements()) {
            visitValue(e->time);
            visitValue(e->duration);
            if (e->type == tn_type::Slur)
                visitValue(e->data[SlurView::ViaWord]); // changed in place, so by its index
        }
    }
}

// 64 bits, truncated toward zero.
std::int64_t rescaled(std::int64_t ticks, std::int32_t newDivision, std::int32_t oldDivision)
{
    return ticks * newDivision / oldDivision;
}

} // namespace

bool CTirvonDoc::RescaleTicks(std::int32_t newDivision)
{
    const std::int32_t oldDivision = score_.division;
    if (newDivision <= 0 || oldDivision <= 0)
        return false;
    if (newDivision == oldDivision)
        return true;
    bool fits = true;
    std::int32_t rangeStart = selection_.GetRangeStart();
    std::int32_t rangeEnd = selection_.GetRangeEnd();
    forEachTickValue(score_, rangeStart, rangeEnd, [&](const std::int32_t& value) {
        fits = fits && rescaled(value, newDivision, oldDivision) <= CMIDIfile::MaxTick;
    });
    if (!fits)
        return false;
    forEachTickValue(score_, rangeStart, rangeEnd, [&](std::int32_t& value) {
        value = static_cast<std::int32_t>(rescaled(value, newDivision, oldDivision));
    });
    selection_.SetRange(rangeStart, rangeEnd);
    score_.division = newDivision;
    return true;
}

// --- new document ----------------------------------------------------------------

bool CTirvonDoc::OnNewDocument()
{
    SetPathName({});
    SetTitle({});
    SetModifiedFlag(false);
    LoadSettings();
    history_.Clear();
    changeCounter_ = 0;
    savePoint_ = 0;
    CMIDIfile chooserScore;
    auto part = std::make_unique<CMIDItrack>();
    part->end = kNewPartEnd;
    chooserScore.parts.push_back(std::move(part));
    TakeOverScore(chooserScore);
    const std::optional<std::string> code = ChooseTemplate({});
    if (!code)
        return false;
    try {
        styles_.ForgetProfiles();
        score_.parts.clear();
        const std::optional<std::filesystem::path> file = FindTemplateFile(*code);
        if (!file) {
            ReportFileError(str::OpenFailed, platform::cp1252ToUtf8(*code), {});
            return false;
        }
        if (!LoadFile(*file))
            return false;
        // A template that holds no part still gives the document its part 0.
        if (score_.parts.empty())
            score_.parts.push_back(std::make_unique<CMIDItrack>());
        CMIDItrack& global = *score_.parts.front();
        while (global.GetSize() > 0)
            global.RemoveAt(global.GetSize() - 1);
        SetTemplateElement(*code);
        ApplyTemplate(*code, 0);
        for (int i = 0; i < score_.GetPartCount(); ++i)
            NormalizeTrack(i);
        NormalizeTitleBlock();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// --- steps that reach the template dialogs -------------------------------------

// Asks for the template of a document that names none (the "No template
// found" dialog): the chosen code, or nullopt for Cancel. Without template
// dialogs it counts as cancelled, and the basic template is used.
std::optional<std::string> CTirvonDoc::AskTemplateForUntemplated()
{
    CTemplateDialogs* dialogs = services_.templateDialogs;
    return dialogs != nullptr ? dialogs->ChooseTemplateForUntemplated(*this) : std::nullopt;
}

// Lets the user choose a template, `preselected` chosen at first: the chosen
// code, or nullopt for Cancel. Without template dialogs it counts as
// cancelled.
std::optional<std::string> CTirvonDoc::ChooseTemplate(const std::string& preselected)
{
    CTemplateDialogs* dialogs = services_.templateDialogs;
    return dialogs != nullptr ? dialogs->ChooseTemplate(*this, preselected) : std::nullopt;
}

// The lowest key of staff band `band`, that the key symbols of an imported
// part are brought to; nullopt for a band without keys, whose symbols then
// stay as imported.
std::optional<int> CTirvonDoc::GetBandLowestKey(int band) const
{
    const int low = layout_->GetBandLowestKey(band);
    return low < 0 ? std::nullopt : std::optional<int>(low);
}
