#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/loudness/leveldelay.h"
#include "core/playback/schedule.h"
#include "core/services/player.h"

struct mpv_handle;
struct mpv_event;
struct mpv_node;

namespace sorvel::dubbing {

// The player on libmpv, audio only: the thin adapter between mpv and the
// play-out schedule (core/playback/schedule.h), which decides what mpv loads
// and when a song has been heard. mpv runs its own threads; this object talks
// to it only from the thread it lives on (the user-interface thread): mpv's
// wake-up callback merely posts a queued call that drains mpv's events here.
//
// The output is opened once, in one format for the whole run (the chosen
// rate, stereo, 32-bit samples that carry 24-bit sources whole), so no song's
// sound depends on the song before it: a song already in that format reaches
// the output bit for bit, any other is converted once with soxr, and a mono
// song gives both channels its own samples.
//
// Needs LC_NUMERIC "C" (set it after the QApplication is made); without it
// mpv refuses to start. A player that could not start reports "no sound
// output" for every file it is given.
class MpvPlayer : public QObject, public Player, private playback::Engine {
  Q_OBJECT
 public:
  struct Options {
    int gapMilliseconds = kDefaultGapMilliseconds;  // the silence after every song
    bool gapBySilence = true;  // false: the next song waits paused (the fallback)
    int outputRate = 44100;    // 44100 or 48000
    std::string audioOutput;   // mpv's "ao"; empty: the one the desktop's sound server wants
    std::string audioDevice;   // mpv's "audio-device"; empty or "auto": the default
    // Further mpv options, set last (name, value).
    std::vector<std::pair<std::string, std::string>> extra;
  };

  explicit MpvPlayer(QObject* parent = nullptr);
  explicit MpvPlayer(const Options& options, QObject* parent = nullptr);
  ~MpvPlayer() override;
  MpvPlayer(const MpvPlayer&) = delete;
  MpvPlayer& operator=(const MpvPlayer&) = delete;

  // False when mpv could not be created or initialised.
  bool isStarted() const { return m_mpv != nullptr; }

  void setFileName(const std::string& path) override {
    m_loop = {};
    m_schedule.setFileName(path, 0, m_gapAfter);
  }
  void setLoop(const std::string& path, double startSeconds, double lengthSeconds) override;
  void setSongGain(const std::string& path, double gainDb) override;
  std::string fileName() const override { return m_schedule.fileName(); }
  void prepare(const std::string& path) override { m_schedule.prepare(path, m_gapAfter); }
  void setGapAfter(int milliseconds) override { m_gapAfter = milliseconds; }
  void applySettings() override;
  int gapMilliseconds() const override { return m_schedule.gapMilliseconds(); }
  std::string missingDevice() const override;
  std::string outputDescription() const override;

  double position() const override;
  double duration() const override { return m_schedule.duration(); }
  bool isPaused() const override { return m_schedule.isPaused(); }
  void setPaused(bool paused) override { m_schedule.setPaused(paused); }
  void seek(double seconds) override { m_schedule.seek(seconds); }

  const playback::Schedule& schedule() const { return m_schedule; }

  // The generated silence of `milliseconds` at `rate`: the nearest whole
  // number of samples, SilenceSamples().
  static std::string SilenceUrl(int milliseconds, int rate);
  static std::int64_t SilenceSamples(int milliseconds, int rate);
  // The silence before a song that starts the stream afresh: longer than
  // the longest period PipeWire runs at (8192 samples), the one it may lose.
  static constexpr int kStartSilenceMilliseconds = 300;
  // The output for the sound server this session has: "pipewire" where a
  // PipeWire socket is (`pipewireRemote`, or "pipewire-0" in `runtimeDir`),
  // else "pulse" where a PulseAudio socket is in `runtimeDir` or `pulseServer`
  // names one, else "alsa". Picked once, so mpv probes nothing (probing
  // prints warnings of the outputs it passes over).
  static std::string ChooseAudioOutput(const std::string& runtimeDir,
                                       const std::string& pipewireRemote,
                                       const std::string& pulseServer);

 private:
  // playback::Engine
  playback::EntryId load(const playback::Item& item, bool append) override;
  void stop() override;
  void setPause(bool paused) override;
  void seekTo(double seconds) override;
  void startHeardTimer(int milliseconds) override;
  void stopHeardTimer() override;
  void post(const playback::Notice& notice) override;
  void notify(const playback::Notice& notice) override;

  void start(const Options& options);
  void drainEvents();
  void handle(const mpv_event& event);
  void fileLoading();
  void readLevels();
  void tapChanged(const mpv_node* node);
  // mpv's device list changed: the chosen device may have gone.
  void devicesChanged();
  void noOutputFromChosenDevice(int triesLeft);
  // How long a lost output waits for the device list: 10 x 50 ms.
  static constexpr int kDeviceVerdictTries = 10;
  static constexpr int kDeviceVerdictStepMs = 50;
  // The filters one file is played through: a mono song's second channel,
  // the looped stretch, the song's gain, and the meter's tap, in that order.
  std::string filtersFor(const std::string& path, bool mono) const;

  mpv_handle* m_mpv = nullptr;
  std::atomic<bool> m_wakePending{false};
  int m_rate = 44100;
  std::string m_device;  // empty: the desktop's default
  bool m_deviceGone = false;
  std::string m_output;  // mpv's "ao"
  playback::Schedule m_schedule;
  std::optional<int> m_gapAfter;  // none: the options' gap
  QTimer m_heard;                 // the moment the awaited song's last sample is heard
  void statusChanged();
  static constexpr qint64 kStatusIntervalMs = 100;
  QElapsedTimer m_statusClock;  // since the window last heard of a change
  QTimer m_statusPending;       // tells the change held back
  bool m_toldPaused = false;
  struct Loop {
    std::string path;
    double start = 0;
    double length = 0;
  } m_loop;
  std::map<std::string, double> m_gains;
  QTimer m_levels;                                 // reads the meter's tap
  std::optional<std::pair<double, double>> m_tap;  // its last peaks, left and right
  bool m_silenceLoaded = false;  // the file mpv loaded last is a generated silence
  loudness::LevelDelay m_levelDelay{200};
  QElapsedTimer m_levelClock;
};

}  // namespace sorvel::dubbing
