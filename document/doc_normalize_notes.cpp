// The pass over the notes of the music parts that opening makes before the
// pass over each part: the notes are most of a score's elements, and their
// rule reads and writes nothing but the note, so the notes are brought to
// their current form on several threads at once, a long part in stretches.
#include "document/doc_normalize_rules.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <exception>
#include <system_error>
#include <thread>

namespace {

// Below this many elements a score's notes are passed on the calling thread
// alone: starting threads would cost more than they save.
constexpr std::size_t kElementsForThreads = 1 << 16;
// A part that holds more than a thread's share of the elements is cut into
// stretches of this many.
constexpr std::size_t kStretchElements = 1 << 15;
constexpr unsigned kMaxThreads = 8;

std::size_t elementsOfParts(const std::vector<std::unique_ptr<CMIDItrack>>& parts)
{
    std::size_t count = 0;
    for (std::size_t p = 1; p < parts.size(); ++p)
        count += parts[p]->GetElements().size();
    return count;
}

unsigned threadsFor(std::size_t elements)
{
    if (elements < kElementsForThreads)
        return 1;
    // Asking for the processors reads the system's files: once is enough.
    static const unsigned available = std::max(std::thread::hardware_concurrency(), 1u);
    return std::min(available, kMaxThreads);
}

} // namespace

bool CTirvonDoc::NormalizeRules::SNotePass::Holds(const CMIDItrack& part) const
{
    if (!done || size != part.GetSize())
        return false;
    for (std::size_t k = 0; k < others.size(); ++k) {
        if (part.GetAt(otherIndexes[k]) != others[k])
            return false;
    }
    return true;
}

void CTirvonDoc::NormalizeRules::FindStop(const CMIDItrack& part, SNoteStretch& stretch)
{
    const CMIDItrack::Elements& elements = part.GetElements();
    RuleOfRun rules;
    std::size_t stop = stretch.begin;
    // A deletion mark has no rule that stays in the part.
    while (stop < stretch.end && rules.Of(elements[stop]->type).staysInPart)
        ++stop;
    stretch.stop = stop;
}

void CTirvonDoc::NormalizeRules::PassStretch(CMIDItrack& part, SNoteStretch& stretch, SNotePass& found)
{
    // What the stretch finds is gathered here and written once at the end:
    // what other threads write stands next to it in memory.
    const CMIDItrack::Elements& elements = part.GetElements();
    SNotePass gathered;
    std::size_t stop = stretch.end;
    RuleOfRun rules;
    bool previousLeft = false;
    for (std::size_t i = stretch.begin; i < stretch.end; ++i) {
        CMIDIevent& element = *elements[i];
        const RuleOfRun::Found& rule = rules.Of(element.type);
        if (!rule.staysInPart) {
            stop = i;
            break;
        }
        const bool left = rule.apply != nullptr && rule.apply != &Note;
        if (left) {
            gathered.others.push_back(&element);
            gathered.otherIndexes.push_back(static_cast<int>(i));
        } else if (rule.apply == &Note) {
            BringNoteToCurrentForm(element);
        }
        // The pair across the stretch's start is compared once every
        // stretch is through.
        if (i > stretch.begin && !left && !previousLeft)
            gathered.pairsInOrder = gathered.pairsInOrder && !CMIDItrack::SortsBefore(element, *elements[i - 1]);
        previousLeft = left;
    }
    found = std::move(gathered);
    stretch.stop = stop;
}

std::vector<CTirvonDoc::NormalizeRules::SNotePass> CTirvonDoc::NormalizeRules::PassNotesOfParts(
    const std::vector<std::unique_ptr<CMIDItrack>>& parts)
{
    const std::size_t elements = elementsOfParts(parts);
    unsigned count = threadsFor(elements);
    const std::size_t share = elements / count;
    // The first stretch of every part, then the later stretches of the long
    // parts, each part's in their order.
    std::vector<SNoteStretch> first;
    std::vector<SNoteStretch> later;
    first.reserve(parts.size());
    for (std::size_t p = 1; p < parts.size(); ++p) {
        const std::size_t size = parts[p]->GetElements().size();
        const std::size_t stretchElements = size > share ? kStretchElements : size;
        for (std::size_t begin = 0; begin < size; begin += stretchElements)
            (begin == 0 ? first : later).push_back({p, begin, std::min(begin + stretchElements, size), 0});
    }
    count = static_cast<unsigned>(std::min<std::size_t>(count, first.size() + later.size()));
    // Each part's first stop, once every stretch has found its own.
    std::vector<std::size_t> stops(parts.size());
    for (std::size_t p = 1; p < parts.size(); ++p)
        stops[p] = parts[p]->GetElements().size();
    const auto takeStops = [&first, &later, &stops]() noexcept {
        for (auto it = later.rbegin(); it != later.rend(); ++it) {
            if (it->stop < it->end)
                stops[it->part] = it->stop;
        }
        for (const SNoteStretch& stretch : first) {
            if (stretch.stop < stretch.end)
                stops[stretch.part] = stretch.stop;
        }
    };
    // Each stretch is passed by one thread, which writes only its stretch's
    // elements and entries; the stretches go to the threads as they become
    // free. A part's first stretch is passed at once; a later one only once
    // every stretch has found its stop, and only when the stretches before
    // it in its part have none.
    std::vector<SNotePass> passes(parts.size());
    std::vector<SNotePass> laterFound(later.size());
    std::barrier stopsFound(static_cast<std::ptrdiff_t>(std::max(count, 1u)), takeStops);
    std::atomic<std::size_t> nextToFind{0};
    std::atomic<std::size_t> nextToPass{0};
    std::vector<std::exception_ptr> failures(std::max(count, 1u));
    const auto work = [&](unsigned worker) {
        try {
            for (std::size_t i = nextToFind++; i < first.size() + later.size(); i = nextToFind++) {
                if (i < first.size())
                    PassStretch(*parts[first[i].part], first[i], passes[first[i].part]);
                else
                    FindStop(*parts[later[i - first.size()].part], later[i - first.size()]);
            }
        } catch (...) {
            failures[worker] = std::current_exception();
        }
        // Without later stretches no thread waits for the others.
        if (later.empty())
            return;
        stopsFound.arrive_and_wait();
        try {
            for (std::size_t i = nextToPass++; i < later.size(); i = nextToPass++) {
                if (later[i].begin <= stops[later[i].part])
                    PassStretch(*parts[later[i].part], later[i], laterFound[i]);
            }
        } catch (...) {
            failures[worker] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (unsigned worker = 1; worker < count; ++worker) {
        try {
            threads.emplace_back(work, worker);
        } catch (const std::system_error&) {
            // The calling thread and the threads started pass what is left.
            for (unsigned missing = worker; missing < count && !later.empty(); ++missing)
                stopsFound.arrive_and_drop();
            break;
        }
    }
    work(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    if (later.empty())
        takeStops();
    CombineStretches(parts, later, laterFound, stops, passes);
    return passes;
}

void CTirvonDoc::NormalizeRules::CombineStretches(const std::vector<std::unique_ptr<CMIDItrack>>& parts,
    const std::vector<SNoteStretch>& later, const std::vector<SNotePass>& laterFound,
    const std::vector<std::size_t>& stops, std::vector<SNotePass>& passes)
{
    for (std::size_t p = 1; p < parts.size(); ++p) {
        passes[p].size = parts[p]->GetSize();
        passes[p].done = stops[p] == parts[p]->GetElements().size();
    }
    const auto isLeft = [](const std::vector<int>& indexes, std::size_t at, bool first) {
        return !indexes.empty() && static_cast<std::size_t>(first ? indexes.front() : indexes.back()) == at;
    };
    for (std::size_t i = 0; i < later.size(); ++i) {
        const SNoteStretch& stretch = later[i];
        SNotePass& pass = passes[stretch.part];
        if (!pass.done)
            continue;
        const SNotePass& found = laterFound[i];
        // The pair across the stretch's start.
        const CMIDItrack::Elements& elements = parts[stretch.part]->GetElements();
        if (!isLeft(pass.otherIndexes, stretch.begin - 1, false) && !isLeft(found.otherIndexes, stretch.begin, true))
            pass.pairsInOrder = pass.pairsInOrder
                && !CMIDItrack::SortsBefore(*elements[stretch.begin], *elements[stretch.begin - 1]);
        pass.pairsInOrder = pass.pairsInOrder && found.pairsInOrder;
        pass.others.insert(pass.others.end(), found.others.begin(), found.others.end());
        pass.otherIndexes.insert(pass.otherIndexes.end(), found.otherIndexes.begin(), found.otherIndexes.end());
    }
}
