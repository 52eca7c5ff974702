// The area-selection and measure-line handlers with what they need of the
// application: the element list and the measure numbering.
#include "shell/score_view_handlers.h"

#include "commands/element_list.h"
#include "commands/measure_numbers.h"
#include "interaction/area_handler.h"
#include "interaction/tick_handler.h"
#include "shell/score_view.h"

namespace shell {

void InstallAreaAndTickHandlers(CTirvonView& view)
{
    CTirvonDoc& doc = view.Document();
    SAreaServices area;
    // A click shows its element in the element list while that window is open.
    area.showInElementList = [&view](int part, int index) {
        if (commands::CElemList* list = view.ElementListWindow(); list != nullptr && list->isVisible())
            list->ShowElement(part, index);
    };
    view.Selection().InstallHandler(tn_handler::Area, std::make_unique<CTirvonSelectArea>(std::move(area)));
    STickServices tick;
    tick.watchMeasureNumbers = [&doc]() -> std::function<bool()> {
        const SMeasureNumberFormat format = GetMeasureNumberFormat(doc);
        return [&doc, format] { return RefreshMeasureNumbers(doc, format); };
    };
    view.Selection().InstallHandler(tn_handler::Tick, std::make_unique<CTirvonSelectTick>(std::move(tick)));
}

} // namespace shell
