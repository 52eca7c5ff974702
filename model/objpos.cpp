/*
 * Packs an object's position into three words, each a top byte over a signed 24-bit offset, and
 * turns them back into kinds, offsets and readable text. The top byte of `ref` codes the reference
 * kind and sub-option; in x and y a non-zero top byte marks a percentage. A negative x or y word
 * means that `ref` stands in for it, a fallback that the offsets, the description and the edit
 * copy all apply. CObjPositions keeps its first position inline and allocates the other two only
 * when needed.
 */
#include "model/objpos.h"

#include "model/element.h"
#include "model/length_text.h"
#include "model/string_ids.h"
#include "platform/arithmetic.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/string_table.h"

#include <algorithm>
#include <limits>

namespace {

std::uint32_t topByte(std::int32_t word)
{
    // The cast makes the shift fill with zeros: a word of -1 gives 255, not -1.
    return static_cast<std::uint32_t>(word) >> 24;
}

// A top byte and a signed offset packed into one word; offsets beyond 24 bits
// keep their low 23 bits and their sign.
std::int32_t pack(int top, std::int32_t offset)
{
    std::uint32_t word = (static_cast<std::uint32_t>(top) & 0xFFu) << 24;
    word |= static_cast<std::uint32_t>(offset) & 0x7FFFFFu;
    // Bit 23 carries the sign: -5 under top byte 0 becomes 0x00FFFFFB. The word itself stays
    // non-negative, which matters because a negative x or y word would be read as "use ref".
    if (offset < 0)
        word |= 0x800000u;
    return static_cast<std::int32_t>(word);
}

// Repacks the low 24 bits of `word` under a new top byte.
std::int32_t withFlag(std::int32_t word, bool flag)
{
    const std::uint32_t low = static_cast<std::uint32_t>(word) & 0xFFFFFFu;
    return static_cast<std::int32_t>((flag ? 0x01000000u : 0u) | low);
}

constexpr auto& clampToInt32 = platform::saturateToInt32;

const char* sign(std::int64_t value)
{
    // Negative numbers bring their own minus when formatted, so only the plus is supplied here.
    return value > 0 ? "+" : "";
}

std::string text(unsigned id)
{
    return platform::loadString(id);
}

std::string formatted(unsigned id, std::initializer_list<std::string_view> args)
{
    return platform::formatMessage(platform::loadString(id), args);
}

class DescriptionBuilder {
public:
    DescriptionBuilder(const CObjPos& pos, std::int32_t r, MeasurementSystem system)
        : pos_(pos), r_(r), system_(system)
    {
    }

    // ", x ..." as a percentage, or as a length to which the reference
    // offset is added when addReference is set; empty for no offset.
    std::string xPart(bool addReference) const
    {
        const std::int32_t w = xWord();
        // A percentage is shown without the reference offset, since the two have different units.
        // Lengths can be summed: a reference offset of 200 and an x of 300 give 500, shown as +5
        // mm in metric.
        const std::int32_t o = CObjPos::Offset24(w);
        if (o != 0 && topByte(w) != 0)
            return percentPart("x", o);
        const std::int32_t m = o + (addReference ? CObjPos::Offset24(r_) : 0);
        return lengthPart("x", m);
    }

    std::string yPart() const
    {
        const std::int32_t w = yWord();
        const std::int32_t o = CObjPos::Offset24(w);
        if (o != 0 && topByte(w) != 0)
            return percentPart("y", o);
        return lengthPart("y", o);
    }

    std::string xLength() const { return LengthText(CObjPos::Offset24(xWord()), system_); }
    std::string yLength() const { return LengthText(CObjPos::Offset24(yWord()), system_); }

private:
    std::int32_t xWord() const { return pos_.x < 0 ? pos_.ref : pos_.x; }
    std::int32_t yWord() const { return pos_.y < 0 ? pos_.ref : pos_.y; }

    static std::string percentPart(const char* axis, std::int32_t offset)
    {
        return platform::cformat(", %s %s%g %%", axis, sign(offset), static_cast<double>(offset));
    }

    std::string lengthPart(const char* axis, std::int32_t offset) const
    {
        if (offset == 0)
            return {};
        return platform::cformat(", %s %s", axis, sign(offset)) + LengthText(offset, system_);
    }

    // Held by reference, so the builder must not outlive the position; GetDescription uses it only
    // within its own call.
    const CObjPos& pos_;
    std::int32_t r_;
    MeasurementSystem system_;
};

std::string sideText(int subOption, unsigned nameId, bool isStem)
{
    const std::string name = text(nameId);
    switch (subOption) {
    case 1:
        return formatted(str::PositionRightOf, {name});
    case 2:
        return formatted(isStem ? str::PositionInnerSideOf : str::PositionOutsideOf, {name});
    // Only stems have a third side; for systems and staves sub-option 3 reads as left, like 0.
    case 3:
        if (isStem)
            return formatted(str::PositionOuterSideOf, {name});
        break;
    default:
        break;
    }
    return formatted(str::PositionLeftOf, {name});
}

std::string pageText(int subOption, std::int32_t refOffset, const DescriptionBuilder& parts)
{
    // Page offsets count from 0 but are shown from 1, so offset 0 names page 1.
    const std::string page = platform::cformat("%lld", static_cast<long long>(refOffset) + 1);
    switch (subOption) {
    case 0:
        return text(str::PositionPage);
    case 1:
        return formatted(str::PositionStartingAtPage, {page, parts.xLength(), parts.yLength()});
    case 2:
        return formatted(str::PositionEveryOtherPage, {page, parts.xLength(), parts.yLength()});
    case 3:
        return formatted(str::PositionStartingAtPageMirrored, {page, parts.xLength(), parts.yLength()});
    default:
        return formatted(str::PositionLeftOf, {page});
    }
}

} // namespace

// Gives the top byte for a kind and sub-option: staff with sub-option 2 is 18. An unknown kind
// gives -1, which pack stores as 0xFF and GetRefKind then reads as KindAuto.
int CObjPos::KindBase(int kind, int subOption)
{
    switch (kind) {
    case KindAuto:
        return subOption;
    case KindNote:
        return 4 + subOption;
    case KindSystem:
        return 8 + subOption;
    case KindStaff:
        return 16 + subOption;
    case KindStem:
        return 24 + subOption;
    case KindPage:
        return 32 + subOption;
    default:
        return -1;
    }
}

std::int32_t CObjPos::Offset24(std::int32_t word)
{
    const std::uint32_t low = static_cast<std::uint32_t>(word) & 0xFFFFFFu;
    // Extends the sign from bit 23: 0xFFFFFB is 16777211, less 16777216 gives -5.
    return (low & 0x800000u) != 0 ? static_cast<std::int32_t>(low) - 0x1000000 : static_cast<std::int32_t>(low);
}

void CObjPos::Set(int kind, std::int32_t refOffset, int subOption, std::int32_t xOffset,
    std::int32_t yOffset, bool percent)
{
    ref = pack(KindBase(kind, subOption), refOffset);
    x = pack(percent ? 1 : 0, xOffset);
    y = pack(percent ? 1 : 0, yOffset);
}

int CObjPos::GetRefKind(std::int32_t word) const
{
    // Compared unsigned, so that words with the high bit set land above the page range and read as
    // KindAuto. Each limit is the first top byte of the next kind, so these limits and KindBase
    // must change together.
    const std::uint32_t w = static_cast<std::uint32_t>(word < 0 ? ref : word);
    if (w < 0x01000000u)
        return KindAuto;
    if (w < 0x08000000u)
        return KindNote;
    if (w < 0x10000000u)
        return KindSystem;
    if (w < 0x18000000u)
        return KindStaff;
    if (w < 0x20000000u)
        return KindStem;
    if (w < 0x40000000u)
        return KindPage;
    return KindAuto;
}

int CObjPos::GetSubOption() const
{
    // Subtracting the kind's first byte leaves the sub-option: top byte 18 is a staff, and 18 - 16
    // = 2.
    return static_cast<int>(topByte(ref)) - KindBase(GetRefKind(), 0);
}

CObjPos::Offsets CObjPos::GetOffsets(std::int32_t grid) const
{
    const auto offsetOf = [this, grid](std::int32_t word) {
        const std::int32_t w = word < 0 ? ref : word;
        const std::int32_t o = Offset24(w);
        // A non-zero top byte makes the offset a percentage of `grid`: 20 with a grid of 500 gives
        // 100. The product is taken in 64 bits and saturated because it can exceed int32. When
        // `ref` stands in for the word, its kind byte counts as this mark too.
        if (static_cast<std::uint32_t>(w) > 0xFFFFFFu)
            return clampToInt32(static_cast<std::int64_t>(grid) * o / 100);
        return o;
    };
    return {offsetOf(x), offsetOf(y)};
}

std::string CObjPos::GetDescription(MeasurementSystem system, std::int32_t word) const
{
    // A non-negative `word` replaces `ref` for the kind, side and reference offset, while x and y
    // still fall back to the position's own `ref`.
    const std::int32_t r = word < 0 ? ref : word;
    const DescriptionBuilder parts(*this, r, system);
    const int subOption = static_cast<int>(topByte(r)) - KindBase(GetRefKind(r), 0);
    switch (GetRefKind(r)) {
    case KindNote:
        // A note reference holds its key in the low byte, so xPart is told not to add the
        // reference offset as a length.
        return text(str::PositionNote) + " " + PitchToName(r & 0xFF) + parts.xPart(false) + parts.yPart();
    case KindSystem:
        return sideText(subOption, str::PositionSystem, false) + parts.xPart(true) + parts.yPart();
    case KindStaff:
        return sideText(subOption, str::PositionStaff, false) + parts.xPart(true) + parts.yPart();
    case KindStem:
        return sideText(subOption, str::PositionStem, true) + parts.xPart(true) + parts.yPart();
    case KindPage:
        return pageText(subOption, Offset24(r), parts);
    default:
        return text(str::PositionFromProfile) + parts.xPart(true) + parts.yPart();
    }
}

CObjPos CObjPos::GetEditCopy() const
{
    // Writes the fallback to `ref` out into x and y, so neither word of the copy is negative. One
    // percent flag, taken from the x side, serves both axes, and any non-zero top byte is reduced
    // to 1.
    const std::int32_t xSide = x < 0 ? ref : x;
    const bool percent = topByte(xSide) != 0;
    CObjPos copy;
    copy.ref = ref;
    copy.x = withFlag(xSide, percent);
    copy.y = withFlag(y < 0 ? ref : y, percent);
    return copy;
}

void CObjPos::SetFromEdit(const CObjPos& edited)
{
    // Applies the same rules as GetEditCopy, so a position that went through it comes back with
    // explicit x and y words and a shared percent flag.
    const std::int32_t xSide = edited.x < 0 ? edited.ref : edited.x;
    const bool percent = topByte(xSide) != 0;
    ref = edited.ref;
    x = withFlag(xSide, percent);
    y = withFlag(edited.y < 0 ? edited.ref : edited.y, percent);
}

const CObjPos& CObjPositions::Default()
{
    // Every call returns this one object; const keeps a caller from changing it for the others.
    static const CObjPos none;
    return none;
}

CObjPositions::Tail& CObjPositions::EditTail()
{
    if (!tail_)
        tail_ = std::make_unique<Tail>();
    return *tail_;
}

void CObjPositions::CopyTail(const CObjPositions& other)
{
    // Copies the values into this object's own tail, so the two never share storage. Without a
    // source tail, an existing one is reset but stays allocated. first_ is left to the caller.
    if (other.tail_)
        EditTail() = *other.tail_;
    else if (tail_)
        tail_->fill(CObjPos{});
}

CObjPositions& CObjPositions::operator=(const Array& positions)
{
    first_ = positions[0];
    // Default second and third positions need no allocation, but an existing tail must still be
    // overwritten or its old values would remain.
    if (tail_ || positions[1] != CObjPos{} || positions[2] != CObjPos{})
        EditTail() = {positions[1], positions[2]};
    return *this;
}

void CObjPositions::Clear()
{
    first_ = CObjPos{};
    if (tail_)
        tail_->fill(CObjPos{});
}

bool CObjPositions::TailIsDefault() const
{
    // A missing tail and one filled with defaults mean the same, as after Clear, which keeps the
    // allocation.
    return !tail_ || ((*tail_)[0] == CObjPos{} && (*tail_)[1] == CObjPos{});
}

bool CObjPositions::operator==(const CObjPositions& other) const
{
    // Compares positions by value, not tail pointers, since equal tails can be separate
    // allocations.
    return first_ == other.first_ && (*this)[1] == other[1] && (*this)[2] == other[2];
}
