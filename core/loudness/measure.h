#pragma once

#include <atomic>
#include <string>

#include "core/loudness/loudness.h"

// Decodes one song with FFmpeg's libraries and measures it with libebur128.
// Safe to call from several threads at once.
namespace sorvel::loudness {

// Only a local file is read, and only as one of the common audio formats:
// nothing the file says can make the decoder open a URL or another file.
// A file that cannot be opened or decoded gives Undecodable(); a damaged
// stretch inside an otherwise good file is skipped, as players do.
Loudness MeasureSong(const std::string& path);
// Gives up as soon as `stop` is set (Undecodable(), to be thrown away): a
// quit need not wait for the rest of a long song.
Loudness MeasureSong(const std::string& path, const std::atomic<bool>& stop);

}  // namespace sorvel::loudness
