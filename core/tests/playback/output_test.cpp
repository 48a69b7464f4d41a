/*
 * Checks how the stored choice of sound device and sample rate is read, written and shown.
 * Settings go into an ini store, the reader turns them into a choice with defaults where a key is
 * missing or its rate is unknown, and the writer must produce keys that the reader takes back
 * unchanged. The device list is built from the engine's devices plus the stored one.
 */
#include "core/playback/output.h"

#include <gtest/gtest.h>

#include "core/services/filesystem.h"

namespace sorvel::playback {
namespace {

struct Stored {
  const char* name;
  const char* device;  // nullptr: no key
  const char* rate;
  std::string wantDevice;
  int wantRate;
};

class ReadChoice : public testing::TestWithParam<Stored> {};

TEST_P(ReadChoice, DefaultsWhereMissingOrUnknown) {
  iniMente settings{RealFileSystem()};
  // A null field leaves the key out altogether, which is a different case from storing a text that
  // cannot be used.
  if (GetParam().device) settings.SetiniValue("AudioDevice", GetParam().device);
  if (GetParam().rate) settings.SetiniValue("OutputRate", GetParam().rate);
  const OutputChoice choice = ReadOutputChoice(settings);
  EXPECT_EQ(choice.device, GetParam().wantDevice);
  EXPECT_EQ(choice.rate, GetParam().wantRate);
}

// A rate counts only if the whole text is a known one: a lenient number parser would take "
// 48000x" as 48000 and "48k" as 48, but both fall back to 44100, as does 96000.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadChoice,
    testing::Values(Stored{"nothing_stored", nullptr, nullptr, "auto", 44100},
                    Stored{"dat_rate", "pulse/usb", "48000", "pulse/usb", 48000},
                    Stored{"unknown_rate", "auto", "96000", "auto", 44100},
                    Stored{"not_a_number", "", "48k", "auto", 44100},
                    Stored{"rate_with_spaces_is_not_a_rate", "auto", " 48000x", "auto", 44100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutputChoice, WrittenChoiceReadsBack) {
  iniMente settings{RealFileSystem()};
  WriteOutputChoice(settings, {"alsa/hw:1,0", 48000});
  EXPECT_EQ(settings.GetiniValue("AudioDevice"), "alsa/hw:1,0");
  EXPECT_EQ(settings.GetiniValue("OutputRate"), "48000");
  const OutputChoice back = ReadOutputChoice(settings);
  EXPECT_EQ(back.device, "alsa/hw:1,0");
  EXPECT_EQ(back.rate, 48000);
}

TEST(OutputChoice, ListStartsWithAutoAndKeepsAMissingStoredDevice) {
  const std::vector<AudioDevice> listed{{"auto", "Autoselect device"}, {"pulse/usb", "USB Audio"}};
  const auto list = OutputList(listed, "pulse/optical");
  // Two devices are listed and the stored one is not among them, so it is added at the end: 2 + 1
  // = 3.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "auto");
  EXPECT_EQ(list[0].description, "自動 (デスクトップの既定)");
  EXPECT_EQ(list[1].description, "USB Audio");
  EXPECT_EQ(list[2].name, "pulse/optical");
  // A stored device that is already listed is not added twice.
  EXPECT_EQ(OutputList(listed, "pulse/usb").size(), 2u);
  EXPECT_EQ(DeviceDescription(listed, "pulse/usb"), "USB Audio");
  EXPECT_EQ(DeviceDescription(listed, "auto"), "自動 (デスクトップの既定)");
  // A device that is not listed has no description, so its name is shown.
  EXPECT_EQ(DeviceDescription(listed, "gone"), "gone");
}

}  // namespace
}  // namespace sorvel::playback
