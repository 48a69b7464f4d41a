#include "dubbing/player/mpvplayer.h"

#include <mpv/client.h>

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace sorvel::dubbing {

namespace {

enum Observed : std::uint64_t { kIdle = 1, kTimePos, kDuration, kPause };

// Digital silence from libavfilter, exact to the sample: generated in blocks
// that divide its length (100 ms where they can, else 10 ms; fewer blocks
// cost less). gapless-audio converts it to the output's format.
std::string SilenceUrl(int milliseconds) {
  if (milliseconds <= 0) return {};
  const int centis = milliseconds / 10;
  const char* block = centis % 10 == 0 ? "4410" : "441";
  return std::string("av://lavfi:anullsrc=r=44100:cl=stereo:n=") + block +
         ":d=" + std::to_string(centis / 100) + "." + std::to_string(centis % 100 / 10) +
         std::to_string(centis % 10);
}

}  // namespace

MpvPlayer::MpvPlayer(QObject* parent) : MpvPlayer(Options{}, parent) {}

MpvPlayer::MpvPlayer(const Options& options, QObject* parent) : QObject(parent) {
  m_heard.setSingleShot(true);
  m_heard.setTimerType(Qt::PreciseTimer);
  connect(&m_heard, &QTimer::timeout, this, [this] { songHeardToEnd(m_awaiting); });
  m_silenceUrl = SilenceUrl(options.gapMilliseconds);
  start(options);
}

MpvPlayer::~MpvPlayer() {
  if (!m_mpv) return;
  mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
  mpv_terminate_destroy(m_mpv);
}

void MpvPlayer::start(const Options& options) {
  m_mpv = mpv_create();
  if (!m_mpv) return;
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
      // Only the local file given plays: no folder or play list file is
      // expanded into songs, and nothing is fetched over a network.
      {"load-unsafe-playlists", "no"},
      {"access-references", "no"},
      {"demuxer-lavf-o", "protocol_whitelist=file"},
      {"stream-lavf-o", "protocol_whitelist=file"},
      {"audio-client-name", "Sorvel"},
      // One output stream for song, silence and song, even when their formats
      // differ: a reopened output would start late.
      {"gapless-audio", "yes"},
  };
  for (const auto& [name, value] : fixed) mpv_set_option_string(m_mpv, name, value);
  if (!options.audioOutput.empty()) {
    mpv_set_option_string(m_mpv, "ao", options.audioOutput.c_str());
  }
  if (!options.audioDevice.empty()) {
    mpv_set_option_string(m_mpv, "audio-device", options.audioDevice.c_str());
  }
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

void MpvPlayer::applySettings() {
  // Start at once: a file that is set plays without a separate command.
  m_autoStart = true;
  if (!m_mpv) return;
  // No rewinding or looping at the end, and the finished file is not held
  // open: the player moves on, which is how the end is known.
  mpv_set_property_string(m_mpv, "loop-file", "no");
  mpv_set_property_string(m_mpv, "loop-playlist", "no");
  mpv_set_property_string(m_mpv, "keep-open", "no");
}

void MpvPlayer::setFileName(const std::string& path) {
  m_fileName = path;
  m_current = 0;
  m_currentDuration = 0;

  if (path.empty()) {
    m_awaiting = 0;
    m_heard.stop();
    m_prepared = 0;
    m_preparedPath.clear();
    m_entries.clear();
    m_tail = 0;
    if (m_mpv) {
      const char* cmd[] = {"stop", nullptr};
      mpv_command(m_mpv, cmd);
    }
    statusChanged();
    return;
  }
  if (!m_mpv) {
    reportLater(path, true);
    return;
  }
  // mpv can only be idle here if the silence before the prepared song ran
  // out before this call; then the song is played afresh.
  if (m_prepared != 0 && path == m_preparedPath && !(gapsBySilence() && m_idle)) {
    // It may be playing already, or even be over but for its last samples.
    m_current = std::exchange(m_prepared, 0);
    m_preparedPath.clear();
    if (m_preparedFailed || m_current < 0) {
      m_current = 0;
      reportLater(path, m_preparedNoOutput);
      return;
    }
    // mpv opened it before it became the current file: its duration came then.
    if (isCurrentPlaying()) m_currentDuration = m_playingDuration;
    // Unpauses a prepared song, or a stream the user paused at the end of
    // the song before.
    setPause(!m_autoStart);
    statusChanged();
    return;
  }
  m_prepared = 0;
  m_preparedPath.clear();
  m_entries.clear();
  m_awaiting = 0;
  m_heard.stop();
  setPause(!m_autoStart);
  m_current = load(path, "replace", false, 0);
  if (m_current == 0) {
    reportLater(path, false);
    return;
  }
  if (gapsBySilence()) appendSilenceAfter(m_current);
  statusChanged();
}

void MpvPlayer::prepare(const std::string& path) {
  if (!m_mpv || path.empty() || m_current != 0) return;
  m_preparedPath = path;
  m_preparedFailed = false;
  m_preparedNoOutput = false;
  if (gapsBySilence()) {
    // Behind the silence that follows the song just heard, or, when nothing
    // plays, behind a silence of its own.
    const auto tail = m_entries.find(m_tail);
    const bool silencePlaying = m_prepared == 0 && !m_idle && !m_tailEnded &&
                                tail != m_entries.end() && tail->second.silence;
    if (!silencePlaying) {
      m_entries.clear();
      setPause(false);
      load(m_silenceUrl, "replace", true, 0);
    }
    m_prepared = load(path, "append", false, 0);
    if (m_prepared != 0) appendSilenceAfter(m_prepared);
  } else {
    m_entries.clear();
    setPause(true);
    m_prepared = load(path, "replace", false, 0);
  }
  if (m_prepared == 0) {
    m_preparedFailed = true;
    m_prepared = -1;
  }
}

void MpvPlayer::appendSilenceAfter(std::int64_t song) {
  load(m_silenceUrl, "append", true, song);
}

std::int64_t MpvPlayer::load(const std::string& url, const char* how, bool silence,
                             std::int64_t song) {
  mpv_node args[3];
  args[0].format = MPV_FORMAT_STRING;
  args[0].u.string = const_cast<char*>("loadfile");
  args[1].format = MPV_FORMAT_STRING;
  args[1].u.string = const_cast<char*>(url.c_str());
  args[2].format = MPV_FORMAT_STRING;
  args[2].u.string = const_cast<char*>(how);
  mpv_node_list list{3, args, nullptr};
  mpv_node command;
  command.format = MPV_FORMAT_NODE_ARRAY;
  command.u.list = &list;
  mpv_node result;
  if (mpv_command_node(m_mpv, &command, &result) < 0) return 0;
  std::int64_t id = 0;
  if (result.format == MPV_FORMAT_NODE_MAP) {
    for (int i = 0; i < result.u.list->num; ++i) {
      if (std::string_view(result.u.list->keys[i]) == "playlist_entry_id" &&
          result.u.list->values[i].format == MPV_FORMAT_INT64) {
        id = result.u.list->values[i].u.int64;
      }
    }
  }
  mpv_free_node_contents(&result);
  if (id != 0) {
    m_entries[id] = Entry{silence, song, false};
    m_tail = id;
    m_tailEnded = false;
  }
  return id;
}

void MpvPlayer::setPause(bool paused) {
  int flag = paused ? 1 : 0;
  mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag);
}

double MpvPlayer::position() const {
  if (isCurrentPlaying()) return m_restarted ? m_position : 0;
  // Decoded to its end and still being heard: the next entry's position is
  // negative by what is left of the song.
  if (isCurrentInTail()) {
    return std::clamp(m_currentDuration + std::min(m_position, 0.0), 0.0, m_currentDuration);
  }
  return 0;
}

double MpvPlayer::duration() const {
  return isCurrentPlaying() || isCurrentInTail() ? m_currentDuration : 0;
}

bool MpvPlayer::isPaused() const {
  return (isCurrentPlaying() || isCurrentInTail()) && m_paused;
}

void MpvPlayer::setPaused(bool paused) {
  if (!m_mpv || !(isCurrentPlaying() || isCurrentInTail())) return;
  setPause(paused);
}

void MpvPlayer::seek(double seconds) {
  if (!m_mpv || !isCurrentPlaying() || !std::isfinite(seconds)) return;
  mpv_set_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds);
}

void MpvPlayer::statusChanged() {
  if (onStatusChanged) onStatusChanged();
}

void MpvPlayer::reportLater(const std::string& path, bool noOutput) {
  QMetaObject::invokeMethod(
      this, [this, path, noOutput] { report(path, noOutput); }, Qt::QueuedConnection);
}

void MpvPlayer::report(const std::string& path, bool noOutput) {
  if (path != m_fileName) return;  // replaced or stopped meanwhile
  if (noOutput) {
    if (onNoSoundOutput) onNoSoundOutput();
  } else if (onCannotPlay) {
    onCannotPlay(path);
  }
}

void MpvPlayer::songHeardToEnd(std::int64_t song) {
  if (song == 0 || song != m_awaiting) return;
  m_awaiting = 0;
  m_heard.stop();
  if (song != m_current) return;
  m_current = 0;
  statusChanged();
  if (onEndOfStream) onEndOfStream();
}

void MpvPlayer::drainEvents() {
  m_wakePending = false;
  while (m_mpv) {
    mpv_event* event = mpv_wait_event(m_mpv, 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    handle(*event);
  }
}

void MpvPlayer::handle(const mpv_event& event) {
  switch (event.event_id) {
    case MPV_EVENT_START_FILE: {
      const auto* start = static_cast<const mpv_event_start_file*>(event.data);
      m_playing = start->playlist_entry_id;
      m_restarted = false;
      m_playingDuration = 0;
      const auto it = m_entries.find(m_playing);
      if (it != m_entries.end() && it->second.silence && it->second.song != 0) {
        const auto song = m_entries.find(it->second.song);
        // The song has been decoded to its end; its last samples are still
        // on their way through the output.
        if (song != m_entries.end() && !song->second.failed) m_awaiting = it->second.song;
      }
      break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
      m_restarted = true;
      break;
    case MPV_EVENT_END_FILE: {
      const auto* end = static_cast<const mpv_event_end_file*>(event.data);
      const bool failed = end->reason == MPV_END_FILE_REASON_ERROR;
      endFile(end->playlist_entry_id, failed, failed && end->error == MPV_ERROR_AO_INIT_FAILED,
              end->reason == MPV_END_FILE_REASON_EOF);
      break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
      const auto* prop = static_cast<const mpv_event_property*>(event.data);
      const bool hasValue = prop->format != MPV_FORMAT_NONE && prop->data;
      switch (event.reply_userdata) {
        case kIdle:
          m_idle = hasValue && *static_cast<int*>(prop->data) != 0;
          if (m_idle) {
            m_playing = 0;
            // Drained: whatever was still to be heard has been heard.
            songHeardToEnd(m_awaiting);
          }
          break;
        case kTimePos:
          m_position = hasValue ? *static_cast<double*>(prop->data) : 0;
          if (hasValue) timePos(m_position);
          break;
        case kDuration:
          m_playingDuration = hasValue ? *static_cast<double*>(prop->data) : 0;
          if (isCurrentPlaying()) m_currentDuration = m_playingDuration;
          break;
        case kPause:
          m_paused = hasValue && *static_cast<int*>(prop->data) != 0;
          break;
      }
      if (isCurrentPlaying() || isCurrentInTail()) statusChanged();
      break;
    }
    default:
      break;
  }
}

void MpvPlayer::endFile(std::int64_t id, bool failed, bool noOutput, bool eof) {
  if (id == m_tail) m_tailEnded = true;
  const auto it = m_entries.find(id);
  if (it == m_entries.end()) return;
  Entry& entry = it->second;
  if (entry.silence) {
    if (failed && !noOutput) {
      // No generated silence: whatever follows must wait, paused, for its
      // turn, and from now on gaps are made by pausing.
      m_useSilence = false;
      setPause(true);
    } else if (!failed && entry.song != 0) {
      songHeardToEnd(entry.song);
    }
    return;
  }
  if (failed) {
    entry.failed = true;
    if (id == m_current) {
      m_current = 0;
      report(m_fileName, noOutput);
    } else if (id == m_prepared) {
      m_preparedFailed = true;
      m_preparedNoOutput = noOutput;
    }
  } else if (eof && id == m_current && !gapsBySilence()) {
    m_awaiting = id;  // reported when mpv goes idle, drained
  }
}

void MpvPlayer::timePos(double seconds) {
  if (m_awaiting == 0 || m_playing == m_awaiting || !m_restarted) return;
  // The entry after the song: its position is negative for as long as the
  // song's last samples are still in the output. A zero may be a reading
  // from before the output was set up for the entry.
  if (seconds > 0) {
    songHeardToEnd(m_awaiting);
  } else if (m_paused) {
    m_heard.stop();  // the next reading after the pause tells
  } else if (seconds < 0) {
    m_heard.start(static_cast<int>(std::ceil(-seconds * 1000.0)));
  }
}

}  // namespace sorvel::dubbing
