#include "dubbing/player/mpvplayer.h"

#include "core/loudness/levelplan.h"
#include "dubbing/player/mpvdevices.h"

#include <mpv/client.h>

#include <sys/stat.h>
#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace sorvel::dubbing {

namespace {

constexpr double kSilentDb = -std::numeric_limits<double>::infinity();

enum Observed : std::uint64_t {
  kIdle = 1,
  kTimePos,
  kDuration,
  kPause,
  kPreloadedHook,
  kDevices,
  kMeter
};

bool IsSocket(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
#endif
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::int64_t MpvPlayer::SilenceSamples(int milliseconds, int rate) {
  if (milliseconds <= 0 || rate <= 0) return 0;
  return (static_cast<std::int64_t>(milliseconds) * rate + 500) / 1000;
}

std::string MpvPlayer::SilenceUrl(int milliseconds, int rate) {
  const std::int64_t samples = SilenceSamples(milliseconds, rate);
  if (samples == 0) return {};
  // Digital silence at the output's own rate, in 100 ms blocks (fewer blocks
  // cost less), cut to the sample by atrim.
  return "av://lavfi:anullsrc=r=" + std::to_string(rate) +
         ":cl=stereo:n=" + std::to_string(rate / 10) +
         ",atrim=end_sample=" + std::to_string(samples);
}

std::string MpvPlayer::ChooseAudioOutput(const std::string& runtimeDir,
                                         const std::string& pipewireRemote,
                                         const std::string& pulseServer) {
  const std::string dir = runtimeDir.empty() ? std::string() : runtimeDir + "/";
  const std::string remote = pipewireRemote.empty() ? "pipewire-0" : pipewireRemote;
  const bool pipewire = IsSocket(remote.front() == '/' ? remote : dir + remote);
  const bool pulse = !pulseServer.empty() || IsSocket(dir + "pulse/native");
  // PipeWire's own output where PipeWire runs, even with its PulseAudio
  // layer beside it (Debian's desktop): one conversion layer less.
  if (pipewire) return "pipewire";
  if (pulse) return "pulse";
#ifdef _WIN32
  return "wasapi";
#else
  return "alsa";
#endif
}

MpvPlayer::MpvPlayer(QObject* parent) : MpvPlayer(Options{}, parent) {}

MpvPlayer::MpvPlayer(const Options& options, QObject* parent)
    : QObject(parent),
      m_rate(options.outputRate == 48000 ? 48000 : 44100),
      m_schedule(*this, playback::Schedule::Options{
                            .gapMilliseconds = options.gapMilliseconds,
                            .gapBySilence = options.gapBySilence,
                            .startSilenceMilliseconds = kStartSilenceMilliseconds,
                        }) {
  m_heard.setSingleShot(true);
  m_heard.setTimerType(Qt::PreciseTimer);
  connect(&m_heard, &QTimer::timeout, this, [this] { m_schedule.heardTimerFired(); });
  m_statusPending.setSingleShot(true);
  connect(&m_statusPending, &QTimer::timeout, this, &MpvPlayer::statusChanged);
  // 25 readings a second; the tap holds the peak of the last two frames, so
  // nothing between two readings is missed.
  m_levels.setInterval(40);
  connect(&m_levels, &QTimer::timeout, this, &MpvPlayer::readLevels);
  start(options);
  if (m_mpv) {
    double buffer = 0.2;
    mpv_get_property(m_mpv, "audio-buffer", MPV_FORMAT_DOUBLE, &buffer);
    // mpv's buffer plus the sound server's own, with the tap's frames of
    // 2048 samples filtered that much ahead and its readings coming at mpv's
    // steps of playback: measured at 80 ms against a PulseAudio null sink
    // (dubbing/player/bench/meterlag.sh).
    m_levelDelay.setDelay(static_cast<std::int64_t>(buffer * 1000) + 80);
    m_levelClock.start();
    m_levels.start();
  }
}

MpvPlayer::~MpvPlayer() {
  if (!m_mpv) return;
  mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
  mpv_terminate_destroy(m_mpv);
}

void MpvPlayer::start(const Options& options) {
  m_mpv = mpv_create();
  if (!m_mpv) return;
  const std::string rate = std::to_string(m_rate);
  const std::pair<const char*, const char*> fixed[] = {
      {"vid", "no"},
      {"vo", "null"},
      {"audio-display", "no"},
      {"idle", "yes"},
      {"config", "no"},
      {"terminal", "no"},
      {"input-default-bindings", "no"},
      {"input-media-keys", "no"},
      {"ytdl", "no"},
      {"load-scripts", "no"},
      // Nor mpv's own scripts: each is a Lua interpreter on a thread of its
      // own, for on-screen things an audio-only player never shows.
      {"osc", "no"},
      {"load-stats-overlay", "no"},
      {"load-osd-console", "no"},
      {"load-auto-profiles", "no"},
      // Only the local file given plays: no folder or play list file is
      // expanded into songs, and nothing is fetched over a network.
      {"load-unsafe-playlists", "no"},
      {"access-references", "no"},
      {"demuxer-lavf-o", "protocol_whitelist=file"},
      {"stream-lavf-o", "protocol_whitelist=file"},
      {"audio-client-name", "Sorvel"},
      // One output stream for song, silence and song.
      {"gapless-audio", "yes"},
      // One output format for the whole run, whatever the first song is.
      {"audio-samplerate", rate.c_str()},
      {"audio-channels", "stereo"},
      {"audio-format", "s32"},
      {"audio-swresample-o", "resampler=soxr,precision=28"},
  };
  for (const auto& [name, value] : fixed) mpv_set_option_string(m_mpv, name, value);
  if (options.audioDevice != playback::kAutoDevice) m_device = options.audioDevice;
  // A device's name begins with its output ("pulse/..."): that output alone,
  // so a device that fails is not replaced by another output's default.
  m_output = options.audioOutput;
  if (m_output.empty() && !m_device.empty()) m_output = m_device.substr(0, m_device.find('/'));
  if (m_output.empty()) {
    m_output =
        ChooseAudioOutput(Env("XDG_RUNTIME_DIR"), Env("PIPEWIRE_REMOTE"), Env("PULSE_SERVER"));
  }
  mpv_set_option_string(m_mpv, "ao", m_output.c_str());
  if (!m_device.empty()) mpv_set_option_string(m_mpv, "audio-device", m_device.c_str());
  for (const auto& [name, value] : options.extra) {
    mpv_set_option_string(m_mpv, name.c_str(), value.c_str());
  }
  if (mpv_initialize(m_mpv) < 0) {
    mpv_terminate_destroy(m_mpv);
    m_mpv = nullptr;
    return;
  }
  mpv_observe_property(m_mpv, kIdle, "idle-active", MPV_FORMAT_FLAG);
  mpv_observe_property(m_mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
  mpv_observe_property(m_mpv, kDuration, "duration", MPV_FORMAT_DOUBLE);
  mpv_observe_property(m_mpv, kPause, "pause", MPV_FORMAT_FLAG);
  // The meter's tap as mpv's own thread reads it at each step of playback:
  // asked for instead, every reading would wait for that thread.
  mpv_observe_property(m_mpv, kMeter, "af-metadata/meter", MPV_FORMAT_NODE);
  // A chosen device that goes ends the run at once (its stream may not move
  // to another, mpvdevices.cpp): the server's own hot-plug notice, no polling.
  if (!m_device.empty())
    mpv_observe_property(m_mpv, kDevices, "audio-device-list", MPV_FORMAT_NODE);
  // Before a file's decoders are made: where a mono song is given its filter.
  mpv_hook_add(m_mpv, kPreloadedHook, "on_preloaded", 0);
  applySettings();
  mpv_set_wakeup_callback(
      m_mpv,
      [](void* self) {
        // Called on one of mpv's threads: post, never touch mpv here.
        auto* player = static_cast<MpvPlayer*>(self);
        if (player->m_wakePending.exchange(true)) return;
        QMetaObject::invokeMethod(player, &MpvPlayer::drainEvents, Qt::QueuedConnection);
      },
      this);
}

std::string MpvPlayer::missingDevice() const {
  if (m_device.empty() || !m_mpv) return {};
  for (const auto& device : AudioDevicesOf(m_mpv, m_output)) {
    if (device.name == m_device) return {};
  }
  return m_device;
}

void MpvPlayer::devicesChanged() {
  if (m_deviceGone || missingDevice().empty()) return;
  m_deviceGone = true;
  // Nothing more is loaded or played, on any device.
  m_schedule.setFileName({});
  stop();
  const std::string device = m_device;
  QMetaObject::invokeMethod(
      this,
      [this, device] {
        if (onDeviceMissing) onDeviceMissing(device);
      },
      Qt::QueuedConnection);
}

// A chosen device that is unplugged kills its stream (it may not move), and
// mpv may say so before the server's hot-plug notice reaches the device list:
// the user must hear that the device went, not that no output opens, so the
// list is given a moment to catch up before the output counts as broken.
void MpvPlayer::noOutputFromChosenDevice(int triesLeft) {
  if (m_deviceGone) return;  // devicesChanged() has told the window
  if (!missingDevice().empty()) {
    devicesChanged();
    return;
  }
  if (triesLeft <= 0) {
    if (onNoSoundOutput) onNoSoundOutput();
    return;
  }
  QTimer::singleShot(kDeviceVerdictStepMs, this,
                     [this, triesLeft] { noOutputFromChosenDevice(triesLeft - 1); });
}

std::string MpvPlayer::outputDescription() const {
  const std::string device = playback::DeviceDescription(
      m_device.empty() ? std::vector<playback::AudioDevice>{} : AudioDevicesOf(m_mpv, m_output),
      m_device);
  return device + (m_rate == 48000 ? "  48 kHz" : "  44.1 kHz");
}

void MpvPlayer::applySettings() {
  // Start at once: a file that is set plays without a separate command.
  m_schedule.applySettings();
  if (!m_mpv) return;
  // No rewinding or looping at the end, and the finished file is not held
  // open: the player moves on, which is how the end is known.
  mpv_set_property_string(m_mpv, "loop-file", "no");
  mpv_set_property_string(m_mpv, "loop-playlist", "no");
  mpv_set_property_string(m_mpv, "keep-open", "no");
}

playback::EntryId MpvPlayer::load(const playback::Item& item, bool append) {
  if (!m_mpv) return 0;
  const std::string url = item.kind == playback::Item::Kind::Silence
                              ? SilenceUrl(item.milliseconds, m_rate)
                              : item.path;
  if (url.empty()) return 0;
  mpv_node args[3];
  args[0].format = MPV_FORMAT_STRING;
  args[0].u.string = const_cast<char*>("loadfile");
  args[1].format = MPV_FORMAT_STRING;
  args[1].u.string = const_cast<char*>(url.c_str());
  args[2].format = MPV_FORMAT_STRING;
  args[2].u.string = const_cast<char*>(append ? "append" : "replace");
  mpv_node_list list{3, args, nullptr};
  mpv_node command;
  command.format = MPV_FORMAT_NODE_ARRAY;
  command.u.list = &list;
  mpv_node result;
  if (mpv_command_node(m_mpv, &command, &result) < 0) return 0;
  playback::EntryId id = 0;
  if (result.format == MPV_FORMAT_NODE_MAP) {
    for (int i = 0; i < result.u.list->num; ++i) {
      if (std::string_view(result.u.list->keys[i]) == "playlist_entry_id" &&
          result.u.list->values[i].format == MPV_FORMAT_INT64) {
        id = result.u.list->values[i].u.int64;
      }
    }
  }
  mpv_free_node_contents(&result);
  return id;
}

void MpvPlayer::stop() {
  m_heard.stop();
  if (!m_mpv) return;
  const char* cmd[] = {"stop", nullptr};
  mpv_command(m_mpv, cmd);
}

void MpvPlayer::setPause(bool paused) {
  if (!m_mpv) return;
  int flag = paused ? 1 : 0;
  mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::seekTo(double seconds) {
  if (!m_mpv) return;
  mpv_set_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds);
}

void MpvPlayer::startHeardTimer(int milliseconds) {
  m_heard.start(milliseconds);
}

void MpvPlayer::stopHeardTimer() {
  m_heard.stop();
}

void MpvPlayer::post(const playback::Notice& notice) {
  playback::Notice n = notice;
  // Without mpv nothing can be heard, whatever the file.
  if (!m_mpv && n.kind == playback::Notice::Kind::CannotPlay) {
    n.kind = playback::Notice::Kind::NoSoundOutput;
  }
  QMetaObject::invokeMethod(
      this, [this, n] { m_schedule.deliver(n); }, Qt::QueuedConnection);
}

void MpvPlayer::notify(const playback::Notice& notice) {
  switch (notice.kind) {
    case playback::Notice::Kind::EndOfStream:
      if (onEndOfStream) onEndOfStream();
      break;
    case playback::Notice::Kind::CannotPlay:
      if (onCannotPlay) onCannotPlay(notice.path);
      break;
    case playback::Notice::Kind::NoSoundOutput:
      if (!m_device.empty()) {
        noOutputFromChosenDevice(kDeviceVerdictTries);
        break;
      }
      if (onNoSoundOutput) onNoSoundOutput();
      break;
    case playback::Notice::Kind::StatusChanged:
      statusChanged();
      break;
  }
}

// mpv moves the position many times a second, and every change repaints the
// window's position controls and progress: the window hears at most one
// change per kStatusIntervalMs, the last one always, and a pause or its end
// at once.
void MpvPlayer::statusChanged() {
  if (!onStatusChanged) return;
  const bool paused = m_schedule.isPaused();
  const bool due = !m_statusClock.isValid() || m_statusClock.elapsed() >= kStatusIntervalMs;
  if (due || paused != m_toldPaused) {
    m_statusPending.stop();
    m_statusClock.start();
    m_toldPaused = paused;
    onStatusChanged();
  } else if (!m_statusPending.isActive()) {
    m_statusPending.start(static_cast<int>(kStatusIntervalMs - m_statusClock.elapsed()));
  }
}

void MpvPlayer::drainEvents() {
  m_wakePending = false;
  while (m_mpv) {
    mpv_event* event = mpv_wait_event(m_mpv, 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    handle(*event);
  }
}

// Before each file's decoders are made, mpv is told its filters.
void MpvPlayer::fileLoading() {
  mpv_node tracks;
  if (mpv_get_property(m_mpv, "track-list", MPV_FORMAT_NODE, &tracks) < 0) return;
  bool mono = false;
  if (tracks.format == MPV_FORMAT_NODE_ARRAY) {
    for (int i = 0; i < tracks.u.list->num && !mono; ++i) {
      const mpv_node& track = tracks.u.list->values[i];
      if (track.format != MPV_FORMAT_NODE_MAP) continue;
      bool audio = false;
      std::int64_t channels = 0;
      for (int k = 0; k < track.u.list->num; ++k) {
        const std::string_view key = track.u.list->keys[k];
        const mpv_node& value = track.u.list->values[k];
        if (key == "type" && value.format == MPV_FORMAT_STRING) {
          audio = std::string_view(value.u.string) == "audio";
        } else if (key == "demux-channel-count" && value.format == MPV_FORMAT_INT64) {
          channels = value.u.int64;
        }
      }
      mono = audio && channels == 1;
    }
  }
  mpv_free_node_contents(&tracks);
  char* path = mpv_get_property_string(m_mpv, "path");
  const std::string file = path ? path : "";
  if (path) mpv_free(path);
  const std::string filters = filtersFor(file, mono);
  mpv_set_property_string(m_mpv, "file-local-options/af", filters.c_str());
  // A generated silence has no tap (filtersFor): it reads as silence from
  // now on, as its tap would once its first samples are filtered.
  m_silenceLoaded = file.rfind("av://", 0) == 0;
  if (m_silenceLoaded) m_tap = {kSilentDb, kSilentDb};
}

std::string MpvPlayer::filtersFor(const std::string& path, bool mono) const {
  std::string chain;
  auto add = [&chain](const std::string& filter) {
    if (!chain.empty()) chain += ',';
    chain += filter;
  };
  // Both channels get a mono song's samples unchanged; mpv's own up-mix
  // would put it at -3 dB on each side.
  if (mono) add("pan=stereo|c0=c0|c1=c0");
  const bool song = !path.empty() && path.rfind("av://", 0) != 0;
  if (song && path == m_loop.path && m_loop.length > 0) {
    // The stretch, looped in memory: its end meets its start sample to
    // sample, which no seek back could promise.
    add("atrim=start=" + std::to_string(m_loop.start) + ":duration=" +
        std::to_string(m_loop.length) + ",asetpts=N/SR/TB,aloop=loop=-1:size=2147483647");
  }
  if (song) {
    const auto gain = m_gains.find(path);
    if (gain != m_gains.end() && gain->second != 0) {
      add("volume=volume=" + loudness::GainFilterNumber(gain->second) + "dB:precision=double");
    }
  }
  // A generated silence needs no tap: it reads as silence (fileLoading).
  if (!song && chain.empty()) return "";
  // The meter sees what goes to the output. astats costs about as much per frame as per sample, and
  // decoders hand out frames of 1024 or 1152 samples: it is given frames of 2048 (the last one of a
  // file short, never padded, so no sample is added), which halves its cost and still spans more
  // than a reading's 40 ms.
  add("asetnsamples=n=2048:p=0");
  add("astats=metadata=1:reset=2:measure_overall=none:measure_perchannel=Peak_level");
  // One thread: the graph would start a pool as large as the machine for
  // every file, silences too, and wake it for every frame, all for a few
  // sums over two channels.
  return "@meter:lavfi=[" + chain + "]:o=[threads=1]";
}

void MpvPlayer::setLoop(const std::string& path, double startSeconds, double lengthSeconds) {
  m_schedule.setFileName(path);
  m_loop = {path, startSeconds, lengthSeconds};
}

double MpvPlayer::position() const {
  const double played = m_schedule.position();
  if (m_loop.length <= 0 || m_schedule.fileName() != m_loop.path || !(duration() > 0)) {
    return played;
  }
  // The looped stretch reaches mpv as a stream of its own from 0: shown as
  // the place in the song, back at the stretch's start at each round.
  return m_loop.start + std::fmod(std::max(played, 0.0), m_loop.length);
}

void MpvPlayer::setSongGain(const std::string& path, double gainDb) {
  m_gains[path] = gainDb;
}

void MpvPlayer::tapChanged(const mpv_node* node) {
  // A song that has just begun has no reading yet; a silence has no tap.
  m_tap.reset();
  if (m_silenceLoaded) m_tap = {kSilentDb, kSilentDb};
  if (!node || node->format != MPV_FORMAT_NODE_MAP) return;
  double levels[2] = {kSilentDb, kSilentDb};
  bool read = false;
  for (int i = 0; i < node->u.list->num; ++i) {
    const std::string_view key = node->u.list->keys[i];
    const mpv_node& value = node->u.list->values[i];
    if (value.format != MPV_FORMAT_STRING) continue;
    const int channel = key == "lavfi.astats.1.Peak_level"   ? 0
                        : key == "lavfi.astats.2.Peak_level" ? 1
                                                             : -1;
    if (channel < 0) continue;
    const double db = std::strtod(value.u.string, nullptr);
    levels[channel] = std::isfinite(db) ? db : kSilentDb;
    read = true;
  }
  if (read) m_tap = {levels[0], levels[1]};
}

void MpvPlayer::readLevels() {
  if (!onLevels) return;
  // The tap sees the samples when they are filtered, the output's latency
  // ahead of the moment they are heard: its readings are shown that much
  // later. Whether anything is heard at all is the schedule's to say; what
  // was read while nothing was heard is dropped (so it is not read at all),
  // and a song's first reading shows when the song begins to be heard.
  const bool heard =
      m_schedule.phase() == playback::Schedule::Phase::Song && !m_schedule.isPaused();
  if (!heard) {
    m_levelDelay.clear();
    onLevels(kSilentDb, kSilentDb);
    return;
  }
  const qint64 now = m_levelClock.elapsed();
  if (m_tap) m_levelDelay.push(m_tap->first, m_tap->second, now);
  const auto shown = m_levelDelay.shown(now);
  onLevels(shown ? shown->leftDb : kSilentDb, shown ? shown->rightDb : kSilentDb);
}

void MpvPlayer::handle(const mpv_event& event) {
  switch (event.event_id) {
    case MPV_EVENT_HOOK: {
      const auto* hook = static_cast<const mpv_event_hook*>(event.data);
      if (event.reply_userdata == kPreloadedHook) fileLoading();
      mpv_hook_continue(m_mpv, hook->id);
      break;
    }
    case MPV_EVENT_START_FILE:
      m_schedule.fileStarted(
          static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id);
      break;
    case MPV_EVENT_PLAYBACK_RESTART:
      m_schedule.playbackRestarted();
      break;
    case MPV_EVENT_END_FILE: {
      const auto* end = static_cast<const mpv_event_end_file*>(event.data);
      playback::EndReason reason = playback::EndReason::Stopped;
      if (end->reason == MPV_END_FILE_REASON_EOF) {
        reason = playback::EndReason::Eof;
      } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
        reason = end->error == MPV_ERROR_AO_INIT_FAILED ? playback::EndReason::NoOutput
                                                        : playback::EndReason::Error;
      }
      m_schedule.fileEnded(end->playlist_entry_id, reason);
      break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
      const auto* prop = static_cast<const mpv_event_property*>(event.data);
      const bool hasValue = prop->format != MPV_FORMAT_NONE && prop->data;
      switch (event.reply_userdata) {
        case kIdle:
          m_schedule.idleChanged(hasValue && *static_cast<int*>(prop->data) != 0);
          break;
        case kTimePos:
          m_schedule.timePosChanged(
              hasValue ? std::optional<double>(*static_cast<double*>(prop->data)) : std::nullopt);
          break;
        case kDuration:
          m_schedule.durationChanged(
              hasValue ? std::optional<double>(*static_cast<double*>(prop->data)) : std::nullopt);
          break;
        case kPause:
          m_schedule.pauseChanged(hasValue && *static_cast<int*>(prop->data) != 0);
          break;
        case kDevices:
          devicesChanged();
          break;
        case kMeter:
          tapChanged(hasValue && prop->format == MPV_FORMAT_NODE
                         ? static_cast<const mpv_node*>(prop->data)
                         : nullptr);
          break;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace sorvel::dubbing
