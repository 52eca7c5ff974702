#include "model/part.h"

#include "model/element_types.h"
#include "model/element_views.h"
#include "model/string_ids.h"
#include "platform/errors.h"
#include "platform/string_table.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <numeric>
#include <utility>

namespace {

// The program's own types start here; they sort before the MIDI ones.
constexpr int kFirstOwnType = 0x1001;

template <typename T>
int compareValues(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A difference of two ticks as the result of a match, kept within int.
int tickDifference(std::int32_t a, std::int32_t b)
{
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    return static_cast<int>(std::clamp<std::int64_t>(difference, std::numeric_limits<int>::min(),
        std::numeric_limits<int>::max()));
}

// Byte-wise comparison that folds letters as the C library does. Equal bytes
// fold alike, so only bytes that differ are folded: texts that sort next to
// each other mostly share a long start, and the part's order compares them
// often.
int compareNoCase(const std::string& a, const std::string& b)
{
    const std::size_t length = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const auto rawX = static_cast<unsigned char>(a[i]);
        const auto rawY = static_cast<unsigned char>(b[i]);
        if (rawX == rawY)
            continue;
        const int x = std::tolower(rawX);
        const int y = std::tolower(rawY);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return compareValues(a.size(), b.size());
}

// Data words to compare: the element's ndata kept within 0..11.
int dataWords(const CMIDIevent& e)
{
    return std::clamp<int>(e.ndata, 0, CMIDIevent::MaxData);
}

int compareData(const CMIDIevent& a, const CMIDIevent& b, int words)
{
    for (int i = 0; i < words; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (const int d = compareValues(a.data[index], b.data[index]))
            return d;
    }
    return 0;
}

bool isChannelMessage(std::uint16_t typeCode)
{
    switch (typeCode) {
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xC0:
    case 0xD0:
    case 0xE0:
        return true;
    default:
        return false;
    }
}

std::int8_t channelByte(std::int32_t channel)
{
    return static_cast<std::int8_t>(channel & 0xFF);
}

std::int32_t endOf(const CMIDIevent& e)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(e.time) + e.duration,
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// InsertAt at the ordered index puts an element before the first equal one:
// equal elements inserted one after the other end up in reverse. Reverses
// each run of equal elements in `order`, which lists `elements` sorted.
void reverseEqualRuns(const CMIDItrack::Elements& elements, std::vector<std::size_t>& order)
{
    for (auto run = order.begin(); run != order.end();) {
        const auto runEnd = std::find_if(run, order.end(),
            [&](std::size_t i) { return CMIDItrack::CompareEvents(*elements[i], *elements[*run]) != 0; });
        std::reverse(run, runEnd);
        run = runEnd;
    }
}

// The indexes of `elements` in the order that InsertAt at the ordered index,
// one element after the other, would leave them in: sorted, equal ones in
// reverse.
std::vector<std::size_t> insertionOrder(const CMIDItrack::Elements& elements)
{
    std::vector<std::size_t> order(elements.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Copies of a part (a template's, a paste's) come in order already. One
    // comparison of each with the one before tells, and the same comparison
    // ends a run of equal ones (an element further into a run is compared
    // with the run's first); the sort takes many.
    std::size_t runStart = 0;
    bool sorted = true;
    for (std::size_t i = 1; i < elements.size() && sorted; ++i) {
        const CMIDIevent& current = *elements[i];
        const CMIDIevent& previous = *elements[i - 1];
        int toRunStart = 0;
        if (current.time != previous.time) {
            sorted = current.time > previous.time;
            toRunStart = 1;
        } else {
            const int toPrevious = CMIDItrack::CompareEvents(current, previous);
            sorted = toPrevious >= 0;
            toRunStart = runStart + 1 == i ? toPrevious : CMIDItrack::CompareEvents(current, *elements[runStart]);
        }
        if (sorted && toRunStart != 0) {
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(runStart),
                order.begin() + static_cast<std::ptrdiff_t>(i));
            runStart = i;
        }
    }
    if (sorted) {
        std::reverse(order.begin() + static_cast<std::ptrdiff_t>(runStart), order.end());
        return order;
    }
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&elements](std::size_t a, std::size_t b) {
        return CMIDItrack::SortsBefore(*elements[a], *elements[b]);
    });
    reverseEqualRuns(elements, order);
    return order;
}

} // namespace

namespace {

// The elements of time `time` within [first, last), which is in order.
template <typename Iterator>
std::pair<Iterator, Iterator> runOfTime(Iterator first, Iterator last, std::int32_t time)
{
    const auto runBegin = std::partition_point(first, last, [time](const auto& e) { return e->time < time; });
    const auto runEnd = std::partition_point(runBegin, last, [time](const auto& e) { return e->time == time; });
    return {runBegin, runEnd};
}

// The first element of the run of the probe's time that sorts after it; the
// run's end when none does.
template <typename Iterator>
Iterator firstAfterInOrder(Iterator runBegin, Iterator runEnd, const CMIDIevent& probe)
{
    return std::find_if(
        runBegin, runEnd, [&probe](const auto& e) { return CMIDItrack::CompareEvents(*e, probe) > 0; });
}

} // namespace

CMIDItrack::CMIDItrack()
    : name(platform::loadString(str::NewPartName))
{
}

CMIDItrack::~CMIDItrack() = default;

CMIDIevent* CMIDItrack::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return elements_[static_cast<std::size_t>(index)].get();
}

void CMIDItrack::InsertAt(int index, std::unique_ptr<CMIDIevent> element)
{
    if (index < 0 || index > GetSize())
        platform::throwInvalidArgument("CMIDItrack::InsertAt: index out of range");
    if (!element)
        platform::throwInvalidArgument("CMIDItrack::InsertAt: no element");
    Adopt(*element);
    elements_.insert(elements_.begin() + index, std::move(element));
}

void CMIDItrack::Append(std::unique_ptr<CMIDIevent>&& element)
{
    if (!element)
        platform::throwInvalidArgument("CMIDItrack::Append: no element");
    PushLast(std::move(element));
}

void CMIDItrack::PushLast(std::unique_ptr<CMIDIevent>&& element)
{
    Adopt(*element);
    elements_.push_back(std::move(element));
}

void CMIDItrack::Adopt(CMIDIevent& element)
{
    if (element.channel == -1)
        element.channel = channelByte(channel);
    end = std::max(end, endOf(element));
}

void CMIDItrack::RemoveAt(int index)
{
    DetachAt(index);
}

std::unique_ptr<CMIDIevent> CMIDItrack::DetachAt(int index)
{
    if (index < 0 || index >= GetSize())
        platform::throwInvalidArgument("CMIDItrack: element index out of range");
    const auto at = elements_.begin() + index;
    std::unique_ptr<CMIDIevent> element = std::move(*at);
    elements_.erase(at);
    return element;
}

int CMIDItrack::TypeRank(std::uint16_t type)
{
    const int code = TypeCode(type);
    int rank = code;
    if (code == tn_type::EndOfPart)
        rank = 255;
    else if (code == tn_type::Program)
        rank = 128;
    return rank >= kFirstOwnType ? -rank : rank;
}

int CMIDItrack::CompareEvents(const CMIDIevent& a, const CMIDIevent& b)
{
    if (const int d = compareValues(a.time, b.time))
        return d;
    if (const int d = compareValues(TypeRank(a.type), TypeRank(b.type)))
        return d;
    if (const int d = compareValues(b.level, a.level))
        return d;
    if (const int d = compareNoCase(a.text, b.text))
        return d;
    if (const int d = compareValues(a.pos[0].ref, b.pos[0].ref))
        return d;
    return compareData(a, b, dataWords(b));
}

int CMIDItrack::MatchEvent(int flags, const CMIDIevent& c, const CMIDIevent& p)
{
    using namespace tn_match;
    if ((flags & Time) != 0) {
        if (const int d = tickDifference(c.time, p.time))
            return d;
    }
    if ((flags & After) != 0) {
        if (c.time < p.time)
            return tickDifference(c.time, p.time);
        if (c.time == p.time && (flags & AtTimeToo) == 0)
            return -1;
    }
    if ((flags & Before) != 0) {
        if (c.time > p.time)
            return tickDifference(c.time, p.time);
        if (c.time == p.time && (flags & AtTimeToo) == 0)
            return 1;
    }
    if ((flags & Type) != 0) {
        if (const int d = compareValues(TypeRank(c.type), TypeRank(p.type)))
            return d;
        // Types of one rank (note-off and program change), and a superseded
        // element and its live kind, are still different types.
        if (const int d = compareValues(c.type, p.type))
            return d;
        if ((flags & AnyLevel) == 0) {
            if (const int d = compareValues(p.level, c.level))
                return d;
        }
    }
    if ((flags & Text) != 0) {
        if (const int d = compareNoCase(c.text, p.text))
            return d;
    }
    if ((flags & Position) != 0) {
        if (const int d = compareValues(c.pos[0].ref, p.pos[0].ref))
            return d;
    }
    if ((flags & Data) != 0) {
        if (const int d = compareData(c, p, dataWords(p)))
            return d;
    }
    if ((flags & Data0) != 0) {
        if (const int d = compareData(c, p, 1))
            return d;
    }
    if ((flags & Data01) != 0) {
        if (const int d = compareData(c, p, 2))
            return d;
    }
    if ((flags & Profile) != 0)
        return compareNoCase(c.profile, p.profile);
    return 0;
}

int CMIDItrack::Find(int flags, const CMIDIevent& probe, int after) const
{
    using namespace tn_match;
    if ((flags & TestMask) == 0)
        return -1;
    const int count = GetSize();
    const int start = std::max(after + 1, 0);
    const bool wantsInsertIndex = (flags & InsertIndex) != 0;
    if (start >= count)
        return wantsInsertIndex ? count : -1;

    const auto first = elements_.begin() + start;
    if ((flags & Time) == 0) {
        for (auto it = first; it != elements_.end(); ++it) {
            if (MatchEvent(flags, **it, probe) == 0)
                return static_cast<int>(it - elements_.begin());
        }
        return wantsInsertIndex ? count : -1;
    }

    // Every match shares the probe's time. The flags need not follow the
    // order within one time, so the run of that time is found by binary
    // search and then scanned whole.
    const auto [runBegin, runEnd] = runOfTime(first, elements_.end(), probe.time);
    const auto found = std::find_if(
        runBegin, runEnd, [&](const auto& e) { return MatchEvent(flags, *e, probe) == 0; });
    if (found != runEnd)
        return static_cast<int>(found - elements_.begin());
    if (!wantsInsertIndex)
        return -1;
    return static_cast<int>(firstAfterInOrder(runBegin, runEnd, probe) - elements_.begin());
}

int CMIDItrack::FindCopy(int flags, CMIDIevent& probe, int after)
{
    const int index = Find(flags & ~tn_match::InsertIndex, probe, after);
    if (index >= 0)
        probe.Assign(*elements_[static_cast<std::size_t>(index)]);
    return index;
}

int CMIDItrack::FindLastOfTypeAt(CMIDIevent& probe)
{
    const auto upTo = std::partition_point(elements_.begin(), elements_.end(),
        [&probe](const auto& e) { return e->time <= probe.time; });
    for (auto it = upTo; it != elements_.begin();) {
        --it;
        if (MatchEvent(tn_match::Type, **it, probe) == 0) {
            probe.Assign(**it);
            return static_cast<int>(it - elements_.begin());
        }
    }
    return -1;
}

int CMIDItrack::Add(AddMode mode, std::unique_ptr<CMIDIevent>&& element)
{
    if (!element || element->time < 0)
        return -1;
    const int extraTests = AddModeTests(mode);
    switch (AddModeBase(mode)) {
    case AddMode::ReplaceSameTime:
        return AddReplacingAtTime(extraTests | tn_match::SameTimeAndType, std::move(element));
    case AddMode::ReplaceSameType:
        RemoveMatches(extraTests | tn_match::Type, *element);
        break;
    default:
        break;
    }
    // Scores are mostly built and read in time order: an element that goes
    // after every element of the part is appended without the search; one
    // later than the last element is told so without a call.
    if (elements_.empty() || elements_.back()->time < element->time || GoesLast(*element)) {
        const int index = GetSize();
        PushLast(std::move(element));
        return index;
    }
    const int index = Find(tn_match::OrderedIndex, *element);
    InsertAt(index, std::move(element));
    return index;
}

bool CMIDItrack::GoesLast(const CMIDIevent& element) const
{
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const CMIDIevent& other = **it;
        if (other.time != element.time)
            return other.time < element.time;
        // Elements of another type rank neither equal it nor tie with it in
        // the order: the ranks alone answer, without the full comparisons.
        const int rank = TypeRank(other.type);
        const int elementRank = TypeRank(element.type);
        if (rank != elementRank) {
            if (rank > elementRank)
                return false;
            continue;
        }
        if (MatchEvent(tn_match::OrderedIndex, other, element) == 0 || CompareEvents(other, element) > 0)
            return false;
    }
    return true;
}

int CMIDItrack::AddReplacingAtTime(int flags, std::unique_ptr<CMIDIevent>&& element)
{
    const CMIDIevent& probe = *element;
    auto [runBegin, runEnd] = runOfTime(elements_.begin(), elements_.end(), probe.time);
    // remove_if deletes each match it writes over; erase deletes the rest.
    runEnd = elements_.erase(
        std::remove_if(runBegin, runEnd, [&](const auto& e) { return MatchEvent(flags, *e, probe) == 0; }), runEnd);
    // The ordered index: before the first equal element, else before the
    // first that sorts after it.
    auto at = std::find_if(
        runBegin, runEnd, [&](const auto& e) { return MatchEvent(tn_match::Equal, *e, probe) == 0; });
    if (at == runEnd)
        at = firstAfterInOrder(runBegin, runEnd, probe);
    const int index = static_cast<int>(at - elements_.begin());
    InsertAt(index, std::move(element));
    return index;
}

void CMIDItrack::ReplaceOrInsert(AddMode mode, std::unique_ptr<CMIDIevent> element, int after)
{
    if (!element)
        platform::throwInvalidArgument("CMIDItrack::ReplaceOrInsert: no element");
    if (AddModeBase(mode) == AddMode::ReplaceSameTime) {
        int replaced = -1;
        for (int i = std::max(after + 1, 0);
             i < GetSize() && elements_[static_cast<std::size_t>(i)]->time <= element->time; ++i) {
            if (MatchEvent(tn_match::Type, *elements_[static_cast<std::size_t>(i)], *element) == 0)
                replaced = i;
        }
        if (replaced >= 0) {
            auto& slot = elements_[static_cast<std::size_t>(replaced)];
            element->time = slot->time;
            Adopt(*element);
            slot = std::move(element);
            return;
        }
    }
    RemoveMatches(tn_match::SameTimeAndType, *element);
    const int index = Find(tn_match::OrderedIndex, *element);
    InsertAt(index, std::move(element));
}

void CMIDItrack::RemoveMatches(int flags, const CMIDIevent& probe)
{
    for (int index = Find(flags, probe); index >= 0; index = Find(flags, probe, index - 1))
        RemoveAt(index);
}

CMIDItrack::Elements CMIDItrack::DetachAll(const std::vector<int>& indexes)
{
    Elements taken;
    taken.reserve(indexes.size());
    Elements kept;
    kept.reserve(elements_.size() - std::min(indexes.size(), elements_.size()));
    std::size_t next = 0;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (next < indexes.size() && static_cast<std::size_t>(indexes[next]) == i) {
            taken.push_back(std::move(elements_[i]));
            ++next;
        } else {
            kept.push_back(std::move(elements_[i]));
        }
    }
    if (next != indexes.size())
        platform::throwInvalidArgument("CMIDItrack::DetachAll: indexes not ascending within the part");
    elements_ = std::move(kept);
    return taken;
}

std::vector<int> CMIDItrack::InsertAllOrdered(Elements elements)
{
    const std::vector<std::size_t> order = insertionOrder(elements);
    Elements merged;
    merged.reserve(elements_.size() + elements.size());
    std::vector<int> indexes(elements.size());
    std::size_t from = 0;
    for (const std::size_t incoming : order) {
        CMIDIevent& element = *elements[incoming];
        // It goes before the equal elements already in the part.
        while (from < elements_.size() && CompareEvents(*elements_[from], element) < 0)
            merged.push_back(std::move(elements_[from++]));
        Adopt(element);
        indexes[incoming] = static_cast<int>(merged.size());
        merged.push_back(std::move(elements[incoming]));
    }
    while (from < elements_.size())
        merged.push_back(std::move(elements_[from++]));
    elements_ = std::move(merged);
    return indexes;
}

int CMIDItrack::LowerBound(int tick) const
{
    const auto it = std::partition_point(elements_.begin(), elements_.end(),
        [tick](const auto& e) { return e->time < tick; });
    return static_cast<int>(it - elements_.begin());
}

int CMIDItrack::IndexOf(const CMIDIevent& element) const
{
    // The order puts an element among those of its time; one whose time was
    // changed after it went in is found by the whole scan.
    for (int i = LowerBound(element.time); i < GetSize() && elements_[static_cast<std::size_t>(i)]->time == element.time;
         ++i) {
        if (elements_[static_cast<std::size_t>(i)].get() == &element)
            return i;
    }
    const auto it = std::find_if(
        elements_.begin(), elements_.end(), [&element](const auto& e) { return e.get() == &element; });
    return it == elements_.end() ? -1 : static_cast<int>(it - elements_.begin());
}

CMIDIevent* CMIDItrack::FindPrevNote(int tick, int pitch, int& index, bool sounding) const
{
    index = -1;
    for (int i = std::min(LowerBound(tick), GetSize() - 1); i >= 0; --i) {
        CMIDIevent* note = elements_[static_cast<std::size_t>(i)].get();
        if (note->type != tn_type::Note || note->time >= tick || (pitch != -1 && note->data[0] != pitch))
            continue;
        index = i;
        const bool endedBefore = note->duration > 0 && static_cast<std::int64_t>(note->time) + note->duration < tick;
        return sounding && endedBefore ? nullptr : note;
    }
    return nullptr;
}

CMIDIevent* CMIDItrack::FindNextNote(int tick, int pitch, int& index) const
{
    index = -1;
    for (int i = LowerBound(tick); i < GetSize(); ++i) {
        CMIDIevent* note = elements_[static_cast<std::size_t>(i)].get();
        if (note->type != tn_type::Note || note->time <= tick || (pitch != -1 && note->data[0] != pitch))
            continue;
        index = i;
        return note;
    }
    return nullptr;
}

void CMIDItrack::AssignChannel(int newChannel)
{
    for (auto& e : elements_)
        e->channel = isChannelMessage(e->TypeCode()) ? channelByte(newChannel) : std::int8_t{-1};
}

void CMIDItrack::SetSelected(bool flag)
{
    selected = flag ? 1 : 0;
    // Most elements already carry the flag (a score just read carries none):
    // they are only read, not written.
    for (auto& e : elements_) {
        if (e->selected != selected)
            e->selected = selected;
    }
}

void CMIDItrack::SwapEvents(Elements& other)
{
    elements_.swap(other);
}

void CMIDItrack::Sort()
{
    const auto before = [](const auto& a, const auto& b) { return SortsBefore(*a, *b); };
    // Parts are sorted far more often than they are out of order (opening
    // sorts every part it has just read in order); one look tells.
    if (std::is_sorted(elements_.begin(), elements_.end(), before))
        return;
    // Time comes first in the order, so a part already in time order (a
    // file's track always is: its times only grow) is sorted by sorting
    // each run of one time on its own, which leaves every run in its place.
    const auto earlier = [](const auto& a, const auto& b) { return a->time < b->time; };
    if (!std::is_sorted(elements_.begin(), elements_.end(), earlier)) {
        std::stable_sort(elements_.begin(), elements_.end(), before);
        return;
    }
    for (auto run = elements_.begin(); run != elements_.end();) {
        const auto next = std::find_if(run, elements_.end(), [&](const auto& e) { return e->time != (*run)->time; });
        if (next - run > 1 && !std::is_sorted(run, next, before))
            std::stable_sort(run, next, before);
        run = next;
    }
}

std::unique_ptr<CMIDIevent> MakePartInfo(const CMIDItrack& part, int band)
{
    auto info = std::make_unique<CMIDIevent>(tn_type::PartInfo);
    PartInfoView settings = AsPartInfo(*info);
    settings.SetLeftHand(part.leftHand != 0 ? 1 : 0);
    settings.SetBand(band);
    settings.SetPitchOffset(part.pitchOffset);
    settings.SetChannelPlusOne(part.channel + 1);
    settings.SetProgramPlusOne(part.program + 1);
    info->ndata = 5;
    return info;
}
