// Where the elements of a score stop sounding, answered from one walk over
// the score's "end" markers instead of a search of every part per question.
// The same walk keeps the time, duration and type of every element, packed
// by part, for the passes of a build of one page that look at every element.
// Valid while the score is not changed (one build).
#pragma once

#include <cstdint>
#include <vector>

class CMIDIevent;
class CMIDIfile;

class CScoreEnds {
public:
    struct SElementFacts {
        std::int32_t time;
        std::int32_t duration;
        std::uint16_t type;
    };

    // Collects the "end" markers, the length of the score and the facts of
    // its elements.
    void Collect(const CMIDIfile& score);
    // As CMIDIfile::GetElementEnd: time + duration for a positive duration,
    // else the score length, cut back to the first "end" marker after the
    // element's time.
    std::int32_t ElementEnd(const CMIDIevent& element) const;
    std::int32_t ElementEnd(std::int32_t time, std::int32_t duration) const;
    // As CMIDIfile::HasEndMarkerAt.
    bool HasEndMarkerAt(std::int32_t tick) const;
    std::int32_t GetLength() const { return length_; }
    // The facts of the elements of part `part` in list order; empty for a
    // part the score did not have.
    const std::vector<SElementFacts>& PartFacts(int part) const;

private:
    std::vector<std::int32_t> markers_; // ascending
    std::int32_t length_ = 0;
    // Kept from build to build, so that a walk allocates once the parts
    // have their size; parts_ counts those of the last walk.
    std::vector<std::vector<SElementFacts>> facts_;
    std::size_t parts_ = 0;
};
