#include "model/element_arena.h"

#include "model/element.h"
#include "platform/large_pages.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The block header takes one cache line; the slots follow it.
constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kSlotBytes = sizeof(CMIDIevent);

std::size_t blockBytes(std::uint8_t sizeCode)
{
    return std::size_t{1} << sizeCode;
}

std::size_t capacityOf(std::uint8_t sizeCode)
{
    return (blockBytes(sizeCode) - kHeaderBytes) / kSlotBytes;
}

// The smallest block that holds `elements`, within the arena's sizes.
std::uint8_t sizeCodeFor(std::size_t elements)
{
    std::uint8_t code = CElementArena::kMinSizeCode;
    while (code < CElementArena::kMaxSizeCode && capacityOf(code) < elements)
        ++code;
    return code;
}

// The largest blocks come straight from the system and go back to it when
// their last element is deleted: the allocator would keep them for itself
// in the arena of the thread that made them. They are also the only ones
// backed by large pages, so that a small score never holds a large page it
// hardly uses.
void* allocateBlock(std::uint8_t sizeCode)
{
    const std::size_t bytes = blockBytes(sizeCode);
    void* memory = sizeCode == CElementArena::kMaxSizeCode ? platform::mapAlignedBlock(bytes) : std::aligned_alloc(bytes, bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void freeBlock(void* memory, std::uint8_t sizeCode)
{
    ASAN_UNPOISON_MEMORY_REGION(memory, blockBytes(sizeCode));
    if (sizeCode == CElementArena::kMaxSizeCode)
        platform::unmapAlignedBlock(memory, blockBytes(sizeCode));
    else
        std::free(memory);
}

} // namespace

// The elements made in the block and not yet deleted, plus one while the
// arena still makes elements in it. Slots the arena never used count until
// it leaves the block, so the count is set once and only ever falls.
struct CElementArena::Block {
    std::atomic<std::size_t> live;
};

static_assert(kHeaderBytes >= alignof(CMIDIevent));

CElementArena::CElementArena(std::size_t expectedElements)
    : firstSizeCode_(sizeCodeFor(expectedElements))
{
}

CElementArena::~CElementArena()
{
    LeaveBlock();
}

std::unique_ptr<CMIDIevent> CElementArena::Make()
{
    if (next_ == end_) {
        const std::uint8_t code
            = block_ == nullptr ? firstSizeCode_ : static_cast<std::uint8_t>(std::min<int>(sizeCode_ + 1, kMaxSizeCode));
        LeaveBlock();
        OpenBlock(code);
    }
    std::byte* slot = next_;
    next_ += kSlotBytes;
    ASAN_UNPOISON_MEMORY_REGION(slot, kSlotBytes);
    auto* element = new (slot) CMIDIevent();
    element->storage_ = sizeCode_;
    return std::unique_ptr<CMIDIevent>(element);
}

void CElementArena::OpenBlock(std::uint8_t sizeCode)
{
    void* memory = allocateBlock(sizeCode);
    const std::size_t capacity = capacityOf(sizeCode);
    block_ = new (memory) Block{capacity + 1};
    sizeCode_ = sizeCode;
    next_ = static_cast<std::byte*>(memory) + kHeaderBytes;
    end_ = next_ + capacity * kSlotBytes;
    ASAN_POISON_MEMORY_REGION(next_, capacity * kSlotBytes);
}

void CElementArena::LeaveBlock()
{
    if (block_ == nullptr)
        return;
    const auto unused = static_cast<std::size_t>(end_ - next_) / kSlotBytes;
    // A large block the arena leaves half filled, as the last block of each
    // reading thread is, gives its untouched pages back at once.
    if (sizeCode_ == kMaxSizeCode)
        platform::releaseUnusedPages(next_, end_);
    Block* block = block_;
    block_ = nullptr;
    next_ = end_ = nullptr;
    if (block->live.fetch_sub(unused + 1, std::memory_order_acq_rel) == unused + 1) {
        block->~Block();
        freeBlock(block, sizeCode_);
    }
}

void CElementArena::Release(void* slot, std::uint8_t sizeCode)
{
    ASAN_POISON_MEMORY_REGION(slot, kSlotBytes);
    const auto address = reinterpret_cast<std::uintptr_t>(slot) & ~(blockBytes(sizeCode) - 1);
    auto* block = reinterpret_cast<Block*>(address);
    if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~Block();
        freeBlock(block, sizeCode);
    }
}
