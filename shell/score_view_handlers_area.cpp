// The area-selection and measure-line handlers with what they need of the
// application: the measure numbering of the commands' folder.
#include "shell/score_view_handlers.h"

#include "commands/measure_numbers.h"
#include "interaction/area_handler.h"
#include "interaction/tick_handler.h"
#include "shell/score_view.h"

namespace shell {

void InstallAreaAndTickHandlers(CTirvonView& view)
{
    CTirvonDoc& doc = view.Document();
    // No element list window exists yet, so a click has none to show.
    view.Selection().InstallHandler(tn_handler::Area, std::make_unique<CTirvonSelectArea>(SAreaServices {}));
    STickServices tick;
    tick.watchMeasureNumbers = [&doc]() -> std::function<bool()> {
        const SMeasureNumberFormat format = GetMeasureNumberFormat(doc);
        return [&doc, format] { return RefreshMeasureNumbers(doc, format); };
    };
    view.Selection().InstallHandler(tn_handler::Tick, std::make_unique<CTirvonSelectTick>(std::move(tick)));
}

} // namespace shell
