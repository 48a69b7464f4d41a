#include "dubbing/settingsfile.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <QLockFile>
#include <QString>
#include <QTemporaryFile>

#include "core/gap.h"
#include "core/paths.h"

namespace sorvel::dubbing {

namespace {

std::string Environment(const char* name) {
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
  std::filesystem::create_directories(std::filesystem::path(folder), ec);
  return path::JoinPath(folder, fileName);
}

bool StartAlone(const std::string& settingsPath, DesktopServices& desktop,
                std::unique_ptr<QLockFile>& held) {
  auto lock = std::make_unique<QLockFile>(QString::fromStdString(settingsPath + ".lock"));
  // Held for the whole run: never stale by age, only when its holder is gone.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    held = std::move(lock);
    return true;
  }
  if (lock->error() != QLockFile::LockFailedError) return true;
  desktop.message("Sorvel2 は既に起動しています。", MsgIcon::Information, MsgButtons::Ok);
  return false;
}

bool IsInstalledProgramFolder(const std::string& programFolder) {
  constexpr std::string_view kInstalled = "/lib/sorvel";
  std::string_view folder = programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return folder.size() >= kInstalled.size() &&
         folder.substr(folder.size() - kInstalled.size()) == kInstalled;
}

std::string SettingsFilePath(const AppFacts& app) {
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
