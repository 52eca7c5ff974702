// Carrying the effect of global and part-settings elements into the document
// and its parts, one rule per element type; the table also names the rules
// that bring older element forms to the current ones. Only elements in their
// current form have an effect here.
#include "document/doc_normalize_rules.h"

#include "document/string_ids.h"
#include "model/element_views.h"
#include "platform/message_format.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "platform/text_case.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>

namespace {

// Margins elements carry the page selector and the four margins.
constexpr int kMarginsWords = 5;
constexpr int kOlderMarginsWords = 4;
constexpr int kFirstPageSelector = 0;
constexpr int kOtherPagesSelector = 1;
// MeasureFormat: three format words, then (older form) a first measure number.
constexpr int kMeasureFormatWords = 3;

using platform::lowerCase;
using platform::upperCase;

SPageMargins marginsOf(const CMIDIevent& element)
{
    const ConstMarginsView margins = AsMargins(element);
    return {margins.Left(), margins.Top(), margins.Right(), margins.Bottom()};
}

// A title text counts only when it is the document's own.
void setOwnText(std::string& target, const CMIDIevent& element)
{
    if (element.level == 0)
        target = element.text;
}

// The name a staff setup warning gives: a template file's own name, else the
// document's template code.
std::string staffSetupOwner(const CTirvonDoc& doc)
{
    const std::string path = lowerCase(doc.GetPathName());
    if (path.find("/templates/") != std::string::npos || path.find("\\templates\\") != std::string::npos) {
        const std::string& original = doc.GetPathName();
        const std::size_t slash = original.find_last_of("/\\");
        std::string name = original.substr(slash + 1);
        const std::size_t dot = name.rfind('.');
        return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    }
    return doc.GetTemplateCode();
}

} // namespace

void CTirvonDoc::NormalizeRules::Copyright(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    setOwnText(doc.titles_.copyright, e);
}

void CTirvonDoc::NormalizeRules::Title(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    setOwnText(doc.titles_.title, e);
}

void CTirvonDoc::NormalizeRules::SubTitle(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    setOwnText(doc.titles_.subtitle, e);
}

void CTirvonDoc::NormalizeRules::Author(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    setOwnText(doc.titles_.author, e);
}

void CTirvonDoc::NormalizeRules::CatalogueNumber(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    setOwnText(doc.titles_.catalogueNumber, e);
}

void CTirvonDoc::NormalizeRules::Name(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack& part)
{
    part.name = e.text;
}

void CTirvonDoc::NormalizeRules::Program(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack& part)
{
    if (e.time == 0)
        part.program = AsProgram(e).Program();
}

void CTirvonDoc::NormalizeRules::Template(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    doc.templateCode_ = upperCase(e.text);
}

void CTirvonDoc::NormalizeRules::PartInfo(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack& part)
{
    const PartInfoView info = AsPartInfo(e);
    part.leftHand = info.LeftHand() != 0 ? 1 : 0;
    part.band = info.Band();
    part.pitchOffset = info.PitchOffset();
    part.channel = info.ChannelPlusOne() - 1;
    part.program = info.ProgramPlusOne() - 1;
    doc.ValidatePartStaffs();
}

void CTirvonDoc::NormalizeRules::MeasureFormat(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack&)
{
    const MeasureFormatView format = AsMeasureFormat(e);
    doc.measureNumberFormat_ = {format.Mode(), format.TextElements(), format.Position()};
    // The older form carried the first measure number as a fourth word.
    if (e.ndata <= kMeasureFormatWords)
        return;
    const std::int32_t firstNumber = format.FirstNumber();
    e.ndata = kMeasureFormatWords;
    if (firstNumber != 0) {
        auto number = std::make_unique<CMIDIevent>(tn_type::MeasureNumber);
        number->time = e.time;
        number->level = e.level;
        number->ndata = 1;
        AsNumber(*number).SetNumber(firstNumber);
        Append(doc, partIndex, std::move(number));
    }
}

void CTirvonDoc::NormalizeRules::MeasureNumber(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    doc.layout_->SetMeasureNumberOffset(AsNumber(e).Number());
}

void CTirvonDoc::NormalizeRules::StaffSetup(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    // The same refused setup is normalised again by every pass over part 0;
    // the user hears of it once.
    if (doc.layout_->SetStaffSetup(e.text, doc.symbolPercent_)) {
        doc.refusedStaffSetup_.reset();
    } else if (doc.refusedStaffSetup_ != e.text) {
        doc.refusedStaffSetup_ = e.text;
        WarnUnsupportedStaffSetup(doc);
    }
    doc.ValidatePartStaffs();
}

void CTirvonDoc::NormalizeRules::WarnUnsupportedStaffSetup(const CTirvonDoc& doc)
{
    std::string text = platform::loadString(str::UnsupportedStaffSetup);
    const std::string owner = staffSetupOwner(doc);
    if (!owner.empty())
        text = "Template \"" + owner + "\":\n\n" + text;
    doc.services_.prompts.show(text, platform::PromptIcon::Warning);
}

void CTirvonDoc::NormalizeRules::Margins(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    // The older form held the first-page margins alone.
    if (e.ndata == kOlderMarginsWords) {
        std::copy_backward(e.data.begin(), e.data.begin() + kOlderMarginsWords, e.data.begin() + kMarginsWords);
        AsMargins(e).SetSelector(kFirstPageSelector);
        e.ndata = kMarginsWords;
    }
    if (e.ndata < kMarginsWords)
        return;
    if (AsMargins(e).Selector() == kFirstPageSelector)
        doc.firstPageMargins_ = marginsOf(e);
    else if (AsMargins(e).Selector() == kOtherPagesSelector)
        doc.otherPageMargins_ = marginsOf(e);
}

void CTirvonDoc::NormalizeRules::Profile(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack&)
{
    // The map points into part 0 only, which every change rescans.
    if (partIndex == 0)
        doc.styles_.AddProfile(e);
}

void CTirvonDoc::NormalizeRules::Pagenumber(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    doc.firstPageNumber_ = AsNumber(e).Number();
}

CTirvonDoc::NormalizeRules::Apply CTirvonDoc::NormalizeRules::Find(std::uint16_t type)
{
    // Sorted by type.
    static constexpr Rule kRules[] = {
        {tn_type::Text, &TextMeta},
        {tn_type::Copyright, &Copyright},
        {tn_type::Name, &Name},
        {tn_type::Marker, &Marker},
        {tn_type::Note, &Note},
        {tn_type::Program, &Program},
        {tn_type::Template, &Template},
        {tn_type::PartInfo, &PartInfo},
        {tn_type::PageSetup, &PageSetup},
        {tn_old_type::Obsolete, &Obsolete},
        {tn_type::MeasureFormat, &MeasureFormat},
        {tn_type::Title, &Title},
        {tn_type::SubTitle, &SubTitle},
        {tn_type::Author, &Author},
        {tn_old_type::Meter, &OldMeter},
        {tn_type::CatalogueNumber, &CatalogueNumber},
        {tn_type::MeasureNumber, &MeasureNumber},
        {tn_old_type::TextBox, &OldTextBox},
        {tn_old_type::PlacedSymbol, &OldPlacedSymbol},
        {tn_old_type::Symbol, &OldSymbol},
        {tn_old_type::Slur, &OldSlur},
        {tn_old_type::Crescendo, &OldCrescendo},
        {tn_old_type::Line, &OldLine},
        {tn_old_type::Ornament, &OldOrnament},
        {tn_old_type::Articulation, &OldArticulation},
        {tn_type::StaffSetup, &StaffSetup},
        {tn_type::Margins, &Margins},
        {tn_type::Profile, &Profile},
        {tn_type::Pagenumber, &Pagenumber},
        {tn_type::Stem, &Stem},
    };
    static_assert(std::is_sorted(std::begin(kRules), std::end(kRules),
                      [](const Rule& a, const Rule& b) { return a.type < b.type; }),
        "the rules are searched by type");
    const auto it = std::lower_bound(std::begin(kRules), std::end(kRules), type,
        [](const Rule& rule, std::uint16_t wanted) { return rule.type < wanted; });
    return it != std::end(kRules) && it->type == type ? it->apply : nullptr;
}

bool CTirvonDoc::NormalizeRules::StaysWithin(std::uint16_t type)
{
    // A deletion mark has no rule, but the pass over the part removes it.
    if (type == tn_type::DeletionMark)
        return false;
    const Apply apply = Find(type);
    return apply == nullptr || apply == &Note || apply == &TextMeta;
}

bool CTirvonDoc::NormalizeRules::StaysInPart(std::uint16_t type)
{
    if (StaysWithin(type))
        return true;
    const Apply apply = Find(type);
    return apply == &PartInfo || apply == &Name || apply == &Program || apply == &Stem;
}

CMIDIevent& CTirvonDoc::NormalizeRules::Append(CTirvonDoc& doc, int partIndex, std::unique_ptr<CMIDIevent> added)
{
    CMIDItrack& part = doc.PartOrThrow(partIndex);
    CMIDIevent& element = *added;
    part.InsertAt(part.GetSize(), std::move(added));
    return doc.NormalizeEvent(element, partIndex, part.GetSize() - 1);
}

CMIDIevent& CTirvonDoc::NormalizeEvent(CMIDIevent& element, int partIndex, [[maybe_unused]] int elementIndex)
{
    CMIDItrack& part = PartOrThrow(partIndex);
    if (const NormalizeRules::Apply apply = NormalizeRules::Find(element.type))
        apply(*this, element, partIndex, part);
    return element;
}

const CTirvonDoc::NormalizeRules::RuleOfRun::Found& CTirvonDoc::NormalizeRules::RuleOfRun::Of(std::uint16_t type)
{
    if (!known_ || type != type_) {
        known_ = true;
        type_ = type;
        found_ = {Find(type), StaysInPart(type)};
    }
    return found_;
}

bool CTirvonDoc::NormalizeRules::NormalizePart(CTirvonDoc& doc, int partIndex, const SNotePass* notes)
{
    CMIDItrack& part = doc.PartOrThrow(partIndex);
    if (partIndex == 0) {
        doc.globalPending_ = GlobalPending::None;
        doc.RescanGlobalPart();
    } else {
        // The part's rules read what the global part sets.
        doc.SettleGlobalPart();
    }
    doc.partsToNormalize_.erase(&part);
    bool documentEffects = false;
    const bool inOrder = notes != nullptr && notes->Holds(part)
        ? NormalizeLeftByNotes(doc, partIndex, *notes)
        : NormalizeElements(doc, partIndex, documentEffects);
    if (partIndex > 0)
        doc.NoteDocumentEffects(part, documentEffects);
    return inOrder && !documentEffects;
}

bool CTirvonDoc::NormalizeRules::NormalizeElements(CTirvonDoc& doc, int partIndex, bool& documentEffects)
{
    CMIDItrack& part = doc.PartOrThrow(partIndex);
    const CMIDItrack::Elements& elements = part.GetElements();
    // While every rule so far stayed within its element and its part's
    // settings, no element but the one normalised changed and none came or
    // went, so each neighbour pair is compared once both are normalised.
    bool inOrder = true;
    RuleOfRun rules;
    for (int i = 0; i < part.GetSize(); ++i) {
        CMIDIevent* element = elements[static_cast<std::size_t>(i)].get();
        const RuleOfRun::Found& rule = rules.Of(element->type);
        documentEffects = documentEffects || !rule.staysInPart;
        if (rule.apply != nullptr)
            rule.apply(doc, *element, partIndex, part);
        if (element->type != tn_type::DeletionMark) {
            inOrder = inOrder && !documentEffects
                && (i == 0 || !CMIDItrack::SortsBefore(*element, *elements[static_cast<std::size_t>(i) - 1]));
            continue;
        }
        // A rule may have inserted elements into this part through the edit
        // operations, so the element is looked up again.
        const auto at = std::find_if(elements.begin(), elements.end(),
            [element](const auto& e) { return e.get() == element; });
        if (at == elements.end())
            continue;
        const int index = static_cast<int>(at - elements.begin());
        part.RemoveAt(index);
        i = std::min(i, index) - 1;
    }
    return inOrder;
}

bool CTirvonDoc::NormalizeRules::NormalizeLeftByNotes(CTirvonDoc& doc, int partIndex, const SNotePass& notes)
{
    CMIDItrack& part = doc.PartOrThrow(partIndex);
    const CMIDItrack::Elements& elements = part.GetElements();
    // The rules left stay in the part and change their own element at most,
    // in the order the whole pass gives them.
    RuleOfRun rules;
    for (const int index : notes.otherIndexes) {
        CMIDIevent& element = *elements[static_cast<std::size_t>(index)];
        if (const Apply apply = rules.Of(element.type).apply)
            apply(doc, element, partIndex, part);
    }
    // Only the pairs the notes' pass could not compare are left.
    const auto inOrderAt = [&elements](int index) {
        const auto i = static_cast<std::size_t>(index);
        return index == 0 || i >= elements.size() || !CMIDItrack::SortsBefore(*elements[i], *elements[i - 1]);
    };
    return notes.pairsInOrder && std::all_of(notes.otherIndexes.begin(), notes.otherIndexes.end(),
        [&inOrderAt](int index) { return inOrderAt(index) && inOrderAt(index + 1); });
}

void CTirvonDoc::NormalizeTrack(int partIndex)
{
    NormalizeRules::NormalizePart(*this, partIndex);
}

void CTirvonDoc::NormalizeTitleBlock()
{
    CMIDItrack* global = GetPart(0);
    if (global == nullptr)
        return;
    const std::optional<std::map<const CMIDIevent*, CObjPos>> moves = layout_->FindTitleBlockMoves();
    if (!moves)
        return;
    // The automatic beams follow the measures the title-block rules laid out.
    AutoBeamByMeter();
    for (const auto& e : global->GetElements())
        if (const auto move = moves->find(e.get()); move != moves->end())
            e->pos[0] = move->second;
}

void CTirvonDoc::NoteDocumentEffects(const CMIDItrack& part, bool documentEffects)
{
    if (!documentEffects) {
        partsWithDocumentEffects_.erase(&part);
        return;
    }
    // The part's elements set what other parts' elements, or the global
    // part, set as well: the last part normalised has the last word, as
    // every insertion once normalised its part.
    partsWithDocumentEffects_.insert(&part);
    NormalizeEveryPartAtItsNextInsertion();
    partsToNormalize_.erase(&part);
}

void CTirvonDoc::NormalizeEveryPartAtItsNextInsertion()
{
    for (std::size_t i = 1; i < score_.parts.size(); ++i)
        partsToNormalize_.insert(score_.parts[i].get());
}
