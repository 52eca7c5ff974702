// Writing a new staff setup text as the document's own element.
#include "document/tirvon_doc.h"

#include "document/doc_layout.h"
#include "document/string_ids.h"
#include "model/element_types.h"

#include <vector>

void CTirvonDoc::WriteStaffSetup(CMIDIevent* element, int index, const std::string& text, bool undo)
{
    CMIDIfile& score = GetScore();
    std::vector<int> bands;
    for (int part = 0; part < score.GetPartCount(); ++part)
        bands.push_back(score.GetPart(part)->band);

    // The written element is always the document's own, also where the one
    // it replaces came from the template.
    auto copy = element != nullptr ? CMIDIevent::CopyKeepingExtraData(*element)
                                   : std::make_unique<CMIDIevent>(tn_type::StaffSetup);
    copy->type = tn_type::StaffSetup;
    copy->time = 0;
    copy->level = 0;
    copy->text = text;
    if (undo) {
        BeginEventAction(str::ChangeStep, *copy);
        // The parts' staffs change with the text, and again when the caller
        // puts them back: the step takes every part's header first.
        for (int part = 1; part < score.GetPartCount(); ++part)
            RecordTrackHeader(part);
    }
    const int written = element == nullptr ? InsertEvent(0, std::move(copy)) : ReplaceEvent(0, index, std::move(copy));
    if (CMIDIevent* stored = GetPart(0)->GetAt(written))
        NormalizeEvent(*stored, 0, written);

    const int bandCount = GetLayout().GetBandCount();
    for (int part = 1; part < score.GetPartCount() && static_cast<std::size_t>(part) < bands.size(); ++part)
        if (bands[static_cast<std::size_t>(part)] >= -1 && bands[static_cast<std::size_t>(part)] < bandCount)
            score.GetPart(part)->band = bands[static_cast<std::size_t>(part)];
    ValidatePartStaffs();
}
