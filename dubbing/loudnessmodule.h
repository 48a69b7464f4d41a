#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "core/loudness/loudness.h"

// The loudness measure on FFmpeg and libebur128 lives in a module of its own
// that Sorvel2 loads at the first song it measures: those libraries are most
// of what the program would otherwise load at every start.
namespace sorvel::dubbing {

// The module's file name without its suffix, beside the program.
inline constexpr const char* kLoudnessModuleName = "sorvel2-loudness";
// Its one entry point: loudness::MeasureSong for a path, into `*out`, given up
// once `*stop` is set.
inline constexpr const char* kLoudnessModuleEntry = "sorvel_measure_song_stoppable";
using LoudnessModuleEntry = void (*)(const char* path, const std::atomic<bool>* stop,
                                     loudness::Loudness* out);

// A measure that loads `modulePath` (suffix optional) at its first call, from
// whichever thread makes it, and measures through it. When the module cannot
// be loaded, every song is undecodable (left out of the plans) and the
// reason is logged once.
std::function<loudness::Loudness(const std::string& path, const std::atomic<bool>& stop)>
ModuleMeasure(const std::string& modulePath);

}  // namespace sorvel::dubbing
