#include "shell/score_view_handlers.h"

#include "shell/score_view.h"

namespace shell {

SNoteKeyServices NoteKeyServices(CTirvonView&)
{
    return {};
}

} // namespace shell
