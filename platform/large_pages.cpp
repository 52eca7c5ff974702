#include "platform/large_pages.h"

#include <sys/mman.h>

namespace platform {

void adviseLargePages(void* memory, std::size_t bytes)
{
    madvise(memory, bytes, MADV_HUGEPAGE);
}

} // namespace platform
