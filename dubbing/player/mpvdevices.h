#pragma once

#include <string>
#include <vector>

#include "core/playback/output.h"

struct mpv_handle;

namespace sorvel::dubbing {

// The sound outputs mpv reports ("audio-device-list") for the sound server
// this session has (MpvPlayer::ChooseAudioOutput), without "auto".
std::vector<playback::AudioDevice> ListAudioDevices();

// The same from a running mpv.
std::vector<playback::AudioDevice> AudioDevicesOf(mpv_handle* mpv, const std::string& output);

}  // namespace sorvel::dubbing
