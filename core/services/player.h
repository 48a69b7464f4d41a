#pragma once

#include <functional>
#include <string>

// The media player the recording window plays its songs through. Everything
// runs on the user-interface thread: calls return at once, and the callbacks
// arrive later from the event loop, never from inside a call.
namespace sorvel {

class Player {
 public:
  virtual ~Player() = default;

  // A path opens that file and plays it from its beginning at once, replacing
  // whatever was playing. The empty text stops: nothing plays afterwards and
  // a prepared song is dropped. No end-of-stream event follows either.
  virtual void setFileName(const std::string& path) = 0;
  // The file last set (empty when stopped).
  virtual std::string fileName() const = 0;

  // Loads `path` paused at its first sample, with the sound output open, so
  // that a later setFileName(path) starts it without delay. A hint only: a
  // player may do nothing here. While prepared, the song is not the current
  // file; the position controls see nothing, and a failure to open it is
  // reported only when setFileName(path) asks for it.
  virtual void prepare(const std::string& path) = 0;

  // The window's three player settings, applied when it opens and again at
  // each song's end: a song that ends is not rewound or looped, a file that is
  // set starts at once, and a finished file is not held open (the player goes
  // idle, which is how the end of the stream is known).
  virtual void applySettings() = 0;

  // The silence the player puts after every song, which the window's gap
  // timer waits for too, until setGapAfter says another.
  virtual int gapMilliseconds() const = 0;
  // The silence after the song that each later setFileName or prepare gives,
  // exact to the sample. 0 puts none: the song prepared next follows that
  // song's last sample with its own first, a join the recorder cannot hear.
  virtual void setGapAfter(int milliseconds) { (void)milliseconds; }

  // Plays `lengthSeconds` of `path` from `startSeconds` again and again, the
  // end joined to the start with no gap, until another file is set or the
  // player stops; no end of stream comes. A player that cannot loop plays the
  // file once from its beginning, as setFileName does.
  virtual void setLoop(const std::string& path, double startSeconds, double lengthSeconds) {
    (void)startSeconds;
    (void)lengthSeconds;
    setFileName(path);
  }
  // Every later play of `path` (set, prepared or looped) is scaled by this
  // fixed gain in dB; 0 plays it as it is. Nothing but the scaling: no
  // compressor, no limiter, and the silence between songs stays silence.
  virtual void setSongGain(const std::string& path, double gainDb) {
    (void)path;
    (void)gainDb;
  }
  // The chosen output device when it is not there now (its name); empty when
  // it is, or when the output is the desktop's default. Asked before a run:
  // a run never goes to another device than the chosen one.
  virtual std::string missingDevice() const { return {}; }
  // The output as the window shows it: the device and the rate.
  virtual std::string outputDescription() const { return {}; }

  // What the position controls need, for the current file; zero and not
  // paused when there is none. Seconds.
  virtual double position() const = 0;
  virtual double duration() const = 0;
  virtual bool isPaused() const = 0;
  virtual void setPaused(bool paused) = 0;
  virtual void seek(double seconds) = 0;

  // Once for each file that has played to its end, when its last sample has
  // been handed to the sound output and the output has drained.
  std::function<void()> onEndOfStream;
  // Once for a file that cannot be played (missing, not audio); carries its path.
  std::function<void(const std::string& path)> onCannotPlay;
  // The sound output could not be opened: nothing can be heard, for any file.
  std::function<void()> onNoSoundOutput;
  // The chosen output device (its name) went away while the player had it:
  // the player has stopped, and plays nowhere else.
  std::function<void(const std::string& device)> onDeviceMissing;
  // Position, duration or pause of the current file changed.
  std::function<void()> onStatusChanged;
  // The peak of each channel of what the output plays, in dBFS (minus
  // infinity for silence), at least 20 times a second while it plays.
  std::function<void(double leftDb, double rightDb)> onLevels;
};

}  // namespace sorvel
