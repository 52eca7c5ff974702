#include "shell/score_view_handlers.h"

#include "shell/score_view.h"

namespace shell {

void InstallTextAndLyricHandlers(CTirvonView&)
{
}

} // namespace shell
