#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "core/paths.h"
#include "core/services/systemfolder.h"

namespace sorvel {

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  // getenv gives null for an unset variable, which must not reach std::string; unset and empty
  // look the same to the callers.
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// No trailing separator, except for the root itself.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Home() {
  std::string home = Env("HOME");
  if (!home.empty()) return WithoutTrailingSlash(home);
  // getpwuid's record lies in static storage that a later call may overwrite, so the folder is
  // copied out at once.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

std::string XdgHome(const char* variable, const char* fallback) {
  std::string v = Env(variable);
  // A relative value is passed over as if unset. The result need not exist; that check is left to
  // the callers.
  if (!v.empty() && v.front() == '/') return WithoutTrailingSlash(v);
  std::string home = Home();
  return home.empty() ? std::string() : path::posix::JoinPath(home, fallback);
}

// The path of an existing folder, or the empty text.
std::string IfFolder(const std::string& path) {
  return IsFolder(path) ? WithoutTrailingSlash(path) : std::string();
}

// The value of one XDG_..._DIR line of user-dirs.dirs: a double-quoted text,
// "$HOME" at its start standing for the home folder, backslash escaping the
// next character. Only absolute results are taken. The folder's place is
// given whether or not it exists, so that a missing one can be named.
std::string UserDir(const char* key, const char* fallbackName) {
  const std::string home = Home();
  const std::string configHome = XdgHome("XDG_CONFIG_HOME", ".config");
  std::string found;
  std::ifstream in(path::posix::JoinPath(configHome, "user-dirs.dirs"));
  for (std::string line; std::getline(in, line);) {
    std::string_view l(line);
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    if (l.empty() || l.front() == '#') continue;
    if (!l.starts_with(key) || l.substr(std::string_view(key).size(), 1) != "=") continue;
    l.remove_prefix(std::string_view(key).size() + 1);
    if (l.empty() || l.front() != '"') continue;
    l.remove_prefix(1);
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < l.size(); ++i) {
      if (l[i] == '\\' && i + 1 < l.size()) {
        value += l[++i];
      } else if (l[i] == '"') {
        closed = true;
        break;
      } else {
        value += l[i];
      }
    }
    if (!closed) continue;
    if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    }
    if (value.empty() || value.front() != '/') continue;
    found = value;  // the last line for a key wins, as in the shell
  }
  if (found.empty() && !home.empty()) found = path::posix::JoinPath(home, fallbackName);
  return WithoutTrailingSlash(found);
}

}  // namespace

std::string clsSystemFolder::Windows() const {
  return {};
}
std::string clsSystemFolder::System() const {
  return {};
}

std::string clsSystemFolder::Temp() const {
  std::string tmp = Env("TMPDIR");
  if (tmp.empty() || tmp.front() != '/' || !IsFolder(tmp)) tmp = "/tmp";
  tmp = WithoutTrailingSlash(tmp);
  // Exactly one separator ends the result: "/var/tmp//" gives "/var/tmp/", and the root stays "/".
  if (tmp.back() != '/') tmp += '/';
  return tmp;
}

std::string clsSystemFolder::Desktop() const {
  return UserDir("XDG_DESKTOP_DIR", "Desktop");
}
std::string clsSystemFolder::Personal() const {
  return UserDir("XDG_DOCUMENTS_DIR", "Documents");
}
// A program that browses music has its favourite place in the music folder;
// the desktop has no favourites folder.
std::string clsSystemFolder::Favorites() const {
  return UserDir("XDG_MUSIC_DIR", "Music");
}

std::string clsSystemFolder::Programs() const {
  return IfFolder(path::posix::JoinPath(XdgHome("XDG_DATA_HOME", ".local/share"), "applications"));
}
std::string clsSystemFolder::StartMenu() const {
  return Programs();
}
std::string clsSystemFolder::Startup() const {
  return IfFolder(path::posix::JoinPath(XdgHome("XDG_CONFIG_HOME", ".config"), "autostart"));
}
std::string clsSystemFolder::Fonts() const {
  return IfFolder(path::posix::JoinPath(XdgHome("XDG_DATA_HOME", ".local/share"), "fonts"));
}
// The desktop keeps its recent documents in a file, not a folder of links.
std::string clsSystemFolder::Recent() const {
  return {};
}
std::string clsSystemFolder::SendTo() const {
  return {};
}

// Callers must test for the empty text before joining a name to it: JoinPath would return the name
// alone, a relative path.
std::string clsSystemFolder::Device() const {
  return {};
}
std::string clsSystemFolder::CommonFiles() const {
  return {};
}
std::string clsSystemFolder::Config() const {
  return {};
}
std::string clsSystemFolder::Media() const {
  return {};
}
std::string clsSystemFolder::ProgramFiles() const {
  return {};
}
std::string clsSystemFolder::OldWindows() const {
  return {};
}

}  // namespace sorvel
