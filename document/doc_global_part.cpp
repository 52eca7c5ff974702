// The rescan of the global part, which keeps the document-wide state in step
// with part 0, and the staff-band check of the parts.
#include "document/staff_check.h"
#include "document/template_text.h"
#include "document/tirvon_doc.h"

#include "model/element_views.h"
#include "platform/errors.h"

#include <algorithm>
#include <vector>

namespace {

// A template element that a later element of the same kind overrides keeps
// its place in part 0 but loses its effect: its type gets bit 15, and its
// live object is written back and dropped.
void supersede(CMIDIevent& element)
{
    element.SaveExtraData();
    element.ReleaseExtraData();
    element.type = static_cast<std::uint16_t>(element.TypeCode() | tn_type::SupersededBit);
}

void releaseExtraData(CMIDIevent& element)
{
    element.SaveExtraData();
    element.ReleaseExtraData();
}

CMIDIevent& elementAt(const CMIDItrack& part, int index)
{
    CMIDIevent* element = part.GetAt(index);
    if (element == nullptr)
        platform::throwInvalidArgument("CTirvonDoc::RescanGlobalPart: element index out of range");
    return *element;
}

bool isEditedTemplateText(const CMIDIevent& element)
{
    // Most elements hold no attributes; the key is not even made for them.
    if (element.attributes.empty())
        return false;
    const auto original = element.attributes.find("template.text.original");
    return original != element.attributes.end() && !original->second.empty();
}

// The document's own copy of a placeholder text (the title dialog's title
// texts) stands in for the template's, which would otherwise be drawn a
// second time.
bool isOwnPlaceholderCopy(const CMIDIevent& element)
{
    return element.level == 0 && element.text.find('%') != std::string::npos;
}

// For each index, the first index from it on, in the run of elements of its
// type, of a text edited from a template text or of an own placeholder copy;
// -1 when there is none. With
// it a template text looks only at the few edited texts after it, not at
// every text of its run, which made the rescan of a large global part take
// time quadratic in its size.
std::vector<int> nextEditedTexts(const CMIDItrack& global)
{
    std::vector<int> next(static_cast<std::size_t>(global.GetSize()), -1);
    for (int i = global.GetSize() - 1; i >= 0; --i) {
        const CMIDIevent& element = elementAt(global, i);
        if (isEditedTemplateText(element) || isOwnPlaceholderCopy(element))
            next[static_cast<std::size_t>(i)] = i;
        else if (i + 1 < global.GetSize() && elementAt(global, i + 1).TypeCode() == element.TypeCode())
            next[static_cast<std::size_t>(i)] = next[static_cast<std::size_t>(i) + 1];
    }
    return next;
}

// Margins are keyed by their page selector, options by their number.
std::int32_t globalKey(const CMIDIevent& element)
{
    return element.TypeCode() == tn_type::Option ? AsOption(element).Number() : AsMargins(element).Selector();
}

} // namespace

void CTirvonDoc::RescanGlobalPart()
{
    // The rescan resets what every part's elements may also set, and may
    // change the band count that their settings are checked against.
    NormalizeEveryPartAtItsNextInsertion();
    styles_.ForgetProfiles();
    // The derived state is rebuilt from what part 0 holds now, so an element
    // removed from it leaves nothing of its effect behind.
    ResetGlobalState();
    CMIDItrack* global = GetPart(0);
    if (global == nullptr)
        return;
    const std::vector<int> nextEdited = nextEditedTexts(*global);
    for (int i = 0; i < global->GetSize(); ++i) {
        CMIDIevent& element = elementAt(*global, i);
        releaseExtraData(element);
        element.type = element.TypeCode();
        if (i > 0 && elementAt(*global, i - 1).TypeCode() != tn_type::StaffSetup)
            JudgeGlobalElement(i - 1, i, nextEdited);
    }
    // The last element has no successor that could override it.
    const int last = global->GetSize() - 1;
    if (last >= 0 && elementAt(*global, last).TypeCode() != tn_type::StaffSetup)
        NormalizeEvent(elementAt(*global, last), 0, last);
    ChooseStaffSetup();
}

void CTirvonDoc::JudgeGlobalElement(int previousIndex, int currentIndex, const std::vector<int>& nextEdited)
{
    CMIDItrack& global = PartOrThrow(0);
    CMIDIevent& previous = elementAt(global, previousIndex);
    const CMIDIevent& current = elementAt(global, currentIndex);
    if (previous.TypeCode() != current.TypeCode() || previous.level <= 0) {
        NormalizeEvent(previous, 0, previousIndex);
        return;
    }
    // Two template elements of one kind in a row, or a template element
    // followed by the document's own.
    switch (previous.TypeCode()) {
    case tn_type::Profile:
        if (previous.text != current.text)
            NormalizeEvent(previous, 0, previousIndex);
        else
            supersede(previous);
        break;
    case tn_type::Margins:
    // Options are keyed by their first data word like margins by their page
    // selector: an option of another key overrides nothing.
    case tn_type::Option:
        if (globalKey(previous) != globalKey(current))
            NormalizeEvent(previous, 0, previousIndex);
        else
            supersede(previous);
        break;
    case tn_type::Text:
    case tn_type::RichText:
        if (IsOverriddenTemplateText(previousIndex, currentIndex, nextEdited))
            supersede(previous);
        NormalizeEvent(previous, 0, previousIndex);
        break;
    default:
        supersede(previous);
        break;
    }
}

bool CTirvonDoc::IsOverriddenTemplateText(int previousIndex, int currentIndex, const std::vector<int>& nextEdited) const
{
    const CMIDItrack& global = PartOrThrow(0);
    const CMIDIevent& previous = elementAt(global, previousIndex);
    // Normalising an element may have added elements and moved the indexes:
    // then every text of the run is looked at.
    const bool indexesHold = nextEdited.size() == static_cast<std::size_t>(global.GetSize());
    int i = indexesHold ? nextEdited[static_cast<std::size_t>(currentIndex)] : currentIndex;
    while (i >= 0 && i < global.GetSize()) {
        const CMIDIevent& candidate = elementAt(global, i);
        if (candidate.TypeCode() != previous.TypeCode())
            break;
        if (isEditedTemplateText(candidate) && IsSameTemplateText(previous, candidate))
            return true;
        if (isOwnPlaceholderCopy(candidate) && candidate.text == previous.text
            && candidate.profile == previous.profile)
            return true;
        ++i;
        if (indexesHold && i < global.GetSize())
            i = nextEdited[static_cast<std::size_t>(i)];
    }
    return false;
}

void CTirvonDoc::ChooseStaffSetup()
{
    CMIDItrack& global = PartOrThrow(0);
    int chosen = -1;
    for (int i = 0; i < global.GetSize(); ++i) {
        const CMIDIevent& element = elementAt(global, i);
        if (element.TypeCode() == tn_type::StaffSetup
            && (chosen < 0 || element.level < elementAt(global, chosen).level))
            chosen = i;
    }
    if (chosen < 0)
        return;
    for (int i = 0; i < global.GetSize(); ++i) {
        CMIDIevent& element = elementAt(global, i);
        if (i != chosen && element.TypeCode() == tn_type::StaffSetup)
            supersede(element);
    }
    CMIDIevent& staffSetup = elementAt(global, chosen);
    staffSetup.type = tn_type::StaffSetup;
    if (staffSetup.text != layout_->GetStaffSetup())
        NormalizeEvent(staffSetup, 0, chosen);
}

void CTirvonDoc::GlobalPartChanged(GlobalPending needed)
{
    if (globalDeferrals_ > 0) {
        globalPending_ = std::max(globalPending_, needed);
        return;
    }
    globalPending_ = GlobalPending::None;
    if (needed == GlobalPending::Normalize)
        NormalizeTrack(0);
    else if (needed == GlobalPending::Rescan)
        RescanGlobalPart();
}

void CTirvonDoc::SettleGlobalPart()
{
    const GlobalPending pending = globalPending_;
    if (pending == GlobalPending::None && editedWhilePending_.empty())
        return;
    globalPending_ = GlobalPending::None;
    // What the rescan derives is rebuilt from part 0 as it stands, so one
    // pass gives what a pass after every edit would have given.
    if (pending == GlobalPending::Normalize)
        NormalizeTrack(0);
    else if (pending == GlobalPending::Rescan)
        RescanGlobalPart();
    // Parts edited meanwhile were normalised after the global part, in the
    // order of their last edits.
    std::vector<const CMIDItrack*> edited;
    edited.swap(editedWhilePending_);
    for (const CMIDItrack* part : edited) {
        const auto at = std::find_if(score_.parts.begin(), score_.parts.end(),
            [part](const std::unique_ptr<CMIDItrack>& p) { return p.get() == part; });
        if (at != score_.parts.end() && at != score_.parts.begin())
            NormalizeTrack(static_cast<int>(at - score_.parts.begin()));
    }
}

CTirvonDoc::CGlobalPartDeferral::CGlobalPartDeferral(CTirvonDoc& doc)
    : doc_(doc)
{
    ++doc_.globalDeferrals_;
}

CTirvonDoc::CGlobalPartDeferral::~CGlobalPartDeferral()
{
    if (!finished_)
        --doc_.globalDeferrals_;
}

void CTirvonDoc::CGlobalPartDeferral::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    if (--doc_.globalDeferrals_ == 0)
        doc_.SettleGlobalPart();
}

int CTirvonDoc::ValidatePartStaffs()
{
    // The band count follows the staff setup of the global part.
    SettleGlobalPart();
    return staffCheck_ != nullptr ? staffCheck_->Validate() : ValidateAllPartStaffs();
}

int CTirvonDoc::ValidateAllPartStaffs()
{
    const int bands = layout_->GetBandCount();
    const int mainBand = layout_->GetMainBand();
    for (int i = 0; i < score_.GetPartCount(); ++i) {
        CMIDItrack& part = *score_.parts[static_cast<std::size_t>(i)];
        if (part.band >= bands || part.band < -1)
            part.band = i == 0 ? -1 : mainBand;
    }
    for (int band = 0; band < bands; ++band) {
        CMIDItrack* first = nullptr;
        bool hasActive = false;
        for (int i = 1; i < score_.GetPartCount() && !hasActive; ++i) {
            CMIDItrack& part = *score_.parts[static_cast<std::size_t>(i)];
            if (part.band != band)
                continue;
            if (first == nullptr)
                first = &part;
            hasActive = part.active != 0;
        }
        if (first != nullptr && !hasActive)
            first->active = 1;
    }
    return bands;
}

int CTirvonDoc::ActivateNextPartOfStaff(int band, int* previous)
{
    if (previous != nullptr)
        *previous = -1;
    const int count = score_.GetPartCount();
    if (count < 2)
        return -1;
    auto part = [this](int i) -> CMIDItrack& { return *score_.parts[static_cast<std::size_t>(i)]; };
    int first = -1;
    int current = -1;
    for (int i = 1; i < count && current < 0; ++i) {
        if (part(i).band != band)
            continue;
        if (first < 0)
            first = i;
        if (part(i).active != 0)
            current = i;
    }
    if (current < 0) {
        if (first >= 0)
            part(first).active = 1;
        return first;
    }
    if (previous != nullptr)
        *previous = current;
    part(current).active = 0;
    int next = first;
    for (int i = current + 1; i < count; ++i) {
        if (part(i).band == band) {
            next = i;
            break;
        }
    }
    part(next).active = 1;
    return next;
}
