#pragma once

#include <memory>
#include <string>

#include "core/inimente.h"
#include "core/services/desktopservices.h"

class QByteArray;
class QLockFile;
class QString;

// Where Sorvel2.ini lives: beside the program when the program's folder can be
// written (the portable layout), otherwise in the user's configuration folder.
// Decided once at start, so one run reads and writes the same file.
namespace sorvel::dubbing {

// `programFolder` + `programFileName` + ".ini" when a file can be created in
// `programFolder`; otherwise `configHome`/Sorvel/`programFileName`.ini, where
// `configHome` is $XDG_CONFIG_HOME, or `home`/.config when that is empty. The
// fallback folder is created when missing (a failure shows only at the save).
std::string ChooseSettingsFile(const std::string& programFolder, const std::string& programFileName,
                               const std::string& configHome, const std::string& home);

// Whether `programFolder` is where an installation puts the programs:
// `<prefix>/lib/sorvel`, whatever the prefix. Such a folder belongs to the
// system, not the user, so it never holds the settings even where it could
// (root, or a prefix the user owns).
bool IsInstalledProgramFolder(const std::string& programFolder);

// The same for this program, from its facts and the environment; an installed
// program always keeps its settings in the configuration folder.
std::string SettingsFilePath(const AppFacts& app);

// One Sorvel2 at a time on one settings file, and so on one work folder: a
// second would share the work folder's copies and revert the first one's
// settings at its end. Takes the lock file "<settings file>.lock" into `held`
// for the run and returns true; when another running Sorvel2 holds it, shows
// "Sorvel2 は既に起動しています。" and returns false. A lock counts as held
// only when it names a live Sorvel2 of this machine (LockNamesLiveHolder);
// any other (empty after a power cut, damaged, unreadable, another host's)
// is taken over. Where the settings folder cannot hold a lock, it is taken
// as FallbackLockPath() instead; where neither can, the run goes on without.
bool StartAlone(const std::string& settingsPath, DesktopServices& desktop,
                std::unique_ptr<QLockFile>& held);

// Whether a QLockFile's `contents` name a process of this machine that runs
// now as the program `appName`.
bool LockNamesLiveHolder(const QByteArray& contents, const QString& appName);

// The lock for `settingsPath` in the session's `runtimeDir`
// ($XDG_RUNTIME_DIR), named from the settings file's whole path so that each
// settings file has its own; empty without a usable runtime folder.
std::string FallbackLockPath(const std::string& settingsPath, const std::string& runtimeDir);

// Whether a new file can be created in `folder`: tried for real, as the
// permission bits do not tell (a read-only mount, or root).
bool CanCreateFileIn(const std::string& folder);

// The gap after each song, "GapMs" in whole milliseconds. Anything but a
// whole number within the gap's bounds reads as the default: a hand-edited
// file cannot make the recorder miss its track marks.
int ReadGapMs(const iniMente& settings);
void WriteGapMs(iniMente& settings, int gapMs);

// Whether the songs that follow each other on an album are joined,
// "JoinAlbums" = off|on; anything else is off.
bool ReadJoinAlbums(const iniMente& settings);
void WriteJoinAlbums(iniMente& settings, bool on);

}  // namespace sorvel::dubbing
