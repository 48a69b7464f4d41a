#include "dubbing/player/mpvplayer.h"

#include <mpv/client.h>

#include <QMetaObject>
#include <QTimer>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace sorvel::dubbing {

namespace {

enum Observed : std::uint64_t { kIdle = 1, kTimePos, kDuration, kPause };

void setOption(mpv_handle* mpv, const char* name, const std::string& value) {
  mpv_set_option_string(mpv, name, value.c_str());
}

}  // namespace

MpvPlayer::MpvPlayer(QObject* parent) : MpvPlayer(Options{}, parent) {}

MpvPlayer::MpvPlayer(const Options& options, QObject* parent) : QObject(parent) {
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
      {"osc", "no"},
      {"audio-client-name", "Sorvel"},
  };
  for (const auto& [name, value] : fixed) mpv_set_option_string(m_mpv, name, value);
  if (!options.audioOutput.empty()) setOption(m_mpv, "ao", options.audioOutput);
  if (!options.audioDevice.empty()) setOption(m_mpv, "audio-device", options.audioDevice);
  for (const auto& [name, value] : options.extra) setOption(m_mpv, name.c_str(), value);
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
  m_autoStart = true;
  if (!m_mpv) return;
  mpv_set_property_string(m_mpv, "loop-file", "no");
  mpv_set_property_string(m_mpv, "loop-playlist", "no");
  mpv_set_property_string(m_mpv, "keep-open", "no");
}

void MpvPlayer::setFileName(const std::string& path) {
  m_fileName = path;
  m_current = 0;
  m_currentEnded = false;
  m_currentFailed = false;
  m_position = 0;
  m_duration = 0;

  if (path.empty()) {
    m_preparedPath.clear();
    m_prepared = 0;
    if (m_mpv) {
      const char* cmd[] = {"stop", nullptr};
      mpv_command(m_mpv, cmd);
    }
    if (onStatusChanged) onStatusChanged();
    return;
  }
  if (!m_mpv) {
    reportLater(path, true);
    return;
  }
  if (m_prepared != 0 && path == m_preparedPath) {
    m_current = std::exchange(m_prepared, 0);
    m_preparedPath.clear();
    if (m_preparedFailed) {
      m_currentFailed = true;
      reportLater(path, m_preparedNoOutput);
      return;
    }
    setPause(!m_autoStart);
    return;
  }
  m_prepared = 0;
  m_preparedPath.clear();
  setPause(!m_autoStart);
  m_current = load(path, false);
  if (m_current == 0) {
    m_currentFailed = true;
    reportLater(path, false);
  }
}

void MpvPlayer::prepare(const std::string& path) {
  if (!m_mpv || path.empty() || m_current != 0) return;
  m_preparedFailed = false;
  m_preparedNoOutput = false;
  m_preparedPath = path;
  setPause(true);
  m_prepared = load(path, true);
  if (m_prepared == 0) m_preparedFailed = true;
  // Keep the entry so that the failure is reported when the song is asked for.
  if (m_prepared == 0) m_prepared = -1;
}

std::int64_t MpvPlayer::load(const std::string& path, bool paused) {
  (void)paused;
  mpv_node args[3];
  args[0].format = MPV_FORMAT_STRING;
  args[0].u.string = const_cast<char*>("loadfile");
  args[1].format = MPV_FORMAT_STRING;
  args[1].u.string = const_cast<char*>(path.c_str());
  args[2].format = MPV_FORMAT_STRING;
  args[2].u.string = const_cast<char*>("replace");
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
  return id;
}

void MpvPlayer::setPause(bool paused) {
  int flag = paused ? 1 : 0;
  mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag);
}

double MpvPlayer::position() const { return m_current > 0 ? m_position : 0; }
double MpvPlayer::duration() const { return m_current > 0 ? m_duration : 0; }
bool MpvPlayer::isPaused() const { return m_current > 0 && m_paused; }

void MpvPlayer::setPaused(bool paused) {
  if (m_current <= 0 || !m_mpv) return;
  setPause(paused);
}

void MpvPlayer::seek(double seconds) {
  if (m_current <= 0 || !m_mpv) return;
  mpv_set_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds);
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

void MpvPlayer::drainEvents() {
  m_wakePending = false;
  while (m_mpv) {
    mpv_event* event = mpv_wait_event(m_mpv, 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    handle(*event);
  }
}

void MpvPlayer::handle(const mpv_event& event) {
  if (getenv("MPVDBG")) {
    static QElapsedTimer clk; if (!clk.isValid()) clk.start();
    if (event.event_id == MPV_EVENT_PROPERTY_CHANGE) { auto* p = static_cast<const mpv_event_property*>(event.data);
      if (event.reply_userdata != kTimePos) fprintf(stderr, "%lld prop %s\n", clk.elapsed(), p->name);
      if (event.reply_userdata == kIdle && p->data) fprintf(stderr, "   idle=%d\n", *(int*)p->data); }
    else fprintf(stderr, "%lld ev %s\n", clk.elapsed(), mpv_event_name(event.event_id));
  }
  switch (event.event_id) {
    case MPV_EVENT_END_FILE: {
      const auto* end = static_cast<const mpv_event_end_file*>(event.data);
      const bool failed = end->reason == MPV_END_FILE_REASON_ERROR;
      const bool noOutput = failed && end->error == MPV_ERROR_AO_INIT_FAILED;
      if (end->playlist_entry_id == m_prepared) {
        if (failed) {
          m_preparedFailed = true;
          m_preparedNoOutput = noOutput;
        }
      } else if (end->playlist_entry_id == m_current && !m_currentFailed) {
        if (failed) {
          m_currentFailed = true;
          report(m_fileName, noOutput);
        } else if (end->reason == MPV_END_FILE_REASON_EOF) {
          m_currentEnded = true;
          if (m_idle) {
          }
        }
      }
      break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
      const auto* prop = static_cast<const mpv_event_property*>(event.data);
      const bool hasValue = prop->format != MPV_FORMAT_NONE && prop->data;
      switch (event.reply_userdata) {
        case kIdle:
          m_idle = hasValue && *static_cast<int*>(prop->data) != 0;
          if (m_idle && m_currentEnded && m_current > 0) {
            m_currentEnded = false;
            m_current = 0;
            m_position = 0;
            m_duration = 0;
            if (onStatusChanged) onStatusChanged();
            if (onEndOfStream) onEndOfStream();
            return;
          }
          break;
        case kTimePos:
          m_position = hasValue ? *static_cast<double*>(prop->data) : 0;
          break;
        case kDuration:
          m_duration = hasValue ? *static_cast<double*>(prop->data) : 0;
          break;
        case kPause:
          m_paused = hasValue && *static_cast<int*>(prop->data) != 0;
          break;
      }
      if (m_current > 0 && onStatusChanged) onStatusChanged();
      break;
    }
    default:
      break;
  }
}

}  // namespace sorvel::dubbing
