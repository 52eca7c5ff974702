// Elements made in bulk (a file's tracks as they are read) share large
// blocks of memory instead of taking one heap allocation each. Each element
// is still owned on its own by a std::unique_ptr and may be deleted, moved to
// another part or outlive the arena that made it: a block is freed when its
// last element is deleted and the arena has moved on, on whichever thread that
// happens. A deleted element's slot is not used again, so a block holds at
// most the memory of the elements it was made with. The text fields of such
// elements may take their strings from the same blocks (MakeText), which
// then live until their field ends, as a heap string would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CMIDIevent;

class CElementArena {
public:
    // `expectedElements` sizes the first block; later blocks are larger.
    explicit CElementArena(std::size_t expectedElements = 0);
    ~CElementArena();
    CElementArena(const CElementArena&) = delete;
    CElementArena& operator=(const CElementArena&) = delete;

    // A new element with all defaults, in the current block.
    std::unique_ptr<CMIDIevent> Make();

    // A string holding `text`, in the current block: its owner ends it with
    // ReleaseText (an element's text field does, see model/element_text.h).
    std::string* MakeText(std::string&& text);
    // Destroys a string made by MakeText and returns its slot.
    static void ReleaseText(std::string* text);

    // Blocks are aligned to their size, a power of two: an element finds
    // its block from its own address and the size code it keeps.
    static constexpr std::uint8_t kMinSizeCode = 12; // 4 KB
    static constexpr std::uint8_t kMaxSizeCode = 21; // 2 MB, one large page

    // Destroys nothing: returns the slot of an element already destroyed,
    // which lived in a block of 2^sizeCode bytes.
    static void Release(void* slot, std::uint8_t sizeCode);

private:
    struct Block;

    // The next `bytes` of the current block, opening a new block first when
    // they do not fit.
    std::byte* TakeSlot(std::size_t bytes);
    void OpenBlock(std::uint8_t sizeCode);
    void LeaveBlock();
    static void ReleaseUnits(void* slot, std::uint8_t sizeCode, std::size_t units);

    Block* block_ = nullptr;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::uint8_t sizeCode_ = kMinSizeCode;
    std::uint8_t firstSizeCode_ = kMinSizeCode;
};
