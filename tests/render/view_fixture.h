// A core view over the build fixture's document.
#pragma once

#include "build_fixture.h"
#include "draw_dump.h"

#include "render/core_view.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace build_test {

class ViewFixture : public BuildFixture {
protected:
    // Lays out and builds a score of at least `length` ticks.
    CTirvonCoreView& Build(int length)
    {
        LayOut(length);
        view = std::make_unique<CTirvonCoreView>(*doc, settings, metrics);
        view->Rebuild();
        return *view;
    }

    // The objects whose resolved kind is `kind`, in list order.
    std::vector<const CTirvonDrawObject*> OfKind(std::int32_t kind) const
    {
        std::vector<const CTirvonDrawObject*> found;
        for (const CTirvonDrawObject* o : view->GetDrawObjects())
            if (o->ResolvedKind() == kind)
                found.push_back(o);
        return found;
    }

    // "label@tick#index" of the note heads of a part, sorted; the index
    // among the elements the test added.
    std::vector<std::string> Heads(int part)
    {
        std::vector<std::string> heads;
        for (const CTirvonDrawObject* o : OfKind(tn_kind::NoteHead))
            if (o->part == part)
                heads.push_back(std::string(o->label != nullptr ? o->label : "") + "@" + std::to_string(o->tick) + "#"
                    + std::to_string(OwnIndex(part, o->index)));
        std::sort(heads.begin(), heads.end());
        return heads;
    }

    std::unique_ptr<CTirvonCoreView> view;
};

} // namespace build_test
