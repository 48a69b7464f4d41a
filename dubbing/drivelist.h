#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QComboBox>

#include "core/volumes.h"

// The drive list: the volumes a user would pick, each shown by its label and
// mount point. Choosing one tells the window through driveChosen().
namespace sorvel::dubbing {

class DriveList : public QComboBox {
  Q_OBJECT

 public:
  // Reads the volumes' labels through `fs`, which must outlive the list.
  explicit DriveList(const FileSystem& fs, QWidget* parent = nullptr);

  void setVolumes(const std::vector<Mount>& volumes);
  // Where the volumes come from: read now, and again each time the list opens,
  // so a stick plugged in meanwhile can be picked.
  void setVolumeSource(std::function<std::vector<Mount>()> source);
  void showPopup() override;
  const std::vector<Mount>& volumes() const { return m_volumes; }
  // Shows the volume that holds `path` (its longest mount point); none when no
  // listed volume holds it. Emits nothing.
  void showVolumeOf(const std::string& path);
  // The mount point shown; empty when none is.
  std::string mountPoint() const;

 signals:
  // The user picked a volume; the mount point's bytes.
  void driveChosen(const QByteArray& mountPoint);

 private:
  const FileSystem& m_fs;
  std::vector<Mount> m_volumes;
  std::function<std::vector<Mount>()> m_source;
};

// "LABEL (/media/user/LABEL)"; the mount point alone when the label says no more.
std::string DriveText(const std::string& label, const std::string& mountPoint);
// The file system's label from /dev/disk/by-label, else the mount point's last name.
std::string DriveLabel(const Mount& mount, const FileSystem& fs);

}  // namespace sorvel::dubbing
