/*
 * Answers each folder query from memory, with no lookup on the machine. Four answers come from
 * public fields, read anew at every call, so a test may change them at any time; the rest stay
 * empty.
 */
#pragma once

#include <string>

#include "core/systemfolder.h"

// A folder locator whose answers the test sets.
namespace sorvel::handoff::testing {

class FakeLocator : public SystemFolderLocator {
 public:
  // Temp ends with its separator; the other three start empty until a test sets them.
  std::string temp = "/tmp/", desktop, personal, favorites;

  std::string Temp() const override { return temp; }
  std::string Desktop() const override { return desktop; }
  std::string Personal() const override { return personal; }
  std::string Favorites() const override { return favorites; }
  // From here on the answer is fixed and empty.
  std::string Windows() const override { return {}; }
  std::string System() const override { return {}; }
  std::string Programs() const override { return {}; }
  std::string Startup() const override { return {}; }
  std::string Recent() const override { return {}; }
  std::string SendTo() const override { return {}; }
  std::string StartMenu() const override { return {}; }
  std::string Fonts() const override { return {}; }
  std::string Device() const override { return {}; }
  std::string CommonFiles() const override { return {}; }
  std::string Config() const override { return {}; }
  std::string Media() const override { return {}; }
  std::string ProgramFiles() const override { return {}; }
  std::string OldWindows() const override { return {}; }
};

}  // namespace sorvel::handoff::testing
