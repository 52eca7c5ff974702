#include "shell/score_view_handlers.h"

#include "interaction/selection.h"
#include "interaction/stem_handler.h"
#include "shell/score_view.h"

#include <memory>

namespace shell {

// The stem handler needs nothing beyond the view: its menu, its grouping
// dialog and its messages go through the view's host and the document.
void InstallStemHandler(CTirvonView& view)
{
    view.Selection().InstallHandler(tn_handler::ObjPosStem, std::make_unique<CTirvonSelectObjPosStem>());
}

} // namespace shell
