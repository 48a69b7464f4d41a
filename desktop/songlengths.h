#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/services/songinfo.h"

namespace sorvel::ui {

// A song file's playing time read with TagLib from its headers; an MP3
// without a Xing, Info or VBRI header is counted frame by frame instead, as
// its first frame's bit rate says little of a variable one. Empty when the
// file cannot be read as a song. Blocks: call it off the user-interface thread.
std::optional<std::int64_t> ReadSongLengthMs(const QString& path);

// SongInfo on ReadSongLengthMs: reads run on worker threads, answers arrive on
// the thread the object lives on, and each length is kept per path as long as
// the file's size and modification time stay the same.
class TagLibSongInfo : public QObject, public SongInfo {
  Q_OBJECT

 public:
  using Reader = std::function<std::optional<std::int64_t>(const QString& path)>;

  // `read` is what a worker calls for each file; tests count or hold it.
  explicit TagLibSongInfo(Reader read = ReadSongLengthMs, QObject* parent = nullptr);
  // Waits for reads under way; their answers are dropped.
  ~TagLibSongInfo() override;

  SongLength length(const std::string& path) override;

  // Blocks until every read asked for has finished (its answer still arrives
  // through the event loop). For benchmarks and tests.
  void waitForReads();

 private:
  struct Stamp {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    Stamp stamp;
    SongLength length;
  };

  void finished(const QString& path, const Stamp& stamp, std::optional<std::int64_t> ms);

  Reader m_read;
  QHash<QString, Entry> m_known;
  QHash<QString, Stamp> m_reading;
  bool m_notifyQueued = false;
  QThreadPool m_pool;
};

}  // namespace sorvel::ui
