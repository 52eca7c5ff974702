// Where the elements of a score stop sounding, answered from one walk over
// the score's "end" markers instead of a search of every part per question.
// Valid while the score is not changed (one build).
#pragma once

#include <cstdint>
#include <vector>

class CMIDIevent;
class CMIDIfile;

class CScoreEnds {
public:
    // Collects the "end" markers and the length of the score.
    void Collect(const CMIDIfile& score);
    // As CMIDIfile::GetElementEnd: time + duration for a positive duration,
    // else the score length, cut back to the first "end" marker after the
    // element's time.
    std::int32_t ElementEnd(const CMIDIevent& element) const;
    // As CMIDIfile::HasEndMarkerAt.
    bool HasEndMarkerAt(std::int32_t tick) const;
    std::int32_t GetLength() const { return length_; }

private:
    std::vector<std::int32_t> markers_; // ascending
    std::int32_t length_ = 0;
};
