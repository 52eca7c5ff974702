/*
 * Turns a score into Standard MIDI File bytes and back, and answers questions about ticks across
 * all its parts. Both ways of reading end in smf::ReadScore, which gets the score and the read
 * report to fill; the writing forms all go through Write(int), where a format refusal becomes a
 * returned reason. The marker searches walk each part from its LowerBound, so the parts must be in
 * time order before they run.
 */
#include "model/midi_file.h"

#include "model/byte_writer.h"
#include "model/smf_reader.h"
#include "model/smf_writer.h"
#include "platform/errors.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::uint16_t kMarkerType = 0x06;
constexpr std::string_view kEndMarkerText = "end";

bool isEndMarker(const CMIDIevent& element)
{
    return element.type == kMarkerType && element.text == kEndMarkerText;
}

} // namespace

CMIDIfile::CMIDIfile() = default;

CMIDIfile::~CMIDIfile() = default;

int CMIDIfile::Read(platform::ByteSource& source)
{
    const std::uint64_t start = source.position();
    // ReadScore passes ranges counted from the view's start, so `start` is added to turn them into
    // source positions.
    if (const auto view = source.viewRest())
        return smf::ReadScore(*view, *this, readReport_,
            [&source, start](std::uint64_t from, std::uint64_t to) { source.doneWith(start + from, start + to); });
    const std::vector<std::uint8_t> bytes = source.readAll();
    return Read(bytes);
}

int CMIDIfile::Read(std::span<const std::uint8_t> bytes)
{
    return smf::ReadScore(bytes, *this, readReport_);
}

platform::Expected<std::vector<std::uint8_t>, std::string> CMIDIfile::Write(int mode)
{
    // Only FormatLimitError becomes a returned reason; any other exception passes on to the
    // caller.
    try {
        return smf::WriteScore(*this, mode);
    } catch (const smf::FormatLimitError& refusal) {
        return platform::Unexpected{std::string(refusal.what())};
    }
}

platform::Expected<std::size_t, std::string> CMIDIfile::Write(platform::ByteSink& sink, int mode)
{
    auto bytes = Write(mode);
    if (!bytes)
        return platform::Unexpected{bytes.error()};
    sink.write(bytes->data(), bytes->size());
    return bytes->size();
}

std::vector<std::uint8_t> CMIDIfile::WriteToBytes(int mode)
{
    auto bytes = Write(mode);
    if (!bytes)
        platform::throwInvalidArgument(bytes.error());
    return std::move(bytes).value();
}

CMIDItrack* CMIDIfile::GetPart(int index) const
{
    if (index < 0 || index >= GetPartCount())
        return nullptr;
    return parts[static_cast<std::size_t>(index)].get();
}

void CMIDIfile::SortTracks()
{
    for (auto& part : parts)
        part->Sort();
}

std::int32_t CMIDIfile::GetLength() const
{
    std::int32_t length = 0;
    for (const auto& part : parts)
        length = std::max(length, part->end);
    return length;
}

std::int32_t CMIDIfile::GetElementEnd(const CMIDIevent* element) const
{
    if (element == nullptr)
        return 0;
    // Summed in 64 bits because time + duration can exceed the int32 range.
    std::int64_t end = element->duration > 0 ? std::int64_t{element->time} + element->duration : GetLength();
    // No marker can come after the last int32 tick, and time + 1 below would overflow.
    if (element->time == std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(std::min<std::int64_t>(end, element->time));
    // Only markers after the element's time can end it; each part's walk
    // starts there.
    for (const auto& part : parts) {
        const auto& elements = part->GetElements();
        // Each marker found lowers `end` for the parts that follow: time 100 and duration 400 give
        // 500, a marker at 300 cuts that to 300, and one at 350 in the next part no longer counts.
        for (int i = part->LowerBound(element->time + 1);
             i < part->GetSize() && elements[static_cast<std::size_t>(i)]->time < end; ++i) {
            if (isEndMarker(*elements[static_cast<std::size_t>(i)])) {
                end = elements[static_cast<std::size_t>(i)]->time;
                break;
            }
        }
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(end, std::numeric_limits<std::int32_t>::max()));
}

bool CMIDIfile::HasEndMarkerAt(std::int32_t tick) const
{
    for (const auto& part : parts) {
        const auto& elements = part->GetElements();
        // Several elements can share the tick, so the walk tries them until the time changes.
        for (int i = part->LowerBound(tick);
             i < part->GetSize() && elements[static_cast<std::size_t>(i)]->time == tick; ++i) {
            if (isEndMarker(*elements[static_cast<std::size_t>(i)]))
                return true;
        }
    }
    return false;
}
