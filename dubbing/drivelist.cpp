#include "dubbing/drivelist.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QStyle>

#include "core/paths.h"

namespace sorvel::dubbing {

namespace {

// udev writes unusual bytes of a label as "\xNN".
std::string DecodeUdevName(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
      const std::string hex = name.substr(i + 2, 2);
      char* end = nullptr;
      const long value = std::strtol(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 2) {
        out += static_cast<char>(value);
        i += 3;
        continue;
      }
    }
    out += name[i];
  }
  return out;
}

}  // namespace

std::string DriveText(const std::string& label, const std::string& mountPoint) {
  if (label.empty() || label == mountPoint) return mountPoint;
  return label + " (" + mountPoint + ")";
}

std::string VolumeLabel(const Mount& mount) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path device = fs::canonical(fs::path(mount.source), ec);
  if (!ec) {
    for (fs::directory_iterator it(fs::path("/dev/disk/by-label"), ec), end; !ec && it != end;
         it.increment(ec)) {
      std::error_code linkError;
      const fs::path target = fs::canonical(it->path(), linkError);
      if (!linkError && target == device) {
        return DecodeUdevName(it->path().filename().string());
      }
    }
  }
  return path::FileNamePart(mount.mountPoint);
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < static_cast<int>(m_volumes.size())) {
      emit driveChosen(
          QString::fromStdString(m_volumes[static_cast<std::size_t>(index)].mountPoint));
    }
  });
}

void DriveList::setVolumes(const std::vector<Mount>& volumes) {
  m_volumes = volumes;
  const QIcon icon = QIcon::fromTheme(QStringLiteral("drive-harddisk"),
                                      QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon));
  QSignalBlocker quiet(this);
  clear();
  for (const Mount& volume : m_volumes) {
    addItem(icon, QString::fromStdString(DriveText(VolumeLabel(volume), volume.mountPoint)));
  }
}

void DriveList::setVolumeSource(std::function<std::vector<Mount>()> source) {
  m_source = std::move(source);
  if (m_source) setVolumes(m_source());
}

void DriveList::showPopup() {
  if (m_source) {
    const std::string shown = mountPoint();
    setVolumes(m_source());
    QSignalBlocker quiet(this);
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
  setCurrentIndex(holder ? static_cast<int>(holder - m_volumes.data()) : -1);
}

std::string DriveList::mountPoint() const {
  const int index = currentIndex();
  if (index < 0 || index >= static_cast<int>(m_volumes.size())) return {};
  return m_volumes[static_cast<std::size_t>(index)].mountPoint;
}

}  // namespace sorvel::dubbing
