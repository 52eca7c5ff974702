/*
 * Gets size-aligned blocks from mmap by mapping too much and trimming, and hands whole unused
 * pages back with madvise while the block stays mapped.
 */
#include "platform/large_pages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

// Maps twice the size and gives back the parts before and after the one
// aligned block it holds.
void* mapAlignedBlock(std::size_t bytes)
{
    void* mapped = ::mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // Rounds up to a multiple of bytes; the mask needs a power of two. With start 0x7000 and bytes
    // 0x4000 the block is at 0x8000, leaving 0x1000 to unmap before it and 0x3000 after.
    const std::uintptr_t aligned = (start + bytes - 1) & ~(std::uintptr_t{bytes} - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    const std::uintptr_t tail = start + 2 * bytes - (aligned + bytes);
    if (tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* block = reinterpret_cast<void*>(aligned);
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void unmapAlignedBlock(void* block, std::size_t bytes)
{
    ::munmap(block, bytes);
}

void releaseUnusedPages(void* from, void* to)
{
    static const auto pageBytes = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Rounded inwards, up here and down for the end, so a page only partly in the range keeps its
    // contents.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(from) + pageBytes - 1) & ~(pageBytes - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) & ~(pageBytes - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

} // namespace platform
