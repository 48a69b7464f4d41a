/*
 * Fills a combo box with volumes, where row i stands for m_volumes[i]; setVolumes rebuilds both
 * together, and that index leads from a row to its mount point. Changes made by the code run with
 * signals blocked, while a user's pick arrives through activated and leaves as driveChosen.
 */
#include "dubbing/drivelist.h"

#include "core/paths.h"
#include "desktop/nametext.h"
#include "desktop/pictures.h"

namespace sorvel::dubbing {

std::string DriveText(const std::string& label, const std::string& mountPoint) {
  if (label.empty() || label == mountPoint) return mountPoint;
  return label + " (" + mountPoint + ")";
}

std::string DriveLabel(const Mount& mount, const FileSystem& fs) {
  const std::string label = VolumeLabel(mount, fs);
  return label.empty() ? path::FileNamePart(mount.mountPoint) : label;
}

DriveList::DriveList(const FileSystem& fs, QWidget* parent) : QComboBox(parent), m_fs(fs) {
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < static_cast<int>(m_volumes.size())) {
      emit driveChosen(
          QByteArray::fromStdString(m_volumes[static_cast<std::size_t>(index)].mountPoint));
    }
  });
}

void DriveList::setVolumes(const std::vector<Mount>& volumes) {
  m_volumes = volumes;
  const QIcon icon = ui::Picture(QStringLiteral("drive"));
  // The first addItem after clear makes row 0 current, which would otherwise signal a change.
  QSignalBlocker quiet(this);
  clear();
  for (const Mount& volume : m_volumes) {
    addItem(icon, ui::PathText(DriveText(DriveLabel(volume, m_fs), volume.mountPoint)));
  }
}

void DriveList::setVolumeSource(std::function<std::vector<Mount>()> source) {
  m_source = std::move(source);
  if (m_source) setVolumes(m_source());
}

void DriveList::showPopup() {
  if (m_source) {
    // Kept as a mount point because a new volume can shift the rows, say from 1 to 2.
    const std::string shown = mountPoint();
    setVolumes(m_source());
    QSignalBlocker quiet(this);
    // setVolumes leaves row 0 current; without this reset, a vanished volume would seem replaced
    // by the first one.
    setCurrentIndex(-1);
    for (std::size_t i = 0; i < m_volumes.size(); ++i) {
      if (m_volumes[i].mountPoint == shown) setCurrentIndex(static_cast<int>(i));
    }
  }
  QComboBox::showPopup();
}

void DriveList::showVolumeOf(const std::string& path) {
  const Mount* holder = VolumeOf(m_volumes, path);
  QSignalBlocker quiet(this);
  // The subtraction needs holder to point into m_volumes: its third element gives row 2.
  setCurrentIndex(holder ? static_cast<int>(holder - m_volumes.data()) : -1);
}

std::string DriveList::mountPoint() const {
  const int index = currentIndex();
  if (index < 0 || index >= static_cast<int>(m_volumes.size())) return {};
  return m_volumes[static_cast<std::size_t>(index)].mountPoint;
}

}  // namespace sorvel::dubbing
