#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/player.h"

struct mpv_handle;
struct mpv_event;

namespace sorvel::dubbing {

// The player on libmpv, audio only. mpv runs its own threads; this object
// talks to it only from the thread it lives on (the user-interface thread):
// mpv's wake-up callback merely posts a queued call that drains mpv's events
// here.
//
// The end of a song is reported when mpv goes idle after the file's end, not
// at mpv's end-file event, which comes while the last few hundred
// milliseconds are still in the output's buffer.
//
// Needs LC_NUMERIC "C" (set it after the QApplication is made); without it
// mpv refuses to start. A player that could not start reports "no sound
// output" for every file it is given.
class MpvPlayer : public QObject, public Player {
  Q_OBJECT
 public:
  struct Options {
    std::string audioOutput;  // mpv's "ao"; empty: mpv's own choice
    std::string audioDevice;  // mpv's "audio-device"; empty: the default
    // Further mpv options, set last (name, value).
    std::vector<std::pair<std::string, std::string>> extra;
  };

  explicit MpvPlayer(QObject* parent = nullptr);
  MpvPlayer(const Options& options, QObject* parent = nullptr);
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
  void start(const Options& options);
  void drainEvents();
  void handle(const mpv_event& event);
  // Loads a file; returns its play list entry id, 0 on failure.
  std::int64_t load(const std::string& path, bool paused);
  void setPause(bool paused);
  // Reports a failure from the event loop, not from inside the caller.
  void reportLater(const std::string& path, bool noOutput);
  void report(const std::string& path, bool noOutput);

  mpv_handle* m_mpv = nullptr;
  std::atomic<bool> m_wakePending{false};

  std::string m_fileName;
  std::int64_t m_current = 0;  // entry of the file set, 0 when none
  bool m_currentEnded = false;  // its end-file EOF came; waiting for idle
  bool m_currentFailed = false;

  std::string m_preparedPath;
  std::int64_t m_prepared = 0;
  bool m_preparedFailed = false;
  bool m_preparedNoOutput = false;

  bool m_idle = true;
  bool m_autoStart = true;
  double m_position = 0;
  double m_duration = 0;
  bool m_paused = false;
};

}  // namespace sorvel::dubbing
