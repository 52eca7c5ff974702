// The score clipboard of one document: the private format that carries a
// selection between documents, its limits, the system clipboard that copying
// and pasting reach, and the plan of how a clipboard score lands in a score.
// The clipboard is outside input, so every block is checked before a score
// is made of it. Making the clipboard document and pasting it into the score
// inside an undo step need the whole document: they are the document's
// (CTirvonDoc::ReadClipboard, CTirvonDoc::Paste), built on what this offers.
#pragma once

#include "document/doc_selection.h"
#include "model/element.h"
#include "model/midi_file.h"
#include "platform/clipboard.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class CDocClipboard {
public:
    // The private format: a header of five little-endian 32-bit words
    // (header size 20, reserved 0, selection mode, range start, range end in
    // ticks), then the selection written as a score file.
    static constexpr std::string_view FormatName = "Tirvonote10";
    static constexpr std::uint32_t HeaderSize = 20;
    // Larger blocks are not read.
    static constexpr std::size_t MaxBlock = 256u * 1024 * 1024;
    // Plain text is pasted up to this many bytes.
    static constexpr std::size_t MaxPlainText = 16383;
    // What reading the clipboard came to.
    enum class Status { Read, Nothing, Unreachable, Damaged };

    // `score` and `selection` are the document's and outlive the clipboard.
    CDocClipboard(CMIDIfile& score, const CDocSelection& selection);
    CDocClipboard(const CDocClipboard&) = delete;
    CDocClipboard& operator=(const CDocClipboard&) = delete;

    // The system clipboard that copying and pasting use; not owned, null for
    // none.
    void SetSystemClipboard(platform::Clipboard* clipboard) { clipboard_ = clipboard; }

    // --- writing --------------------------------------------------------------
    // The block of the selection; empty when nothing is selected. The
    // writer's platform::InvalidArgumentError passes through.
    std::vector<std::uint8_t> WriteBlock();
    // Puts the selection's block on the system clipboard, where it stays
    // after the document closes. False when nothing is selected or the
    // clipboard cannot be reached.
    bool CopySelection();

    // --- reading --------------------------------------------------------------
    // The system clipboard is there and can be reached.
    bool IsReachable() const;
    // It offers the private format or plain text.
    bool CanPaste() const;
    // It offers the private format.
    bool OffersBlock() const;
    // The offered block; none when it is longer than MaxBlock or cannot be
    // read.
    std::optional<std::vector<std::uint8_t>> ReadOfferedBlock() const;
    // The offered rich text, else plain text (its first MaxPlainText bytes,
    // tabs as spaces), as one text element; null when neither has content.
    std::unique_ptr<CMIDIevent> ReadOfferedText() const;

    // A block's header: the selection of the document it was copied from.
    struct SBlockHeader {
        int mode = tn_select::None;
        std::int32_t rangeStart = 0;
        std::int32_t rangeEnd = 0;
    };
    // The selection a block carries; none when the block is shorter than its
    // header, its header size is not 20, its selection mode is unknown, or
    // its range is not [start, end) with 0 <= start <= end. The reserved word
    // is not looked at.
    static std::optional<SBlockHeader> ReadHeader(std::span<const std::uint8_t> block);
    // Reads the score after the header of a block (one ReadHeader accepts)
    // into `score`, which is empty; false when it does not read completely or
    // has no part. The reader's platform::FileError,
    // platform::InvalidArgumentError and std::bad_alloc pass through.
    static bool ReadScore(std::span<const std::uint8_t> block, CMIDIfile& score);

    // --- the paste plan -------------------------------------------------------
    // Where the parts of a clipboard score go and by how much its times move.
    struct SPastePlan {
        static constexpr int NewPart = -1;

        std::int32_t tick = 0;
        std::int32_t baseTick = 0;
        std::int32_t insertedTime = 0; // ticks inserted at the paste tick
        bool movesParts = false;       // parts 1..n go over whole
        // For each part of the clipboard score: the part its elements go
        // into, NewPart, or none for a part that holds nothing to paste.
        std::vector<std::optional<int>> targets;

        // Where an element of the clipboard score lands; never before the
        // paste tick.
        std::int64_t PastedTime(const CMIDIevent& element) const;
    };
    // The plan for pasting `source`, selected as `sourceSelection` says and
    // already at the division of `target`, into `target` at `tick` (0 or
    // more); single elements of one part go into part `partIndex` (their own
    // part's index when negative). None when there is nothing to merge or it
    // cannot be merged: times would pass the last tick, or the target part
    // does not exist.
    static std::optional<SPastePlan> PlanPaste(const CMIDIfile& source, const CDocSelection& sourceSelection,
        const CMIDIfile& target, std::int32_t tick, int partIndex);

private:
    CMIDIfile& score_;
    const CDocSelection& selection_;
    platform::Clipboard* clipboard_ = nullptr;
};
