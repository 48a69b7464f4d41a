// The entry point of the loudness module (see loudnessmodule.h). No Qt here:
// the module is the measure alone.
#include "core/loudness/measure.h"
#include "dubbing/loudnessmodule.h"

#if defined(_WIN32)
#define SORVEL_EXPORT __declspec(dllexport)
#else
#define SORVEL_EXPORT __attribute__((visibility("default")))
#endif

extern "C" SORVEL_EXPORT void sorvel_measure_song_stoppable(const char* path,
                                                            const std::atomic<bool>* stop,
                                                            sorvel::loudness::Loudness* out) {
  *out = sorvel::loudness::MeasureSong(path, *stop);
}
