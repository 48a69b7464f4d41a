#pragma once

#include <string>
#include <vector>

#include "core/inimente.h"

// Where and in what format the recording is played out: the user's choice,
// kept in Sorvel2.ini.
namespace sorvel::playback {

// The desktop's default output.
inline constexpr const char* kAutoDevice = "auto";

// A sound output as the player lists it: `name` is stored, `description` shown.
struct AudioDevice {
  std::string name;
  std::string description;
};

struct OutputChoice {
  std::string device = kAutoDevice;  // AudioDevice::name, or kAutoDevice
  int rate = 44100;                  // 44100 or 48000
};

// The rates offered; any other stored value reads as the first.
inline constexpr int kOutputRates[] = {44100, 48000};

// From the keys "AudioDevice" and "OutputRate"; defaults where missing or unknown.
OutputChoice ReadOutputChoice(const iniMente& settings);
void WriteOutputChoice(iniMente& settings, const OutputChoice& choice);

// The entries of the output list: "自動 (デスクトップの既定)" first, then the
// listed devices, and a stored device that is not among them, so the choice
// never changes by itself.
std::vector<AudioDevice> OutputList(const std::vector<AudioDevice>& listed,
                                    const std::string& stored);

// "自動 (デスクトップの既定)" for auto, else the listed description, else the name.
std::string DeviceDescription(const std::vector<AudioDevice>& listed, const std::string& name);

}  // namespace sorvel::playback
