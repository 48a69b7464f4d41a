#pragma once

#include <memory>
#include <string>

#include "core/inimente.h"
#include "core/services/desktopservices.h"

class QLockFile;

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
// "Sorvel2 は既に起動しています。" and returns false. A lock left by a program
// that ended without letting go is taken over. Where no lock file can be made
// at all (a read-only folder) the run goes on without one: its settings
// cannot be saved there either.
bool StartAlone(const std::string& settingsPath, DesktopServices& desktop,
                std::unique_ptr<QLockFile>& held);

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
