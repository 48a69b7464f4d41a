#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A song's playing time. Reading it takes a while for 99 songs, so an answer
// may come later: length() tells what is known now and starts reading what is
// not; listeners hear on the user-interface thread when more became known.
namespace sorvel {

struct SongLength {
  enum class State { Pending, Known, Unknown };
  State state = State::Pending;
  std::int64_t ms = 0;  // only for Known

  static SongLength Of(std::int64_t ms) { return {State::Known, ms}; }
  static SongLength NotReadable() { return {State::Unknown, 0}; }
  // Empty unless Known; a pending length counts as unknown until it arrives.
  std::optional<std::int64_t> known() const {
    return state == State::Known ? std::optional<std::int64_t>(ms) : std::nullopt;
  }
};

class SongInfo {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // One or more lengths asked for became Known or Unknown.
    virtual void songLengthsChanged() = 0;
  };

  virtual ~SongInfo() = default;

  // What is known of the file at `path` now. Pending starts reading it; the
  // same path asked again while pending is read once. Unknown: it could not
  // be read (missing, not a song, damaged).
  virtual SongLength length(const std::string& path) = 0;

  void addListener(Listener* listener) { m_listeners.push_back(listener); }
  void removeListener(Listener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
  }

 protected:
  void notifyListeners() {
    const std::vector<Listener*> listeners = m_listeners;  // one may remove itself
    for (Listener* l : listeners) l->songLengthsChanged();
  }

 private:
  std::vector<Listener*> m_listeners;
};

}  // namespace sorvel
