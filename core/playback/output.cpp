/*
 * Turns the stored output device and rate into a choice and back, and builds the device list and
 * its descriptions. The automatic entry leads the list, and a stored device missing from the
 * system's list is still kept.
 */
#include "core/playback/output.h"

#include <algorithm>

#include "core/translate.h"

namespace sorvel::playback {

namespace {
std::string AutoDescription() {
  return text::Tr("Output", "自動 (デスクトップの既定)");
}
}  // namespace

OutputChoice ReadOutputChoice(const iniMente& settings) {
  OutputChoice choice;
  const std::string device = settings.GetiniValue("AudioDevice");
  if (!device.empty()) choice.device = device;
  const std::string rate = settings.GetiniValue("OutputRate");
  for (int offered : kOutputRates) {
    // Compared as text, so "048000", an empty value or a rate not offered leaves the default rate
    // of OutputChoice.
    if (rate == std::to_string(offered)) choice.rate = offered;
  }
  return choice;
}

void WriteOutputChoice(iniMente& settings, const OutputChoice& choice) {
  settings.SetiniValue("AudioDevice", choice.device.empty() ? kAutoDevice : choice.device);
  settings.SetiniValue("OutputRate", std::to_string(choice.rate));
}

std::vector<AudioDevice> OutputList(const std::vector<AudioDevice>& listed,
                                    const std::string& stored) {
  std::vector<AudioDevice> out{{kAutoDevice, AutoDescription()}};
  for (const auto& device : listed) {
    // The automatic entry is already first; a listed one would double it.
    if (device.name != kAutoDevice && !device.name.empty()) out.push_back(device);
  }
  const bool known =
      std::any_of(out.begin(), out.end(), [&](const AudioDevice& d) { return d.name == stored; });
  // With A listed and B stored, the result is automatic, A, B, where B's name serves as its
  // description.
  if (!stored.empty() && !known) out.push_back({stored, stored});
  return out;
}

std::string DeviceDescription(const std::vector<AudioDevice>& listed, const std::string& name) {
  if (name.empty() || name == kAutoDevice) return AutoDescription();
  for (const auto& device : listed) {
    if (device.name == name) return device.description.empty() ? name : device.description;
  }
  return name;
}

}  // namespace sorvel::playback
