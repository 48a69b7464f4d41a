/*
 * Stands in for the system's folder lookup in tests by answering from plain strings. Each property
 * getter hands its member to the private read(), which counts the access and returns a copy of the
 * string. A test sets the members, runs the code under test and then compares the counters, for
 * instance to see whether a folder was looked up once or again and again. The counters only grow,
 * so a test that measures one step notes the value before it or sets it back to zero.
 */
#pragma once

#include <string>

#include "core/services/systemfolder.h"

// A SystemFolderLocator whose answers are plain members a test sets, and which
// counts how often each is read (the real one asks the system at every read).
namespace sorvel::testing {

class FakeFolders : public SystemFolderLocator {
 public:
  // Except for temp, each folder is an empty string until the test sets it.
  std::string windows, system, temp = "/tmp/", desktop, programs, personal, favorites, startup,
                               recent, sendTo, startMenu, fonts, device, commonFiles, config, media,
                               programFiles, oldWindows;
  // Mutable because the getters that raise it are const.
  mutable int reads = 0;  // reads of any property
  mutable int tempReads = 0;
  mutable int desktopReads = 0;
  mutable int personalReads = 0;
  mutable int favoritesReads = 0;

  std::string Windows() const override { return read(windows); }
  std::string System() const override { return read(system); }
  std::string Temp() const override { return read(temp, &tempReads); }
  std::string Desktop() const override { return read(desktop, &desktopReads); }
  std::string Programs() const override { return read(programs); }
  std::string Personal() const override { return read(personal, &personalReads); }
  std::string Favorites() const override { return read(favorites, &favoritesReads); }
  std::string Startup() const override { return read(startup); }
  std::string Recent() const override { return read(recent); }
  std::string SendTo() const override { return read(sendTo); }
  std::string StartMenu() const override { return read(startMenu); }
  std::string Fonts() const override { return read(fonts); }
  std::string Device() const override { return read(device); }
  std::string CommonFiles() const override { return read(commonFiles); }
  std::string Config() const override { return read(config); }
  std::string Media() const override { return read(media); }
  std::string ProgramFiles() const override { return read(programFiles); }
  std::string OldWindows() const override { return read(oldWindows); }

 private:
  // A null counter means that only the total grows. One Temp() call raises both reads and
  // tempReads by 1, while one Fonts() call raises reads alone.
  std::string read(const std::string& value, int* counter = nullptr) const {
    ++reads;
    if (counter) ++*counter;
    return value;
  }
};

}  // namespace sorvel::testing
