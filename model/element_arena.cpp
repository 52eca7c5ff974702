#include "model/element_arena.h"

#include "model/element.h"
#include "platform/large_pages.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// The block header takes one cache line; the slots follow it.
constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kSlotBytes = sizeof(CMIDIevent);
// A text's slot: one word that holds its block's size code, then the string.
constexpr std::size_t kTextHeaderBytes = 8;
constexpr std::size_t kTextSlotBytes = kTextHeaderBytes + sizeof(std::string);
// Blocks count their slots in units of this many bytes, as both kinds of
// slot are made of whole units.
constexpr std::size_t kUnitBytes = 8;
static_assert(kSlotBytes % kUnitBytes == 0 && kTextSlotBytes % kUnitBytes == 0);
static_assert(alignof(CMIDIevent) <= kUnitBytes && alignof(std::string) <= kTextHeaderBytes);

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

// The units of the slots made in the block and not yet deleted, plus one
// while the arena still makes slots in it. Units the arena never used count
// until it leaves the block, so the count is set once and only ever falls.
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

std::byte* CElementArena::TakeSlot(std::size_t bytes)
{
    if (static_cast<std::size_t>(end_ - next_) < bytes) {
        const std::uint8_t code
            = block_ == nullptr ? firstSizeCode_ : static_cast<std::uint8_t>(std::min<int>(sizeCode_ + 1, kMaxSizeCode));
        LeaveBlock();
        OpenBlock(code);
    }
    std::byte* slot = next_;
    next_ += bytes;
    ASAN_UNPOISON_MEMORY_REGION(slot, bytes);
    return slot;
}

std::unique_ptr<CMIDIevent> CElementArena::Make()
{
    auto* element = new (TakeSlot(kSlotBytes)) CMIDIevent();
    element->storage_ = sizeCode_;
    return std::unique_ptr<CMIDIevent>(element);
}

std::string* CElementArena::MakeText(std::string&& text)
{
    std::byte* slot = TakeSlot(kTextSlotBytes);
    *slot = std::byte{sizeCode_};
    return new (slot + kTextHeaderBytes) std::string(std::move(text));
}

void CElementArena::ReleaseText(std::string* text)
{
    std::byte* slot = reinterpret_cast<std::byte*>(text) - kTextHeaderBytes;
    const auto sizeCode = std::to_integer<std::uint8_t>(*slot);
    std::destroy_at(text);
    ReleaseUnits(slot, sizeCode, kTextSlotBytes / kUnitBytes);
}

void CElementArena::OpenBlock(std::uint8_t sizeCode)
{
    void* memory = allocateBlock(sizeCode);
    const std::size_t slotBytes = blockBytes(sizeCode) - kHeaderBytes;
    block_ = new (memory) Block{slotBytes / kUnitBytes + 1};
    sizeCode_ = sizeCode;
    next_ = static_cast<std::byte*>(memory) + kHeaderBytes;
    end_ = next_ + slotBytes;
    ASAN_POISON_MEMORY_REGION(next_, slotBytes);
}

void CElementArena::LeaveBlock()
{
    if (block_ == nullptr)
        return;
    const auto unused = static_cast<std::size_t>(end_ - next_) / kUnitBytes;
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
    ReleaseUnits(slot, sizeCode, kSlotBytes / kUnitBytes);
}

void CElementArena::ReleaseUnits(void* slot, std::uint8_t sizeCode, std::size_t units)
{
    ASAN_POISON_MEMORY_REGION(slot, units * kUnitBytes);
    const auto address = reinterpret_cast<std::uintptr_t>(slot) & ~(blockBytes(sizeCode) - 1);
    auto* block = reinterpret_cast<Block*>(address);
    if (block->live.fetch_sub(units, std::memory_order_acq_rel) == units) {
        block->~Block();
        freeBlock(block, sizeCode);
    }
}
