/*
 * Puts swapped edges in order: (10, 5, 2, 8) becomes (2, 5, 10, 8).
 */
#include "platform/canvas.h"

#include <algorithm>

namespace platform {

CanvasRect CanvasRect::Normalized() const
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

} // namespace platform
