// The staff bands of a document as its staff setup defines them, for the
// dialogs and commands that list or look up bands.
#pragma once

#include "render/layout_generator.h"

#include <memory>

class CTirvonDoc;

namespace commands {

std::unique_ptr<CLayoutGenerator> StaffBandsOf(CTirvonDoc& doc);

} // namespace commands
