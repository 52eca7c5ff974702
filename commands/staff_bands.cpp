/*
 * Builds a fresh layout generator from the staff setup text in the document's layout and gives the
 * caller ownership.
 */
#include "commands/staff_bands.h"

#include "document/tirvon_doc.h"

namespace commands {

std::unique_ptr<CLayoutGenerator> StaffBandsOf(CTirvonDoc& doc)
{
    auto bands = std::make_unique<CLayoutGenerator>(doc.GetServices().prompts);
    bands->SetStaffSetup(doc.GetLayout().GetStaffSetup(), 100);
    return bands;
}

} // namespace commands
