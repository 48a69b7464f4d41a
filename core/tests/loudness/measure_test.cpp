#include "core/loudness/measure.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"

// Songs made here with sox (and lame), measured, and held against what
// ffmpeg's own loudness filter reports for the same files.
namespace sorvel::loudness {
namespace {

// Makes any text a single shell word. Inside single quotes only the quote itself is special, so
// each one closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a shell command; its standard output and error together.
std::string Run(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  // Reads until fread returns 0, at the end of the output. Closing the pipe sooner could kill a
  // command that is still writing.
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    out.append(buffer.data(), n);
  const int result = pclose(pipe);
  // This is the wait status from pclose, not the bare exit code, but zero still means that the
  // command succeeded.
  if (status) *status = result;
  return out;
}

// ASSERT_EQ needs a function returning void, and on failure it leaves only Make: the calling test
// is marked failed but runs on.
void Make(const std::string& command) {
  int status = 0;
  const std::string out = Run(command, &status);
  ASSERT_EQ(status, 0) << command << "\n" << out;
}

struct Reference {
  double integrated = 0;
  double truePeak = 0;
};

// ffmpeg's summary: "I: -20.1 LUFS" and, under "True peak", "Peak: -0.4 dBFS".
// A mono file as the player sends it: on both channels at full level.
Reference Ffmpeg(const std::string& path, bool mono = false) {
  const std::string out =
      Run("ffmpeg -hide_banner -nostats -i " + Quoted(path) + " -af ebur128=peak=true" +
          (mono ? ":dualmono=true" : "") + " -f null -");
  Reference reference;
  std::smatch match;
  const std::string summary = out.substr(std::min(out.rfind("Summary:"), out.size()));
  const auto number = [](const std::string& text) {
    return text == "-inf" ? kSilence : std::stod(text);
  };
  if (std::regex_search(summary, match, std::regex(R"(I:\s+(-?[0-9.]+|-inf) LUFS)"))) {
    reference.integrated = number(match[1]);
  } else {
    ADD_FAILURE() << "no integrated loudness from ffmpeg for " << path << "\n" << out;
  }
  if (std::regex_search(summary, match, std::regex(R"(Peak:\s+(-?[0-9.]+|-inf) dBFS)"))) {
    reference.truePeak = number(match[1]);
  } else {
    ADD_FAILURE() << "no true peak from ffmpeg for " << path << "\n" << out;
  }
  return reference;
}

struct SongCase {
  const char* name;
  // The extension picks the format: sox writes by it, and .mp3 leads to the extra encoding step.
  const char* file;
  // sox effects after "sox -n -r RATE -c CHANNELS <file>"; the MP3 goes
  // through lame.
  int rate;
  int channels;
  // Goes into the command unquoted, so that the shell splits it into separate arguments.
  const char* synth;
};

class MeasureAgainstFfmpeg : public ::testing::TestWithParam<SongCase> {};

TEST_P(MeasureAgainstFfmpeg, WithinATenthOfFfmpeg) {
  const SongCase& c = GetParam();
  testing::TempDir dir;
  std::string path = dir / c.file;
  const bool mp3 = std::filesystem::path(path).extension() == ".mp3";
  const std::string made = mp3 ? dir / "source.wav" : path;
  Make("sox -n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -b 16 " +
       Quoted(made) + " " + c.synth);
  if (mp3) Make("lame --quiet -b 192 --cbr " + Quoted(made) + " " + Quoted(path));

  const Loudness ours = MeasureSong(path);
  const Reference theirs = Ffmpeg(path, c.channels == 1);
  ASSERT_TRUE(ours.decodable);
  // ffmpeg prints one decimal: its value lies within 0.05 of what it prints.
  constexpr double kTolerance = 0.1 + 0.05;
  EXPECT_NEAR(ours.integratedLufs, theirs.integrated, kTolerance);
  EXPECT_NEAR(ours.truePeakDbtp, theirs.truePeak, kTolerance);
  std::printf("%-30s ours %8.3f LUFS %8.3f dBTP  ffmpeg %6.1f LUFS %6.1f dBTP\n", c.name,
              ours.integratedLufs, ours.truePeakDbtp, theirs.integrated, theirs.truePeak);
}

// The rows span WAV, FLAC and MP3, mono and stereo, and rates from 22050 to 96000 Hz, because
// filters and peak interpolation depend on the rate and loudness on the channels.
INSTANTIATE_TEST_SUITE_P(
    Songs, MeasureAgainstFfmpeg,
    ::testing::Values(SongCase{"pink_noise_and_tone_wav", "a.wav", 44100, 2,
                               "synth 20 pinknoise vol 0.3 synth 20 sine mix 440"},
                      // A sine at a quarter of the rate, 45 degrees off: every sample sits
                      // 3 dB under the wave's peak, which only a true-peak meter sees. (Faded
                      // in: at a hard onset the two meters' interpolators differ by more.)
                      SongCase{"peaks_between_samples_flac", "b.flac", 48000, 2,
                               "synth 12 sine 12000 0 12.5 vol 0.9 fade 0.5 12 0.5"},
                      SongCase{
                          "quiet_then_loud_gated_mp3", "c.mp3", 44100, 2,
                          "synth 30 pinknoise vol 0.01 synth 30 pinknoise vol 0.5 fade 0 30 15"},
                      SongCase{"mono_low_rate", "d.wav", 22050, 1,
                               "synth 15 brownnoise vol 0.4 synth 15 sine amod 3 50"},
                      SongCase{"near_full_scale_96k", "e.flac", 96000, 2,
                               "synth 10 square 100 vol 0.95 lowpass 8000"}),
    [](const ::testing::TestParamInfo<SongCase>& info) { return std::string(info.param.name); });

TEST(MeasureSong, FindsTheLoudestTenSeconds) {
  testing::TempDir dir;
  const std::string quiet1 = dir / "q1.wav", loud = dir / "l.wav", quiet2 = dir / "q2.wav";
  const std::string song = dir / "song.wav";
  Make("sox -n -r 44100 -c 2 " + Quoted(quiet1) + " synth 31.3 pinknoise vol 0.05");
  Make("sox -n -r 44100 -c 2 " + Quoted(loud) + " synth 10 pinknoise vol 0.6");
  Make("sox -n -r 44100 -c 2 " + Quoted(quiet2) + " synth 20 pinknoise vol 0.05");
  Make("sox " + Quoted(quiet1) + " " + Quoted(loud) + " " + Quoted(quiet2) + " " + Quoted(song));

  const Loudness result = MeasureSong(song);
  ASSERT_TRUE(result.decodable);
  EXPECT_NEAR(result.loudestStartSeconds, 31.3, 0.1);
  EXPECT_NEAR(result.durationSeconds, 61.3, 0.001);
  // The stretch alone, as Step 1 plays it.
  EXPECT_NEAR(result.loudestLufs, Ffmpeg(loud).integrated, 0.2);
}

// Played as the player sends it: the mono song on both channels, against the
// same samples written as two channels.
TEST(MeasureSong, MonoIsMeasuredAsItsTwoChannelPlayOut) {
  testing::TempDir dir;
  const std::string mono = dir / "mono.wav", both = dir / "both.wav";
  Make("sox -n -r 22050 -c 1 " + Quoted(mono) + " synth 15 pinknoise vol 0.3");
  Make("sox " + Quoted(mono) + " -c 2 " + Quoted(both) + " remix 1 1");
  const Loudness a = MeasureSong(mono), b = MeasureSong(both);
  EXPECT_NEAR(a.integratedLufs, b.integratedLufs, 0.01);
  EXPECT_NEAR(a.loudestLufs, b.loudestLufs, 0.01);
  EXPECT_NEAR(a.truePeakDbtp, b.truePeakDbtp, 0.01);
}

// The flag is read while decoding: set from the start, nothing is measured.
TEST(MeasureSong, StopsWhenTold) {
  testing::TempDir dir;
  const std::string song = dir / "song.wav";
  Make("sox -n -r 44100 -c 2 " + Quoted(song) + " synth 30 pinknoise vol 0.3");
  const std::atomic<bool> stop{true};
  EXPECT_EQ(MeasureSong(song, stop), Undecodable());
}

TEST(MeasureSong, ShortAndSilentSongs) {
  testing::TempDir dir;
  const std::string shortSong = dir / "short.wav", silent = dir / "silent.wav";
  Make("sox -n -r 44100 -c 2 " + Quoted(shortSong) + " synth 4 pinknoise vol 0.3");
  Make("sox -n -r 44100 -c 2 " + Quoted(silent) + " trim 0 3");

  const Loudness a = MeasureSong(shortSong);
  ASSERT_TRUE(a.decodable);
  EXPECT_EQ(a.loudestStartSeconds, 0);
  EXPECT_NEAR(a.durationSeconds, 4, 0.001);
  EXPECT_NEAR(a.loudestLufs, a.integratedLufs, 0.2) << "the whole song is its stretch";

  const Loudness b = MeasureSong(silent);
  ASSERT_TRUE(b.decodable);
  EXPECT_EQ(b.integratedLufs, kSilence);
  EXPECT_EQ(b.truePeakDbtp, kSilence);
  EXPECT_EQ(b.loudestLufs, kSilence);
}

TEST(MeasureSong, NamesThatLookLikeUrlsAreFiles) {
  testing::TempDir dir;
  // Every file holds the same plain tone, so a failure can only come from its name.
  for (const char* name : {"http:x.wav", "concat:a.wav", "曲 名.wav", "-i.wav"}) {
    const std::string path = dir / name;
    Make("sox -n -r 44100 -c 2 " + Quoted(path) + " synth 2 sine 440 vol 0.5");
    EXPECT_TRUE(MeasureSong(path).decodable) << name;
  }
}

TEST(MeasureSong, UndecodableFilesAreMarked) {
  testing::TempDir dir;
  // The two playlists below point to this song. It has to be decodable: if the decoder followed
  // them, the result would be a measured song and the comparison with Undecodable() would fail.
  const std::string real = dir / "real.wav";
  Make("sox -n -r 44100 -c 2 " + Quoted(real) + " synth 3 sine 440");
  const std::pair<const char*, std::string> files[] = {
      {"text.mp3", "This is no song at all.\n"},
      {"empty.flac", ""},
      // Formats that would make the decoder read another file (or a URL).
      {"list.mp3", "ffconcat version 1.0\nfile '" + real + "'\n"},
      {"hls.mp3", "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" + real + "\n#EXT-X-ENDLIST\n"},
  };
  for (const auto& [name, bytes] : files) {
    EXPECT_EQ(MeasureSong(dir.write(name, bytes)), Undecodable()) << name;
  }
  // Paths without a readable file give the same result as bad contents, not an exception.
  EXPECT_EQ(MeasureSong(dir / "missing.wav"), Undecodable());
  EXPECT_EQ(MeasureSong(dir.path()), Undecodable()) << "a folder";
  EXPECT_EQ(MeasureSong(""), Undecodable());
}

TEST(MeasureSong, CutOffMp3IsMeasuredAsFarAsItGoes) {
  testing::TempDir dir;
  const std::string wav = dir / "s.wav", mp3 = dir / "s.mp3";
  Make("sox -n -r 44100 -c 2 " + Quoted(wav) + " synth 20 pinknoise vol 0.3");
  Make("lame --quiet -b 192 --cbr " + Quoted(wav) + " " + Quoted(mp3));
  // At a constant bit rate, half the bytes hold half the time: 20 s becomes about 10. The cut may
  // fall inside a frame and the encoder adds padding, hence the wide tolerance below.
  std::filesystem::resize_file(mp3, std::filesystem::file_size(mp3) / 2);
  const Loudness result = MeasureSong(mp3);
  ASSERT_TRUE(result.decodable);
  EXPECT_NEAR(result.durationSeconds, 10, 0.5);
}

}  // namespace
}  // namespace sorvel::loudness
