// The core view as the build target: refreshing, options and stale builds.
#include "view_fixture.h"

#include <gtest/gtest.h>

namespace {

using build_test::ViewFixture;
using build_test::note;

class CoreView : public ViewFixture {};

TEST_F(CoreView, Smoke)
{
    Add(1, note(0, 60, 480));
    Add(1, note(480, 64, 480));
    Build(kBar);
    std::printf("%s", build_test::DumpObjects(view->GetDrawObjects()).c_str());
    EXPECT_TRUE(prompts.messages().empty());
}

} // namespace
