#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/gap.h"

// The queue the recorder hears: every song followed by a stretch of digital
// silence as long as the gap, the next song queued behind that silence, so the
// sound output plays song, silence and song as one unbroken stream and the gap
// is exact to the sample whatever the output's latency. The schedule decides
// what the engine loads, which song is current, and when a song has been heard
// to its end; it knows nothing of mpv or of an event loop, so tables of event
// sequences can drive it.
namespace sorvel::playback {

using EntryId = std::int64_t;

// The silence after song `song` (counted from 0) of `songCount`: none where
// it is joined to the next, the list's gap otherwise. The last song has no
// next to join (a flag left behind by a removed song is no join), and a
// position outside the list gets the gap.
int GapAfter(const Transitions& transitions, int song, int songCount);

// One entry of the engine's queue.
struct Item {
  enum class Kind { Song, Silence };
  Kind kind = Kind::Song;
  std::string path;      // a song's file
  int milliseconds = 0;  // a silence's length
};

// What the schedule tells the window (through the player's callbacks).
struct Notice {
  enum class Kind { EndOfStream, CannotPlay, NoSoundOutput, StatusChanged };
  Kind kind = Kind::StatusChanged;
  std::string path;            // CannotPlay: the file
  std::uint64_t setCount = 0;  // which setFileName it belongs to
};

// How an entry of the engine's queue ended.
enum class EndReason { Eof, Stopped, Error, NoOutput };

// The sound engine as the schedule drives it. Calls return at once.
class Engine {
 public:
  virtual ~Engine() = default;
  // Adds `item` at the end of the queue, or replaces the queue with it (which
  // stops what plays). Returns the entry's id, 0 when the engine refused it.
  virtual EntryId load(const Item& item, bool append) = 0;
  // Drops the whole queue; nothing plays afterwards.
  virtual void stop() = 0;
  virtual void setPause(bool paused) = 0;
  virtual void seekTo(double seconds) = 0;
  // Calls Schedule::heardTimerFired() after `milliseconds`; a new start
  // replaces the old one.
  virtual void startHeardTimer(int milliseconds) = 0;
  virtual void stopHeardTimer() = 0;
  // Hands `notice` back to Schedule::deliver() from the event loop, later:
  // the window hears nothing from inside its own call.
  virtual void post(const Notice& notice) = 0;
  // Tells the window now.
  virtual void notify(const Notice& notice) = 0;
};

class Schedule {
 public:
  struct Options {
    // The silence after a song unless the call that queues it says another.
    int gapMilliseconds = kDefaultGapMilliseconds;
    // False: no silence is queued; a prepared song waits paused and the gap is
    // the window's timer alone (also the fallback when the engine cannot make
    // silence).
    bool gapBySilence = true;
    // How long after the output says a song's last sample was played its end
    // is told: some outputs report their delay tens of ms short.
    int heardMarginMilliseconds = 200;
    // Silence before a song that starts the stream afresh (not behind a
    // silence already playing): a sound server may lose the first period of
    // a new stream, as PipeWire now and then loses a whole 2048-sample one,
    // and that would be the song's first samples.
    int startSilenceMilliseconds = 0;
  };
  enum class Phase { Stopped, Song, Gap };

  Schedule(Engine& engine, Options options);

  // The player's commands (see core/services/player.h). `leadInMilliseconds` puts that
  // much silence before the song, exact to the sample like the gap: the seam
  // for a leader after the run stopped at a song's end. `gapAfter` is the
  // silence queued after the song (none: the options' gap); 0 queues none,
  // and the song prepared next follows its last sample directly.
  void setFileName(const std::string& path, int leadInMilliseconds = 0,
                   std::optional<int> gapAfter = std::nullopt);
  const std::string& fileName() const { return m_fileName; }
  void prepare(const std::string& path, std::optional<int> gapAfter = std::nullopt);
  void applySettings() { m_autoStart = true; }
  double position() const;
  double duration() const;
  bool isPaused() const;
  void setPaused(bool paused);
  void seek(double seconds);

  int gapMilliseconds() const { return m_options.gapMilliseconds; }
  bool gapsBySilence() const { return m_options.gapBySilence && m_silenceWorks; }
  // What the recorder hears now: a song that is current (also while only
  // its last samples are still on their way), the gap silence, or nothing.
  Phase phase() const;

  // The engine's events.
  void fileStarted(EntryId id);
  void playbackRestarted() { m_restarted = true; }
  void fileEnded(EntryId id, EndReason reason);
  void idleChanged(bool idle);
  void timePosChanged(std::optional<double> seconds);
  void durationChanged(std::optional<double> seconds);
  void pauseChanged(bool paused);
  void heardTimerFired() { songHeardToEnd(m_awaiting); }
  void deliver(const Notice& notice);

 private:
  struct Entry {
    Item::Kind kind = Item::Kind::Song;
    EntryId song = 0;  // the song it follows directly (0: none)
    bool failed = false;
    bool noOutput = false;
    bool heard = false;  // played to its end and heard, before or after it was current
  };

  EntryId add(const Item& item, bool append, EntryId follows = 0);
  EntryId addSilence(int milliseconds, bool append, EntryId follows);
  int gapOf(std::optional<int> gapAfter) const {
    return gapAfter ? std::max(*gapAfter, 0) : m_options.gapMilliseconds;
  }
  void clearQueue();
  void songHeardToEnd(EntryId song);
  void failed(const Entry& entry);
  bool isCurrentPlaying() const { return m_current > 0 && m_playing == m_current; }
  bool isCurrentInTail() const { return m_current > 0 && m_awaiting == m_current; }
  Notice notice(Notice::Kind kind, const std::string& path = {}) const;
  void statusChanged();

  Engine& m_engine;
  Options m_options;
  bool m_silenceWorks = true;  // cleared for good when the engine cannot make silence

  std::map<EntryId, Entry> m_entries;  // what this schedule put into the queue
  EntryId m_tail = 0;                  // the last entry added
  int m_lastGap = 0;                   // the silence after the song last set or prepared
  bool m_tailEnded = false;

  std::string m_fileName;
  std::uint64_t m_setCount = 0;
  EntryId m_current = 0;   // the song set and not yet over, 0 when none
  EntryId m_awaiting = 0;  // a song decoded to its end whose last samples are still on their way

  std::string m_preparedPath;
  EntryId m_prepared = 0;  // -1: the engine refused it

  EntryId m_playing = 0;  // the entry the engine plays
  bool m_restarted = false;
  bool m_idle = true;
  bool m_autoStart = true;
  double m_position = 0;
  double m_currentDuration = 0;
  double m_playingDuration = 0;
  bool m_paused = false;
};

}  // namespace sorvel::playback
