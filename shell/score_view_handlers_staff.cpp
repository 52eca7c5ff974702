#include "shell/score_view_handlers.h"

#include "shell/score_view.h"

namespace shell {

void InstallStaffHeaderHandler(CTirvonView&)
{
}

} // namespace shell
