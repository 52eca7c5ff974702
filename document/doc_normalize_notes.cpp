// The pass over the notes of the music parts that opening makes before the
// pass over each part: the notes are most of a score's elements, and their
// rule reads and writes nothing but the note, so the parts' notes are brought
// to their current form on several threads at once.
#include "document/doc_normalize_rules.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace {

// Below this many elements a score's notes are passed on the calling thread
// alone: starting threads would cost more than they save.
constexpr std::size_t kElementsForThreads = 1 << 16;
constexpr unsigned kMaxThreads = 8;

std::size_t elementsOfParts(const std::vector<std::unique_ptr<CMIDItrack>>& parts)
{
    std::size_t count = 0;
    for (std::size_t i = 1; i < parts.size(); ++i)
        count += parts[i]->GetElements().size();
    return count;
}

unsigned threadsFor(const std::vector<std::unique_ptr<CMIDItrack>>& parts)
{
    if (parts.size() < 3 || elementsOfParts(parts) < kElementsForThreads)
        return 1;
    const unsigned available = std::max(std::thread::hardware_concurrency(), 1u);
    return static_cast<unsigned>(std::min<std::size_t>({available, kMaxThreads, parts.size() - 1}));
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

CTirvonDoc::NormalizeRules::SNotePass CTirvonDoc::NormalizeRules::PassNotes(CMIDItrack& part)
{
    SNotePass pass;
    const CMIDItrack::Elements& elements = part.GetElements();
    RuleOfRun rules;
    bool previousLeft = false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        CMIDIevent& element = *elements[i];
        // A deletion mark has no rule that stays in the part.
        const RuleOfRun::Found& rule = rules.Of(element.type);
        if (!rule.staysInPart)
            return pass;
        const bool left = rule.apply != nullptr && rule.apply != &Note;
        if (left) {
            pass.others.push_back(&element);
            pass.otherIndexes.push_back(static_cast<int>(i));
        } else if (rule.apply == &Note) {
            BringNoteToCurrentForm(element);
        }
        if (i > 0 && !left && !previousLeft)
            pass.pairsInOrder = pass.pairsInOrder && !CMIDItrack::SortsBefore(element, *elements[i - 1]);
        previousLeft = left;
    }
    pass.done = true;
    pass.size = part.GetSize();
    return pass;
}

std::vector<CTirvonDoc::NormalizeRules::SNotePass> CTirvonDoc::NormalizeRules::PassNotesOfParts(
    const std::vector<std::unique_ptr<CMIDItrack>>& parts)
{
    std::vector<SNotePass> passes(parts.size());
    // Each part is passed by one thread, which writes only that part and its
    // entry; the parts go to the threads as they become free.
    std::atomic<std::size_t> next{1};
    std::vector<std::exception_ptr> failures(kMaxThreads);
    const auto work = [&](std::size_t worker) {
        try {
            for (std::size_t i = next++; i < parts.size(); i = next++)
                passes[i] = PassNotes(*parts[i]);
        } catch (...) {
            failures[worker] = std::current_exception();
        }
    };
    const unsigned count = threadsFor(parts);
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (unsigned worker = 1; worker < count; ++worker) {
        try {
            threads.emplace_back(work, worker);
        } catch (const std::system_error&) {
            // Without more threads the calling thread passes what is left.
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
    return passes;
}
