#include "core/playback/schedule.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorvel::playback {

int GapAfter(const Transitions& transitions, int song, int songCount) {
  const int gap = std::clamp(transitions.gapMilliseconds, kMinGapMilliseconds, kMaxGapMilliseconds);
  if (song < 0 || song + 1 >= songCount) return gap;
  return transitions.joined(song) ? 0 : gap;
}

Schedule::Schedule(Engine& engine, Options options) : m_engine(engine), m_options(options) {
  if (m_options.gapMilliseconds < 0) m_options.gapMilliseconds = 0;
  m_lastGap = m_options.gapMilliseconds;
}

Notice Schedule::notice(Notice::Kind kind, const std::string& path) const {
  return Notice{kind, path, m_setCount};
}

void Schedule::statusChanged() {
  m_engine.notify(notice(Notice::Kind::StatusChanged));
}

EntryId Schedule::add(const Item& item, bool append, EntryId follows) {
  const EntryId id = m_engine.load(item, append);
  if (id != 0) {
    // The engine has something to play now, whatever it last said.
    if (!append) m_idle = false;
    m_entries[id] = Entry{item.kind, follows, false, false, false};
    m_tail = id;
    m_tailEnded = false;
  }
  return id;
}

EntryId Schedule::addSilence(int milliseconds, bool append, EntryId follows) {
  Item silence;
  silence.kind = Item::Kind::Silence;
  silence.milliseconds = milliseconds;
  return add(silence, append, follows);
}

void Schedule::clearQueue() {
  m_entries.clear();
  m_tail = 0;
  m_awaiting = 0;
  m_engine.stopHeardTimer();
}

void Schedule::setFileName(const std::string& path, int leadInMilliseconds,
                           std::optional<int> gapAfter) {
  m_fileName = path;
  ++m_setCount;
  m_current = 0;
  m_currentDuration = 0;

  if (path.empty()) {
    clearQueue();
    m_prepared = 0;
    m_preparedPath.clear();
    m_engine.stop();
    statusChanged();
    return;
  }
  // The engine is idle here only if the silence before the prepared song ran
  // out before this call; then the song is played afresh.
  if (m_prepared != 0 && path == m_preparedPath && leadInMilliseconds <= 0 &&
      !(gapsBySilence() && m_idle)) {
    // It may be playing already, or even be over.
    m_current = std::exchange(m_prepared, 0);
    m_preparedPath.clear();
    const auto it = m_entries.find(m_current);
    if (m_current < 0 || it == m_entries.end() || it->second.failed) {
      const bool noOutput = it != m_entries.end() && it->second.noOutput;
      m_current = 0;
      m_engine.post(
          notice(noOutput ? Notice::Kind::NoSoundOutput : Notice::Kind::CannotPlay, path));
      return;
    }
    // Heard to its end before the window's tick made it current (a short
    // song, or one that followed an unplayable one): its end is due now.
    if (it->second.heard) {
      m_engine.post(notice(Notice::Kind::EndOfStream));
      return;
    }
    // The engine opened it before it became current: its duration came then.
    if (isCurrentPlaying()) m_currentDuration = m_playingDuration;
    // Unpauses a prepared song, or a stream the user paused at the end of the
    // song before.
    m_engine.setPause(!m_autoStart);
    statusChanged();
    return;
  }
  m_prepared = 0;
  m_preparedPath.clear();
  clearQueue();
  m_engine.setPause(!m_autoStart);
  Item song{Item::Kind::Song, path, 0};
  const int leadIn = std::max(leadInMilliseconds, m_options.startSilenceMilliseconds);
  if (gapsBySilence() && leadIn > 0) {
    addSilence(leadIn, false, 0);
    m_current = add(song, true);
  } else {
    m_current = add(song, false);
  }
  if (m_current == 0) {
    m_engine.post(notice(Notice::Kind::CannotPlay, path));
    return;
  }
  m_lastGap = gapOf(gapAfter);
  if (gapsBySilence() && m_lastGap > 0) addSilence(m_lastGap, true, m_current);
  statusChanged();
}

void Schedule::prepare(const std::string& path, std::optional<int> gapAfter) {
  if (path.empty()) return;
  // While a song plays only behind its silence: paused, it would replace it.
  if (m_current != 0 && !gapsBySilence()) return;
  m_preparedPath = path;
  const Item song{Item::Kind::Song, path, 0};
  const int gap = gapOf(gapAfter);
  if (gapsBySilence()) {
    // Behind the silence that follows the song just heard; directly behind
    // the current song when it is joined to this one and still being
    // decoded; or, when nothing plays, behind a silence of its own.
    const auto tail = m_entries.find(m_tail);
    const bool open = m_prepared == 0 && !m_idle && !m_tailEnded && tail != m_entries.end();
    const bool silencePlaying = open && tail->second.kind == Item::Kind::Silence;
    const bool joined = open && m_tail == m_current && tail->second.kind == Item::Kind::Song &&
                        !tail->second.failed;
    bool append = silencePlaying || joined;
    if (!append) {
      clearQueue();
      m_engine.setPause(false);
      if (m_lastGap > 0) append = addSilence(m_lastGap, false, 0) != 0;
    }
    m_prepared = add(song, append, joined ? m_tail : 0);
    // A refused song still takes its gap, as the window starts one for it.
    if (gap > 0) addSilence(gap, true, m_prepared > 0 ? m_prepared : 0);
  } else {
    clearQueue();
    m_engine.setPause(true);
    m_prepared = add(song, false);
  }
  m_lastGap = gap;
  if (m_prepared == 0) m_prepared = -1;
}

double Schedule::position() const {
  if (isCurrentPlaying()) return m_restarted ? m_position : 0;
  // Decoded to its end and still being heard: the next entry's position is
  // negative by what is left of the song.
  if (isCurrentInTail()) {
    return std::clamp(m_currentDuration + std::min(m_position, 0.0), 0.0, m_currentDuration);
  }
  return 0;
}

double Schedule::duration() const {
  return isCurrentPlaying() || isCurrentInTail() ? m_currentDuration : 0;
}

bool Schedule::isPaused() const {
  return (isCurrentPlaying() || isCurrentInTail()) && m_paused;
}

void Schedule::setPaused(bool paused) {
  if (!(isCurrentPlaying() || isCurrentInTail())) return;
  m_engine.setPause(paused);
}

void Schedule::seek(double seconds) {
  if (!isCurrentPlaying() || !std::isfinite(seconds)) return;
  m_engine.seekTo(seconds);
}

Schedule::Phase Schedule::phase() const {
  if (m_current > 0) return Phase::Song;
  if (m_idle || m_playing == 0) return Phase::Stopped;
  const auto it = m_entries.find(m_playing);
  if (it != m_entries.end() && it->second.kind == Item::Kind::Silence) return Phase::Gap;
  // A prepared song already playing ahead of the window's tick is heard as
  // a song; the window still counts the gap.
  return it != m_entries.end() ? Phase::Song : Phase::Stopped;
}

void Schedule::songHeardToEnd(EntryId song) {
  if (song == 0 || song != m_awaiting) return;
  m_awaiting = 0;
  m_engine.stopHeardTimer();
  const auto it = m_entries.find(song);
  if (it != m_entries.end()) it->second.heard = true;
  if (song != m_current) return;  // prepared: told when it becomes current
  m_current = 0;
  statusChanged();
  m_engine.notify(notice(Notice::Kind::EndOfStream));
}

void Schedule::deliver(const Notice& n) {
  if (n.setCount != m_setCount) return;  // replaced or stopped meanwhile
  if (n.kind == Notice::Kind::EndOfStream) {
    if (m_current == 0) return;
    m_current = 0;
    statusChanged();
  }
  m_engine.notify(n);
}

void Schedule::failed(const Entry& entry) {
  m_current = 0;
  m_engine.notify(
      notice(entry.noOutput ? Notice::Kind::NoSoundOutput : Notice::Kind::CannotPlay, m_fileName));
}

void Schedule::fileStarted(EntryId id) {
  m_playing = id;
  m_restarted = false;
  m_playingDuration = 0;
  const auto it = m_entries.find(id);
  if (it == m_entries.end() || it->second.song == 0) return;
  const auto song = m_entries.find(it->second.song);
  // The song has been decoded to its end; its last samples are still on
  // their way through the output.
  if (song != m_entries.end() && !song->second.failed && !song->second.heard) {
    m_awaiting = it->second.song;
  }
}

void Schedule::fileEnded(EntryId id, EndReason reason) {
  if (id == m_tail) m_tailEnded = true;
  const auto it = m_entries.find(id);
  if (it == m_entries.end()) return;
  Entry& entry = it->second;
  const bool error = reason == EndReason::Error || reason == EndReason::NoOutput;
  if (entry.kind == Item::Kind::Silence) {
    if (reason == EndReason::Error) {
      // No generated silence: whatever follows must wait, paused, for its
      // turn, and from now on gaps are made by pausing.
      m_silenceWorks = false;
      m_engine.setPause(true);
    } else if (reason == EndReason::Eof && entry.song != 0) {
      songHeardToEnd(entry.song);
    }
    return;
  }
  if (error) {
    entry.failed = true;
    entry.noOutput = reason == EndReason::NoOutput;
    // A failed prepared song is told when the window asks for it.
    if (id == m_current) failed(entry);
    return;
  }
  // A song joined behind another decoded whole: the one before it is heard.
  if (reason == EndReason::Eof && entry.song != 0) songHeardToEnd(entry.song);
  // Without a silence after it, the song is heard to its end when the
  // engine has drained and gone idle, or the song joined to it has begun.
  if (reason == EndReason::Eof && m_awaiting == 0) m_awaiting = id;
}

void Schedule::idleChanged(bool idle) {
  m_idle = idle;
  if (!idle) return;
  m_playing = 0;
  // Drained: whatever was still to be heard has been heard.
  songHeardToEnd(m_awaiting);
}

void Schedule::timePosChanged(std::optional<double> seconds) {
  m_position = seconds.value_or(0);
  if (seconds && m_awaiting != 0 && m_playing != m_awaiting && m_restarted) {
    // The entry after the song: its position is negative for as long as the
    // song's last samples are still in the output, by the delay the output
    // reports; a margin covers outputs that report it short, so a stop right
    // at the end never cuts the tail. A zero may be a reading from before the
    // output was set up for the entry.
    const double margin = m_options.heardMarginMilliseconds / 1000.0;
    if (*seconds >= margin && *seconds != 0) {
      songHeardToEnd(m_awaiting);
    } else if (m_paused) {
      m_engine.stopHeardTimer();  // the next reading after the pause tells
    } else if (*seconds != 0) {
      m_engine.startHeardTimer(static_cast<int>(std::ceil((margin - *seconds) * 1000.0 - 1e-6)));
    }
  }
  if (isCurrentPlaying() || isCurrentInTail()) statusChanged();
}

void Schedule::durationChanged(std::optional<double> seconds) {
  m_playingDuration = seconds.value_or(0);
  if (isCurrentPlaying()) m_currentDuration = m_playingDuration;
  if (isCurrentPlaying() || isCurrentInTail()) statusChanged();
}

void Schedule::pauseChanged(bool paused) {
  m_paused = paused;
  // The end is not told while the stream stands still.
  if (paused && m_awaiting != 0) m_engine.stopHeardTimer();
  if (isCurrentPlaying() || isCurrentInTail()) statusChanged();
}

}  // namespace sorvel::playback
