// Asks the system to back a block of memory with large pages: one page
// fault in place of hundreds while a large block fills. Only advice: a
// system without large pages ignores it.
#pragma once

#include <cstddef>

namespace platform {

void adviseLargePages(void* memory, std::size_t bytes);

} // namespace platform
