#include "model/objpos.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjPos, NewPositionIsAutomaticWithoutOffsets)
{
    const CObjPos pos;
    EXPECT_EQ(pos.GetRefKind(), CObjPos::KindAuto);
    EXPECT_EQ(pos.GetOffsets(400), (CObjPos::Offsets{0, 0}));
}

} // namespace
