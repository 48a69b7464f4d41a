#pragma once

#include <span>

#include "core/loudness/loudness.h"

// Songs joined into one another are one piece on the recording: they are
// evened out with one gain, so no step in level is heard where one runs into
// the next.
namespace sorvel::loudness {

// The songs as one measurement, as an album's gain takes it: their mean
// power weighted by each song's length (equal weights when no length is
// known), the highest true peak among them and their whole length. Songs that
// could not be decoded are left out; none decodable gives an undecodable
// result. EveningOutGain() of it is the piece's one gain.
Loudness JoinedLoudness(std::span<const Loudness> songs);

}  // namespace sorvel::loudness
