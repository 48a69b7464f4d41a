/*
 * Answers song lengths from a cache that is filled in the background. length() does not wait for a
 * read: it gives the cached answer, or an empty SongLength while a read is on the pool. The
 * worker's result is queued back to finished(), which stores it and has the listeners told. The
 * two maps have no lock because only the object's own thread touches them, so length() must be
 * called there.
 */
#include "desktop/songlengths.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <taglib/fileref.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/xingheader.h>

#include <span>

#include "core/medium/mp3frames.h"
#include "desktop/taglibname.h"

namespace sorvel::ui {
namespace {

std::optional<std::int64_t> CountMp3Frames(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) return std::nullopt;
  // The mapping lasts only as long as `file`, so the count has to finish before this returns.
  const uchar* data = file.map(0, file.size());
  if (!data) return std::nullopt;
  return medium::Mp3FramesDurationMs(
      std::span<const std::uint8_t>(data, static_cast<std::size_t>(file.size())));
}

}  // namespace

std::optional<std::int64_t> ReadSongLengthMs(const QString& path) {
  QByteArray name;
  TagLib::FileRef ref(TagLibFileName(path, name), true, TagLib::AudioProperties::Accurate);
  if (ref.isNull() || !ref.audioProperties()) return std::nullopt;
  if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(ref.file())) {
    const TagLib::MPEG::Properties* props = mpeg->audioProperties();
    const TagLib::MPEG::XingHeader* xing = props ? props->xingHeader() : nullptr;
    if (!xing || !xing->isValid()) {
      // When the count gives nothing, TagLib's own figure below still serves.
      if (const auto counted = CountMp3Frames(path)) return counted;
    }
  }
  const int ms = ref.audioProperties()->lengthInMilliseconds();
  if (ms <= 0) return std::nullopt;
  return ms;
}

TagLibSongInfo::TagLibSongInfo(Reader read, QObject* parent)
    : QObject(parent), m_read(std::move(read)) {
  // Reads wait on the disk more than on the processor; two keep a list of
  // 99 songs moving without crowding the machine.
  m_pool.setMaxThreadCount(2);
}

TagLibSongInfo::~TagLibSongInfo() {
  // Reads not yet started are thrown away; those running use m_read, so they must end before the
  // members go.
  m_pool.clear();
  m_pool.waitForDone();
}

SongLength TagLibSongInfo::length(const std::string& path) {
  const QString qpath = QString::fromStdString(path);
  const QFileInfo info(qpath);
  const auto known = m_known.find(qpath);
  if (!info.isFile()) {
    // Gone: a file that comes back at that name is read anew.
    if (known != m_known.end()) m_known.erase(known);
    return SongLength::NotReadable();
  }
  // Taken before the read: if the file is rewritten meanwhile, its stamp no longer matches and the
  // next length() reads it again.
  const Stamp stamp{info.size(), info.lastModified()};
  if (known != m_known.end()) {
    if (known->stamp == stamp) return known->length;
    m_known.erase(known);
  }
  if (const auto it = m_reading.constFind(qpath); it != m_reading.cend() && *it == stamp) {
    return {};
  }
  m_reading.insert(qpath, stamp);
  m_pool.start([this, qpath, stamp] {
    const std::optional<std::int64_t> ms = m_read(qpath);
    QMetaObject::invokeMethod(
        this, [this, qpath, stamp, ms] { finished(qpath, stamp, ms); }, Qt::QueuedConnection);
  });
  return {};
}

void TagLibSongInfo::waitForReads() {
  m_pool.waitForDone();
}

void TagLibSongInfo::finished(const QString& path, const Stamp& stamp,
                              std::optional<std::int64_t> ms) {
  // If the file changed and a second read was asked for, m_reading holds the newer stamp, which
  // this older answer must not clear.
  if (const auto it = m_reading.constFind(path); it != m_reading.cend() && *it == stamp) {
    m_reading.erase(it);
  }
  // A failed read is kept too, so it is not retried until the stamp changes.
  m_known.insert(path, Entry{stamp, ms ? SongLength::Of(*ms) : SongLength::NotReadable()});
  // Many reads end together; the listeners hear of them once.
  if (m_notifyQueued) return;
  m_notifyQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_notifyQueued = false;
        notifyListeners();
      },
      Qt::QueuedConnection);
}

}  // namespace sorvel::ui
