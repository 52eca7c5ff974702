// Large blocks of memory taken straight from the system, aligned to their
// size, backed by large pages where the system has them (one page fault in
// place of hundreds while a block fills), and given back to the system as
// soon as they are freed, whichever thread frees them.
#pragma once

#include <cstddef>

namespace platform {

// `bytes` is a power of two and a multiple of the page size. Null when the
// system has no memory to give.
void* mapAlignedBlock(std::size_t bytes);
void unmapAlignedBlock(void* block, std::size_t bytes);
// Gives back the whole pages between `from` and `to` inside such a block,
// which are never touched again; the block keeps its place.
void releaseUnusedPages(void* from, void* to);

} // namespace platform
