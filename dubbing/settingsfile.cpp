#include "dubbing/settingsfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QSysInfo>
#include <QTemporaryFile>

#include "core/gap.h"
#include "core/paths.h"
#include "desktop/qtext.h"

namespace sorvel::dubbing {

namespace {

std::string Environment(const char* name) {
  // getenv gives null for an unset variable, and a std::string must not be built from null; unset
  // and empty therefore read the same.
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

bool CanCreateFileIn(const std::string& folder) {
  if (folder.empty()) return false;
  // A new file of a fresh name, removed again when the probe goes.
  QTemporaryFile probe(QString::fromStdString(path::JoinPath(folder, ".Sorvel-write-test-XXXXXX")));
  return probe.open();
}

std::string ChooseSettingsFile(const std::string& programFolder, const std::string& programFileName,
                               const std::string& configHome, const std::string& home) {
  const std::string fileName = programFileName + ".ini";
  if (CanCreateFileIn(programFolder)) return path::JoinPath(programFolder, fileName);

  // A relative $XDG_CONFIG_HOME is to be ignored.
  const bool usable = !configHome.empty() && configHome.front() == '/';
  const std::string base = usable ? configHome : path::JoinPath(home, ".config");
  const std::string folder = path::JoinPath(base, "Sorvel");
  std::error_code ec;
  // The error_code form does not throw on a file system failure, and the path is returned either
  // way.
  std::filesystem::create_directories(std::filesystem::path(folder), ec);
  return path::JoinPath(folder, fileName);
}

namespace {

// The name a live process runs under: its program file's name, or where that
// cannot be read (another user's process) the kernel's 15-byte short name.
QString ProcessName(qint64 pid) {
  const QString proc = QStringLiteral("/proc/") + QString::number(pid);
  QString exe = QFile::symLinkTarget(proc + QStringLiteral("/exe"));
  // A program replaced while it runs (an upgrade) is still that program.
  exe.remove(QStringLiteral(" (deleted)"));
  if (!exe.isEmpty()) return QFileInfo(exe).fileName();
  QFile comm(proc + QStringLiteral("/comm"));
  if (!comm.open(QIODevice::ReadOnly)) return {};
  return QString::fromLocal8Bit(comm.read(64)).trimmed();
}

}  // namespace

bool LockNamesLiveHolder(const QByteArray& contents, const QString& appName) {
  // QLockFile's lines: process id, program name, host name and, since Qt
  // 5.10, the machine's id.
  const QList<QByteArray> lines = contents.split('\n');
  if (lines.size() < 3) return false;
  bool ok = false;
  const qint64 pid = lines[0].toLongLong(&ok);
  if (!ok || pid <= 0 || pid != static_cast<pid_t>(pid)) return false;
  if (QString::fromUtf8(lines[1]) != appName || appName.isEmpty()) return false;
  if (QString::fromUtf8(lines[2]) != QSysInfo::machineHostName()) return false;
  const QByteArray machine = lines.size() > 3 ? lines[3] : QByteArray();
  const QByteArray ours = QSysInfo::machineUniqueId();
  if (!machine.isEmpty() && !ours.isEmpty() && machine != ours) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  // The process id may have been given to another program since.
  const QString running = ProcessName(pid);
  return running.isEmpty() || running == appName ||
         (running.size() == 15 && appName.startsWith(running));
}

namespace {

enum class Taking { Taken, HeldByOther, NoRoom };

// Removes a lock file that names no live holder, unless a live QLockFile
// still has it open: its holder locks it with flock() from the moment it is
// made, so one being written at this instant (still empty) is not taken.
bool RemoveStaleLock(const QString& lockPath, bool& held) {
  const QByteArray name = QFile::encodeName(lockPath);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd >= 0) {
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    const bool removed = !busy && ::unlink(name.constData()) == 0;
    ::close(fd);
    held = busy;
    return removed;
  }
  // Unreadable: nothing in it can name a holder.
  held = false;
  return ::unlink(name.constData()) == 0;
}

Taking TakeLock(const QString& lockPath, std::unique_ptr<QLockFile>& held) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto lock = std::make_unique<QLockFile>(lockPath);
    // Held for the whole run: never stale by age, only when its holder is gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
      held = std::move(lock);
      return Taking::Taken;
    }
    if (lock->error() != QLockFile::LockFailedError) return Taking::NoRoom;
    // QLockFile counts a lock it cannot read, or one of another host, as
    // held for ever: only a live Sorvel2 of this machine holds it here.
    QFile file(lockPath);
    const bool read = file.open(QIODevice::ReadOnly);
    const QByteArray contents = read ? file.read(4096) : QByteArray();
    file.close();
    if (read && LockNamesLiveHolder(contents, QCoreApplication::applicationName())) {
      return Taking::HeldByOther;
    }
    bool busy = false;
    if (!RemoveStaleLock(lockPath, busy)) return busy ? Taking::HeldByOther : Taking::NoRoom;
  }
  // Taken over and made again by another one in between.
  return Taking::HeldByOther;
}

}  // namespace

std::string FallbackLockPath(const std::string& settingsPath, const std::string& runtimeDir) {
  if (runtimeDir.empty() || runtimeDir.front() != '/') return {};
  const QByteArray absolute =
      QFile::encodeName(QFileInfo(QFile::decodeName(settingsPath.c_str())).absoluteFilePath());
  const QByteArray hash = QCryptographicHash::hash(absolute, QCryptographicHash::Sha256).toHex();
  return path::JoinPath(runtimeDir, "Sorvel2-" + hash.left(16).toStdString() + ".lock");
}

bool StartAlone(const std::string& settingsPath, DesktopServices& desktop,
                std::unique_ptr<QLockFile>& held) {
  const std::string fallback = FallbackLockPath(settingsPath, Environment("XDG_RUNTIME_DIR"));
  for (const std::string& lockPath : {settingsPath + ".lock", fallback}) {
    if (lockPath.empty()) continue;
    switch (TakeLock(QFile::decodeName(lockPath.c_str()), held)) {
      case Taking::Taken:
        return true;
      case Taking::HeldByOther:
        desktop.message(
            ui::ToUtf8(QCoreApplication::translate("Settings", "Sorvel2 は既に起動しています。")),
            MsgIcon::Information, MsgButtons::Ok);
        return false;
      case Taking::NoRoom:
        break;
    }
  }
  // No lock anywhere: the run goes on alone as far as anyone can tell.
  return true;
}

bool IsInstalledProgramFolder(const std::string& programFolder) {
  constexpr std::string_view kInstalled = "/lib/sorvel";
  std::string_view folder = programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  // The size test comes first because the subtraction would wrap round for a shorter folder. The
  // leading slash makes "lib" a whole name: "/usr/lib/sorvel" matches, "/opt/mylib/sorvel" does
  // not.
  return folder.size() >= kInstalled.size() &&
         folder.substr(folder.size() - kInstalled.size()) == kInstalled;
}

std::string SettingsFilePath(const AppFacts& app) {
  // An empty folder fails the write probe, which sends an installed program to the configuration
  // folder.
  const std::string beside =
      IsInstalledProgramFolder(app.programFolder) ? std::string() : app.programFolder;
  return ChooseSettingsFile(beside, app.programFileName, Environment("XDG_CONFIG_HOME"),
                            Environment("HOME"));
}

int ReadGapMs(const iniMente& settings) {
  const std::string text = settings.GetiniValue("GapMs");
  int ms = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, ms);
  if (text.empty() || error != std::errc() || at != end || text.front() == '-' ||
      ms < kMinGapMilliseconds || ms > kMaxGapMilliseconds) {
    return kDefaultGapMilliseconds;
  }
  return ms;
}

void WriteGapMs(iniMente& settings, int gapMs) {
  settings.SetiniValue("GapMs", std::to_string(gapMs));
}

bool ReadJoinAlbums(const iniMente& settings) {
  return settings.GetiniValue("JoinAlbums") == "on";
}

void WriteJoinAlbums(iniMente& settings, bool on) {
  settings.SetiniValue("JoinAlbums", on ? "on" : "off");
}

}  // namespace sorvel::dubbing
