// A new part for elements taken from another: the edits that move or paste
// elements into a part of their own give it the settings of the part they
// come from.
#pragma once

#include "model/part.h"

#include <memory>

// An empty part with the band, pitch offset, channel, program, left-hand flag
// and name of `source`.
inline std::unique_ptr<CMIDItrack> EmptyPartLike(const CMIDItrack& source)
{
    auto part = std::make_unique<CMIDItrack>();
    part->band = source.band;
    part->pitchOffset = source.pitchOffset;
    part->channel = source.channel;
    part->program = source.program;
    part->leftHand = source.leftHand;
    part->name = source.name;
    return part;
}
