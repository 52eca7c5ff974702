#include "commands/measure_numbers.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "model/objpos.h"
#include "model/profile.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool isSuppressed(const CMIDIevent& e)
{
    return e.GetAttrInt(measnum::SuppressedKey) != 0;
}

bool hasNumberProfile(const CMIDIevent& e)
{
    return e.profile == measnum::LeftProfile || e.profile == measnum::RightProfile;
}

// A text that an earlier generation wrote, or one that the user switched off.
bool isMeasureNumberText(const CMIDIevent& e)
{
    if (e.TypeCode() != tn_type::Text)
        return false;
    return (!e.text.empty() && hasNumberProfile(e)) || e.text == measnum::Placeholder || isSuppressed(e);
}

const char* sideProfile(int alignment)
{
    return alignment == measnum::Left ? measnum::LeftProfile : measnum::RightProfile;
}

int sideSubOption(int alignment)
{
    return alignment == measnum::Left ? 0 : 1;
}

// The elements of part 0 that pass `test`, taken before any edit so that
// the copies that replace them are not visited again.
template <typename Test>
std::vector<CMIDIevent*> collectGlobal(const CMIDItrack& part, Test test)
{
    std::vector<CMIDIevent*> found;
    for (int i = 0; i < part.GetSize(); ++i) {
        CMIDIevent* e = part.GetAt(i);
        if (test(*e))
            found.push_back(e);
    }
    return found;
}

// The profile's first position moved to the system's side: the old
// reference offset and both offsets kept, each offset from its own word or
// the reference word when its own is negative; percent when the word of the
// x offset says so.
CObjPos anchoredToSide(const CObjPos& old, int subOption)
{
    const std::int32_t xWord = old.x < 0 ? old.ref : old.x;
    const std::int32_t yWord = old.y < 0 ? old.ref : old.y;
    const bool percent = (static_cast<std::uint32_t>(xWord) >> 24) != 0;
    CObjPos anchored;
    anchored.Set(CObjPos::KindSystem, old.GetRefOffset(), subOption, CObjPos::Offset24(xWord),
        CObjPos::Offset24(yWord), percent);
    return anchored;
}

// A score without the side's profile would give its numbers the root
// profile: the wrong side and the body text's look. The side's profile takes
// its look from the shared one and stands at the chosen side.
void addMissingSideProfile(CTirvonDoc& doc, CMIDItrack& global, int alignment)
{
    const std::string side = sideProfile(alignment);
    for (int i = 0; i < global.GetSize(); ++i)
        if (global.GetAt(i)->TypeCode() == tn_type::Profile && global.GetAt(i)->text == side)
            return;
    auto profile = std::make_unique<CMIDIevent>(tn_type::Profile);
    profile->text = side;
    profile->profile = measnum::SharedProfile;
    CED_Profile position;
    position.flags = CED_Profile::AspectPosition;
    position.SaveToEvent(*profile);
    profile->pos[0] = anchoredToSide(CObjPos{}, sideSubOption(alignment));
    doc.InsertEvent(0, std::move(profile));
}

void anchorProfiles(CTirvonDoc& doc, CMIDItrack& global, int alignment)
{
    const int subOption = sideSubOption(alignment);
    const std::string side = sideProfile(alignment);
    const auto profiles = collectGlobal(global, [&](const CMIDIevent& e) {
        if (e.TypeCode() != tn_type::Profile || (e.text != measnum::SharedProfile && e.text != side))
            return false;
        const CObjPos& pos = e.pos[0];
        return pos.GetRefKind() != CObjPos::KindSystem || pos.GetSubOption() != subOption;
    });
    for (CMIDIevent* profile : profiles) {
        auto copy = CMIDIevent::Clone(*profile);
        copy->pos[0] = anchoredToSide(profile->pos[0], subOption);
        doc.ReplaceEvent(0, global.IndexOf(*profile), std::move(copy));
    }
    addMissingSideProfile(doc, global, alignment);
}

// Deletes the document's own numbers; a template's number (or one that
// cannot go) is overridden by a copy that shows nothing: emptied, or no
// longer suppressed.
void removeNumbers(CTirvonDoc& doc, CMIDItrack& global)
{
    for (CMIDIevent* number : collectGlobal(global, isMeasureNumberText)) {
        const int index = global.IndexOf(*number);
        if (number->level == 0 && doc.DeleteEvent(0, index))
            continue;
        auto copy = CMIDIevent::Clone(*number);
        if (isSuppressed(*copy))
            copy->attributes.erase(measnum::SuppressedKey);
        else
            copy->text.clear();
        doc.ReplaceEvent(0, index, std::move(copy));
    }
}

bool quantityPicks(const CVisMeasure& measure, int quantity, int first)
{
    if (quantity == measnum::FirstOfArea)
        return measure.HasFlag(tn_meas::FirstOfArea);
    if (quantity == measnum::LastOfArea)
        return measure.HasFlag(tn_meas::LastOfArea);
    return quantity >= 1 && (std::int64_t{measure.index} + first - 1) % quantity == 0;
}

void writeNumbers(CTirvonDoc& doc, const CVisMeasCreator& measures, std::int32_t from, int alignment, int quantity,
    int first)
{
    int firstFrom = -1;
    for (int i = 0; i < measures.GetMeasureCount(); ++i) {
        const CVisMeasure& measure = measures.GetMeasure(i);
        if (measure.startTick < from)
            continue;
        if (firstFrom < 0)
            firstFrom = measure.index;
        if (!quantityPicks(measure, quantity, first))
            continue;
        auto number = std::make_unique<CMIDIevent>(tn_type::Text);
        number->time = measure.startTick;
        number->profile = sideProfile(alignment);
        number->text = from == 0 ? std::string(measnum::Placeholder)
                                 : " " + std::to_string(std::int64_t{measure.index} - firstFrom + first) + " ";
        doc.InsertEvent(0, std::move(number));
    }
}

} // namespace

SMeasureNumberFormat GetDocumentMeasureNumberFormat(CTirvonDoc& doc)
{
    // The stored words come as quantity, automatic, alignment.
    const auto& words = doc.GetMeasureNumberFormatWords();
    return {words[2], words[1], words[0], doc.GetLayout().GetFirstMeasureNumber()};
}

SMeasureNumberFormat GetMeasureNumberFormat(CTirvonDoc& doc)
{
    SMeasureNumberFormat format = GetDocumentMeasureNumberFormat(doc);
    const CMIDItrack* global = doc.GetPart(0);
    if (global == nullptr)
        return format;
    for (int i = 0; i < global->GetSize(); ++i) {
        const CMIDIevent& e = *global->GetAt(i);
        if (e.TypeCode() == tn_type::Text && !e.text.empty() && !isSuppressed(e) && hasNumberProfile(e)) {
            format.alignment = e.profile == measnum::RightProfile ? measnum::Right : measnum::Left;
            break;
        }
    }
    return format;
}

void GenerateMeasureNumbers(CTirvonDoc& doc, std::int32_t from, int alignment, int quantity, int first)
{
    CMIDItrack* global = doc.GetPart(0);
    if (global == nullptr)
        return;
    const bool shown = alignment == measnum::Left || alignment == measnum::Right;
    if (shown)
        anchorProfiles(doc, *global, alignment);
    removeNumbers(doc, *global);
    if (alignment != measnum::Off)
        writeNumbers(doc, ScoreLayoutOf(doc).GetMeasures(), from, alignment, quantity, first);
}

bool RefreshMeasureNumbers(CTirvonDoc& doc, const SMeasureNumberFormat& format)
{
    if (format.automatic != 1 || doc.GetPart(0) == nullptr)
        return false;
    GenerateMeasureNumbers(doc, 0, format.alignment, format.quantity, format.first);
    return true;
}

void ApplyMeasureNumbering(CTirvonDoc& doc, const SMeasureNumbering& choice)
{
    const CVisMeasCreator& measures = ScoreLayoutOf(doc).GetMeasures();
    // A position before the score's start numbers from the start.
    const std::int32_t from = measures.IsEmpty() ? 0 : std::max(0, measures.ParsePosition(choice.from));
    if (from == 0)
        doc.SetMeasureNumberFormat(choice.alignment, 1, choice.quantity, choice.first);
    else
        doc.BeginAction(str::MeasureNumberStep); // numbers from a later position are a step of their own too
    GenerateMeasureNumbers(doc, from, choice.alignment, choice.quantity, choice.first);
    doc.LayOutMeasures();
    doc.UpdateAllViews(nullptr, ViewHint::Rebuild);
}

std::string MeasureNumberingStartText(CTirvonDoc& doc)
{
    const CVisMeasCreator& measures = ScoreLayoutOf(doc).GetMeasures();
    return measures.IsEmpty() ? std::string("1:1") : measures.FormatPosition(0);
}
