#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/services/player.h"

struct mpv_handle;
struct mpv_event;

namespace sorvel::dubbing {

// The player on libmpv, audio only. mpv runs its own threads; this object
// talks to it only from the thread it lives on (the user-interface thread):
// mpv's wake-up callback merely posts a queued call that drains mpv's events
// here.
//
// Exact gaps: every song is followed in mpv's play list by a stretch of
// generated digital silence as long as the gap, and a prepared song is
// appended after that silence, so the sound output plays song, silence and
// next song as one unbroken stream and the gap is exact to the sample,
// whatever the output's latency. The end of a song is reported when its last
// sample is heard (the silence after it begins to play), not when mpv has
// decoded it, a few hundred milliseconds earlier. setFileName() of the
// prepared song then only makes it the current file.
//
// Without that silence (gap 0, or mpv cannot generate it) a prepared song is
// loaded paused, the end of a song is reported when mpv goes idle after it,
// and setFileName() unpauses.
//
// Needs LC_NUMERIC "C" (set it after the QApplication is made); without it
// mpv refuses to start. A player that could not start reports "no sound
// output" for every file it is given.
class MpvPlayer : public QObject, public Player {
  Q_OBJECT
 public:
  struct Options {
    int gapMilliseconds = 5000;  // the silence after every song; 0: none
    std::string audioOutput;     // mpv's "ao"; empty: mpv's own choice
    std::string audioDevice;     // mpv's "audio-device"; empty: the default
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

  void setFileName(const std::string& path) override;
  std::string fileName() const override { return m_fileName; }
  void prepare(const std::string& path) override;
  void applySettings() override;

  double position() const override;
  double duration() const override;
  bool isPaused() const override;
  void setPaused(bool paused) override;
  void seek(double seconds) override;

 private:
  struct Entry {
    bool silence = false;
    std::int64_t song = 0;  // a silence: the song it follows (0: none)
    bool failed = false;
  };

  void start(const Options& options);
  void drainEvents();
  void handle(const mpv_event& event);
  void endFile(std::int64_t id, bool failed, bool noOutput, bool eof);
  void timePos(double seconds);
  void songHeardToEnd(std::int64_t song);
  // Adds a file to mpv's play list ("replace" or "append"); returns its entry
  // id, 0 on failure.
  std::int64_t load(const std::string& url, const char* how, bool silence, std::int64_t song);
  void appendSilenceAfter(std::int64_t song);
  bool gapsBySilence() const { return m_useSilence && !m_silenceUrl.empty(); }
  bool isCurrentPlaying() const { return m_current > 0 && m_playing == m_current; }
  bool isCurrentInTail() const { return m_current > 0 && m_awaiting == m_current; }
  void setPause(bool paused);
  void statusChanged();
  // Reports a failure from the event loop, not from inside the caller.
  void reportLater(const std::string& path, bool noOutput);
  void report(const std::string& path, bool noOutput);

  mpv_handle* m_mpv = nullptr;
  std::atomic<bool> m_wakePending{false};
  std::string m_silenceUrl;
  bool m_useSilence = true;  // cleared for good when the silence cannot be generated

  std::map<std::int64_t, Entry> m_entries;  // what this object put into mpv's play list
  std::int64_t m_tail = 0;                  // the last entry added
  bool m_tailEnded = false;

  std::string m_fileName;
  std::int64_t m_current = 0;   // the song set and not yet over, 0 when none
  std::int64_t m_awaiting = 0;  // a song whose last samples are still in the output

  std::string m_preparedPath;
  std::int64_t m_prepared = 0;  // -1: could not even be added
  bool m_preparedFailed = false;
  bool m_preparedNoOutput = false;

  std::int64_t m_playing = 0;  // the entry mpv plays
  bool m_restarted = false;    // its playback has begun (time-pos is meaningful)
  bool m_idle = true;
  bool m_autoStart = true;
  double m_position = 0;
  double m_currentDuration = 0;
  double m_playingDuration = 0;  // of the entry mpv plays, the current song or not
  bool m_paused = false;
  QTimer m_heard;  // the moment the awaited song's last sample is heard
};

}  // namespace sorvel::dubbing
