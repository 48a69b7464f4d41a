/*
 * Asks mpv for its audio devices and keeps those that belong to the chosen audio output.
 * ListAudioDevices() does so with a short-lived handle of its own, while AudioDevicesOf() reads
 * from a handle the caller keeps.
 */
#include "dubbing/player/mpvdevices.h"

#include <mpv/client.h>

#include <cstdlib>
#include <string_view>

#include "dubbing/player/mpvplayer.h"

namespace sorvel::dubbing {

namespace {

// getenv gives null for an unset variable, which std::string must not be built from.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Text(const mpv_node& node) {
  return node.format == MPV_FORMAT_STRING ? node.u.string : "";
}

}  // namespace

std::vector<playback::AudioDevice> AudioDevicesOf(mpv_handle* mpv, const std::string& output) {
  std::vector<playback::AudioDevice> out;
  mpv_node list;
  // A failed read leaves nothing to free; after a successful one the node must be freed below.
  if (!mpv || mpv_get_property(mpv, "audio-device-list", MPV_FORMAT_NODE, &list) < 0) return out;
  if (list.format == MPV_FORMAT_NODE_ARRAY) {
    for (int i = 0; i < list.u.list->num; ++i) {
      const mpv_node& entry = list.u.list->values[i];
      if (entry.format != MPV_FORMAT_NODE_MAP) continue;
      playback::AudioDevice device;
      for (int k = 0; k < entry.u.list->num; ++k) {
        const std::string_view key = entry.u.list->keys[k];
        if (key == "name") device.name = Text(entry.u.list->values[k]);
        if (key == "description") device.description = Text(entry.u.list->values[k]);
      }
      // Only the devices of the session's sound server: the others are held
      // by it or reach nothing.
      const bool ours = output.empty() || device.name.rfind(output + "/", 0) == 0;
      // With output "pulse", "pulse/x" passes and "alsa/x" does not; an empty output lets both
      // through.
      if (ours && !device.name.empty() && device.name != playback::kAutoDevice) {
        out.push_back(device);
      }
    }
  }
  mpv_free_node_contents(&list);
  return out;
}

std::vector<playback::AudioDevice> ListAudioDevices() {
  mpv_handle* mpv = mpv_create();
  if (!mpv) return {};
  const std::string output = MpvPlayer::ChooseAudioOutput(
      Env("XDG_RUNTIME_DIR"), Env("PIPEWIRE_REMOTE"), Env("PULSE_SERVER"));
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"config", "no"},
                                    {"terminal", "no"},
                                    {"vid", "no"},
                                    {"ao", output.c_str()}}) {
    // These are set before mpv_initialize, because config is read there.
    mpv_set_option_string(mpv, name, value);
  }
  std::vector<playback::AudioDevice> out;
  if (mpv_initialize(mpv) >= 0) out = AudioDevicesOf(mpv, output);
  // Runs after a failed initialisation too, since the handle exists from mpv_create on.
  mpv_terminate_destroy(mpv);
  return out;
}

}  // namespace sorvel::dubbing
